#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/image_registry.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/app_fakes.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scoped_state.h"
#include "tests/support/log_capture.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/recording_widget.h"
#include "tests/support/wait_for.h"

using TestSupport::CallLog;
using TestSupport::FakeClock;
using TestSupport::RecordingWidget;

namespace
{

// Notes every Redraw the loop asks for, accepted or not.
class LoopApp : public Tavo::TavoAppBase
{
public:
    bool Redraw() override
    {
        log->Add("app.Redraw");
        return TavoAppBase::Redraw();
    }
    CallLog* log = nullptr;
};

// A widget that notes its own deletion.
class DeletedWidget : public RecordingWidget
{
public:
    using RecordingWidget::RecordingWidget;
    ~DeletedWidget() override { log->Add(name + ".Deleted"); }
};

// An application whose clock is a fake and whose widget manager holds one full-screen recording
// widget that paints itself. No window is ever made: the real GL interface runs on recorded GL
// calls, so every presented frame shows as one glDrawArrays and one glClear.
struct LoopFixture : TestSupport::AppFixture
{
    void SetUp() override
    {
        AppFixture::SetUp();
        SDL_Init(SDL_INIT_EVENTS);
        Attach(app);
        app.log = &log;
        app.glInterface.reset();
        app.glInterface = std::make_unique<Tavo::GLInterface>(app.imageRegistry, nullptr, 800, 600);
        ASSERT_TRUE(app.glInterface->Init(TestSupport::GLRecorder::Loader));
        app.widgetManager->image = app.glInterface->GetScreenImage();
        screen.fillColor = Tavo::Color{10, 20, 30, 255};
        // As after a first accounting at tick 1000.
        app.lastTick = 1000;
        app.lastDrawTick = 1000;
        app.nextDrawAllowed = 1000;
        app.widgetManager->width = 800;
        app.widgetManager->height = 600;
        app.widgetManager->AddWidget(&screen);
        // Start from a drawn screen: nothing dirty.
        app.widgetManager->DrawScreen();
        app.glInterface->FlushFrame();
        log.Clear();
        gl.Clear();
    }

    // From now on the screen widget marks itself dirty in every update.
    void RedrawEveryUpdate() { screen.flagsMod.addFlags = Tavo::WIDGETFLAGS_MARK_DIRTY; }

    // Steps until a Redraw or a sleep ends a batch; returns "U" per update and "D" per Redraw.
    std::string RunUntilDrawOrSleep(int maxSteps = 1000)
    {
        std::string rhythm;
        const size_t sleepsBefore = clock->sleepsMs.size();
        for (int i = 0; i < maxSteps; ++i)
        {
            const size_t callsBefore = log.entries.size();
            app.UpdateAppStep();
            for (size_t c = callsBefore; c < log.entries.size(); ++c)
            {
                if (log.entries[c] == "screen.Update")
                    rhythm += 'U';
                else if (log.entries[c] == "app.Redraw")
                    rhythm += 'D';
            }
            if (!rhythm.empty() && rhythm.back() == 'D')
                break;
            if (clock->sleepsMs.size() != sleepsBefore)
                break;
        }
        return rhythm;
    }

    size_t Count(const std::string& entry) const
    {
        return static_cast<size_t>(std::count(log.entries.begin(), log.entries.end(), entry));
    }

