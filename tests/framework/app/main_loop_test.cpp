#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "tests/support/app_fakes.h"

using TestSupport::FakeClock;
using TestSupport::RecordingWidgetLayer;

namespace
{

// An application whose clock and widgets are fakes; no window is ever made.
struct LoopFixture : ::testing::Test
{
    void SetUp() override
    {
        SDL_Init(SDL_INIT_EVENTS);
        auto clockOwned = std::make_unique<FakeClock>(1000);
        clock = clockOwned.get();
        app.clock = std::move(clockOwned);
        auto layerOwned = std::make_unique<RecordingWidgetLayer>();
        layer = layerOwned.get();
        app.widgetLayer = std::move(layerOwned);
        auto rendererOwned = std::make_unique<TestSupport::RecordingRenderer>();
        renderer = rendererOwned.get();
        app.renderer = std::move(rendererOwned);
        app.glInterface = renderer;
        // As after a first accounting at tick 1000.
        app.lastTick = 1000;
        app.lastDrawTick = 1000;
        app.nextDrawAllowed = 1000;
    }
    void TearDown() override { SDL_Quit(); }

    // Steps until a Redraw or a sleep ends a batch; returns "U" per update and "D" per draw call.
    std::string RunUntilDrawOrSleep(int maxSteps = 1000)
    {
        std::string rhythm;
        const size_t sleepsBefore = clock->sleepsMs.size();
        for (int i = 0; i < maxSteps; ++i)
        {
            const size_t callsBefore = layer->calls.size();
            app.UpdateAppStep();
            for (size_t c = callsBefore; c < layer->calls.size(); ++c)
            {
                if (layer->calls[c] == "update")
                    rhythm += 'U';
                else if (layer->calls[c] == "draw")
                    rhythm += 'D';
            }
            if (!rhythm.empty() && rhythm.back() == 'D')
                break;
            if (clock->sleepsMs.size() != sleepsBefore)
                break;
        }
        return rhythm;
    }

