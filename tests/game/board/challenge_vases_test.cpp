/*
 * Checks the vase levels from layout to last vase: which contents fill which columns, what a vase
 * releases when opened, and what ends a stage. A typical test starts a board with Play, which
 * already lays out vases, clears them, sets a stage or places its own vases, and then calls the
 * challenge to populate or open. Results are read from the board's pools of grid items, coins and
 * zombies. Dead entries can remain there until RemoveDeadObjects, so the helpers filter on mDead.
 * Clearing has to come before placing, or the starting vases mix with the test's own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/core/particle_system.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/widgets/input_codes.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{
constexpr int32_t kPotPlain = kScaryPotFirstLook;
constexpr int32_t kPotLeaf = kScaryPotFirstLook + 1;

// What a layout put on the ziro.
struct PotCensus
{
    int32_t pots = 0;
    int32_t leaves = 0;
    std::map<int32_t, int32_t> seeds;
    std::map<int32_t, int32_t> zombies;
    int32_t suns = 0;
    // Kept as an ordered set so that its first and last elements are the leftmost and rightmost
    // columns used, and its size shows whether a column between them was skipped.
    std::set<int32_t> columns;
    bool twoOnOneCell = false;
};

class ChallengeVasesTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // Counts live vases only, so vases opened or removed earlier do not appear. A leaf vase is
    // counted under leaves and again under its content, which is why leaves are not part of the
    // sum that makes up pots.
    static PotCensus Census(const Board& board)
    {
        PotCensus census;
        std::set<std::pair<int32_t, int32_t>> cells;
        for (const GridItem& item : board.mGridItems)
        {
            if (item.mDead || item.mType != GRIDITEM_SCARY_POT)
                continue;
            ++census.pots;
            census.leaves += item.mState == kPotLeaf ? 1 : 0;
            census.columns.insert(item.mColumn);
            // The insert reports false for a cell already in the set. Once the flag is true the
            // insert is skipped, which does no harm because the flag never goes back.
            census.twoOnOneCell = census.twoOnOneCell || !cells.insert({item.mColumn, item.mRow}).second;
            if (item.mVaseContent == SCARY_POT_SEED)
                ++census.seeds[item.mSeedType];
            else if (item.mVaseContent == SCARY_POT_ZOMBIE)
                ++census.zombies[item.mZombieType];
            else if (item.mVaseContent == SCARY_POT_SUN)
                ++census.suns;
        }
        return census;
    }

    // Kills every live grid item, not just vases, and then purges the dead ones. Without the
    // purge, a test that looks for dead vases afterwards would also find the ones removed here.
    static void RemovePots(Board& board)
    {
        for (GridItem& item : board.mGridItems)
        {
            if (!item.mDead)
                item.Die();
        }
        board.RemoveDeadObjects();
    }

    // One vase of the content on a cell of an emptied ziro.
    static GridItem& OnlyPot(Board& board, int32_t content, int32_t type, int32_t col = 5, int32_t row = 2)
    {
        RemovePots(board);
        return AddPot(board, content, type, col, row);
    }

    // A vase of the content (the type of its packet or zombie, or its suns) on a cell.
    static GridItem& AddPot(Board& board, int32_t content, int32_t type, int32_t col, int32_t row)
    {
        GridItem* pot = board.mGridItems.Alloc();
        EXPECT_NE(pot, nullptr);
        pot->mType = GRIDITEM_SCARY_POT;
        pot->mState = kPotPlain;
        pot->mColumn = col;
        pot->mRow = row;
        pot->mVaseContent = content;
        // The meaning of type follows the content: a seed type, a zombie type, or, for anything
        // else, the number of suns. Only the matching field is written, so the other two keep what
        // Alloc gave them.
        if (content == SCARY_POT_SEED)
            pot->mSeedType = type;
        else if (content == SCARY_POT_ZOMBIE)
            pot->mZombieType = type;
        else
            pot->mSunCount = type;
        return *pot;
    }

    static int CountLiveCoins(const Board& board, int32_t type)
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += !coin.mDead && coin.mType == type ? 1 : 0;
        return count;
    }

    static std::vector<const Zombie*> LiveZombies(const Board& board)
    {
        std::vector<const Zombie*> zombies;
        for (const Zombie& zombie : board.mZombies)
        {
            // Display zombies take no part in the fight and are left out. The pointers lead into
            // the board's own pool, so they are of use only while that board and its zombies
            // exist.
            if (!zombie.mDead && !zombie.IsDisplay())
                zombies.push_back(&zombie);
        }
        return zombies;
    }

    void OpenEveryPot(Board& board)
    {
        for (GridItem& item : board.mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_SCARY_POT)
                board.mChallenge->SpookyPotsOpenPot(&item);
        }
    }

    // The guide's lines of the talks between the vase stages.
    void SetStageTalks(const std::vector<int32_t>& messages)
    {
        for (int32_t message : messages)
            app.SetString("ZIZID_VURI_" + std::to_string(message), "Line " + std::to_string(message));
    }

    // Tests the condition before each tick, so one that already holds costs no time. The final
    // call decides the result, which lets a condition met on the very last allowed tick still
    // count as success.
    template <typename Condition>
    bool TickUntil(Condition done, int limit = 3000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Tick();
        return done();
    }
};

TEST_F(ChallengeVasesTest, EachLayoutFillsExactlyItsColumnsWithItsGroups)
{
    using Types = std::map<int32_t, int32_t>;
    // One layout and its expected census. The seeds, zombies and suns of a case must add up to
    // five vases for each column: the first case spans columns 4 to 8, which makes 25 cells,
    // filled by 15 packets and 10 zombies.
    struct Case
    {
        const char* name;
        GameMode mode;
        // Read by the layout as the stage of the adventure level, or as the number of rounds
        // already finished in the endless mode; the numbered modes leave it at 0.
        int32_t stage;
        int32_t firstColumn;
        int32_t lastColumn;
        Types seeds;
        Types zombies;
        int32_t suns;
        int32_t leaves;
    };
    // The endless cases differ only in their zombies. After 9 rounds there are still eight ZOMBIE
    // and one GARGANTUAR; after 10 one has been exchanged, giving seven and two. After 80 rounds
    // all eight are exchanged, giving nine GARGANTUAR, and 500 rounds give the same, so the
    // exchange has an upper limit.
    const Case cases[] = {
        {"51", GAMEMODE_SPOOKY_POTS_1, 0, 4, 8, {{PEASHOOTER, 5}, {SNOW_PEA, 5}, {SQUASH, 5}},
         {{ZOMBIE, 6}, {BUCKETHEAD_ZOMBIE, 3}, {JACK_IN_THE_BOX_ZOMBIE, 1}}, 0, 2},
        {"52 leaves column 8 empty", GAMEMODE_SPOOKY_POTS_2, 0, 3, 7,
         {{REPEATER_LEFT, 7}, {SNOW_PEA, 3}, {WALL_NUT, 3}, {POTATO_MINE, 2}},
         {{ZOMBIE, 6}, {BUCKETHEAD_ZOMBIE, 3}, {JACK_IN_THE_BOX_ZOMBIE, 1}}, 0, 2},
        {"53", GAMEMODE_SPOOKY_POTS_3, 0, 3, 8,
         {{REPEATER_LEFT, 6}, {SNOW_PEA, 4}, {SQUASH, 2}, {HYPNO_SHROOM, 3}, {WALL_NUT, 3}},
         {{ZOMBIE, 8}, {BUCKETHEAD_ZOMBIE, 2}, {DANCING_ZOMBIE, 1}, {JACK_IN_THE_BOX_ZOMBIE, 1}}, 0, 2},
        {"54", GAMEMODE_SPOOKY_POTS_4, 0, 2, 8, {{PUFF_SHROOM, 11}, {HYPNO_SHROOM, 4}, {REPEATER_LEFT, 4}},
         {{JACK_IN_THE_BOX_ZOMBIE, 8}, {ZOMBIE, 7}, {FOOTBALL_ZOMBIE, 1}}, 0, 2},
        {"55", GAMEMODE_SPOOKY_POTS_5, 0, 2, 8,
         {{REPEATER_LEFT, 6}, {PUMPKIN, 3}, {SQUASH, 4}, {HYPNO_SHROOM, 2}, {SNOW_PEA, 2}, {MAGNET_SHROOM, 3}},
         {{ZOMBIE, 6}, {BUCKETHEAD_ZOMBIE, 5}, {JACK_IN_THE_BOX_ZOMBIE, 1}, {FOOTBALL_ZOMBIE, 3}}, 0, 2},
        {"56", GAMEMODE_SPOOKY_POTS_6, 0, 2, 8,
         {{REPEATER_LEFT, 7}, {SQUASH, 2}, {TALL_NUT, 5}, {THREEPEATER, 2}, {TORCHWOOD, 4}},
         {{ZOMBIE, 7}, {POLE_VAULTING_ZOMBIE, 5}, {FOOTBALL_ZOMBIE, 2}, {JACK_IN_THE_BOX_ZOMBIE, 1}}, 0, 2},
        {"57", GAMEMODE_SPOOKY_POTS_7, 0, 3, 8, {{SPIKEWEED, 13}, {WALL_NUT, 3}, {SQUASH, 3}},
         {{ZOMBIE, 10}, {BUCKETHEAD_ZOMBIE, 1}}, 0, 2},
        {"58", GAMEMODE_SPOOKY_POTS_8, 0, 2, 8, {{PUFF_SHROOM, 7}, {TALL_NUT, 3}, {SQUASH, 5}, {REPEATER_LEFT, 4}},
         {{JACK_IN_THE_BOX_ZOMBIE, 8}, {ZOMBIE, 4}, {POGO_ZOMBIE, 4}}, 0, 2},
        {"59", GAMEMODE_SPOOKY_POTS_9, 0, 2, 8,
         {{REPEATER_LEFT, 6}, {SNOW_PEA, 2}, {PEASHOOTER, 2}, {THREEPEATER, 2}, {SQUASH, 5}, {POTATO_MINE, 1},
          {WALL_NUT, 1}, {PLANTERN, 1}},
         {{ZOMBIE, 8}, {BUCKETHEAD_ZOMBIE, 5}, {JACK_IN_THE_BOX_ZOMBIE, 1}, {GARGANTUAR, 1}}, 0, 2},
        {"endless, no round yet", GAMEMODE_SPOOKY_POTS_ENDLESS, 0, 2, 8,
         {{REPEATER_LEFT, 6}, {SNOW_PEA, 2}, {PEASHOOTER, 1}, {THREEPEATER, 2}, {SQUASH, 5}, {POTATO_MINE, 1},
          {WALL_NUT, 1}, {PLANTERN, 1}},
         {{ZOMBIE, 8}, {BUCKETHEAD_ZOMBIE, 5}, {JACK_IN_THE_BOX_ZOMBIE, 1}, {GARGANTUAR, 1}}, 1, 2},
        {"endless after 9 rounds", GAMEMODE_SPOOKY_POTS_ENDLESS, 9, 2, 8,
         {{REPEATER_LEFT, 6}, {SNOW_PEA, 2}, {PEASHOOTER, 1}, {THREEPEATER, 2}, {SQUASH, 5}, {POTATO_MINE, 1},
          {WALL_NUT, 1}, {PLANTERN, 1}},
         {{ZOMBIE, 8}, {BUCKETHEAD_ZOMBIE, 5}, {JACK_IN_THE_BOX_ZOMBIE, 1}, {GARGANTUAR, 1}}, 1, 2},
        {"endless after 10 rounds", GAMEMODE_SPOOKY_POTS_ENDLESS, 10, 2, 8,
         {{REPEATER_LEFT, 6}, {SNOW_PEA, 2}, {PEASHOOTER, 1}, {THREEPEATER, 2}, {SQUASH, 5}, {POTATO_MINE, 1},
          {WALL_NUT, 1}, {PLANTERN, 1}},
         {{ZOMBIE, 7}, {BUCKETHEAD_ZOMBIE, 5}, {JACK_IN_THE_BOX_ZOMBIE, 1}, {GARGANTUAR, 2}}, 1, 2},
        {"endless after 80 rounds", GAMEMODE_SPOOKY_POTS_ENDLESS, 80, 2, 8,
         {{REPEATER_LEFT, 6}, {SNOW_PEA, 2}, {PEASHOOTER, 1}, {THREEPEATER, 2}, {SQUASH, 5}, {POTATO_MINE, 1},
          {WALL_NUT, 1}, {PLANTERN, 1}},
         {{BUCKETHEAD_ZOMBIE, 5}, {JACK_IN_THE_BOX_ZOMBIE, 1}, {GARGANTUAR, 9}}, 1, 2},
        {"endless after 500 rounds", GAMEMODE_SPOOKY_POTS_ENDLESS, 500, 2, 8,
         {{REPEATER_LEFT, 6}, {SNOW_PEA, 2}, {PEASHOOTER, 1}, {THREEPEATER, 2}, {SQUASH, 5}, {POTATO_MINE, 1},
          {WALL_NUT, 1}, {PLANTERN, 1}},
         {{BUCKETHEAD_ZOMBIE, 5}, {JACK_IN_THE_BOX_ZOMBIE, 1}, {GARGANTUAR, 9}}, 1, 2},
        {"level 35 stage 0", GAMEMODE_ADVENTURE, 0, 6, 8, {{PEASHOOTER, 5}, {SQUASH, 5}},
         {{ZOMBIE, 4}, {BUCKETHEAD_ZOMBIE, 1}}, 0, 0},
        {"level 35 stage 1", GAMEMODE_ADVENTURE, 1, 5, 8, {{PEASHOOTER, 4}, {SNOW_PEA, 5}, {SQUASH, 4}},
         {{ZOMBIE, 5}, {BUCKETHEAD_ZOMBIE, 1}, {FOOTBALL_ZOMBIE, 1}}, 0, 2},
        {"level 35 stage 2", GAMEMODE_ADVENTURE, 2, 4, 8, {{PEASHOOTER, 5}, {SNOW_PEA, 5}, {HYPNO_SHROOM, 5}},
         {{ZOMBIE, 6}, {BUCKETHEAD_ZOMBIE, 2}, {DANCING_ZOMBIE, 1}, {JACK_IN_THE_BOX_ZOMBIE, 1}}, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play(c.mode, 35);
        // Play has laid out this mode's vases once already. They go first, so that the census sees
        // only what the populate call below puts down for the chosen stage.
        RemovePots(board);
        board.mChallenge->mSurvivalStage = c.stage;
        board.mChallenge->SpookyPotsPopulate();
        const PotCensus census = Census(board);
        // Both ends are included: columns 2 to 8 are seven columns and so 35 vases.
        const int32_t columns = c.lastColumn - c.firstColumn + 1;
        EXPECT_EQ(census.pots, columns * 5);
        EXPECT_EQ(board.mChallenge->mScaryPotCount, census.pots);
        EXPECT_FALSE(census.twoOnOneCell);
        EXPECT_EQ(int32_t(census.columns.size()), columns);
        EXPECT_EQ(*census.columns.begin(), c.firstColumn);
        EXPECT_EQ(*census.columns.rbegin(), c.lastColumn);
        EXPECT_EQ(census.seeds, c.seeds);
        EXPECT_EQ(census.zombies, c.zombies);
        EXPECT_EQ(census.suns, c.suns);
        EXPECT_EQ(census.leaves, c.leaves);
        for (const GridItem& item : board.mGridItems)
        {
            if (item.mDead)
                continue;
            // Each row lies 10000 above the one before, so a vase in row 2 gets 322000 and is
            // ordered after those in rows 0 and 1, whatever its column.
            EXPECT_EQ(item.mRenderOrder, item.mRow * 10000 + 302000);
            if (item.mVaseContent == SCARY_POT_SUN)
            {
                EXPECT_GE(item.mSunCount, 1);
                EXPECT_LE(item.mSunCount, 3);
            }
            if (item.mState == kPotLeaf)
            {
                // Leaves mark packets only, so a leaf vase must not hide a zombie or suns.
                EXPECT_EQ(item.mVaseContent, SCARY_POT_SEED);
            }
        }
    }
}

TEST_F(ChallengeVasesTest, AModeWithoutALayoutPlacesNothingAndOnlyCounts)
{
    Board& board = Play(GAMEMODE_SPOOKY_POTS_1);
    ASSERT_EQ(Census(board).pots, 25);
    // The mode changes after the vases are out, and they are left standing on purpose: the call
    // must neither add to them nor clear them, and its count must still come to 25.
    app.mGameMode = GAMEMODE_SUNNY_DAY;
    board.mChallenge->SpookyPotsPopulate();
    EXPECT_EQ(Census(board).pots, 25);
    EXPECT_EQ(board.mChallenge->mScaryPotCount, 25);
}

TEST_F(ChallengeVasesTest, TheFifteenthEndlessRoundsLayoutGrantsTheStreakAchievement)
{
    for (int32_t stage : {14, 15, 16})
    {
        SCOPED_TRACE(stage);
        Board& board = Play(GAMEMODE_SPOOKY_POTS_ENDLESS);
        // Cleared after Play, so that a flag set by an earlier pass or while the board was being
        // made cannot be taken for the result of the populate call.
        std::fill(std::begin(profile->mAchievements), std::end(profile->mAchievements), false);
        RemovePots(board);
        board.mChallenge->mSurvivalStage = stage;
        board.mChallenge->SpookyPotsPopulate();
        // Only a stage of exactly 15 grants it. The neighbours 14 and 16 show that the rule is an
        // equality and not a lower bound.
        EXPECT_EQ(profile->mAchievements[3], stage == 15);
    }
}

TEST_F(ChallengeVasesTest, EachContentComesOutAtItsPlaceAndTheVaseBreaks)
{
    struct Case
    {
        const char* name;
        int32_t content;
        // Holds a seed type, a zombie type or a number of suns, as AddPot reads it: the 3 in the
        // sun case means three suns.
        int32_t type;
        int32_t col;
        int32_t row;
    };
    const Case cases[] = {
        {"a packet", SCARY_POT_SEED, SQUASH, 4, 1},
        {"a zombie", SCARY_POT_ZOMBIE, BUCKETHEAD_ZOMBIE, 6, 3},
        {"three suns at the edge", SCARY_POT_SUN, 3, 8, 0},
        {"one sun", SCARY_POT_SUN, 1, 2, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play(GAMEMODE_SPOOKY_POTS_1);
        // A second vase keeps the stage going.
        OnlyPot(board, SCARY_POT_SEED, PEASHOOTER, 0, 0);
        GridItem& pot = AddPot(board, c.content, c.type, c.col, c.row);
        // Taken as the cell's pixel origin, against which the three contents are measured: a
        // packet appears 20 to the right of it, a zombie exactly on it, and suns start on it.
        const int32_t x = board.GridToPixelX(c.col, c.row);
        const int32_t y = board.GridToPixelY(c.col, c.row);
        const ParticleSystem* shatter = board.mChallenge->SpookyPotsOpenPot(&pot);
        // The opened vase is only marked dead, so its entry can still be read here through the
        // reference.
        EXPECT_TRUE(pot.mDead);
        ASSERT_NE(shatter, nullptr);
        EXPECT_EQ(shatter->mParticleType, PARTICLE_VASE_SHATTER);
        EXPECT_EQ(CountSounds(35), 1);
        EXPECT_EQ(app.samples.back(), SOUND_BONK);
        if (c.content == SCARY_POT_SEED)
        {
            ASSERT_EQ(CountLiveCoins(board, COIN_SEED_PACKET), 1);
            for (const Coin& coin : board.mCoins)
            {
                EXPECT_EQ(coin.mSeedType, c.type);
                EXPECT_EQ(coin.mMotion, COIN_MOTION_FROM_PLANT);
                EXPECT_EQ(coin.mPosX, float(x + 20));
                EXPECT_EQ(coin.mPosY, float(y));
            }
        }
        else if (c.content == SCARY_POT_ZOMBIE)
        {
            const std::vector<const Zombie*> zombies = LiveZombies(board);
            ASSERT_EQ(zombies.size(), 1u);
            EXPECT_EQ(zombies[0]->mZombieType, c.type);
            EXPECT_EQ(zombies[0]->mRow, c.row);
            EXPECT_EQ(zombies[0]->mPosX, float(x));
        }
        else
        {
            // Fifteen pixels apart, to the right of the cell, even at the edge.
            std::vector<float> xs;
            for (const Coin& coin : board.mCoins)
            {
                if (!coin.mDead && coin.mType == COIN_SUN)
                    xs.push_back(coin.mPosX);
            }
            std::vector<float> expected;
            // Three suns stand at x, x + 15 and x + 30. In column 8 they keep this spacing and are
            // not pushed back to the left.
            for (int32_t i = 0; i < c.type; ++i)
                expected.push_back(float(x + 15 * i));
            EXPECT_EQ(xs, expected);
        }
        // The stage goes on: a vase is left.
        EXPECT_FALSE(board.mStageCleared);
    }
}

TEST_F(ChallengeVasesTest, ALeafVaseShattersWithLeaves)
{
    Board& board = Play(GAMEMODE_SPOOKY_POTS_1);
    OnlyPot(board, SCARY_POT_SEED, PEASHOOTER, 0, 0);
    GridItem& pot = AddPot(board, SCARY_POT_SEED, SNOW_PEA, 3, 3);
    // The state alone chooses the leaf particle; the packet inside is the same as in a plain vase.
    pot.mState = kPotLeaf;
    const ParticleSystem* shatter = board.mChallenge->SpookyPotsOpenPot(&pot);
    ASSERT_NE(shatter, nullptr);
    EXPECT_EQ(shatter->mParticleType, PARTICLE_VASE_SHATTER_LEAF);
}

// The last vase ends the stage, unless a zombie still walks: then that zombie's death ends it. A
// hypnotised or headless zombie does not keep the stage open.
TEST_F(ChallengeVasesTest, TheLastVaseEndsTheStageUnlessAZombieStillWalks)
{
    struct Case
    {
        const char* name;
        int32_t content;
        int32_t walker;
        // True when opening the vase must clear the stage within the same call, false when a
        // zombie still has to fall first.
        bool endsAtOnce;
    };
    enum
    {
        kNone,
        kWalking,
        kHypnotised,
        kHeadless
    };
    const Case cases[] = {
        {"a packet, nobody walks", SCARY_POT_SEED, kNone, true},
        {"a packet, a zombie walks", SCARY_POT_SEED, kWalking, false},
        {"a packet, a hypnotised zombie", SCARY_POT_SEED, kHypnotised, true},
        {"a packet, a headless zombie", SCARY_POT_SEED, kHeadless, true},
        {"the vase's own zombie", SCARY_POT_ZOMBIE, kNone, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play(GAMEMODE_SPOOKY_POTS_1);
        GridItem& pot = OnlyPot(board, c.content, c.content == SCARY_POT_ZOMBIE ? int32_t(ZOMBIE) : int32_t(PEASHOOTER));
        if (c.walker != kNone)
        {
            // The walker is placed before the vase is opened, because the decision to end the
            // stage is made during that call.
            Zombie& zombie = AddZombie(board, ZOMBIE, 1);
            zombie.mHypnotized = c.walker == kHypnotised;
            zombie.mHasHead = c.walker != kHeadless;
        }
        board.mChallenge->SpookyPotsOpenPot(&pot);
        EXPECT_EQ(board.mStageCleared, c.endsAtOnce);
        EXPECT_EQ(CountLiveCoins(board, COIN_TROPHY), c.endsAtOnce ? 1 : 0);
        if (c.endsAtOnce)
            continue;
        for (Zombie& zombie : board.mZombies)
        {
            // Only zombies that hold the stage open are hit: those alive, with a head and not
            // hypnotised. This covers both the added walker and the zombie released by the vase
            // itself.
            if (!zombie.mDead && zombie.mHasHead && !zombie.mHypnotized)
                zombie.TakeDamage(5000, 0);
        }
        // The stage is given time to clear, since its end may come some ticks after the damage.
        // There must then be exactly one trophy, so the vase and the death cannot both have paid
        // out.
        ASSERT_TRUE(TickUntil([&] { return board.mStageCleared; }));
        EXPECT_EQ(CountLiveCoins(board, COIN_TROPHY), 1);
    }
}

// The stage's end by level: the award on the numbered levels and the vase adventure level's last
// stage, the pause before the guide on its first two.
TEST_F(ChallengeVasesTest, TheLastVaseOfAStageEndsItByTheLevelsRule)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t stage;
        // Type of the coin the stage must drop, or 0 where no award is due and the pause of 500
        // starts instead. In these cases a stage gives one or the other, not both.
        int32_t award;
        int32_t nextStage;
    };
    const Case cases[] = {
        {"mode 55", GAMEMODE_SPOOKY_POTS_5, 0, COIN_TROPHY, 0},
        {"level 35 stage 0", GAMEMODE_ADVENTURE, 0, 0, 500},
        {"level 35 stage 1", GAMEMODE_ADVENTURE, 1, 0, 500},
        {"level 35 stage 2", GAMEMODE_ADVENTURE, 2, COIN_AWARD_MONEY_BAG, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play(c.mode, 35);
        // Set before the last vase is opened, because the stage number decides between pause and
        // award. Stages 0 and 1 of level 35 lead on to another layout, and stage 2 is its last.
        board.mChallenge->mSurvivalStage = c.stage;
        GridItem& pot = OnlyPot(board, SCARY_POT_SEED, PEASHOOTER);
        board.mChallenge->SpookyPotsOpenPot(&pot);
        EXPECT_EQ(board.mNextStageCountdown, c.nextStage);
        int awards = 0;
        for (const Coin& coin : board.mCoins)
            awards += !coin.mDead && coin.mType == c.award ? 1 : 0;
        EXPECT_EQ(awards, c.award != 0 ? 1 : 0);
    }
}

TEST_F(ChallengeVasesTest, AZombieVaseRefusedByAFullPoolStillOpens)
{
    Board& board = Play(GAMEMODE_SPOOKY_POTS_1);
    GridItem& pot = OnlyPot(board, SCARY_POT_ZOMBIE, FOOTBALL_ZOMBIE);
    // Uses up the zombie pool until it refuses, so that the zombie inside the vase cannot be
    // created. The vase must still shatter and die, and the live count must stay as it was.
    while (board.mZombies.Alloc() != nullptr)
    {
    }
    const uint32_t zombies = board.mZombies.LiveCount();
    EXPECT_NE(board.mChallenge->SpookyPotsOpenPot(&pot), nullptr);
    EXPECT_TRUE(pot.mDead);
    EXPECT_EQ(board.mZombies.LiveCount(), zombies);
}

// A saved game may hold any count of suns: the drop stops where the coin pool refuses.
TEST_F(ChallengeVasesTest, AStoredSunCountOfAnySizeDropsOnlyWhatThePoolTakes)
{
    Board& board = Play(GAMEMODE_SPOOKY_POTS_1);
    OnlyPot(board, SCARY_POT_SEED, PEASHOOTER, 0, 0);
    // With INT32_MAX suns, a loop that ignored the refusals would run about two thousand million
    // times, and an offset of 15 for each would overflow. Stopping at the first refusal leaves the
    // pool exactly full.
    GridItem& big = AddPot(board, SCARY_POT_SUN, INT32_MAX, 4, 4);
    EXPECT_NE(board.mChallenge->SpookyPotsOpenPot(&big), nullptr);
    EXPECT_TRUE(big.mDead);
    EXPECT_EQ(board.mCoins.LiveCount(), Board::kCoinCapacity);
}

TEST_F(ChallengeVasesTest, AJackInTheBoxOpensTheVasesAroundItsCell)
{
    Board& board = Play(GAMEMODE_SPOOKY_POTS_1);
    RemovePots(board);
    // Fills columns 2 to 8 in all five rows, which gives 35 vases, so that one opened outside the
    // expected square would show.
    for (int32_t col = 2; col <= 8; ++col)
    {
        for (int32_t row = 0; row < 5; ++row)
            AddPot(board, SCARY_POT_SEED, PEASHOOTER, col, row);
    }
    Zombie& jack = AddZombie(board, JACK_IN_THE_BOX_ZOMBIE, 2);
    PlaceAt(jack, float(board.GridToPixelX(5, 2)));
    // The centre of the zombie's rectangle, and not its left edge, decides the cell from which the
    // blast is measured. That cell is worked out here instead of being taken as column 5, row 2.
    const int32_t centreX = jack.mX + jack.mWidth / 2;
    const int32_t centreY = jack.mY + jack.mHeight / 2;
    const int32_t col = board.PixelToGridX(centreX, centreY);
    const int32_t row = board.PixelToGridY(centreX, centreY);
    // Keeps the whole three by three square inside the filled area. With the centre in column 8,
    // for example, the expected set would name cells in column 9, where no vase was placed.
    ASSERT_GE(col, 3);
    ASSERT_LE(col, 7);
    ASSERT_GE(row, 1);
    ASSERT_LE(row, 3);
    jack.JackExplode();
    std::set<std::pair<int32_t, int32_t>> opened;
    for (const GridItem& item : board.mGridItems)
    {
        // Opened vases are still in the pool, marked dead. The starting vases were purged before
        // the field was filled, so the dead ones found here come from the explosion.
        if (item.mDead && item.mType == GRIDITEM_SCARY_POT)
            opened.insert({item.mColumn, item.mRow});
    }
    std::set<std::pair<int32_t, int32_t>> around;
    for (int32_t c = col - 1; c <= col + 1; ++c)
    {
        for (int32_t r = row - 1; r <= row + 1; ++r)
            around.insert({c, r});
    }
    // Comparing whole sets catches both mistakes, a vase missed inside the nine cells and one
    // opened beyond them.
    EXPECT_EQ(opened, around);
}

// Between the vase adventure level's stages the guide talks; reaching his layout line, by a press
// or by Space, puts the next stage's vases out, and his leaving lets the pause run on.
TEST_F(ChallengeVasesTest, TheGuidesTalkBetweenStagesLaysOutTheNextStage)
{
    struct Case
    {
        const char* name;
        bool byKey;
        bool layoutLine;
    };
    // The talk without its layout lines comes first: the texts added later stay in the table.
    const Case cases[] = {
        {"a talk without its layout line", false, false},
        {"by presses", false, true},
        {"by Space", true, true},
    };
    for (const Case& c : cases)
    {
        // A case with layout lines has texts up to 2702 and 2801, whose display puts the vases
        // out. Without those texts the talk ends sooner, and the vases must be out by the time he
        // leaves.
        SCOPED_TRACE(c.name);
        SetStageTalks(c.layoutLine ? std::vector<int32_t>{2700, 2701, 2702, 2800, 2801}
                                   : std::vector<int32_t>{2700, 2701, 2800});
        Board& board = Play(GAMEMODE_ADVENTURE, 35);
        ASSERT_EQ(Census(board).pots, 15);
        for (int32_t stage = 0; stage < 2; ++stage)
        {
            SCOPED_TRACE(stage);
            // On the second pass this clears the 20 vases the first talk laid out, so that one
            // vase can again end the stage.
            RemovePots(board);
            GridItem& pot = OnlyPot(board, SCARY_POT_SEED, PEASHOOTER);
            board.mChallenge->SpookyPotsOpenPot(&pot);
            ASSERT_EQ(board.mNextStageCountdown, 500);
            // The pause starts at 500 and he comes when it reaches 100, which is 400 ticks, just
            // the limit given here.
            ASSERT_TRUE(TickUntil([&] { return app.mGuide.mGuideState != GUIDE_ABSENT; }, 400));
            // The stage number has moved on by his arrival, while the new vases are not yet out.
            // The layout that follows therefore belongs to the next stage.
            EXPECT_EQ(board.mChallenge->mSurvivalStage, stage + 1);
            EXPECT_EQ(app.mGuide.mMessageIndex, stage == 0 ? 2700 : 2800);
            EXPECT_EQ(board.mNextStageCountdown, 100);
            EXPECT_EQ(Census(board).pots, 0);
            // The pause holds while he is there.
            Tick(50);
            EXPECT_EQ(board.mNextStageCountdown, 100);
            int presses = 0;
            // An index of -1 means he has nothing more to say. The limit of ten presses keeps a
            // talk that does not advance from hanging the test.
            while (app.mGuide.mMessageIndex != -1 && presses < 10)
            {
                if (c.byKey)
                    board.KeyDown(Tavo::kKeySpace);
                else
                    board.MouseDownDispatch(400, 300, 1);
                ++presses;
                if (c.layoutLine && app.mGuide.mMessageIndex == (stage == 0 ? 2702 : 2801))
                {
                    // Checked as soon as the line is reached, so the vases have to appear while he
                    // is still talking. Stage 1 fills four columns and stage 2 five, hence 20 and
                    // 25.
                    EXPECT_EQ(Census(board).pots, stage == 0 ? 20 : 25);
                }
            }
            EXPECT_EQ(app.mGuide.mMessageIndex, -1);
            EXPECT_EQ(Census(board).pots, stage == 0 ? 20 : 25);
            // The remaining 100 ticks start to run only after he has gone. When they are used up,
            // play goes on with the new vases and the level must not be ending.
            ASSERT_TRUE(TickUntil([&] { return board.mNextStageCountdown == 0; }, 1000));
            EXPECT_FALSE(board.IsLevelEnding());
        }
    }
}

} // namespace