    // Declared early: the application's GL interface makes calls until it is destroyed.
    TestSupport::GLRecorder gl;
    CallLog log;
    RecordingWidget screen{"screen", &log, {0, 0, 800, 600}};
    LoopApp app;
};

TEST_F(LoopFixture, Loop_OwedTimeRunsUpdatesBackToBackThenOneRedraw)
{
    clock->Advance(35);
    EXPECT_EQ(RunUntilDrawOrSleep(), "UUUD");
    EXPECT_EQ(app.updateCount, 3u);
    EXPECT_DOUBLE_EQ(app.timeOwed, 5.0);
    EXPECT_FALSE(app.hadUpdate);
}

struct StallCase
{
    const char* name;
    bool loadingCompleted;
    std::vector<std::string> batches;
};

class LoopStall : public LoopFixture, public ::testing::WithParamInterface<StallCase>
{
};

TEST_P(LoopStall, Loop_StallIsCappedAndCatchUpIsBatched)
{
    const StallCase& c = GetParam();
    app.loadingCompleted = c.loadingCompleted;
    clock->Advance(5000);
    for (const std::string& batch : c.batches)
        EXPECT_EQ(RunUntilDrawOrSleep(), batch);
    EXPECT_EQ(app.updateCount, 20u);
    EXPECT_LT(app.timeOwed, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopStall,
                         ::testing::Values(StallCase{"Loaded", true, {"UUUUUUUUUD", "UUUUUUUUUD", "UUD"}},
                                           StallCase{"Loading", false, {"UUUUUUUUUUUUUUUUUUUUD"}}),
                         [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

// A playback sped up twenty times: the owed time runs twenty times the updates, and a draw is
// forced only after ten times the speed factor of them in a row.
TEST_F(LoopFixture, Loop_SpeedFactorMultipliesTheUpdatesAndTheRunBetweenDraws)
{
    app.speedFactor = 20.0;
    app.loadingCompleted = true;
    clock->Advance(35);
    EXPECT_EQ(RunUntilDrawOrSleep(), std::string(70, 'U') + "D");
    // A stall still owes at most 200 ms: 400 updates, at most 199 back to back.
    clock->Advance(5000);
    EXPECT_EQ(RunUntilDrawOrSleep(5000), std::string(199, 'U') + "D");
    EXPECT_EQ(RunUntilDrawOrSleep(5000), std::string(199, 'U') + "D");
    EXPECT_EQ(RunUntilDrawOrSleep(5000), "UUD");
    EXPECT_EQ(app.updateCount, 470u);
    EXPECT_LT(app.timeOwed, 0.5);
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
    EXPECT_GT(Count("app.Redraw"), 250u);
    EXPECT_EQ(Count("screen.Draw"), 0u);
    EXPECT_EQ(gl.Count("glDrawArrays"), 0);
    EXPECT_EQ(gl.Count("glClear"), 0);
}

TEST_F(LoopFixture, Loop_DirtyScreenIsDrawnAfterEveryBatch)
{
    app.loadingCompleted = true;
    RedrawEveryUpdate();
    while (clock->now < 1000 + 100)
        app.UpdateAppStep();
    EXPECT_GE(app.drawCount, 9u);
    EXPECT_EQ(app.drawCount, app.updateCount);
    EXPECT_EQ(Count("screen.Draw"), app.drawCount);
    EXPECT_EQ(gl.Count("glDrawArrays"), static_cast<int>(app.drawCount));
    EXPECT_EQ(gl.Count("glClear"), static_cast<int>(app.drawCount));
}

TEST_F(LoopFixture, Loop_WhileLoadingDrawsAreSpaced)
{
    app.loadingThreadStarted = true;
    RedrawEveryUpdate();
    while (clock->now < 1000 + 500)
        app.UpdateAppStep();
    // A draw is accepted at most once per 50 ms (15 ms minimum draw time + 35 ms spacing).
    EXPECT_GE(app.drawCount, 9u);
    EXPECT_LE(app.drawCount, 11u);
    app.loadingThreadStarted = false;
}

struct LoadingScreenCase
{
    const char* name;
    bool dirtyEveryUpdate;
};

class LoadingScreen : public LoopFixture, public ::testing::WithParamInterface<LoadingScreenCase>
{
};

// While loading, most batches end in a refused draw; the screen must not be drawn for those.
TEST_P(LoadingScreen, Loop_WhileLoadingEachDrawnFrameIsPresented)
{
    app.loadingThreadStarted = true;
    // As right after a presented frame: the next draw is refused for a while.
    app.nextDrawAllowed = clock->now + 45;
    if (GetParam().dirtyEveryUpdate)
        RedrawEveryUpdate();
    else
        screen.MarkDirty();
    while (clock->now < 1000 + 500)
        app.UpdateAppStep();
    EXPECT_GT(Count("app.Redraw"), static_cast<size_t>(app.drawCount));
    EXPECT_EQ(gl.Count("glDrawArrays"), static_cast<int>(Count("screen.Draw")));
    if (GetParam().dirtyEveryUpdate)
        EXPECT_EQ(Count("screen.Draw"), static_cast<size_t>(app.drawCount));
    else
        EXPECT_EQ(Count("screen.Draw"), 1u);
    app.loadingThreadStarted = false;
}

INSTANTIATE_TEST_SUITE_P(Loop, LoadingScreen,
                         ::testing::Values(LoadingScreenCase{"Static", false}, LoadingScreenCase{"Animated", true}),
                         [](const ::testing::TestParamInfo<LoadingScreenCase>& info) {
                             return std::string(info.param.name);
                         });

// Whether something changes between the refused and the accepted draw.
class RefusedFrame : public LoopFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(RefusedFrame, Redraw_RefusedDrawLeavesTheFrameForTheNextAcceptedOne)
{
    const bool dirtyAgain = GetParam();
    app.loadingThreadStarted = true;
    app.nextDrawAllowed = clock->now + 20;
    screen.MarkDirty();
    EXPECT_FALSE(app.Redraw());
    EXPECT_EQ(Count("screen.Draw"), 0u);
    EXPECT_EQ(gl.Count("glDrawArrays"), 0);

    clock->Advance(20);
    if (dirtyAgain)
        screen.MarkDirty();
    EXPECT_TRUE(app.Redraw());
    EXPECT_EQ(Count("screen.Draw"), 1u);
    // Only the accepted frame's one fill reaches the screen.
    EXPECT_EQ(gl.Count("glDrawArrays"), 1);
    app.loadingThreadStarted = false;
}

INSTANTIATE_TEST_SUITE_P(Redraw, RefusedFrame, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "ChangedAgain" : "Unchanged");
});

TEST_F(LoopFixture, Redraw_RunsTextureWorkQueuedByOtherThreadsEveryFrame)
{
    app.loadingCompleted = true;
    Tavo::MemoryImage image(app.imageRegistry);
    image.Create(4, 4);
    std::thread loader([&] {
        // Off the main thread nothing reaches GL: the upload and the deletion wait in the registry.
        EXPECT_FALSE(app.glInterface->EnsureTexture(&image));
        std::lock_guard guard(app.imageRegistry->lock);
        app.imageRegistry->pendingTextureDeletes.push_back(77);
    });
    loader.join();
    EXPECT_EQ(gl.Count("glTexImage2D"), 0);
    EXPECT_EQ(gl.Count("glDeleteTextures"), 0);

    // Nothing is dirty, so no frame is drawn; the queued work runs all the same.
    EXPECT_FALSE(app.Redraw());
    EXPECT_EQ(gl.Count("glDrawArrays"), 0);
    const std::vector<TestSupport::GLRecorder::Call> deletes = gl.Named("glDeleteTextures");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].args, (std::vector<double>{1, 77}));
    EXPECT_GE(gl.Count("glTexImage2D"), 1);
    std::lock_guard guard(app.imageRegistry->lock);
    EXPECT_TRUE(app.imageRegistry->pendingTextureDeletes.empty());
    EXPECT_TRUE(app.imageRegistry->pendingUploads.empty());
}

