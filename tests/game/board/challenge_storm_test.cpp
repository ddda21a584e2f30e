/*
 * Checks the storm's timing and drawing by setting a lightning phase and its counter by hand. The
 * counter runs down, and the phases differ in where their flashes fall: the first has a bright one
 * below 300 and a weak echo from 150, the second one slow flash below 300, the third one quick
 * flash below 150. The update tests look at counters, thunder and the next phase picked. The
 * drawing tests lay the weather over a plain screen and read one pixel: white shows up the
 * darkness, black the flash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{

constexpr int32_t kThunderSound = 17;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

class StormTest : public TestSupport::ChallengeRulesFixture
{
protected:
    void SetUp() override
    {
        ChallengeRulesFixture::SetUp();
        screen.Create(800, 600);
        // Rain that draws nothing: these tests look at the darkness and the flashes.
        MakeImage(IMAGE_RAIN, 4, 4, 0x00000000);
    }

    // The storm's layer over a screen of one colour; the pixel it leaves in the middle.
    uint32_t DrawnOver(Board& board, uint32_t background)
    {
        uint32_t* bits = screen.GetBits();
        // The pixels are written straight into the image's memory, so BitsChanged has to tell the
        // image about them before it is drawn on.
        std::fill(bits, bits + 800 * 600, background);
        screen.BitsChanged();
        Tavo::Graphics g(&screen);
        board.mChallenge->DrawWeather(&g);
        // Row 300, column 400 of a screen 800 wide, which is index 240400. It fits the size given
        // to Create in SetUp, so change them together.
        return screen.GetBits()[300 * 800 + 400];
    }

    // The layer at a lightning phase and counter.
    uint32_t DrawnAt(Board& board, ChallengeState state, int32_t counter, uint32_t background)
    {
        // Sets the fields directly and runs no update, so the counter drawn is exactly the one
        // passed in.
        board.mChallenge->mChallengeState = state;
        board.mChallenge->mChallengeStateCounter = counter;
        return DrawnOver(board, background);
    }

    // The low byte is enough, because black, white and their mixes have equal colour channels.
    static int Grey(uint32_t pixel) { return int(pixel & 0xFF); }

    Tavo::MemoryImage screen;
};

// A paused storm still counts down, but stops at 1, so no new flash is picked. In the first phase
// 150 is where the weak echo would begin, so a paused storm jumps from there to 1. The second
// phase at 150 has no echo to skip and goes on to 149, as does the first phase when not paused.
TEST_F(StormTest, UpdateStorm_APausedStormWaitsAtOneAndSkipsTheEcho)
{
    struct Case
    {
        ChallengeState state;
        int32_t counter;
        bool paused;
        int32_t after;
    };
    const Case cases[] = {
        {CHALLENGESTATE_STORM_FLASH_1, 1, true, 1},     {CHALLENGESTATE_STORM_FLASH_2, 1, true, 1},
        {CHALLENGESTATE_STORM_FLASH_1, 150, true, 1},   {CHALLENGESTATE_STORM_FLASH_2, 150, true, 149},
        {CHALLENGESTATE_STORM_FLASH_3, 150, true, 149}, {CHALLENGESTATE_STORM_FLASH_1, 400, true, 399},
        {CHALLENGESTATE_STORM_FLASH_1, 150, false, 149}, {CHALLENGESTATE_STORM_FLASH_1, 2, true, 1},
    };
    Board& board = Play(GAMEMODE_DARK_STORMY_NIGHT);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.counter) + (c.paused ? " paused" : ""));
        board.mPaused = c.paused;
        board.mChallenge->mChallengeState = c.state;
        board.mChallenge->mChallengeStateCounter = c.counter;
        Tick();
        EXPECT_EQ(board.mChallenge->mChallengeState, c.state);
        EXPECT_EQ(board.mChallenge->mChallengeStateCounter, c.after);
    }
    // Held at 1 for as long as the pause lasts.
    board.mPaused = true;
    board.mChallenge->mChallengeStateCounter = 1;
    Tick(50);
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 1);
}

// Thunder sounds in the step that leaves 301 or 151, just ahead of a flash: the first phase has
// both, the second only the one at 301, the third only the one at 151. The first phase is silent
// at 300 and 152, so a clap is not repeated on neighbouring steps.
TEST_F(StormTest, UpdateStorm_ThundersBeforeTheFlashesThatNeedIt)
{
    struct Case
    {
        ChallengeState state;
        int32_t counter;
        bool thunder;
    };
    const Case cases[] = {
        {CHALLENGESTATE_STORM_FLASH_1, 301, true},  {CHALLENGESTATE_STORM_FLASH_2, 301, true},
        {CHALLENGESTATE_STORM_FLASH_3, 301, false}, {CHALLENGESTATE_STORM_FLASH_1, 151, true},
        {CHALLENGESTATE_STORM_FLASH_3, 151, true},  {CHALLENGESTATE_STORM_FLASH_2, 151, false},
        {CHALLENGESTATE_NORMAL, 301, false},        {CHALLENGESTATE_STORM_FLASH_1, 300, false},
        {CHALLENGESTATE_STORM_FLASH_1, 152, false},
    };
    Board& board = Play(GAMEMODE_DARK_STORMY_NIGHT);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.counter));
        app.sounds.clear();
        board.mChallenge->mChallengeState = c.state;
        board.mChallenge->mChallengeStateCounter = c.counter;
        // Called directly instead of through Tick, so a case runs one step of the storm alone.
        board.mChallenge->UpdateStorm();
        EXPECT_EQ(CountSounds(kThunderSound), c.thunder ? 1 : 0);
    }
}

// A counter of 1 runs out in the next step, which picks a new phase and counter. During play the
// wait is 450 to 900, or 350 to 450 with a yeti on the board. Once the zombies have won it is the
// third phase with 100 to 200, and in the intro the storm rests in the normal state at 0.
TEST_F(StormTest, UpdateStorm_PicksTheNextFlashByTheScene)
{
    struct Case
    {
        GameScene scene;
        bool yeti;
        int32_t least;
        int32_t most;
    };
    const Case cases[] = {
        {SCENE_PLAYING, false, 450, 900},
        {SCENE_PLAYING, true, 350, 450},
        {SCENE_ZOMBIES_WON, false, 100, 200},
        {SCENE_LEVEL_INTRO, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.scene) + (c.yeti ? " yeti" : ""));
        Board& board = Play(GAMEMODE_ADVENTURE, 40);
        if (c.yeti)
            AddZombie(board, ZOMBIE_YETI, 2);
        app.mGameScene = c.scene;
        bool seen[3] = {};
        int32_t least = INT32_MAX;
        int32_t most = INT32_MIN;
        // With 300 picks it is all but certain that both ends of the range are approached to
        // within 10.
        for (int i = 0; i < 300; ++i)
        {
            board.mChallenge->mChallengeStateCounter = 1;
            board.mChallenge->UpdateStorm();
            const int32_t counter = board.mChallenge->mChallengeStateCounter;
            least = std::min(least, counter);
            most = std::max(most, counter);
            const ChallengeState state = board.mChallenge->mChallengeState;
            if (c.scene == SCENE_PLAYING)
            {
                // These two checks must come before the line that follows them, which uses the
                // distance from the first phase as an index into three entries.
                ASSERT_GE(state, CHALLENGESTATE_STORM_FLASH_1);
                ASSERT_LE(state, CHALLENGESTATE_STORM_FLASH_3);
                seen[state - CHALLENGESTATE_STORM_FLASH_1] = true;
            }
            else
                ASSERT_EQ(state, c.scene == SCENE_ZOMBIES_WON ? CHALLENGESTATE_STORM_FLASH_3 : CHALLENGESTATE_NORMAL);
        }
        EXPECT_GE(least, c.least);
        EXPECT_LE(most, c.most);
        // Over many flashes the whole range is reached.
        EXPECT_LE(least, c.least + 10);
        EXPECT_GE(most, c.most - 10);
        if (c.scene == SCENE_PLAYING)
        {
            EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
        }
    }
}

// The counters given for the phases lie at or above the point where the first flash starts: 300
// for the first two, 150 for the third. At that very value the layer is still fully dark, so a
// white screen comes out black.
TEST_F(StormTest, DrawWeather_TheZiroIsBlackBetweenFlashes)
{
    struct Case
    {
        ChallengeState state;
        int32_t counter;
    };
    const Case cases[] = {
        {CHALLENGESTATE_NORMAL, 0},          {CHALLENGESTATE_NORMAL, 100},        {CHALLENGESTATE_STORM_FLASH_1, 300},
        {CHALLENGESTATE_STORM_FLASH_1, 450}, {CHALLENGESTATE_STORM_FLASH_2, 300}, {CHALLENGESTATE_STORM_FLASH_3, 150},
        {CHALLENGESTATE_STORM_FLASH_3, 600},
    };
    for (const GameMode mode : {GAMEMODE_DARK_STORMY_NIGHT, GAMEMODE_ADVENTURE})
    {
        Board& board = Play(mode, 40);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(c.state) + " " + std::to_string(c.counter));
            EXPECT_EQ(DrawnAt(board, c.state, c.counter, kWhite), kBlack);
        }
    }
}

// The white falls evenly with the counter. A bright flash fades from 255 over 75 updates, so at
// 299 it has 255 x 74 / 75, about 251. The slow flash takes 150 updates. The weak one starts at
// 92, and at 113 it has 38 of its 75 updates left: 92 x 38 / 75 is about 46.
TEST_F(StormTest, DrawWeather_TheFirstPhaseFlashesBrightThenWeak)
{
    Board& board = Play(GAMEMODE_DARK_STORMY_NIGHT);
    struct Case
    {
        ChallengeState state;
        int32_t counter;
        int least;
        int most;
    };
    // The flash's white over a black ziro: its fade from the start of each flash.
    const Case cases[] = {
        {CHALLENGESTATE_STORM_FLASH_1, 299, 250, 253}, // the bright flash begins
        {CHALLENGESTATE_STORM_FLASH_1, 225, 0, 0},     // and is gone after 75 updates
        {CHALLENGESTATE_STORM_FLASH_1, 150, 91, 93},   // the weak one at 92
        {CHALLENGESTATE_STORM_FLASH_1, 113, 45, 47},
        {CHALLENGESTATE_STORM_FLASH_2, 299, 250, 253}, // one slow flash at half speed
        {CHALLENGESTATE_STORM_FLASH_2, 150, 0, 0},
        {CHALLENGESTATE_STORM_FLASH_3, 149, 250, 253}, // one quick flash
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.counter));
        const int grey = Grey(DrawnAt(board, c.state, c.counter, kBlack));
        EXPECT_GE(grey, c.least);
        EXPECT_LE(grey, c.most);
    }

    // A white ziro shows through at the flash's start (the darkness is 255 - strength) and is dark
    // again when the flash runs out.
    EXPECT_GT(Grey(DrawnAt(board, CHALLENGESTATE_STORM_FLASH_1, 299, kWhite)), 245);
    // The limit is not 0, since the flicker can lighten the darkness by up to 32; 40 leaves room
    // for that.
    EXPECT_LT(Grey(DrawnAt(board, CHALLENGESTATE_STORM_FLASH_1, 151, kWhite)), 40);
    EXPECT_LT(Grey(DrawnAt(board, CHALLENGESTATE_STORM_FLASH_1, 1, kWhite)), 40);
    // Over black the weak flash gives about 92. A white background must give more, since part of
    // it shows through as well.
    EXPECT_GT(Grey(DrawnAt(board, CHALLENGESTATE_STORM_FLASH_1, 150, kWhite)), 92);
}

TEST_F(StormTest, DrawStormFlash_TheDarknessFlickersInStepsOfSixTicks)
{
    Board& board = Play(GAMEMODE_DARK_STORMY_NIGHT);
    // Mid-flash, where neither the darkness nor the white is at an end.
    const auto drawnAtTick = [&](int32_t tick) {
        // Phase, counter and background are the same in each call, so a difference in the pixel
        // can come only from the tick.
        board.mPlayTicks = tick;
        return DrawnAt(board, CHALLENGESTATE_STORM_FLASH_2, 200, kWhite);
    };
    // The low six bits give 0 to 63, and taking 32 away makes a shift from -32 to 31. The seed is
    // the tick divided by six, so ticks 42 to 47 share seed 7.
    const auto jitter = [](uint32_t seed) { return int(Tavo::MersenneTwister(seed).Next() & 63) - 32; };
    for (const int32_t step : {1, 2, 7, 100})
    {
        SCOPED_TRACE(step);
        const uint32_t first = drawnAtTick(step * 6);
        for (int32_t tick = step * 6 + 1; tick < step * 6 + 6; ++tick)
            EXPECT_EQ(drawnAtTick(tick), first) << tick;
        // The next step draws again; where its jitter differs, the darkness does.
        if (jitter(uint32_t(step + 1)) != jitter(uint32_t(step)))
        {
            EXPECT_NE(drawnAtTick(step * 6 + 6), first);
        }
    }
    // Tick 0 seeds as 4357 does: the same darkness.
    const uint32_t zero = drawnAtTick(0);
    EXPECT_EQ(drawnAtTick(5), zero);
}

// A white flash can't be seen over a white screen, so white coming back proves that no darkness is
// laid. The counters cover a moment before any flash (500) and one inside the first phase's weak
// flash (100).
TEST_F(StormTest, DrawWeather_TheRainingSeedsModeIsNeverDark)
{
    Board& board = Play(GAMEMODE_ITS_RAINING_SEEDS);
    for (const ChallengeState state : {CHALLENGESTATE_NORMAL, CHALLENGESTATE_STORM_FLASH_1, CHALLENGESTATE_STORM_FLASH_3})
    {
        SCOPED_TRACE(state);
        EXPECT_EQ(DrawnAt(board, state, 500, kWhite), kWhite);
        EXPECT_EQ(DrawnAt(board, state, 100, kWhite), kWhite);
    }
    // Other levels draw no weather at all.
    Board& plain = Play(GAMEMODE_ADVENTURE, 39);
    // Level 40 comes out black at this same state and counter, as tested above.
    EXPECT_EQ(DrawnAt(plain, CHALLENGESTATE_NORMAL, 0, kWhite), kWhite);
}

} // namespace
