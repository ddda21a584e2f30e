/*
 * Tests the application object from construction to clean-up, plus the money text. The first tests
 * build their own YarvApp in an inner scope, so its end can be checked as well as its start. The
 * update tests share a fixture that adds a fake clock and an effect system, then drive
 * UpdateFrames and compare counters before and after. Slow and fast motion live in globals that
 * outlast an application, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include "effects/core/effect_system.h"
#include "effects/draw/filtered_images.h"
#include "framework/graphics/memory_image.h"
#include "framework/app/app_services.h"
#include "game/app/yarv_app.h"
#include "tests/support/app_fakes.h"

namespace
{

TEST(YarvApp, Constructor_SetsGameScreenAndProductFields)
{
    {
        YarvApp app;
        EXPECT_EQ(gYarvApp, &app);
        EXPECT_EQ(gTavoAppBase, &app);
        EXPECT_EQ(app.width, 800);
        EXPECT_EQ(app.height, 600);
        EXPECT_DOUBLE_EQ(app.musicVolume, 0.85);
        EXPECT_DOUBLE_EQ(app.sfxVolume, 0.5525);
        EXPECT_FALSE(app.customCursors);
        EXPECT_FALSE(app.mCheatKeysEnabled);
        EXPECT_EQ(app.productName, Tavo::kAppId);
        EXPECT_EQ(app.title, "Gorvane");
        EXPECT_EQ(app.versionString, "0.3.0");
        EXPECT_EQ(app.buildNumber, 953u);
        EXPECT_EQ(app.commitDate, "2026-11-21");
        // The title screen starts the loading thread, not Start.
        EXPECT_FALSE(app.startLoadingThread);
        EXPECT_EQ(app.mGameMode, GAMEMODE_ADVENTURE);
        EXPECT_EQ(app.mGameScene.load(), SCENE_LOADING);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
        ASSERT_NE(app.mProfileMgr, nullptr);
        EXPECT_EQ(app.mProfileMgr->GetNumProfiles(), 0u);
        EXPECT_EQ(app.mProfileMgr->mNextProfileId, 1u);
        EXPECT_EQ(app.mProfileMgr->mNextProfileUseSeq, 1u);
        EXPECT_EQ(app.mProfile, nullptr);
        EXPECT_EQ(app.mUpdateCount, 0);
    }
    // The inner scope has destroyed the application, which must clear the global pointer so that
    // it does not dangle.
    EXPECT_EQ(gYarvApp, nullptr);
}

TEST(YarvApp, Cleanup_EmptiesTheFilteredImageCaches)
{
    // A source that outlives the application would keep its copies unless the clean-up drops them.
    Tavo::MemoryImage source;
    source.Create(2, 2);
    {
        YarvApp app;
        // A pointer other than the source's means a filtered copy was made. Two filters on one
        // source give two cache entries.
        EXPECT_NE(GetFilteredImage(&source, 0), &source);
        EXPECT_NE(GetFilteredImage(&source, 2), &source);
        EXPECT_EQ(FilteredImageCount(), 2u);
    }
    EXPECT_EQ(FilteredImageCount(), 0u);
}

// A close request ends the loop at the next step through the shut-down; while the loading thread
// has not ended the shut-down also raises the stop request it polls.
TEST(YarvApp, CloseRequest_ShutsDownAtTheNextStepAndStopsALoadingThread)
{
    struct Case
    {
        const char* name;
        bool loadingRunning;
    };
    for (const Case c : {Case{"idle", false}, Case{"loading", true}})
    {
        SCOPED_TRACE(c.name);
        SDL_Init(SDL_INIT_EVENTS);
        YarvApp app;
        app.clock = std::make_unique<TestSupport::FakeClock>(1000);
        // No real thread runs: a loading thread counts as running when it is started and not done,
        // so two flags are enough.
        app.loadingThreadStarted = c.loadingRunning;
        app.loadingThreadDone = !c.loadingRunning;

        app.CloseRequest();
        EXPECT_TRUE(app.breakUpdateLoop);
        EXPECT_TRUE(app.mCloseRequested);
        // CloseRequest only records the request; the shut-down itself waits for the next step.
        EXPECT_FALSE(app.shutdownFlag);
        app.breakUpdateLoop = false; // as MainLoop does
        // With breakUpdateLoop cleared, mCloseRequested still carries the request into this step.
        EXPECT_FALSE(app.UpdateAppStep());
        EXPECT_TRUE(app.shutdownFlag);
        EXPECT_EQ(app.shutdownRequest.load(), c.loadingRunning);
        EXPECT_FALSE(app.UpdateApp());
        app.loadingThreadDone = true;
        SDL_Quit();
    }
}

class YarvAppUpdateTest : public ::testing::Test
{
protected:
    YarvAppUpdateTest()
    {
        app.clock = std::make_unique<TestSupport::FakeClock>(1000);
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
    }
    // The globals outlive the fixture's application, and a value left here would change the pace
    // of later tests.
    ~YarvAppUpdateTest() override
    {
        gSlowMo = false;
        gFastMo = false;
        gSlowMoCounter = 0;
    }

    YarvApp app;
};

// In slow motion every fourth call updates, so 3 calls give 0 updates, 4 give 1 and 8 give 2. When
// both flags are set, slow motion decides.
TEST_F(YarvAppUpdateTest, SlowMotionRunsOneUpdateInFourCallsAndFastMotionTwentyPerCall)
{
    struct Case
    {
        const char* name;
        bool slow;
        bool fast;
        int calls;
        int32_t updates;
    };
    const Case cases[] = {
        {"normal", false, false, 4, 4},
        {"slow", true, false, 3, 0},
        {"slow", true, false, 4, 1},
        {"slow", true, false, 8, 2},
        {"fast", false, true, 1, 20},
        {"slow wins", true, true, 4, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " calls " << c.calls);
        gSlowMo = c.slow;
        gFastMo = c.fast;
        // Counting from zero keeps three slow calls short of the first update.
        gSlowMoCounter = 0;
        // All cases share one application whose counters run on, so only the differences are
        // compared.
        const int32_t before = app.mUpdateCount;
        const uint32_t frameworkBefore = app.updateCount;
        for (int i = 0; i < c.calls; ++i)
            app.UpdateFrames();
        EXPECT_EQ(app.mUpdateCount - before, c.updates);
        EXPECT_EQ(app.updateCount - frameworkBefore, static_cast<uint32_t>(c.updates));
    }
}

TEST_F(YarvAppUpdateTest, AnAnimationKilledBeforeLoadingCompletesIsFoundUntilTheNextUpdateAfterIt)
{
    Reanimation* reanimation = app.mEffectSystem->mReanimationHolder->Alloc();
    ASSERT_NE(reanimation, nullptr);
    const uint32_t id = app.mEffectSystem->mReanimationHolder->IdOf(reanimation);
    EXPECT_EQ(app.FindReanimation(id), reanimation);
    EXPECT_EQ(app.FindReanimation(0), nullptr);
    // Adding 0x10000 keeps the low half of the id, the slot, but changes the high half, so the
    // slot's live animation must not be returned.
    EXPECT_EQ(app.FindReanimation(id + 0x10000), nullptr);
    // Here the high half is right, but the low half is the first slot past the end.
    EXPECT_EQ(app.FindReanimation((id & 0xFFFF0000u) | EffectSystem::kCapacity), nullptr);

    app.KillReanimation(id);
    app.UpdateFrames();
    EXPECT_EQ(app.FindReanimation(id), reanimation);
    // Setting the flag removes nothing by itself; the next update does.
    app.loadingCompleted = true;
    EXPECT_EQ(app.FindReanimation(id), reanimation);
    app.UpdateFrames();
    EXPECT_EQ(app.FindReanimation(id), nullptr);
}

// The text shows ten times the coins: 999 gives 9990 without a comma, and 1000 gives the first
// grouped text. The largest int32_t times ten is 21474836470, which does not fit 32 bits.
TEST(FormatMoney, GroupsThousandsOfTheValueInSixtyFourBits)
{
    struct Case
    {
        int32_t coins;
        const char* text;
    };
    const Case cases[] = {
        {0, "$0"},
        {999, "$9990"},
        {1000, "$10,000"},
        {99999, "$999,990"},
        {100000, "$1,000,000"},
        {100001, "$1,000,010"},
        // Past a million the leading group is not split again.
        {1000000000, "$10000,000,000"},
        {2147483647, "$21474,836,470"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.coins);
        EXPECT_EQ(FormatMoney(c.coins), c.text);
    }
}

} // namespace