TEST_F(LoopFixture, SafeDelete_WaitsForTheQueueingLevelToFinish)
{
    // "outer" is a top-level widget its owner takes out before queueing it. "inner" sits two levels
    // down, in "holder", under the pointer and with the focus, and is queued still in the tree: its
    // deletion must leave the manager nothing that points to it.
    auto* outer = new DeletedWidget("outer", &log, {0, 0, 100, 100});
    auto* inner = new DeletedWidget("inner", &log, {10, 10, 50, 50});
    RecordingWidget holder("holder", &log, {200, 0, 100, 100});
    holder.AddWidget(inner);
    app.widgetManager->AddWidget(outer);
    app.widgetManager->AddWidget(&holder);
    app.widgetManager->MouseMove(215, 15);
    app.widgetManager->SetFocus(inner);
    ASSERT_EQ(app.widgetManager->overWidget, inner);
    log.Clear();

    std::vector<std::string> atNestedReturn;
    int depthSeen = 0;
    int updates = 0;
    screen.onUpdate = [&] {
        ++updates;
        if (updates == 1)
        {
            app.widgetManager->RemoveWidget(outer);
            app.SafeDeleteWidget(outer);
            // A modal wait: nested steps until one update has run inside.
            clock->Advance(10);
            app.UpdateApp();
            atNestedReturn = log.Filtered({"outer", "inner"});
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
    // Inside the nested loop only the widget queued there is gone; the outer update is still running.
    EXPECT_EQ(atNestedReturn, (std::vector<std::string>{"inner.Update", "inner.Deleted"}));
    // Right after the outer update, not later.
    EXPECT_EQ(log.Filtered({"outer", "inner"}),
              (std::vector<std::string>{"inner.Update", "inner.Deleted", "outer.Deleted"}));
    EXPECT_TRUE(holder.children.empty());
    EXPECT_EQ(app.widgetManager->overWidget, nullptr);
    EXPECT_EQ(app.widgetManager->focusWidget, nullptr);

    // The pointer and the keys find no trace of them.
    log.Clear();
    app.widgetManager->MouseMove(20, 20);
    app.widgetManager->MouseMove(215, 15);
    app.widgetManager->KeyDown(65);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"screen.Enter", "screen.Move(20,20)", "screen.Leave",
                                                     "holder.Enter", "holder.Move(15,15)"}));
    screen.onUpdate = nullptr;
}

