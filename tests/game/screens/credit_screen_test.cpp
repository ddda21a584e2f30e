/*
 * Drives a CreditScreen on a recording host and checks how it keeps animation, song and clock
 * together, when it fires effects, and how it pauses, fades and leaves. Most tests start the
 * screen with one draw and one update, then move the host's ticks or set the animation time by
 * hand, update again and read the screen's fields and the host's records. With the host's demo
 * flag on, an update runs exactly one step whatever the ticks say, so tests that place the
 * animation by hand turn it on. Host and music records pile up over a whole test, so they are
 * cleared or taken before the part that counts. An animation file must be written before the
 * screen that plays it starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/core/reanimation_find.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/dialog_id.h"
#include "game/services/sound_effects.h"
#include "game/data/resource_globals.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/yarv_stone_button.h"
#include "tests/game/screens/credit_screen_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_font.h"

namespace
{

using TestSupport::CreditScreenFixture;
using TestSupport::LogCapture;

// These are the ASCII codes of carriage return, escape and space, passed straight to KeyDown.
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;

class CreditScreenTest : public CreditScreenFixture
{
protected:
    // Looked up on every call and not kept, so that after a change of part it gives the animation
    // that is playing now.
    Reanimation& Main()
    {
        Reanimation* reanim = screen->MainReanim();
        EXPECT_NE(reanim, nullptr);
        return *reanim;
    }

    // Frame n of the part's animation as a time.
    float F(float n) { return CreditsFrameTime(CreditsKeyframeCount(&Main()), n); }
};

// The movie runs as many 10 ms steps as it is behind the song, rounded to the nearest; it waits
// while ahead; more than two steps behind or any step ahead is logged.
TEST_F(CreditScreenTest, KeepsTheMovieInStepWithTheSong)
{
    struct Case
    {
        int32_t behindMs;
        int32_t steps;
        const char* logged;
    };
    // 25 ms behind is 2.5 steps and runs 3, 15 ms is 1.5 and runs 2, so a half rounds up. The
    // number in the message is not the number of steps run: the first case runs 3 and logs 2.
    const Case cases[] = {
        {25, 3, "Movie playing too slow 2 frames"},
        {15, 2, nullptr},
        {-6, 0, nullptr},
        {-16, 0, "Movie playing too fast 2 frames"},
    };
    // Seven keyframes at 7 frames per second: half-way is exactly 500 ms, and a step adds 0.01.
    WritePart(0, 7, 7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.behindMs);
        // Each case gets a new screen whose song starts at the current ticks. The seven-keyframe
        // part written above stays, because a part's file is only written when it does not exist
        // yet.
        StartedScreen();
        const uint32_t songStart = host.ticks;
        Main().mAnimTime = 0.5f;
        // The animation stands at 500 ms, so the clock is put that far after the song's start plus
        // the offset. The sum stays positive in every case (484 at the least), which the unsigned
        // cast needs.
        host.ticks = songStart + uint32_t(500 + c.behindMs);
        LogCapture log;
        screen->Update();
        // From 0.5 the first case must reach 0.53 and the second 0.52, while the two that are
        // ahead stay at 0.5.
        EXPECT_NEAR(Main().mAnimTime, 0.5f + 0.01f * float(c.steps), 1e-4f);
        EXPECT_EQ(screen->mCreditsStage, 0);
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        else
        {
            EXPECT_FALSE(log.Contains("Movie playing too"));
        }
    }
}

// The steps are spelled out here without StartedScreen, which would already have drawn and
// updated. An update before the first draw must change nothing; the first update after it loads,
// starts the song and sets the clock to 0.
TEST_F(CreditScreenTest, StartsOnlyAfterTheBlackFirstFrame)
{
    WriteParts();
    screen = std::make_unique<CreditScreen>(host);
    screen->Resize(0, 0, 800, 600);
    // This group is asked for before any draw or update, so it shows up once more in the full list
    // below.
    EXPECT_EQ(host.groups, std::vector<std::string>{"DelayLoad_Credits"});
    screen->Update();
    EXPECT_FALSE(screen->mPreloaded);
    EXPECT_EQ(screen->mStepCount, 0);

    DrawOnce();
    EXPECT_EQ(screen->mDrawCount, 1);
    screen->Update();
    EXPECT_TRUE(screen->mPreloaded);
    EXPECT_EQ(screen->mStepCount, 1);
    EXPECT_EQ(Main().mReanimationType, 122);
    EXPECT_EQ(host.frameTimingResets, 1);
    EXPECT_EQ(screen->ClockMs(), 0);
    EXPECT_EQ(music.mCurTune, MUSIC_TUNE_CREDITS);
    // Only the last recorded call is compared, so whatever the music interface was asked before
    // the song started does not matter here.
    EXPECT_EQ(musicInterface.TakeCalls().back(), "PlayMusic(4, 0, once)");
    const std::vector<std::string> groups = {"DelayLoad_Credits",     "DelayLoad_Credits",     "DelayLoad_Background1",
                                             "DelayLoad_Background2", "DelayLoad_Background3", "DelayLoad_Background4",
                                             "DelayLoad_Background5", "DelayLoad_Background6"};
    EXPECT_EQ(host.groups, groups);
}

// Being 10001 ms behind is not caught up in single steps: the screen gives up part 0 and begins
// part 1 from its first frame, and takes its clock and the song there too.
TEST_F(CreditScreenTest, FarBehindTheSongJumpsToTheNextPart)
{
    StartedScreen();
    musicInterface.TakeCalls();
    // The ticks move in one go with no update between, so the animation is still at its start when
    // the song is ten seconds on.
    const uint32_t now = host.ticks + 10001;
    host.ticks = now;
    screen->Update();
    EXPECT_EQ(screen->mCreditsStage, 1);
    EXPECT_EQ(Main().mReanimationType, 123);
    EXPECT_FLOAT_EQ(Main().mAnimTime, 0.0f);
    // The clock is set to the start of part 1 and not to the 10001 ms that passed. The song gets
    // the same time, 57142 ms, and a module position 900 below the 5026370 that the next test
    // expects for frame 0 of part 1.
    EXPECT_EQ(screen->ClockMs(), CreditScreen::kPart1StartMs);
    EXPECT_EQ(musicInterface.TakeCalls(),
              (std::vector<std::string>{"PlayMusic(4, 5025470, once)", "SetMusicTimeMs(4, 57142)"}));
}

TEST_F(CreditScreenTest, JumpPositionsFollowTheSongsSections)
{
    struct Case
    {
        int32_t part;
        float frame;
        int32_t position;
    };
    // Within a section a frame is worth 12142 units, but each section has its own base. Frame 128
    // gives 1603662, not 12142 * 128 = 1554176, and frame 144 starts again at 1805688. The cases
    // at 127.9 and 143.9 hold the last stretch before a new base. Part 3 has one position whatever
    // the frame. The expected values widen the float first and then cut off the fraction, so
    // 127.9f counts with its float error.
    const Case cases[] = {
        {0, 127.9f, int32_t(12142.0 * double(127.9f))},
        {0, 128.0f, 1603662},
        {0, 143.9f, int32_t(12142.0 * (double(143.9f) - 128.0) + 1603662)},
        {0, 144.0f, 1805688},
        {0, 400.0f, 12142 * 32 + 4634474},
        {1, 0.0f, 5026370},
        {1, 123.5f, int32_t(12142.0 * 123.5 + 5026370)},
        {1, 320.0f, 9069118},
        {2, 216.0f, 12594510},
        {2, 240.0f, 12897822},
        {3, 0.0f, 14047138},
        {3, 50.0f, 14047138},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.part) + " " + std::to_string(c.frame));
        EXPECT_EQ(CreditScreen::SongPositionForJump(c.part, c.frame), c.position);
    }
}

TEST_F(CreditScreenTest, AJumpMovesTheAnimationTheSongAndTheClock)
{
    StartedScreen();
    musicInterface.TakeCalls();
    // A counter left over from the roll must go back to 0 on a jump, so it is given a value first.
    screen->mFinalCounter = 70;
    screen->JumpToFrame(0, 143.9f);
    EXPECT_EQ(screen->mCreditsStage, 0);
    EXPECT_EQ(screen->mFinalCounter, 0);
    // Frame n is n out of keyframes minus one, so 143.9 of 400 keyframes is 143.9 / 399. The clock
    // counts frames at 7 per second: 143.9 * 1000 / 7 gives 20557 ms.
    EXPECT_NEAR(Main().mAnimTime, 143.9f / float(kPart0Frames - 1), 1e-6f);
    EXPECT_EQ(screen->ClockMs(), int32_t(double(143.9f) * 1000.0 / 7.0));
    // The song's module position, and for a recorded song the time itself.
    EXPECT_EQ(musicInterface.TakeCalls(),
              (std::vector<std::string>{"PlayMusic(4, " + std::to_string(1796719 - 900) + ", once)",
                                        "SetMusicTimeMs(4, " + std::to_string(screen->ClockMs()) + ")"}));

    // Part 3, the roll, has no animation of its own: it shows part 2's (type 124) held at its end.
    screen->JumpToFrame(3, 0.0f);
    EXPECT_EQ(screen->mCreditsStage, 3);
    EXPECT_EQ(Main().mReanimationType, 124);
    EXPECT_FLOAT_EQ(Main().mAnimTime, 1.0f);
    EXPECT_EQ(screen->ClockMs(), CreditScreen::kRollStartMs);

    // While input is recorded or played back the clock is the step count.
    host.demo = true;
    screen->JumpToFrame(2, 70.0f);
    // Frame 70 at 7 frames per second is 10000 ms into part 2. With the part's start added and
    // divided by the 10 ms of a step, that is the step count, plus one.
    EXPECT_EQ(screen->mStepCount, 1 + (10000 + CreditScreen::kPart2StartMs) / 10);
}

// The ticks jump 5000 ms ahead and then 3000 back, and each update must still add one step. Seven
// keyframes at 7 per second make that step 0.01; with the usual 400 keyframes it would be only
// 0.000175.
TEST_F(CreditScreenTest, ARecordedRunStepsOncePerUpdateWhateverTheClock)
{
    WritePart(0, 7, 7);
    StartedScreen();
    host.demo = true;
    host.ticks += 5000;
    screen->Update();
    EXPECT_NEAR(Main().mAnimTime, 0.01f, 1e-5f);
    host.ticks -= 3000;
    screen->Update();
    EXPECT_NEAR(Main().mAnimTime, 0.02f, 1e-5f);
}

TEST_F(CreditScreenTest, PartsFollowEachOtherAndTheRollShowsTheButtonsAfterFiftySteps)
{
    StartedScreen();
    host.demo = true;
    // A step adds 0.07 / 400 = 0.000175, so from 0.9999 the next update passes the end. The
    // shorter parts 1 and 2 take larger steps, so the same value works for them.
    Main().mAnimTime = 0.9999f;
    screen->Update();
    EXPECT_EQ(screen->mCreditsStage, 1);
    EXPECT_EQ(Main().mReanimationType, 123);
    Main().mAnimTime = 0.9999f;
    screen->Update();
    EXPECT_EQ(screen->mCreditsStage, 2);
    Main().mAnimTime = 0.9999f;
    screen->Update();
    EXPECT_EQ(screen->mCreditsStage, 3);
    EXPECT_EQ(Main().mReanimationType, 124);
    EXPECT_EQ(screen->mFinalCounter, 1);
    // The update that entered the roll already counted 1, so 48 more make 49 and the one after the
    // loop makes 50.
    for (int i = 1; i < 49; ++i)
        screen->Update();
    EXPECT_EQ(screen->mFinalCounter, 49);
    EXPECT_FALSE(screen->mMainMenuButton->visible);
    screen->Update();
    EXPECT_TRUE(screen->mMainMenuButton->visible);
    EXPECT_TRUE(screen->mReplayButton->visible);
}

// A part that cannot be timed (fewer than two keyframes, no rate) ends at once, logged, instead of
// dividing by nothing; jumping into one is safe too.
TEST_F(CreditScreenTest, APartThatCannotPlayEndsAtOnce)
{
    struct Case
    {
        const char* name;
        double fps;
        int frames;
        // Where a jump to frame 5 puts it: the end of a part without two keyframes.
        float jumpTime;
    };
    // With a single keyframe there is no span to place frame 5 in, so the jump lands on 1.0.
    // Without a rate the 20 keyframes still have 19 spans, so frame 5 is 5 / 19.
    const Case cases[] = {{"one keyframe", 7, 1, 1.0f}, {"rate 0", 0, 20, 5.0f / 19.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WritePart(0, c.fps, c.frames);
        // The second case rewrites a file that the first has already loaded, so the definitions
        // must be read again or the old part would play.
        ReloadDefinitions();
        StartedScreen();
        LogCapture log;
        host.ticks += 20;
        screen->Update();
        EXPECT_EQ(screen->mCreditsStage, 1);
        EXPECT_TRUE(log.Contains("Credits part 0 cannot play"));
        screen->JumpToFrame(0, 5.0f);
        EXPECT_FLOAT_EQ(Main().mAnimTime, c.jumpTime);
        // Nothing is compared after this update; it only has to return from a part without timing.
        screen->Update();
        screen.reset();
    }
}

TEST_F(CreditScreenTest, PauseStopsTheClockAndTheSongAndResumesWhereItStopped)
{
    StartedScreen();
    host.ticks += 1234;
    // This runs inside the host's modal dialog, so within KeyDown. A minute passes and an update
    // arrives meanwhile, and neither may move the animation or the clock.
    host.duringDialog = [&] {
        EXPECT_TRUE(screen->mPaused);
        EXPECT_TRUE(music.mPaused);
        host.ticks += 60000;
        screen->Update();
    };
    const float before = Main().mAnimTime;
    screen->KeyDown(kKeyEnter);
    EXPECT_FLOAT_EQ(Main().mAnimTime, before);
    EXPECT_FALSE(screen->mPaused);
    EXPECT_FALSE(music.mPaused);
    // The 1234 ms from before the pause are kept and the 60000 ms of the dialog are left out.
    EXPECT_EQ(screen->ClockMs(), 1234);
    EXPECT_EQ(host.released, std::vector<int32_t>{SFX_SCREAM});
    EXPECT_EQ(host.dialogs, std::vector<std::string>{std::to_string(DIALOG_MESSAGE) + " [CREDITS_PAUSE_HEADER]"});
    EXPECT_TRUE(host.calls.empty());

    // Other keys do nothing; Escape and Space pause too.
    screen->KeyDown('a');
    EXPECT_EQ(host.dialogs.size(), 1u);
    host.duringDialog = nullptr;
    screen->KeyDown(kKeyEscape);
    screen->KeyDown(kKeySpace);
    EXPECT_EQ(host.dialogs.size(), 3u);
}

TEST_F(CreditScreenTest, PauseLeavesForTheMenuOrStopsAtAShutdown)
{
    StartedScreen();
    // An answer of 1001 leaves for the menu, while the host's default of 1000 resumes.
    host.dialogResult = 1001;
    screen->KeyDown(kKeyEnter);
    // The screen must be killed before the menu is asked for. This host only records both calls,
    // so the screen still exists and can take the next key.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"kill", "menu"}));

    // The program shut down while the dialog waited: nothing goes on, the music is not resumed.
    host.calls.clear();
    host.dialogResult = 1000;
    // The dialog answers 1000, which would resume, but by then the host no longer calls this
    // screen the current one. That check must win over the answer.
    host.duringDialog = [&] { host.current = false; };
    screen->KeyDown(kKeyEnter);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(music.mPaused);
}

TEST_F(CreditScreenTest, ButtonsSoundAndLeadToTheMenuOrAReplay)
{
    // Two different numbers are given to the sounds so that the record shows which button played
    // which.
    SOUND_GRAVEBUTTON = 301;
    SOUND_TAP = 302;
    StartedScreen();
    screen->ButtonPress(CREDIT_BUTTON_MAIN_MENU);
    screen->ButtonPress(CREDIT_BUTTON_REPLAY);
    EXPECT_EQ(host.samples, (std::vector<int32_t>{301, 302}));
    // Pressing only plays the sound; letting go is what leads away.
    screen->ButtonDepress(CREDIT_BUTTON_MAIN_MENU);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"kill", "menu"}));
    host.calls.clear();
    screen->ButtonDepress(CREDIT_BUTTON_REPLAY);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"kill", "credits"}));
}

// A quiet player's music is raised for the credits and set back when they end, through a replay too:
// the old screen is deleted only after the new one was made.
TEST_F(CreditScreenTest, QuietMusicIsRaisedForTheCreditsAndRestoredAfterAReplay)
{
    WriteParts();
    host.volume = 0.05;
    auto first = std::make_unique<CreditScreen>(host);
    EXPECT_DOUBLE_EQ(host.volume, 0.85);
    std::unique_ptr<CreditScreen> second;
    // The second screen is built while the first is still inside ButtonDepress, so it finds the
    // volume already raised to 0.85.
    host.onShowCredits = [&] { second = std::make_unique<CreditScreen>(host); };
    first->ButtonDepress(CREDIT_BUTTON_REPLAY);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(host.volume, 0.85);
    // Deleting the first screen must not bring back the quiet volume while the second one is
    // showing. Only when the last is gone does 0.05 return.
    first.reset();
    EXPECT_DOUBLE_EQ(host.volume, 0.85);
    second.reset();
    EXPECT_DOUBLE_EQ(host.volume, 0.05);

    // A volume of 0.5 is loud enough to be left alone.
    host.volume = 0.5;
    auto loud = std::make_unique<CreditScreen>(host);
    EXPECT_DOUBLE_EQ(host.volume, 0.5);
}

// The words of parts 1 and 2 get the black lyric font on their first 124 keyframes only; a shorter
// part is rewritten up to its end.
TEST_F(CreditScreenTest, PreloadGivesTheLyricWordsTheirFont)
{
    TestSupport::TestFont black;
    // The font must be set before the screen starts, since preloading writes this pointer into the
    // keyframes.
    FONT_FENWABEX32BLACK = &black;
    // One length lies below the limit of 124 and one above: with 50 all keyframes change, with 130
    // the numbers 0 to 123 do and 124 to 129 do not.
    for (int frames : {50, 130})
    {
        SCOPED_TRACE(frames);
        WritePart(1, 7, frames, {{"Words", 0, frames - 1}, {"Other", 0, frames - 1}, {"Words2", 0, frames - 1}});
        ReloadDefinitions();
        StartedScreen();
        const ReanimDefinition& definition = g_reanimDefinitions[123];
        ASSERT_EQ(definition.mTracks.mCount, 3);
        for (int t = 0; t < 3; ++t)
        {
            const ReanimTrack& track = definition.mTracks.mItems[t];
            ASSERT_EQ(track.mTransforms.mCount, frames);
            for (int k = 0; k < frames; ++k)
            {
                const bool words = std::string(track.mName) != "Other";
                EXPECT_EQ(track.mTransforms.mItems[k].mFont == &black, words && k < 124) << track.mName << " " << k;
            }
        }
        screen.reset();
    }
    // The font is a local of this test, so the global must not point to it afterwards.
    FONT_FENWABEX32BLACK = nullptr;
}

TEST_F(CreditScreenTest, EventsFireOncePerStepWhateverFramesItCrosses)
{
    struct Case
    {
        const char* name;
        float from;
        float framesPerStep;
        std::vector<int32_t> particles;
        std::vector<int32_t> sounds;
        std::vector<int32_t> released;
    };
    const std::vector<Case> cases = {
        {"two strobes in one step", 127.5f, 3.0f, {PARTICLE_CREDITS_STROBE}, {}, {}},
        {"a strobe and the rays", 135.9f, 1.0f, {PARTICLE_CREDITS_STROBE, PARTICLE_CREDITS_RAYS_WIPE}, {}, {}},
        {"between strobes", 128.5f, 1.0f, {}, {}, {}},
        {"the scream", 329.5f, 1.0f, {}, {SFX_SCREAM}, {}},
        {"its end", 335.5f, 1.0f, {}, {}, {SFX_SCREAM}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartedScreen();
        // One step per update makes the stretch of frames that each update crosses exact.
        host.demo = true;
        host.particles.clear();
        host.sounds.clear();
        host.released.clear();
        Reanimation& reanim = Main();
        reanim.mAnimTime = F(c.from);
        // A step adds rate * 0.01 / mFrameCount to the time, and one keyframe is 1 / 399 of it, so
        // this rate moves framesPerStep keyframes per step. Three keyframes come to about 300.75
        // frames per second, taking frame 127.5 to 130.5.
        reanim.mAnimRate = c.framesPerStep * float(reanim.mFrameCount) / float(kPart0Frames - 1) * 100.0f;
        screen->Update();
        EXPECT_EQ(host.particles, c.particles);
        EXPECT_EQ(host.sounds, c.sounds);
        EXPECT_EQ(host.released, c.released);
        screen.reset();
    }
}

// A credits dancer keeps its tongue only on track 1, 5, 9, ... of its parent.
TEST_F(CreditScreenTest, DancersShowTheirTongueOnlyOnEveryFourthTrack)
{
    EXPECT_TRUE(resourceDir.Write(gReanimFileTable[125].mFileName,
                                  ReanimXmlTest::TestReanimXml(12, 4, {{"anim_idle", 0, 3}, {"anim_tongue", 0, 3}})));
    StartedScreen();
    Reanimation* dancer = AllocReanimation(g_effectSystem->mReanimationHolder.get(), 0, 0, 0, ReanimType(125));
    ASSERT_NE(dancer, nullptr);
    for (int32_t parentTrack : {1, 4, 5, 6, 9})
    {
        SCOPED_TRACE(parentTrack);
        // The group is shown again before each case, because a case that hid the tongue leaves -1
        // behind.
        dancer->mTrackInstances[1].mRenderGroup = 0;
        screen->HideTongues(dancer, parentTrack);
        EXPECT_EQ(dancer->mTrackInstances[1].mRenderGroup, parentTrack % 4 == 1 ? 0 : -1);
        // The idle track must stay visible even when the tongue is hidden.
        EXPECT_EQ(dancer->mTrackInstances[0].mRenderGroup, 0);
    }
}

TEST_F(CreditScreenTest, FindsAnAnimationOfATypeThroughItsTracks)
{
    WritePart(0, 7, 10, {{"Background", 0, 9}, {"one", 0, 9}, {"two", 0, 9}});
    EXPECT_TRUE(resourceDir.Write(gReanimFileTable[7].mFileName,
                                  ReanimXmlTest::TestReanimXml(12, 4, {{"anim_idle", 0, 3}})));
    StartedScreen();
    Reanimation& main = Main();
    // The search starts with the animation it is given, before it looks at anything attached.
    EXPECT_EQ(FindReanimOfType(main, 122), &main);
    EXPECT_EQ(FindReanimOfType(main, 7), nullptr);
    Reanimation* sunflower = AllocReanimation(g_effectSystem->mReanimationHolder.get(), 0, 0, 0, ReanimType(7));
    ASSERT_NE(sunflower, nullptr);
    // Attached to the last of three tracks, so the search has to go on past the empty ones.
    ASSERT_NE(AttachReanimToTrack(sunflower, &main, "two"), nullptr);
    EXPECT_EQ(FindReanimOfType(main, 7), sunflower);
    EXPECT_EQ(FindReanimOfType(main, 140), nullptr);
    sunflower->Die();
    // A dead animation is no longer found, although it was attached and never detached here.
    EXPECT_EQ(FindReanimOfType(main, 7), nullptr);
}

TEST_F(CreditScreenTest, TheRollFadesInOverTheButtons)
{
    StartedScreen();
    struct Case
    {
        int32_t stage;
        int32_t counter;
        int32_t alpha;
    };
    // Up to a count of 50 the cover is full, then it thins out until 100: at 75 it is 255 * 25 /
    // 50, cut to 127.
    const Case cases[] = {{2, 0, 0}, {3, 10, 255}, {3, 50, 255}, {3, 75, 127}, {3, 100, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.counter);
        screen->mCreditsStage = c.stage;
        screen->mFinalCounter = c.counter;
        Tavo::MemoryImage target;
        target.Create(800, 600);
        Tavo::Graphics g(&target);
        // A white ground makes the cover measurable: a black one of alpha a leaves 255 - a, so 127
        // leaves 128. The middle pixel's green channel is read, with 2 allowed for blending.
        g.color = Tavo::Color{255, 255, 255, 255};
        g.FillRect(0, 0, 800, 600);
        screen->DrawOverlay(&g);
        const uint32_t pixel = target.GetBits()[300 * 800 + 400];
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), 255 - c.alpha, 2);
    }
}

} // namespace

namespace
{
// Parts 1 and 2 fire their own events at their frames: the zombie-head wipe at 120 in both; in part
// 1 the strobes (111.5 to 127.5, then every 4 frames from 131.5 to 243.5, and 342), the fog at 188
// and the melon at 332.75; in part 2 the dolphin's sound at 65 and its own strobes.
TEST_F(CreditScreenTest, PartsOneAndTwoFireTheirEventsAtTheirFrames)
{
    struct Case
    {
        const char* name;
        int part;
        float from;
        std::vector<int32_t> particles;
        std::vector<int32_t> sounds;
    };
    // Each update covers one keyframe from the given start, so an event fires if its frame lies
    // within: 111.0 to 112.0 holds 111.5, and 135.0 to 136.0 holds 135.5. From 247.0 the step
    // would cross 247.5, but the beats stop at 243.5.
    const std::vector<Case> cases = {
        {"part 1, the first strobe", 1, 111.0f, {PARTICLE_CREDITS_STROBE}, {}},
        {"part 1, after it", 1, 112.0f, {}, {}},
        {"part 1, the head wipe", 1, 119.8f, {PARTICLE_CREDITS_ZOMBIE_HEAD_WIPE}, {}},
        {"part 1, a beat of four", 1, 135.0f, {PARTICLE_CREDITS_STROBE}, {}},
        {"part 1, between beats", 1, 133.0f, {}, {}},
        {"part 1, the last beat", 1, 243.0f, {PARTICLE_CREDITS_STROBE}, {}},
        {"part 1, no beat after it", 1, 247.0f, {}, {}},
        {"part 1, the fog", 1, 187.8f, {PARTICLE_CREDITS_FOG}, {}},
        {"part 1, the melon", 1, 332.5f, {PARTICLE_MELON_IMPACT}, {}},
        {"part 1, the late strobe", 1, 341.5f, {PARTICLE_CREDITS_STROBE}, {}},
        {"part 2, the dolphin", 2, 64.5f, {}, {SFX_DOLPHIN_APPEARS}},
        {"part 2, the head wipe", 2, 119.5f, {PARTICLE_CREDITS_ZOMBIE_HEAD_WIPE}, {}},
        {"part 2, a strobe", 2, 218.5f, {PARTICLE_CREDITS_STROBE}, {}},
        {"part 2, between strobes", 2, 216.5f, {}, {}},
        {"part 2, no melon", 2, 332.5f, {}, {}},
    };
    const int frames[] = {kPart0Frames, kPart1Frames, kPart2Frames};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartedScreen();
        host.demo = true;
        // Each part is played through to reach the next.
        for (int part = 0; part < c.part; ++part)
        {
            Main().mAnimTime = 0.9999f;
            screen->Update();
        }
        ASSERT_EQ(screen->mCreditsStage, c.part);
        // Playing through the earlier parts may have fired events, which must not count for this
        // case.
        host.particles.clear();
        host.sounds.clear();
        // Fetched only after the parts have changed, so that it is the animation of the part under
        // test.
        Reanimation& reanim = Main();
        reanim.mAnimTime = F(c.from);
        // One keyframe per step, with the spans of the part being played: for part 1 that is
        // mFrameCount / 383 * 100.
        reanim.mAnimRate = float(reanim.mFrameCount) / float(frames[c.part] - 1) * 100.0f;
        screen->Update();
        EXPECT_EQ(host.particles, c.particles);
        EXPECT_EQ(host.sounds, c.sounds);
        screen.reset();
    }
}
} // namespace
