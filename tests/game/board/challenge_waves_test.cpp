/*
 * Checks which zombie kinds each game mode lets into its waves, and what some modes do when a wave
 * comes. A board from Play has its waves built again at a chosen survival stage, and its
 * mZombieAllowed flags are then read back as a set and compared with the expected kinds. The later
 * tests skip that path: they set the wave number, flags or grid items by hand, call one Challenge
 * method and read the result off the same board. The stage, the progress and the flags live on
 * shared objects, so each has to be set before the call that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{
using Types = std::set<int32_t>;

class ChallengeWavesTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // Gathers the indices of the set flags into a set, so one comparison covers the whole table: a
    // kind too many fails just as a missing one does.
    static Types Allowed(const Board& board)
    {
        Types types;
        for (int32_t type = 0; type < kNumZombieTypeSlots; ++type)
        {
            if (board.mZombieAllowed[type])
                types.insert(type);
        }
        return types;
    }

    // The kinds of the board's mode at the given survival stage, as the waves are built.
    Types KindsAtStage(Board& board, int32_t stage)
    {
        // The stage has to be in place before InitZombieWaves, which settles the kinds; set
        // afterwards, the flags would still be those of the earlier stage.
        board.mChallenge->mSurvivalStage = stage;
        board.InitZombieWaves();
        return Allowed(board);
    }
};

TEST_F(ChallengeWavesTest, EachModeAllowsItsKinds)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t level;
        Types types;
    };
    // Each set is the complete expected result, so the rows without ZOMBIE also prove that the
    // plain zombie is off. The level matters in the adventure row, where level 15 has to give the
    // same three kinds as whack-a-zombie.
    const Case cases[] = {
        {"war and peas, no plain zombie", GAMEMODE_WAR_AND_PEAS, 1, {PEASHOOTER_ZOMBIE, WALL_NUT_ZOMBIE}},
        {"bobsleds, no plain zombie", GAMEMODE_BOBSLED_BONANZA, 1, {ZOMBONI, ZOMBIE_BOBSLED_TEAM}},
        {"war and peas 2, no plain zombie", GAMEMODE_WAR_AND_PEAS_2, 1,
         {PEASHOOTER_ZOMBIE, WALL_NUT_ZOMBIE, JALAPENO_ZOMBIE, GATLING_PEA_ZOMBIE, SQUASH_ZOMBIE, TALL_NUT_ZOMBIE}},
        {"pogo party, no plain zombie", GAMEMODE_POGO_PARTY, 1, {POGO_ZOMBIE}},
        {"air raid, no plain zombie", GAMEMODE_AIR_RAID, 1, {BALLOON_ZOMBIE}},
        {"zombies on speed", GAMEMODE_ZOMBIES_ON_SPEED, 1,
         {ZOMBIE, CONEHEAD_ZOMBIE, POLE_VAULTING_ZOMBIE, DOLPHIN_RIDER_ZOMBIE}},
        {"first day survival round", GAMEMODE_SURVIVAL_DAY_NORMAL, 1, {ZOMBIE, CONEHEAD_ZOMBIE}},
        {"first hard survival round", GAMEMODE_SURVIVAL_POOL_HARD, 1, {ZOMBIE, CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE}},
        {"whack-a-zombie", GAMEMODE_WHACK_A_ZOMBIE, 1, {ZOMBIE, BUCKETHEAD_ZOMBIE, CONEHEAD_ZOMBIE}},
        {"adventure 15 borrows whack-a-zombie", GAMEMODE_ADVENTURE, 15, {ZOMBIE, BUCKETHEAD_ZOMBIE, CONEHEAD_ZOMBIE}},
        {"can you dig it", GAMEMODE_CAN_YOU_DIG_IT, 1, {ZOMBIE, CONEHEAD_ZOMBIE}},
        {"bowling", GAMEMODE_WALL_NUT_BOWLING, 1,
         {ZOMBIE, CONEHEAD_ZOMBIE, POLE_VAULTING_ZOMBIE, BUCKETHEAD_ZOMBIE, NEWSPAPER_ZOMBIE}},
        {"bowling extreme", GAMEMODE_WALL_NUT_BOWLING_EXTREME, 1,
         {ZOMBIE, CONEHEAD_ZOMBIE, POLE_VAULTING_ZOMBIE, BUCKETHEAD_ZOMBIE, NEWSPAPER_ZOMBIE, SCREEN_DOOR_ZOMBIE,
          DANCING_ZOMBIE}},
        {"stormy night", GAMEMODE_DARK_STORMY_NIGHT, 1, {ZOMBIE, DOLPHIN_RIDER_ZOMBIE, BALLOON_ZOMBIE, CONEHEAD_ZOMBIE}},
        {"bungee blitz", GAMEMODE_BUNGEE_BLITZ, 1, {ZOMBIE, BUCKETHEAD_ZOMBIE, LADDER_ZOMBIE, CONEHEAD_ZOMBIE}},
        {"little trouble", GAMEMODE_LITTLE_TROUBLE, 1, {ZOMBIE, FOOTBALL_ZOMBIE, SNORKEL_ZOMBIE, CONEHEAD_ZOMBIE}},
        {"last stand", GAMEMODE_LAST_STAND, 1,
         {ZOMBIE, CONEHEAD_ZOMBIE, POLE_VAULTING_ZOMBIE, BUCKETHEAD_ZOMBIE, NEWSPAPER_ZOMBIE, SCREEN_DOOR_ZOMBIE,
          FOOTBALL_ZOMBIE, DOLPHIN_RIDER_ZOMBIE, JACK_IN_THE_BOX_ZOMBIE, LADDER_ZOMBIE}},
        {"raining seeds", GAMEMODE_ITS_RAINING_SEEDS, 1,
         {ZOMBIE, BUCKETHEAD_ZOMBIE, NEWSPAPER_ZOMBIE, SCREEN_DOOR_ZOMBIE, FOOTBALL_ZOMBIE, JACK_IN_THE_BOX_ZOMBIE,
          BUNGEE_ZOMBIE, CONEHEAD_ZOMBIE}},
        {"a mode without a row", GAMEMODE_UNSODDED, 1, {ZOMBIE, BUCKETHEAD_ZOMBIE, CONEHEAD_ZOMBIE}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play(c.mode, c.level);
        EXPECT_EQ(KindsAtStage(board, 0), c.types);
    }
}

// A player who finished the adventure twice, or once and came back to level 40, meets the yeti,
// except where whack-a-zombie and little trouble are played.
TEST_F(ChallengeWavesTest, TheYetiComesOnlyToTheSeasonedPlayerOutsideTwoMiniGames)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t finished;
        int32_t level;
        bool yeti;
    };
    // The 39 and 40 rows mark the edge for a player with one finished adventure. The row at level
    // 50 with none finished shows that a high level alone is not enough.
    const Case cases[] = {
        {"twice", GAMEMODE_UNSODDED, 2, 1, true},
        {"once, back at 40", GAMEMODE_UNSODDED, 1, 40, true},
        {"once, at 39", GAMEMODE_UNSODDED, 1, 39, false},
        {"never", GAMEMODE_UNSODDED, 0, 50, false},
        {"whack-a-zombie", GAMEMODE_WHACK_A_ZOMBIE, 2, 1, false},
        {"little trouble", GAMEMODE_LITTLE_TROUBLE, 2, 1, false},
        {"a survival round", GAMEMODE_SURVIVAL_DAY_NORMAL, 2, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play(c.mode);
        // Progress changes after the board is in play and still counts, because KindsAtStage
        // builds the waves again afterwards.
        SetProgress(c.level, c.finished);
        EXPECT_EQ(KindsAtStage(board, 0).count(ZOMBIE_YETI), c.yeti ? 1u : 0u);
    }
}

// A later round's kinds come from its own seed: the same each time it is built, never past the
// snorkel zombie in the normal modes, and each round's count of kinds beyond the first two.
TEST_F(ChallengeWavesTest, ALaterSurvivalRoundDrawsTheSameKindsEachTime)
{
    // The mix reaches both sides of the checks below: normal modes with their cap and harder ones
    // without it, backgrounds with water and without.
    const GameMode modes[] = {GAMEMODE_SURVIVAL_DAY_NORMAL, GAMEMODE_SURVIVAL_POOL_NORMAL,
                              GAMEMODE_SURVIVAL_ROOF_NORMAL, GAMEMODE_SURVIVAL_FOG_HARD,
                              GAMEMODE_SURVIVAL_ROOF_ENDLESS};
    for (GameMode mode : modes)
    {
        // One board goes through all twelve stages, so kinds left over from the stage before would
        // show up as a wrong count.
        Board& board = Play(mode);
        for (int32_t stage = 1; stage <= 12; ++stage)
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " stage " << stage);
            const Types first = KindsAtStage(board, stage);
            // Moves the general generator to another state between the two builds; a draw that
            // leaned on it would be likely to give a different set.
            SeedRandom(stage * 31);
            EXPECT_EQ(KindsAtStage(board, stage), first);
            EXPECT_TRUE(first.count(ZOMBIE));
            // The second basic kind is a conehead or a newspaper zombie. Both may be present,
            // since the other can come in as an extra pick, so the sum is only required not to be
            // zero.
            EXPECT_NE(first.count(CONEHEAD_ZOMBIE) + first.count(NEWSPAPER_ZOMBIE), 0u);
            for (int32_t type : first)
            {
                if (IsSurvivalNormalMode(mode))
                {
                    EXPECT_LE(type, SNORKEL_ZOMBIE);
                }
                EXPECT_NE(type, BACKUP_DANCER);
                EXPECT_NE(type, DUCKY_TUBE_ZOMBIE);
                EXPECT_NE(type, ZOMBIE_BOBSLED_TEAM);
                EXPECT_NE(type, ZOMBIE_YETI);
                EXPECT_NE(type, IMP);
                EXPECT_FALSE(type >= PEASHOOTER_ZOMBIE && type <= TALL_NUT_ZOMBIE);
                if (board.GetSurvivalFlagsCompleted() < 10)
                {
                    EXPECT_NE(type, REDEYED_GARGANTUAR);
                }
                if (board.mBackground != BACKGROUND_POOL && board.mBackground != BACKGROUND_FOG)
                {
                    EXPECT_NE(type, SNORKEL_ZOMBIE);
                    EXPECT_NE(type, DOLPHIN_RIDER_ZOMBIE);
                }
            }
            // Takes off the plain zombie and the second basic kind. At stage 3 at most min(4, 9) =
            // 4 extras remain, and from stage 8 on the limit stays at 9. The subtraction is
            // unsigned, so a set of fewer than two kinds wraps to a huge number and fails the next
            // check.
            const size_t extra = first.size() - 2;
            EXPECT_LE(extra, size_t(std::min(stage + 1, 9)));
            // The normal modes get only the upper limit, because their cap can leave fewer
            // candidates than picks.
            if (!IsSurvivalNormalMode(mode))
            {
                EXPECT_EQ(extra, size_t(std::min(stage + 1, 9)));
            }
        }
    }
}

// The pick asks for more kinds than may come: it takes every candidate and stops.
TEST_F(ChallengeWavesTest, FewerCandidatesThanPicksEndTheDraw)
{
    Board& board = Play(GAMEMODE_SURVIVAL_DAY_NORMAL);
    // The expected set depends on the day background: with water the snorkel zombie would be a
    // candidate too.
    ASSERT_EQ(board.mBackground, BACKGROUND_DAY);
    std::fill(std::begin(board.mZombieAllowed), std::end(board.mZombieAllowed), false);
    for (int32_t type : {FLAG_ZOMBIE, CONEHEAD_ZOMBIE, POLE_VAULTING_ZOMBIE, BUCKETHEAD_ZOMBIE, NEWSPAPER_ZOMBIE})
        board.mZombieAllowed[type] = true;
    // Stage 8 asks for min(8 + 1, 9) = 9 extra kinds, while only the screen door, football and
    // dancing zombies are still open.
    board.mChallenge->mSurvivalStage = 8;
    // Called directly and not through KindsAtStage, so the draw starts from the flags set above.
    board.mChallenge->PickSurvivalZombieTypes();
    EXPECT_EQ(Allowed(board), (Types{ZOMBIE, FLAG_ZOMBIE, CONEHEAD_ZOMBIE, POLE_VAULTING_ZOMBIE, BUCKETHEAD_ZOMBIE,
                                     NEWSPAPER_ZOMBIE, SCREEN_DOOR_ZOMBIE, FOOTBALL_ZOMBIE, DANCING_ZOMBIE}));
}

// Seeing stars never runs out of waves: the last comes again without its flag.
TEST_F(ChallengeWavesTest, AGoalLevelRepeatsItsLastWaveWithoutTheFlag)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        bool repeats;
    };
    const Case cases[] = {
        {"seeing stars", GAMEMODE_SEEING_STARS, true},
        {"match three", GAMEMODE_GEMROT, true},
        {"a mode of waves", GAMEMODE_UNSODDED, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play(c.mode);
        ASSERT_GT(board.mNumWaves, 0);
        // Points into the board's own wave table, so the writes below change the wave itself and
        // the checks see what OnZombieWave does to it.
        int32_t* last = board.mWaves[board.mNumWaves - 1];
        last[0] = FLAG_ZOMBIE;
        last[1] = CONEHEAD_ZOMBIE;
        last[2] = ZOMBIE_INVALID;
        // The second round starts from the wave the first one changed: the plain zombie that
        // replaced the flag has to stay, and the step back has to work again.
        for (int round = 0; round < 2; ++round)
        {
            board.mCurrentWave = board.mNumWaves;
            board.mChallenge->OnZombieWave();
            // With 10 waves a goal level goes from 10 back to 9, the index of the last wave, while
            // a mode of waves stays at 10.
            EXPECT_EQ(board.mCurrentWave, c.repeats ? board.mNumWaves - 1 : board.mNumWaves);
            EXPECT_EQ(last[0], c.repeats ? ZOMBIE : FLAG_ZOMBIE);
            EXPECT_EQ(last[1], CONEHEAD_ZOMBIE);
        }
    }
}

// The night survival's last wave raises graves until twelve stand (eight in the normal modes), and
// stops when no grave can be added.
TEST_F(ChallengeWavesTest, TheNightSurvivalsLastWaveEndsWithTheZiroFull)
{
    Board& board = Play(GAMEMODE_SURVIVAL_NIGHT_NORMAL);
    ASSERT_EQ(board.mBackground, BACKGROUND_NIGHT);
    // Craters go on all 25 cells of columns 4 to 8, the columns a random grave picks from, so the
    // raising has to end even if eight graves are never reached.
    for (int32_t col = 4; col < 9; ++col)
    {
        for (int32_t row = 0; row < 5; ++row)
        {
            GridItem* crater = board.mGridItems.Alloc();
            ASSERT_NE(crater, nullptr);
            crater->mType = GRIDITEM_CRATER;
            crater->mColumn = col;
            crater->mRow = row;
        }
    }
    const int32_t graves = board.CountGraveStones();
    board.mCurrentWave = board.mNumWaves - 1;
    board.mChallenge->OnZombieWave();
    EXPECT_LE(board.CountGraveStones(), 8);
    EXPECT_GE(board.CountGraveStones(), graves);
}

TEST_F(ChallengeWavesTest, TheBungeeLevelsWarnOnAFlagWave)
{
    for (bool flag : {true, false})
    {
        SCOPED_TRACE(flag);
        Board& board = Play(GAMEMODE_BUNGEE_BLITZ);
        // Clears text left from the level's start, which could otherwise be taken for the result
        // of this wave.
        board.ClearAdvice();
        // Waves count from 0, so index 9 is the tenth wave and carries a flag, and index 8 does
        // not.
        board.mCurrentWave = flag ? 9 : 8;
        board.mNumWaves = 20;
        board.mChallenge->OnZombieWave();
        // Compares the equality with the flag, so the banner must show the warning on a flag wave
        // and must not show it on the other.
        EXPECT_EQ(std::string(board.mMessageBanner->mText) == LookupText("[ADVICE_BUNGEES_INCOMING]"), flag);
    }
}

} // namespace
