#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_system.h"
#include "effects/text/text_table.h"
#include "game/board/board.h"
#include "game/board/message_banner.h"
#include "game/board/board_interface.h"
#include "tests/game/board/board_play_fixture.h"

namespace
{

using TestSupport::BoardPlayFixture;

constexpr int32_t kFinalWaveReanim = 3;

class BoardWavesTest : public BoardPlayFixture
{
protected:
    void TearDown() override
    {
        gSunflowerAdviceShown = false;
        BoardPlayFixture::TearDown();
    }

    // The banner's text stands for "no new advice" until something replaces it.
    static void MarkBanner(Board& board)
    {
        std::snprintf(board.mMessageBanner->mText, sizeof(board.mMessageBanner->mText), "%s", "unchanged");
        board.mMessageBanner->mStyle = 1;
    }

    static std::string BannerText(const Board& board) { return board.mMessageBanner->mText; }

    static bool HasArrow(const Board& board)
    {
        const ParticleSystem* arrow = FindParticleSystemById(board.mTutorialArrowId);
        return arrow != nullptr && !arrow->mDead;
    }
};

// The first level of a first play: once the tutorial is done the first wave comes 99 updates later,
// then the level's four small waves of plain zombies on its one row of grass, with no flag, and the
// last is announced as the final wave.
TEST_F(BoardWavesTest, FirstLevelSendsItsFourWavesOnTheSodAfterTheTutorial)
{
    Board& board = PlayAdventure(1);
    Tick();
    ASSERT_EQ(board.mTutorialState, TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER);
    // The tutorial holds the wave clock.
    const int32_t held = board.mZombieCountdown;
    Tick(50);
    EXPECT_EQ(board.mZombieCountdown, held);

    board.SetTutorialState(TUTORIAL_LEVEL_1_COMPLETED);
    EXPECT_EQ(TicksUntilWaveAfter(board, 0, 200), 99);
    ASSERT_EQ(board.mNumWaves, 4);
    const std::vector<size_t> sizes{1, 1, 1, 2};
    for (int32_t wave = 1; wave < 4; ++wave)
    {
        SCOPED_TRACE(wave);
        const int ticks = TicksUntilWaveAfter(board, wave, 3200);
        EXPECT_GE(ticks, 2500);
        EXPECT_LE(ticks, 3099);
    }
    for (int32_t wave = 0; wave < 4; ++wave)
    {
        SCOPED_TRACE(wave);
        const std::vector<int32_t> types = TypesOfWave(board, wave);
        EXPECT_EQ(types.size(), sizes[size_t(wave)]);
        for (int32_t type : types)
            EXPECT_EQ(type, ZOMBIE);
    }
    for (const Zombie& zombie : board.mZombies)
        EXPECT_EQ(zombie.mRow, 2);
    EXPECT_EQ(board.mFlagRaiseCountdown, 0);
    EXPECT_EQ(board.mHugeWaveCountdown, 0);
    EXPECT_EQ(CountSamples(kSiren), 0);
    EXPECT_EQ(CountReanimations(kFinalWaveReanim), 1);
    // Its sound follows 60 updates after the announcement, five before the wave.
    Tick(54);
    EXPECT_EQ(CountSamples(kFinalWave), 0);
    Tick();
    EXPECT_EQ(CountSamples(kFinalWave), 1);
    EXPECT_EQ(board.mCurrentWave, 4);
}

// A plain level: the first wave 1800 updates into play, each later one 2500 to 3099 after the one
// before while the zombies of the last wave stand unharmed.
TEST_F(BoardWavesTest, TheWaveClockWaitsEighteenHundredThenTwentyFiveHundredToThirtyOneHundred)
{
    Board& board = PlayAdventure(3, 1);
    EXPECT_EQ(TicksUntilWaveAfter(board, 0, 2000), 1800);
    EXPECT_EQ(CountSamples(kAwooga), 1);
    for (int32_t wave = 1; wave < 6; ++wave)
    {
        SCOPED_TRACE(wave);
        const int ticks = TicksUntilWaveAfter(board, wave, 3200);
        EXPECT_GE(ticks, 2500);
        EXPECT_LE(ticks, 3099);
        EXPECT_EQ(board.mZombieCountdown, board.mZombieCountdownStart);
        EXPECT_GT(board.mWaveHealthThreshold, 0);
    }
}

// A replay of level 9 has flag waves 9, 19 and 29: five updates before each the huge-wave warning
// shows, its sound plays 25 updates in, and the siren and the wave come 750 updates after it began.
TEST_F(BoardWavesTest, FlagWavesOfALevelReplayComeAfterTheHugeWaveWarning)
{
    for (int32_t flagWave : {9, 19, 29})
    {
        SCOPED_TRACE(flagWave);
        Board& board = PlayAdventure(9, 1);
        ASSERT_EQ(board.mNumWaves, 30);
        board.mCurrentWave = flagWave;
        board.mZombieCountdown = 6;
        app.samples.clear();
        Tick();
        EXPECT_EQ(board.mAdviceShown, 41);
        EXPECT_EQ(board.mHugeWaveCountdown, 750);
        Tick(24);
        EXPECT_EQ(CountSamples(kHugeWave), 0);
        Tick();
        EXPECT_EQ(CountSamples(kHugeWave), 1);
        Tick(724);
        EXPECT_EQ(board.mCurrentWave, flagWave);
        EXPECT_EQ(CountSamples(kSiren), 0);
        Tick();
        EXPECT_EQ(CountSamples(kSiren), 1);
        EXPECT_EQ(board.mCurrentWave, flagWave + 1);
        EXPECT_EQ(board.mAdviceShown, -1);
        // Raised to 100 with the wave, and lowered by the meter in the same update.
        EXPECT_EQ(board.mFlagRaiseCountdown, 99);
        const std::vector<int32_t> types = TypesOfWave(board, flagWave);
        EXPECT_EQ(std::count(types.begin(), types.end(), FLAG_ZOMBIE), 1);
        // The last flag wave is the final one: announced, and nothing follows it.
        EXPECT_EQ(CountReanimations(kFinalWaveReanim), flagWave == 29 ? 1 : 0);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Once 400 updates of a countdown have passed, the next wave comes early as soon as the last wave
// has lost enough health: the countdown drops to 200.
TEST_F(BoardWavesTest, AWaveBroughtDownToItsThresholdBringsTheNextEarly)
{
    Board& board = PlayAdventure(3, 1);
    board.mZombieCountdown = 1;
    Tick();
    ASSERT_EQ(board.mCurrentWave, 1);
    const int32_t start = board.mZombieCountdownStart;
    ASSERT_GT(start, 2000);
    const int32_t health = board.TotalZombiesHealthInWave(0);
    ASSERT_GT(health, 0);
    EXPECT_EQ(board.mWaveHealth, health);
    EXPECT_GE(board.mWaveHealthThreshold, health / 2);
    EXPECT_LE(board.mWaveHealthThreshold, health * 65 / 100);

    // Every zombie of the wave loses what it had above the threshold's share.
    for (Zombie& zombie : board.mZombies)
    {
        zombie.mHelmHealth = 0;
        zombie.mShieldHealth = 0;
        zombie.mBodyHealth = 1;
    }
    ASSERT_LE(board.TotalZombiesHealthInWave(0), board.mWaveHealthThreshold);
    Tick(400);
    EXPECT_EQ(board.mZombieCountdown, start - 400);
    Tick();
    EXPECT_EQ(board.mZombieCountdown, 200);
}

// The progress meter of a level with one wave, and a countdown that starts at 0, move without a
// division by zero.
TEST_F(BoardWavesTest, TheMeterOfOneWaveAndAZeroCountdownStaysInRange)
{
    for (bool flags : {false, true})
    {
        SCOPED_TRACE(flags);
        Board& board = PlayAdventure(flags ? 3 : 1, flags ? 1 : 0);
        board.mNumWaves = 1;
        board.mCurrentWave = 1;
        board.mZombieCountdownStart = 0;
        board.mZombieCountdown = 0;
        board.mPlayTicks = 19;
        board.UpdateProgressMeter();
        EXPECT_GE(board.mProgressMeter, 0);
        EXPECT_LE(board.mProgressMeter, 150);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The meter of an ordinary level creeps towards a target inside the current wave's stretch: with
// flags, 150 less 12 per flag shared over the gaps between waves plus 12 per flag passed; without,
// 150 shared over the gaps. The wave clock's run, or the wave's health lost past its threshold when
// that is further, places the target in the stretch. The meter moves one step every 5 updates while
// more than a stretch behind, every 20 while behind at all.
TEST_F(BoardWavesTest, TheMeterCreepsTowardsTheCurrentWavesShareOfTheLevel)
{
    struct Case
    {
        const char* name;
        int32_t level;
        int32_t finished;
        int32_t waves;
        int32_t wave;
        int32_t countdownStart;
        int32_t countdown;
        int32_t threshold;
        int32_t waveHealth;
        int32_t lastWaveZombieHealth;
        int32_t playTicks;
        int32_t meter;
        int32_t expected;
    };
    // 20 waves with flags: stretches of 126 / 19 = 6; wave 5 spans 26 .. 33, wave 10 71 .. 78.
    const Case cases[] = {
        {"far behind on a fifth tick", 3, 1, 20, 5, 1800, 900, -1, 0, 0, 5, 20, 21},
        {"far behind between fifth ticks", 3, 1, 20, 5, 1800, 900, -1, 0, 0, 3, 20, 20},
        {"a stretch behind on a fifth tick", 3, 1, 20, 5, 1800, 900, -1, 0, 0, 5, 24, 24},
        {"a stretch behind on a twentieth tick", 3, 1, 20, 5, 1800, 900, -1, 0, 0, 20, 24, 25},
        {"halfway rounds up to 30", 3, 1, 20, 5, 1800, 900, -1, 0, 0, 20, 29, 30},
        {"at the target", 3, 1, 20, 5, 1800, 900, -1, 0, 0, 20, 30, 30},
        {"a flag passed adds 12", 3, 1, 20, 10, 1800, 1800, -1, 0, 0, 20, 70, 71},
        {"the flag's stretch on a fifth tick", 3, 1, 20, 10, 1800, 1800, -1, 0, 0, 5, 65, 65},
        {"more than a stretch behind the flag", 3, 1, 20, 10, 1800, 1800, -1, 0, 0, 5, 64, 65},
        // Health: r = 400, with 270 left u = 730 / 400, the target 26 + 7 * 1.825 = 39; with none
        // left u = 2.5 and the target 44, beyond the wave's stretch.
        {"health lost past the threshold", 3, 1, 20, 5, 1800, 1800, 600, 1000, 270, 5, 33, 33},
        {"all the wave's health lost", 3, 1, 20, 5, 1800, 1800, 600, 1000, 0, 5, 33, 34},
        // Level 1 of a first play has no flags: stretches of 150 / 3 = 50, wave 2 spans 50 .. 100.
        {"no flags, far behind", 1, 0, 4, 2, 1000, 250, -1, 0, 0, 5, 37, 38},
        {"no flags, a stretch behind", 1, 0, 4, 2, 1000, 250, -1, 0, 0, 5, 38, 38},
        {"no flags, a stretch behind on a twentieth tick", 1, 0, 4, 2, 1000, 250, -1, 0, 0, 20, 87, 88},
        {"no flags, at the target", 1, 0, 4, 2, 1000, 250, -1, 0, 0, 20, 88, 88},
        // A short first-play level has one flag at its end: 138 over 7 gaps, wave 4 starts at 59;
        // once finished the flag is one of ten (141 over 7 gaps, 60).
        {"a short first play", 2, 0, 8, 4, 1800, 1800, -1, 0, 0, 20, 59, 59},
        {"the same level once finished", 2, 1, 8, 4, 1800, 1800, -1, 0, 0, 20, 59, 60},
        {"the end clamps at 150", 2, 0, 8, 8, 1800, 900, -1, 0, 0, 20, 149, 150},
        {"full stays full", 2, 0, 8, 8, 1800, 900, -1, 0, 0, 20, 150, 150},
        {"before the first wave", 3, 1, 20, 0, 1800, 900, -1, 0, 0, 20, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayAdventure(c.level, c.finished);
        board.mNumWaves = c.waves;
        board.mCurrentWave = c.wave;
        board.mZombieCountdownStart = c.countdownStart;
        board.mZombieCountdown = c.countdown;
        board.mWaveHealthThreshold = c.threshold;
        board.mWaveHealth = c.waveHealth;
        board.mPlayTicks = c.playTicks;
        board.mProgressMeter = c.meter;
        board.mFlagRaiseCountdown = 10;
        for (Zombie& zombie : board.mZombies)
            zombie.mDead = true;
        board.RemoveDeadObjects();
        if (c.lastWaveZombieHealth > 0)
        {
            Zombie* zombie = board.mZombies.Alloc();
            ASSERT_NE(zombie, nullptr);
            zombie->mZombieType = ZOMBIE;
            zombie->mFromWave = c.wave - 1;
            zombie->mBodyHealth = c.lastWaveZombieHealth;
        }
        board.UpdateProgressMeter();
        EXPECT_EQ(board.mProgressMeter, c.expected);
        // The flag's raise runs down only once waves come.
        EXPECT_EQ(board.mFlagRaiseCountdown, c.wave == 0 ? 10 : 9);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// On the final boss's level the meter shows the boss's lost health at once, and is full without him.
TEST_F(BoardWavesTest, TheBossLevelsMeterShowsTheBossesLostHealth)
{
    struct Case
    {
        const char* name;
        bool boss;
        int32_t health;
        int32_t phase;
        int32_t expected;
    };
    const Case cases[] = {
        {"a quarter lost", true, 45000, PHASE_NORMAL, 37},
        {"untouched", true, 60000, PHASE_NORMAL, 0},
        {"dying", true, 45000, PHASE_DYING, 150},
        {"no boss", false, 0, PHASE_NORMAL, 150},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayAdventure(50, 1);
        for (Zombie& zombie : board.mZombies)
            zombie.mDead = true;
        board.RemoveDeadObjects();
        if (c.boss)
        {
            Zombie* boss = board.mZombies.Alloc();
            ASSERT_NE(boss, nullptr);
            boss->mZombieType = BOSS;
            boss->mBodyMaxHealth = 60000;
            boss->mBodyHealth = c.health;
            boss->mPhase = c.phase;
        }
        board.mCurrentWave = 0;
        board.mProgressMeter = 90;
        board.UpdateProgressMeter();
        EXPECT_EQ(board.mProgressMeter, c.expected);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The second level of a first play opens with the sunflower lesson on its first update: the arrow at
// the sunflower packet, the first hint and 500 updates before the next. A replay has no lesson.
TEST_F(BoardWavesTest, LevelTwoOpensTheSunflowerLessonOnItsFirstUpdate)
{
    for (int32_t finished : {0, 1})
    {
        SCOPED_TRACE(finished);
        Board& board = PlayAdventure(2, finished);
        MarkBanner(board);
        Tick();
        ASSERT_EQ(board.mPlayTicks, 1);
        if (finished != 0)
        {
            EXPECT_EQ(board.mTutorialState, TUTORIAL_OFF);
            EXPECT_EQ(BannerText(board), "unchanged");
            EXPECT_FALSE(HasArrow(board));
        }
        else
        {
            EXPECT_EQ(board.mTutorialState, TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER);
            EXPECT_EQ(board.mTutorialCountdown, 500);
            EXPECT_EQ(BannerText(board), LookupText("[ADVICE_PLANT_SUNFLOWER1]"));
            EXPECT_EQ(board.mMessageBanner->mStyle, 3);
            EXPECT_TRUE(HasArrow(board));
        }
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The lesson's hints follow its countdown: when it runs out, the sunflower lesson's second hint
// (states 5 to 7) or the reminder's follow-up (states 9 to 11, shown once a level), and the countdown
// stops at -1. While the lesson waits for the first wave the third hint comes at 750 updates before it.
TEST_F(BoardWavesTest, TheSunflowerHintsFollowTheTutorialCountdown)
{
    struct Case
    {
        const char* name;
        int32_t state;
        int32_t countdown;
        int32_t zombieCountdown;
        int32_t wave;
        const char* advice;
        int32_t style;
        int32_t countdownAfter;
    };
    const Case cases[] = {
        {"lesson, running out", TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, 1, 3000, 0, "[ADVICE_PLANT_SUNFLOWER2]", 3, -1},
        {"lesson, holding one", TUTORIAL_LEVEL_2_PLANT_SUNFLOWER, 1, 3000, 0, "[ADVICE_PLANT_SUNFLOWER2]", 3, -1},
        {"lesson, refreshing", TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER, 1, 3000, 0, "[ADVICE_PLANT_SUNFLOWER2]", 3, -1},
        {"lesson, still counting", TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, 2, 3000, 0, nullptr, 0, 1},
        {"lesson done", TUTORIAL_LEVEL_2_COMPLETED, 1, 3000, 0, nullptr, 0, 0},
        {"reminder, running out", TUTORIAL_MORESUN_PICK_UP_SUNFLOWER, 1, 3000, 0, "[ADVICE_PLANT_SUNFLOWER5]", 4, -1},
        {"reminder, at 0 already", TUTORIAL_MORESUN_REFRESH_SUNFLOWER, 0, 3000, 0, "[ADVICE_PLANT_SUNFLOWER5]", 4,
         -1},
        {"750 before the first wave", TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, -1, 750, 0, "[ADVICE_PLANT_SUNFLOWER3]", 3,
         -1},
        {"751 before the first wave", TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, -1, 751, 0, nullptr, 0, -1},
        {"750 before a later wave", TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER, -1, 750, 1, nullptr, 0, -1},
        {"750, reminder", TUTORIAL_MORESUN_PICK_UP_SUNFLOWER, -1, 750, 0, nullptr, 0, -1},
        {"no tutorial", TUTORIAL_OFF, 0, 3000, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayAdventure(2, 0);
        Tick();
        board.mTutorialState = TutorialState(c.state);
        board.mTutorialCountdown = c.countdown;
        board.mZombieCountdown = c.zombieCountdown;
        board.mCurrentWave = c.wave;
        MarkBanner(board);
        Tick();
        if (c.advice == nullptr)
        {
            EXPECT_EQ(BannerText(board), "unchanged");
        }
        else
        {
            EXPECT_EQ(BannerText(board), LookupText(c.advice));
            EXPECT_EQ(board.mMessageBanner->mStyle, c.style);
        }
        EXPECT_EQ(board.mTutorialCountdown, c.countdownAfter);
        if (c.style == 4)
        {
            EXPECT_TRUE(board.mAdviceShownFlags[60]);
        }
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// A first play of levels 3, 4, 6 and 7 reminds a player short of sunflowers once past wave 4, when
// the sunflower packet can be taken and fewer than three stand; once a run of the program.
TEST_F(BoardWavesTest, TheSunflowerReminderComesOnceToAPlayerShortOfSunflowers)
{
    struct Case
    {
        const char* name;
        int32_t level;
        int32_t finished;
        int32_t state;
        int32_t wave;
        int32_t sun;
        int32_t sunflowers;
        bool shownBefore;
        bool reminds;
    };
    const Case cases[] = {
        {"level 3 after wave 4", 3, 0, TUTORIAL_OFF, 5, 500, 2, false, true},
        {"level 4", 4, 0, TUTORIAL_OFF, 5, 500, 0, false, true},
        {"level 6", 6, 0, TUTORIAL_OFF, 7, 500, 0, false, true},
        {"level 7", 7, 0, TUTORIAL_OFF, 5, 500, 0, false, true},
        {"level 2", 2, 0, TUTORIAL_OFF, 5, 500, 0, false, false},
        {"level 8", 8, 0, TUTORIAL_OFF, 5, 500, 0, false, false},
        {"wave 4", 3, 0, TUTORIAL_OFF, 4, 500, 0, false, false},
        {"a replay", 3, 1, TUTORIAL_OFF, 5, 500, 0, false, false},
        {"another tutorial running", 3, 0, TUTORIAL_LEVEL_2_COMPLETED, 5, 500, 0, false, false},
        {"three sunflowers", 3, 0, TUTORIAL_OFF, 5, 500, 3, false, false},
        {"no sun for the packet", 3, 0, TUTORIAL_OFF, 5, 0, 0, false, false},
        {"shown in this run already", 3, 0, TUTORIAL_OFF, 5, 500, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayAdventure(c.level, c.finished);
        Tick();
        // Levels with a seed chooser start with an empty bank: the sunflower is put in the second slot.
        SeedPacket& sunflowerPacket = board.mSeedBank->mSeedPackets[1];
        if (sunflowerPacket.mSeedType != SUNFLOWER)
        {
            board.mSeedBank->mNumPackets = std::max(board.mSeedBank->mNumPackets, 2);
            sunflowerPacket.mSeedType = SUNFLOWER;
            sunflowerPacket.mActive = true;
            sunflowerPacket.mRefreshing = false;
        }
        gSunflowerAdviceShown = c.shownBefore;
        board.mTutorialState = TutorialState(c.state);
        board.mTutorialCountdown = -1;
        board.mCurrentWave = c.wave;
        board.mZombieCountdown = 3000;
        board.mSun = c.sun;
        for (int32_t i = 0; i < c.sunflowers; ++i)
            PutPlant(board, SUNFLOWER, i, 2);
        MarkBanner(board);
        Tick();
        EXPECT_EQ(gSunflowerAdviceShown, c.reminds || c.shownBefore);
        if (c.reminds)
        {
            EXPECT_EQ(BannerText(board), LookupText("[ADVICE_PLANT_SUNFLOWER4]"));
            EXPECT_EQ(board.mMessageBanner->mStyle, 5);
            EXPECT_EQ(board.mTutorialState, TUTORIAL_MORESUN_PICK_UP_SUNFLOWER);
            EXPECT_EQ(board.mTutorialCountdown, 500);
            EXPECT_TRUE(HasArrow(board));
        }
        else
        {
            EXPECT_EQ(BannerText(board), "unchanged");
            EXPECT_EQ(board.mTutorialState, c.state);
        }
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