    Tavo::TavoAppBase app;
    FakeClock* clock = nullptr;
    RecordingWidgetLayer* layer = nullptr;
    TestSupport::RecordingRenderer* renderer = nullptr;
};

TEST_F(LoopFixture, Loop_OwedTimeRunsUpdatesBackToBackThenOneRedraw)
{
    clock->Advance(35);
    EXPECT_EQ(RunUntilDrawOrSleep(), "UUUD");
    EXPECT_EQ(app.updateCount, 3u);
    EXPECT_DOUBLE_EQ(app.timeOwed, 5.0);
    EXPECT_FALSE(app.hadUpdate);
}

TEST_F(LoopFixture, Loop_StallIsCappedAndCatchUpIsBatched)
{
    struct Case
    {
        const char* name;
        bool loadingCompleted;
        std::vector<std::string> batches;
    };
    const Case cases[] = {
        {"loaded", true, {"UUUUUUUUUD", "UUUUUUUUUD", "UUD"}},
        {"loading", false, {"UUUUUUUUUUUUUUUUUUUUD"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        app.loadingCompleted = c.loadingCompleted;
        app.timeOwed = 0.0;
        app.updateCount = 0;
        app.updateState = 0;
        app.hadUpdate = false;
        app.updatesSinceDraw = 0;
        clock->Advance(5000);
        for (const std::string& batch : c.batches)
            EXPECT_EQ(RunUntilDrawOrSleep(), batch);
        EXPECT_EQ(app.updateCount, 20u);
        EXPECT_LT(app.timeOwed, 10.0);
        TearDown();
    }
}

TEST_F(LoopFixture, Loop_SleepsUntilNextUpdateIsDue)
{
    clock->Advance(4);
    EXPECT_EQ(RunUntilDrawOrSleep(), "");
    ASSERT_EQ(clock->sleepsMs.size(), 1u);
    EXPECT_EQ(clock->sleepsMs[0], 6u);
    EXPECT_EQ(app.sleepCount, 1u);
}

TEST_F(LoopFixture, Loop_IdleScreenIsDrawnOncePerSecondWithoutPresenting)
{
    app.loadingCompleted = true;
    // Three seconds of steps; time moves only by the loop's own sleeps.
    while (clock->now < 1000 + 3000 + 5)
        app.UpdateAppStep();
    EXPECT_EQ(app.drawCount, 3u);
    EXPECT_GE(app.updateCount, 299u);
    EXPECT_LE(app.updateCount, 301u);
    // Every batch offered a draw; only the accepted ones counted, and none presented.
    EXPECT_GT(layer->CallsStartingWith("draw").size(), 250u);
    EXPECT_EQ(renderer->flushes, 0);
}

TEST_F(LoopFixture, Loop_DirtyScreenIsDrawnAfterEveryBatch)
{
    app.loadingCompleted = true;
    layer->drawsSomething = true;
    while (clock->now < 1000 + 100)
        app.UpdateAppStep();
    EXPECT_GE(app.drawCount, 9u);
    EXPECT_EQ(app.drawCount, app.updateCount);
    EXPECT_EQ(renderer->flushes, static_cast<int>(app.drawCount));
    EXPECT_EQ(renderer->clears, static_cast<int>(app.drawCount));
}

TEST_F(LoopFixture, Loop_WhileLoadingDrawsAreSpaced)
{
    app.loadingThreadStarted = true;
    layer->drawsSomething = true;
    while (clock->now < 1000 + 500)
        app.UpdateAppStep();
    // A draw is accepted at most once per 50 ms (15 ms minimum draw time + 35 ms spacing).
    EXPECT_GE(app.drawCount, 9u);
    EXPECT_LE(app.drawCount, 11u);
    app.loadingThreadStarted = false;
}

// Opaque widget pointers: the loop never dereferences them, it only hands them back for deletion.
Tavo::Widget* FakeWidget(int n)
{
    return reinterpret_cast<Tavo::Widget*>(static_cast<uintptr_t>(0x1000 + 0x10 * n));
}

TEST_F(LoopFixture, SafeDelete_WaitsForTheQueueingLevelToFinish)
{
    Tavo::Widget* outer = FakeWidget(1);
    Tavo::Widget* inner = FakeWidget(2);
    bool innerDeletedInsideNestedLoop = false;
    bool outerDeletedInsideNestedLoop = false;
    int depthSeen = 0;
    int updates = 0;

    layer->onUpdate = [&] {
        ++updates;
        if (updates == 1)
        {
            app.SafeDeleteWidget(outer);
            // A modal wait: nested steps until one update has run inside.
            clock->Advance(10);
            app.UpdateApp();
            innerDeletedInsideNestedLoop = layer->deleted.size() == 1 && layer->deleted[0] == inner;
            outerDeletedInsideNestedLoop =
                std::find(layer->deleted.begin(), layer->deleted.end(), outer) != layer->deleted.end();
        }
        else if (updates == 2)
        {
            depthSeen = app.stepDepth;
            app.SafeDeleteWidget(inner);
        }
    };

    clock->Advance(10);
    app.UpdateApp();
    EXPECT_EQ(depthSeen, 2);
    EXPECT_TRUE(innerDeletedInsideNestedLoop);
    EXPECT_FALSE(outerDeletedInsideNestedLoop);
    // Right after the outer update, not later.
    EXPECT_EQ(layer->deleted, (std::vector<Tavo::Widget*>{inner, outer}));
}

TEST_F(LoopFixture, SafeDelete_EverythingGoesAtDepthZero)
{
    app.stepDepth = 3;
    app.SafeDeleteWidget(FakeWidget(1));
    app.SafeDeleteWidget(nullptr);
    app.stepDepth = 0;
    app.ProcessSafeDeleteList();
    EXPECT_EQ(layer->deleted, (std::vector<Tavo::Widget*>{FakeWidget(1)}));
    app.ProcessSafeDeleteList();
    EXPECT_EQ(layer->deleted.size(), 1u);
}

TEST(LoadingProgress, Progress_FollowsCountersAndIsClamped)
{
    struct Case
    {
        bool started;
        bool completed;
        int total;
        int done;
        double expected;
    };
    const Case cases[] = {
        {false, false, 5, 2, 0.0}, // not started
        {true, false, 0, 0, 0.0},  // no work
        {true, false, 4, 1, 0.25},
        {true, false, 5, 7, 1.0}, // more done than announced
        {true, true, 4, 1, 1.0},  // completed
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.done << "/" << c.total);
        Tavo::TavoAppBase app;
        app.loadingThreadStarted = c.started;
        app.loadingCompleted = c.completed;
        app.loadingTasksTotal = c.total;
        app.loadingTasksDone = c.done;
        EXPECT_DOUBLE_EQ(app.GetLoadingThreadProgress(), c.expected);
    }
}

// Counts its loading work and the completion notices.
class LoadingApp : public Tavo::TavoAppBase
{
public:
    void LoadingThreadProc() override
    {
        loadingThreadId = std::this_thread::get_id();
        for (int i = 0; i < 4; ++i)
        {
            loadingTasksTotal += 2;
            loadingTasksDone += 2;
        }
    }
    void LoadingThreadCompleted() override
    {
        ++completions;
        completionThreadId = std::this_thread::get_id();
    }

    std::thread::id loadingThreadId;
    std::thread::id completionThreadId;
    int completions = 0;
};

TEST(LoadingThread, LoadingThread_CompletionIsAnnouncedOnceOnMainThread)
{
    SDL_Init(SDL_INIT_EVENTS);
    LoadingApp app;
    auto clockOwned = std::make_unique<FakeClock>(1000);
    FakeClock* clock = clockOwned.get();
    app.clock = std::move(clockOwned);
    app.StartLoadingThread();
    app.StartLoadingThread(); // at most once
    EXPECT_TRUE(app.loadingThrottle);

    // Real waiting only for the other thread to finish its (tiny) work, bounded at 20 s.
    for (int i = 0; i < 20000 && !app.loadingCompleted; ++i)
    {
        clock->Advance(10);
        app.UpdateAppStep();
        if (!app.loadingThreadDone)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(app.loadingCompleted);
    for (int i = 0; i < 50; ++i)
    {
        clock->Advance(10);
        app.UpdateAppStep();
    }
    app.loadingThread.join();

    EXPECT_EQ(app.completions, 1);
    EXPECT_EQ(app.completionThreadId, std::this_thread::get_id());
    EXPECT_NE(app.loadingThreadId, std::this_thread::get_id());
    EXPECT_FALSE(app.loadingThrottle);
    EXPECT_EQ(app.loadingTasksTotal.load(), 8);
    EXPECT_DOUBLE_EQ(app.GetLoadingThreadProgress(), 1.0);
    SDL_Quit();
}

class CountingShutdownApp : public Tavo::TavoAppBase
{
public:
    void PreShutdown() override
    {
        ++preShutdowns;
        preShutdownOnMain = IsMainThread();
    }
    int preShutdowns = 0;
    bool preShutdownOnMain = false;
};

TEST(Shutdown, Shutdown_FromAnotherThreadTakesEffectAtNextStep)
{
    CountingShutdownApp app;
    app.clock = std::make_unique<FakeClock>(1000);
    std::thread other([&] { app.Shutdown(); });
    other.join();
    EXPECT_TRUE(app.shutdownRequest);
    EXPECT_FALSE(app.shutdownFlag);
    EXPECT_EQ(app.preShutdowns, 0);

    app.Process(true);
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_EQ(app.preShutdowns, 1);
    EXPECT_TRUE(app.preShutdownOnMain);

    app.Shutdown(); // a second call changes nothing
    EXPECT_EQ(app.preShutdowns, 1);
}

TEST(FatalError, FatalError_FromAnotherThreadIsShownByMainThreadAndEndsWithCodeOne)
{
    Tavo::TavoAppBase app;
    app.clock = std::make_unique<FakeClock>(1000);
    auto presenterOwned = std::make_unique<TestSupport::RecordingPresenter>();
    auto* presenter = presenterOwned.get();
    app.messagePresenter = std::move(presenterOwned);

    std::thread other([&] {
        app.RaiseFatalError("disk on fire");
        app.RaiseFatalError("second error");
    });
    other.join();
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_FALSE(app.shutdownFlag);

    app.Process(true);
    EXPECT_EQ(presenter->Boxes(), (std::vector<std::string>{"FATAL ERROR|disk on fire"}));
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_EQ(app.GetExitCode(), 1);

    app.Process(true);
    EXPECT_EQ(presenter->Boxes().size(), 1u);
}

TEST(FatalError, FatalErrorPopup_AfterShutdownShowsNothing)
{
    Tavo::TavoAppBase app;
    auto presenterOwned = std::make_unique<TestSupport::RecordingPresenter>();
    auto* presenter = presenterOwned.get();
    app.messagePresenter = std::move(presenterOwned);
    app.FatalErrorPopup("first");
    app.Shutdown();
    app.FatalErrorPopup("late");
    EXPECT_EQ(presenter->Boxes(), (std::vector<std::string>{"FATAL ERROR|first"}));
}

} // namespace