TEST_F(LoopFixture, SafeDelete_EverythingGoesAtDepthZero)
{
    auto* first = new DeletedWidget("first", &log);
    app.stepDepth = 3;
    app.SafeDeleteWidget(first);
    app.SafeDeleteWidget(nullptr);
    app.stepDepth = 0;
    app.ProcessSafeDeleteList();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"first.Deleted"}));
    app.ProcessSafeDeleteList();
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(LoopFixture, SafeDelete_WidgetQueuedTwiceIsDeletedOnceAtItsFirstLevel)
{
    struct Case
    {
        const char* name;
        int firstDepth;
        int secondDepth;
        bool goneAfterInnerLevel; // deleted when the list is processed at depth 2
    };
    const Case cases[] = {
        {"same level", 1, 1, false},
        {"inner level first", 2, 1, true},
        {"outer level first", 1, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto* widget = new DeletedWidget("twice", &log);
        app.stepDepth = c.firstDepth;
        app.SafeDeleteWidget(widget);
        app.stepDepth = c.secondDepth;
        app.SafeDeleteWidget(widget);
        app.stepDepth = 2;
        app.ProcessSafeDeleteList();
        EXPECT_EQ(Count("twice.Deleted"), c.goneAfterInnerLevel ? 1u : 0u);
        app.stepDepth = 0;
        app.ProcessSafeDeleteList();
        app.ProcessSafeDeleteList();
        EXPECT_EQ(Count("twice.Deleted"), 1u);
    }
}

TEST(SafeDelete, SafeDelete_QueuedWidgetsGoWithTheApplication)
{
    CallLog log;
    {
        Tavo::TavoAppBase app;
        auto* queued = new DeletedWidget("queued", &log);
        // Its deletion queues another widget, which must not be forgotten either.
        auto* second = new DeletedWidget("second", &log);
        app.stepDepth = 1;
        app.SafeDeleteWidget(queued);
        app.stepDepth = 0;
        struct QueueOnDelete : DeletedWidget
        {
            using DeletedWidget::DeletedWidget;
            ~QueueOnDelete() override { gTavoAppBase->SafeDeleteWidget(next); }
            Tavo::Widget* next = nullptr;
        };
        auto* chain = new QueueOnDelete("chain", &log);
        chain->next = second;
        app.SafeDeleteWidget(chain);
    }
    EXPECT_EQ(log.entries, (std::vector<std::string>{"queued.Deleted", "chain.Deleted", "second.Deleted"}));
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

    // Real waiting only for the other thread to finish its (tiny) work; the loop then runs on the
    // fake clock.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return app.loadingThreadDone.load(); }));
    EXPECT_FALSE(app.loadingCompleted);
    for (int i = 0; i < 10 && !app.loadingCompleted; ++i)
    {
        clock->Advance(10);
        app.UpdateAppStep();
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

TEST(FatalError, FatalErrorPopup_AfterShutdownLogsButShowsNoBox)
{
    Tavo::TavoAppBase app;
    auto presenterOwned = std::make_unique<TestSupport::RecordingPresenter>();
    auto* presenter = presenterOwned.get();
    app.messagePresenter = std::move(presenterOwned);
    TestSupport::LogCapture log;
    app.FatalErrorPopup("first");
    app.Shutdown();
    app.FatalErrorPopup("late");
    EXPECT_EQ(presenter->Boxes(), (std::vector<std::string>{"FATAL ERROR|first"}));
    EXPECT_TRUE(log.Contains("FATAL ERROR\n===\nfirst"));
    EXPECT_TRUE(log.Contains("FATAL ERROR\n===\nlate"));
}

TEST(FatalError, FatalErrorPopup_OffTheMainThreadLeavesTheMainThreadsStateAlone)
{
    Tavo::TavoAppBase app;
    app.clock = std::make_unique<FakeClock>(1000);
    auto presenterOwned = std::make_unique<TestSupport::RecordingPresenter>();
    auto* presenter = presenterOwned.get();
    app.messagePresenter = std::move(presenterOwned);
    app.lastTick = 900;
    app.timeOwed = 50.0;
    app.widgetManager->keyDown[5] = true;

    std::thread other([&] { app.FatalErrorPopup("from the loader"); });
    other.join();
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_EQ(app.lastTick, 900u);
    EXPECT_DOUBLE_EQ(app.timeOwed, 50.0);
    EXPECT_TRUE(app.widgetManager->keyDown[5]);
}

} // namespace
