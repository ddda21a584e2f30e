/*
 * Runs the zombie-side puzzles on a real board and checks plant layouts, zombie buying, brain
 * scoring, and when a level is won or lost. Tests start a puzzle with Play, bring the board to an
 * exact state through the fixture's helpers, then press on a cell, call the challenge directly or
 * tick the updates. The outcome is read back from the board's object pools, its sun, the cursor
 * and the app's recorded sounds and result. Those records outlive a single action, so tests that
 * loop over boards kill the old one first, and tests that count sounds clear them just before the
 * action. Random layouts are reproducible because the generator is seeded before a layout is
 * placed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/izombie_layouts.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{
// These ids are plain numbers compared with recorded sounds and with mAdviceShown, so a
// renumbering on the game's side has to be carried over here.
constexpr int32_t kTapSound = 9;
constexpr int32_t kPlantSound = 7;
constexpr int32_t kChompSound = 21;
constexpr int32_t kNotPassedLineAdvice = 53;
constexpr int32_t kLeftOfLineAdvice = 54;

// The puzzles on the zombie side: the layouts, buying zombies, the brains and the end of a level.
class IZombieTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // Dead plants stay in the pool until they are swept, so they are skipped along with plants not
    // on the board. A kind with no plants has no entry, which lets a comparison of whole maps also
    // rule out unexpected kinds.
    static std::map<int32_t, int32_t> PlantsByType(const Board& board)
    {
        std::map<int32_t, int32_t> types;
        for (const Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mOnBoard)
                ++types[plant.mSeedType];
        }
        return types;
    }

    // The sum runs over PlantsByType, so the same filter for dead and off-board plants applies
    // here.
    static int32_t CountPlants(const Board& board)
    {
        int32_t count = 0;
        for (const auto& [type, number] : PlantsByType(board))
            count += number;
        return count;
    }

    // A set keeps one entry per cell, so two plants sharing a cell make it smaller than
    // CountPlants. Comparing both numbers therefore proves that no cell is used twice. A seedType
    // of -1 takes plants of any kind.
    static std::set<std::pair<int32_t, int32_t>> PlantCells(const Board& board, int32_t seedType = -1)
    {
        std::set<std::pair<int32_t, int32_t>> cells;
        for (const Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mOnBoard && (seedType == -1 || plant.mSeedType == seedType))
                cells.insert({plant.mColumn, plant.mRow});
        }
        return cells;
    }

    // The pointers lead into the board's own pool, in pool order, and must not be used once that
    // board is killed.
    static std::vector<GridItem*> Brains(Board& board)
    {
        std::vector<GridItem*> brains;
        for (GridItem& item : board.mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_IZOMBIE_BRAIN)
                brains.push_back(&item);
        }
        return brains;
    }

    static int CountLiveZombies(const Board& board)
    {
        int count = 0;
        for (const Zombie& zombie : board.mZombies)
            count += zombie.mDead ? 0 : 1;
        return count;
    }

    static int CountCoins(const Board& board, int32_t type)
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += !coin.mDead && coin.mType == type ? 1 : 0;
        return count;
    }

    static int CountAllCoins(const Board& board)
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += coin.mDead ? 0 : 1;
        return count;
    }

    // The endless puzzle's next round at the stage, from a fresh generator: the ziro swept, the swept
    // records freed, the layout placed.
    void NextRound(Board& board, int32_t stage, uint32_t seed)
    {
        board.mChallenge->ClearBoardForNextStage();
        board.RemoveDeadObjects();
        // The stage has to be set before IZombieSetupLevel, because the mix of plants depends on
        // it.
        board.mChallenge->mSurvivalStage = stage;
        // Seeding comes after the clearing, directly before the layout is drawn, so random draws
        // made earlier cannot shift the result for a seed.
        SeedRandom(seed);
        board.mChallenge->IZombieSetupLevel();
    }

    // The puzzle's ziro without its plants, so that a test's zombies walk freely.
    static void RemovePlants(Board& board)
    {
        for (Plant& plant : board.mPlants)
        {
            if (!plant.mDead)
                plant.Die();
        }
        // The sweep waits until the loop is done, so records are not freed while the pool is being
        // walked.
        board.RemoveDeadObjects();
    }

    // Holds the bank's packet as a click on it does, once it is ready.
    void PickUpPacket(Board& board, int32_t index)
    {
        // The packet is forced ready, so a test need not wait out its recharge. The index must be
        // valid: the -1 that PacketIndex gives for a missing packet would turn into a huge
        // position in the cast.
        SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(index)];
        packet.mActive = true;
        packet.mRefreshing = false;
        packet.MouseDown();
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on with
        // the failure recorded.
        ASSERT_EQ(board.mCursorObject->mPacketIndex, index);
    }

    // Gives the first slot holding the seed type, or -1 when the bank has none.
    static int32_t PacketIndex(const Board& board, int32_t seedType)
    {
        for (int32_t i = 0; i < board.mSeedBank->mNumPackets; ++i)
        {
            if (board.mSeedBank->mSeedPackets[size_t(i)].mSeedType == seedType)
                return i;
        }
        return -1;
    }

    // A press in the middle of the cell, as the player makes it.
    static void ClickCell(Board& board, int32_t col, int32_t row, int32_t click = 1)
    {
        // A click of 1 is a left press and -1 a right press, the one that returns a held packet.
        board.MouseDownWithPlant(board.GridToPixelX(col, row) + 40, board.GridToPixelY(col, row) + 40, click);
    }

    // A zombie whose front has reached the row's brain.
    Zombie& ZombieAtBrain(Board& board, int32_t row, int32_t type = ZOMBIE)
    {
        Zombie* zombie = board.AddZombieInRow(type, row, 0);
        // EXPECT is used because gtest's ASSERT macros need a function returning void, and this
        // one returns a reference.
        EXPECT_NE(zombie, nullptr);
        // The attack rectangle's x is an offset from the zombie, so its negative puts the front at
        // 0. With an offset of 50 the zombie goes to -50, and -50 + 50 = 0, well inside the reach
        // of 20 that WhoReachesABrain checks.
        const float x = float(-zombie->mAttackRect.x);
        // The position is held twice, as a float and as a whole number, and both are set so that
        // they agree before any update runs.
        zombie->mPosX = x;
        zombie->mX = int32_t(x);
        return *zombie;
    }
};

// Four, five or six filled columns over five rows mean 20, 25 or 30 plants. Two seeds per puzzle
// show that the numbers hold whatever the random part of the layout draws.
TEST_F(IZombieTest, EachPuzzleFillsEveryCellOfItsColumnsBehindFiveBrains)
{
    struct Case
    {
        GameMode mode;
        int32_t columns;
    };
    const Case cases[] = {
        {GAMEMODE_I_ZOMBIE_1, 4}, {GAMEMODE_I_ZOMBIE_2, 4}, {GAMEMODE_I_ZOMBIE_3, 4},
        {GAMEMODE_I_ZOMBIE_4, 4}, {GAMEMODE_I_ZOMBIE_5, 4}, {GAMEMODE_I_ZOMBIE_6, 5},
        {GAMEMODE_I_ZOMBIE_7, 5}, {GAMEMODE_I_ZOMBIE_8, 5}, {GAMEMODE_I_ZOMBIE_9, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        for (const uint32_t seed : {1u, 2u})
        {
            SCOPED_TRACE(seed);
            // The old board is killed and the delete list worked off before Play builds the next,
            // so nothing of one case is left for the following one.
            app.KillBoard();
            app.ProcessSafeDeleteList();
            // The seed must be set before Play, since starting the puzzle already places the
            // plants.
            SeedRandom(seed);
            Board& board = Play(c.mode);
            const std::set<std::pair<int32_t, int32_t>> cells = PlantCells(board);
            EXPECT_EQ(CountPlants(board), c.columns * 5);
            // Equal plant and cell counts, with the bounds on column and row below, leave no gap
            // and no doubled cell.
            EXPECT_EQ(int32_t(cells.size()), c.columns * 5);
            for (const auto& [col, row] : cells)
            {
                EXPECT_LT(col, c.columns);
                EXPECT_LT(row, 5);
            }
            const std::vector<GridItem*> brains = Brains(board);
            ASSERT_EQ(brains.size(), 5u);
            for (int32_t row = 0; row < 5; ++row)
            {
                // Using the row as an index relies on the brains having been created from the top
                // row down, and the mRow check confirms it.
                const GridItem* brain = brains[size_t(row)];
                EXPECT_EQ(brain->mColumn, 0);
                EXPECT_EQ(brain->mRow, row);
                EXPECT_EQ(brain->mCounter, 70);
                // Each row adds 10000, so the brain of row 2 is drawn at 20000 + 302000 = 322000.
                EXPECT_EQ(brain->mRenderOrder, row * 10000 + 302000);
                // The brain belongs to column 0 but sits 40 pixels left of it, in front of the
                // house side of the first plants.
                EXPECT_EQ(brain->mPosX, float(board.GridToPixelX(0, row) - 40));
                EXPECT_EQ(brain->mPosY, float(board.GridToPixelY(0, row) + 40));
            }
            EXPECT_EQ(board.mChallenge->mChallengeScore, 0);
        }
    }
}

// The expected kinds add up to 2 + 7 + 3 + 7 + 1 = 20, which fills four columns of five rows. The
// numbers are the same for both seeds; only the cells of the randomly placed kinds may differ.
TEST_F(IZombieTest, PuzzlePlantsMatchTheirLayoutAndNutsStandRight)
{
    for (const uint32_t seed : {4u, 5u})
    {
        SCOPED_TRACE(seed);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        SeedRandom(seed);
        Board& board = Play(GAMEMODE_I_ZOMBIE_3);
        const std::map<int32_t, int32_t> expected = {
            {POTATO_MINE, 2}, {SUNFLOWER, 7}, {TORCHWOOD, 3}, {PEASHOOTER, 7}, {SPLIT_PEA, 1}};
        EXPECT_EQ(PlantsByType(board), expected);
        // The random torchwoods never stand in the leftmost column of the four.
        for (const auto& [col, row] : PlantCells(board, TORCHWOOD))
            EXPECT_GE(col, 1);
        // The fixed cells hold their plants; the mines stand armed and still.
        for (const Plant& plant : board.mPlants)
        {
            if (plant.mDead || plant.mSeedType != POTATO_MINE)
                continue;
            EXPECT_EQ(plant.mState, PLANT_STATE_POTATO_ARMED);
            const Reanimation* body = FindReanimationById(plant.mBodyReanimId);
            ASSERT_NE(body, nullptr);
            // The loop type stays a repeating one, so it is the rate of 0 that holds the mine
            // still.
            EXPECT_EQ(body->mAnimRate, 0.0f);
            EXPECT_EQ(body->mLoopType, LOOP_REPEAT);
        }
        // The mines are part of the fixed cells, so both seeds must give exactly these two.
        EXPECT_EQ(PlantCells(board, POTATO_MINE), (std::set<std::pair<int32_t, int32_t>>{{3, 0}, {2, 2}}));
    }
}

TEST_F(IZombieTest, EndlessRoundsGrowPuffShroomsAndTheTenthEarnsTheAchievement)
{
    struct Case
    {
        int32_t stage;
        int32_t leastPuffs;
        int32_t mostPuffs;
    };
    // low = clamp(s / 3 + 2, 2, 4) and high = clamp(s / 2 + 3, 2, 6) bound the count from round 2;
    // from round 10 on the bounds are 5 and 7.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 4}, {9, 4, 6}, {10, 5, 7}, {30, 5, 7}, {-4, 0, 0}};
    Board& board = Play(GAMEMODE_I_ZOMBIE_ENDLESS);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stage);
        for (const uint32_t seed : {11u, 12u, 13u, 14u, 15u})
        {
            SCOPED_TRACE(seed);
            // The flag is cleared before each round, so the check at the end sees only what this
            // round granted. Stage 30 must leave it unset: the achievement comes at stage 10
            // exactly, not from there on.
            profile->mAchievements[2] = false;
            NextRound(board, c.stage, seed);
            EXPECT_EQ(CountPlants(board), 25);
            EXPECT_EQ(PlantCells(board).size(), 25u);
            // The map is a modifiable copy because reading a missing kind with [] inserts it with
            // 0, which suits rounds without puff-shrooms.
            std::map<int32_t, int32_t> types = PlantsByType(board);
            // At stage 2 the bounds are 2 / 3 + 2 = 2 and 2 / 2 + 3 = 4. At stage 9 they would be
            // 5 and 7, but the clamps cut them to 4 and 6. Stage 1 is fixed at one puff-shroom,
            // and a negative stage counts as the first round.
            EXPECT_GE(types[PUFF_SHROOM], c.leastPuffs);
            EXPECT_LE(types[PUFF_SHROOM], c.mostPuffs);
            if (c.stage <= 0)
            {
                // The first round: eight sunflowers and always a mixed set, which has none.
                EXPECT_EQ(types[SUNFLOWER], 8);
            }
            EXPECT_EQ(Brains(board).size(), 5u);
            EXPECT_EQ(profile->mAchievements[2], c.stage == 10);
        }
    }
}

TEST_F(IZombieTest, AThemedSetNeedsALaterRound)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_ENDLESS);
    // Over many first rounds no themed set comes: no round holds nine of one kind.
    for (uint32_t seed = 100; seed < 130; ++seed)
    {
        SCOPED_TRACE(seed);
        NextRound(board, 0, seed);
        for (const auto& [type, number] : PlantsByType(board))
        {
            // Sunflowers say nothing about a theme, since an ordinary first round already holds
            // eight of them, so they are left out of the limit.
            if (type != SUNFLOWER)
            {
                EXPECT_LT(number, 9) << type;
            }
        }
    }
    // Later rounds draw one now and then.
    bool themed = false;
    // One themed round among at most 60 is enough, and the search stops there. The seeds are
    // fixed, so the outcome does not vary from run to run.
    for (uint32_t seed = 200; seed < 260 && !themed; ++seed)
    {
        NextRound(board, 1, seed);
        for (const auto& [type, number] : PlantsByType(board))
            themed = themed || (type != SUNFLOWER && number >= 9);
    }
    EXPECT_TRUE(themed);
}

// This puzzle has four plant columns, so the line runs between columns 3 and 4. A walking zombie
// may be placed from column 4 on, a bungee only up to column 3. A refused press keeps the packet
// in hand, while a right click gives it back without cost.
TEST_F(IZombieTest, PressesWithAZombiePacket)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        int32_t col;
        int32_t click;
        int32_t sun;
        bool bought;
        bool packetKept;
        int32_t advice;
        int32_t sound;
        bool buzzer;
    };
    const Case cases[] = {
        {"right click returns the packet", ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, 6, -1, 500, false, false, -1, kTapSound, false},
        {"a zombie left of the line", ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, 3, 1, 500, false, true, kNotPassedLineAdvice, -1, false},
        {"a bungee right of the line", ZOMBIE_SEED_BUNGEE_ZOMBIE, 4, 1, 500, false, true, kLeftOfLineAdvice, -1, false},
        {"too little sun", ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, 6, 1, 50, false, true, -1, -1, true},
        {"a zombie right of the line", ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, 4, 1, 500, true, false, -1, kPlantSound, false},
        {"a bungee left of the line", ZOMBIE_SEED_BUNGEE_ZOMBIE, 2, 1, 500, true, false, -1, kPlantSound, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_I_ZOMBIE_5);
        // Sun is plentiful while the packet is picked up and drops to the case's amount only
        // afterwards, so it is the press on the cell that meets the shortage.
        board.mSun = 500;
        const int32_t index = PacketIndex(board, c.seedType);
        ASSERT_GE(index, 0);
        PickUpPacket(board, index);
        board.mSun = c.sun;
        // Cleared after the pick-up, so that its sounds are not counted with those of the press.
        app.sounds.clear();
        app.samples.clear();
        const int32_t cost = board.GetSeedCost(c.seedType, SEED_NONE);
        const int zombiesBefore = CountLiveZombies(board);
        ClickCell(board, c.col, 2, c.click);

        EXPECT_EQ(CountLiveZombies(board), zombiesBefore + (c.bought ? 1 : 0));
        EXPECT_EQ(board.mSun, c.bought ? c.sun - cost : c.sun);
        // A cursor type of 0 means an empty hand.
        EXPECT_EQ(board.mCursorObject->mCursorType != 0, c.packetKept);
        // Only a purchase starts the recharge; a returned or refused packet stays ready.
        EXPECT_EQ(board.mSeedBank->mSeedPackets[size_t(index)].mRefreshing, c.bought);
        if (c.advice == -1)
        {
            EXPECT_NE(board.mAdviceShown, kNotPassedLineAdvice);
            EXPECT_NE(board.mAdviceShown, kLeftOfLineAdvice);
        }
        else
        {
            EXPECT_EQ(board.mAdviceShown, c.advice);
        }
        EXPECT_EQ(CountSounds(kTapSound), c.sound == kTapSound ? 1 : 0);
        EXPECT_EQ(CountSounds(kPlantSound), c.sound == kPlantSound ? 1 : 0);
        // The buzzer is looked for among the samples, which are recorded apart from the sounds
        // counted above.
        EXPECT_EQ(std::count(app.samples.begin(), app.samples.end(), SOUND_BUZZER), c.buzzer ? 1 : 0);
        if (c.buzzer)
        {
            EXPECT_GT(board.mSunFlashCountdown, 0);
        }
    }
}

TEST_F(IZombieTest, ABoughtZombieWalksInFromItsCellAndABungeeDropsOntoIt)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_5);
    board.mSun = 1000;
    PickUpPacket(board, PacketIndex(board, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE));
    ClickCell(board, 5, 1);
    PickUpPacket(board, PacketIndex(board, ZOMBIE_SEED_BUNGEE_ZOMBIE));
    ClickCell(board, 1, 3);
    const Zombie* walker = nullptr;
    const Zombie* bungee = nullptr;
    // Exactly two zombies were bought, so the conditional below can pick which of the two pointers
    // receives the address.
    for (const Zombie& zombie : board.mZombies)
    {
        if (zombie.mDead)
            continue;
        (zombie.mZombieType == BUNGEE_ZOMBIE ? bungee : walker) = &zombie;
    }
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(bungee, nullptr);
    EXPECT_EQ(walker->mZombieType, BUCKETHEAD_ZOMBIE);
    EXPECT_EQ(walker->mRow, 1);
    // A walker starts 30 pixels left of its cell's edge, while the bungee below lines up with the
    // cell itself and keeps its column as the target.
    EXPECT_EQ(walker->mX, board.GridToPixelX(5, 1) - 30);
    EXPECT_EQ(bungee->mRow, 3);
    EXPECT_EQ(bungee->mTargetColumn, 1);
    EXPECT_EQ(bungee->mX, board.GridToPixelX(1, 3));
    // For row 3 this comes to 331007, above the 331000 of a squished brain in the same row.
    EXPECT_EQ(bungee->mRenderOrder, 3 * 10000 + 301007);
}

TEST_F(IZombieTest, AFullZombiePoolKeepsSunAndPacket)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    board.mSun = 500;
    const int32_t index = PacketIndex(board, ZOMBIE_SEED_ZOMBIE);
    PickUpPacket(board, index);
    // The pool refuses a zombie once one slot is left.
    while (board.mZombies.LiveCount() < Board::kZombieCapacity - 1)
    {
        // Fillers are taken straight from the pool instead of being added through the board. Row 5
        // lies below the five played rows 0 to 4, so they stay out of the row being clicked.
        Zombie* filler = board.mZombies.Alloc();
        ASSERT_NE(filler, nullptr);
        filler->mRow = 5;
    }
    ClickCell(board, 6, 2);
    // The refusal has to come before anything is paid: sun, held packet and recharge state all
    // stay as they were.
    EXPECT_EQ(board.mSun, 500);
    EXPECT_EQ(board.mCursorObject->mPacketIndex, index);
    EXPECT_NE(board.mCursorObject->mCursorType, 0);
    EXPECT_FALSE(board.mSeedBank->mSeedPackets[size_t(index)].mRefreshing);
    EXPECT_EQ(CountSounds(kPlantSound), 0);
}

// The cursor's fields are overwritten after a normal pick-up, as loaded data could set them. A
// seed type that is no zombie empties the hand with a tap and costs nothing. A bad packet index
// still buys the zombie for 500 - 450 = 50 sun, but no packet may start recharging.
TEST_F(IZombieTest, ACursorReadFromAFile)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        int32_t packetIndex;
        bool bought;
    };
    const Case cases[] = {
        {"a packet past the zombies", ZOMBIE_SEED_IMP + 1, 0, false},
        {"a plant packet", PEASHOOTER, 0, false},
        {"no packet index", ZOMBIE_SEED_ZOMBIE, -1, true},
        {"an index past the bank", ZOMBIE_SEED_ZOMBIE, 9, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_I_ZOMBIE_1);
        board.mSun = 500;
        PickUpPacket(board, 0);
        board.mCursorObject->mSeedType = c.seedType;
        board.mCursorObject->mPacketIndex = c.packetIndex;
        ClickCell(board, 6, 2);
        EXPECT_EQ(CountLiveZombies(board), c.bought ? 1 : 0);
        EXPECT_EQ(board.mSun, c.bought ? 450 : 500);
        EXPECT_EQ(board.mCursorObject->mCursorType, 0);
        EXPECT_EQ(CountSounds(kTapSound), c.bought ? 0 : 1);
        for (int32_t i = 0; i < board.mSeedBank->mNumPackets; ++i)
            EXPECT_FALSE(board.mSeedBank->mSeedPackets[size_t(i)].mRefreshing) << i;
    }
}

// A brain starts with a counter of 70 and each bite takes one, so 69 bites leave 1 and the next
// one scores it. Each brain moves the progress meter by 30.
TEST_F(IZombieTest, ABrainSurvivesSixtyNineBitesAndGoesAtTheSeventieth)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    RemovePlants(board);
    Zombie& zombie = ZombieAtBrain(board, 2);
    GridItem* brain = board.GetGridItemAt(GRIDITEM_IZOMBIE_BRAIN, 0, 2);
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(board.mChallenge->IZombieGetBrainTarget(zombie), brain);
    for (int bite = 0; bite < 69; ++bite)
        ASSERT_TRUE(board.mChallenge->IZombieEatBrain(zombie));
    EXPECT_FALSE(brain->mDead);
    EXPECT_EQ(brain->mCounter, 1);
    EXPECT_TRUE(zombie.mIsEating);
    EXPECT_EQ(board.mChallenge->mChallengeScore, 0);
    // The bites before this are dropped from the record, so the single gulp must belong to the
    // last one.
    app.samples.clear();
    EXPECT_TRUE(board.mChallenge->IZombieEatBrain(zombie));
    EXPECT_TRUE(brain->mDead);
    EXPECT_EQ(board.mChallenge->mChallengeScore, 1);
    EXPECT_EQ(board.mProgressMeter, 30);
    EXPECT_EQ(std::count(app.samples.begin(), app.samples.end(), SOUND_GULP), 1);
    // Nothing is left to bite in that row.
    EXPECT_FALSE(board.mChallenge->IZombieEatBrain(zombie));
}

// The front is the left edge of the attack rectangle, and 20 is the last position that still
// reaches. For a balloon the edge lies at -5, which fits a basket adding 25: -5 + 25 = 20 reaches
// and -4 + 25 = 21 does not.
TEST_F(IZombieTest, WhoReachesABrain)
{
    struct Case
    {
        const char* name;
        int32_t type;
        int32_t front;
        bool backwards;
        bool reaches;
    };
    const Case cases[] = {
        {"a zombie at 20", ZOMBIE, 20, false, true},
        {"a zombie at 21", ZOMBIE, 21, false, false},
        {"a zombie walking backwards", ZOMBIE, 0, true, false},
        {"a bungee", BUNGEE_ZOMBIE, 0, false, false},
        {"a balloon counts its basket", BALLOON_ZOMBIE, -5, false, true},
        {"a balloon short of it", BALLOON_ZOMBIE, -4, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_I_ZOMBIE_1);
        RemovePlants(board);
        Zombie* zombie = board.AddZombieInRow(c.type, 1, 0);
        ASSERT_NE(zombie, nullptr);
        // Hypnosis is what turns a zombie around, and one walking away from the brains must not
        // take them.
        zombie->mHypnotized = c.backwards;
        zombie->mRow = 1;
        // GetAttackRect gives board coordinates, so the zombie's own x is added back to leave the
        // plain offset. With mX 800, a rectangle at 820 and a wanted front of 20, x becomes 20 -
        // 820 + 800 = 0, and the front lands at 20.
        const float x = float(c.front - zombie->GetAttackRect().x + zombie->mX);
        zombie->mPosX = x;
        zombie->mX = int32_t(x);
        EXPECT_EQ(board.mChallenge->IZombieGetBrainTarget(*zombie) != nullptr, c.reaches);
    }
}

// Squishing scores the brain at once, but the item lives on as a flat one. While it lies there it
// must not count as a target again, or the same brain could be scored twice.
TEST_F(IZombieTest, ASmashedBrainIsTakenAndLiesFlat)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    RemovePlants(board);
    GridItem* brain = board.GetGridItemAt(GRIDITEM_IZOMBIE_BRAIN, 0, 4);
    ASSERT_NE(brain, nullptr);
    board.mChallenge->IZombieSquishBrain(*brain);
    EXPECT_EQ(brain->mState, kBrainStateSquished);
    // The counter changes its meaning here: before it held the bites left, now it holds the
    // updates until the item disappears.
    EXPECT_EQ(brain->mCounter, 500);
    // That is 341000, 1000 below the 342000 of a whole brain in this row, so things in the row are
    // drawn over it.
    EXPECT_EQ(brain->mRenderOrder, 4 * 10000 + 301000);
    EXPECT_EQ(CountSounds(kChompSound), 1);
    EXPECT_EQ(board.mChallenge->mChallengeScore, 1);
    Zombie& zombie = ZombieAtBrain(board, 4);
    EXPECT_EQ(board.mChallenge->IZombieGetBrainTarget(zombie), nullptr);
    // It stays on the ziro until its counter ends.
    Tick(499);
    EXPECT_FALSE(brain->mDead);
    Tick(1);
    EXPECT_TRUE(brain->mDead);
}

TEST_F(IZombieTest, TheFifthBrainEndsThePuzzleWithoutLoot)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_2);
    RemovePlants(board);
    std::vector<GridItem*> brains = Brains(board);
    ASSERT_EQ(brains.size(), 5u);
    for (int i = 0; i < 4; ++i)
        board.mChallenge->IZombieScoreBrain(*brains[size_t(i)]);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
    // Counted right before the fifth brain, so the difference shows only what that one dropped.
    const int coinsBefore = CountAllCoins(board);
    board.mChallenge->IZombieScoreBrain(*brains[4]);
    EXPECT_EQ(board.mChallenge->mChallengeScore, 5);
    EXPECT_EQ(board.mProgressMeter, 150);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    // Only the award: no loot beside it.
    EXPECT_EQ(CountAllCoins(board), coinsBefore + 1);
    // The award may be either a trophy or a money bag, so the two counts are added.
    EXPECT_EQ(CountCoins(board, COIN_TROPHY) + CountCoins(board, COIN_AWARD_MONEY_BAG), 1);
}

// Stages 0 and 3 divide by three and drop one reward, and the level does not end yet while it lies
// there. Stages 1 and 2 drop none and go straight to the ending. An endless round never reports
// the puzzle as won.
TEST_F(IZombieTest, TheFifthBrainOfAnEndlessRoundRewardsEveryThirdRound)
{
    for (const int32_t stage : {0, 1, 2, 3})
    {
        SCOPED_TRACE(stage);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_I_ZOMBIE_ENDLESS);
        RemovePlants(board);
        board.mChallenge->mSurvivalStage = stage;
        std::vector<GridItem*> brains = Brains(board);
        ASSERT_EQ(brains.size(), 5u);
        for (int i = 0; i < 5; ++i)
            board.mChallenge->IZombieScoreBrain(*brains[size_t(i)]);
        // The kind of reward is not fixed, so all four possible kinds are summed and exactly one
        // is expected.
        const int rewards = CountCoins(board, COIN_AWARD_MONEY_BAG) + CountCoins(board, COIN_AWARD_PRESENT) +
                            CountCoins(board, COIN_AWARD_BAG_DIAMOND) + CountCoins(board, COIN_AWARD_CHOCOLATE);
        EXPECT_EQ(rewards, stage % 3 == 0 ? 1 : 0);
        EXPECT_EQ(board.IsLevelEnding(), stage % 3 != 0);
        EXPECT_NE(app.mBoardResult, BOARDRESULT_WON);
    }
}

// The cheapest zombie costs 50, so 49 sun buys nothing more. Every other case adds one thing that
// could still lead to a brain, and that alone must hold the loss back.
TEST_F(IZombieTest, TheLevelIsLostOnlyWhenNothingCanTakeAnotherBrain)
{
    struct Case
    {
        const char* name;
        int32_t sun;
        bool zombie;
        bool sunLying;
        bool mineExploding;
        bool attackingSquash;
        bool lost;
    };
    const Case cases[] = {
        {"49 sun and nothing left", 49, false, false, false, false, true},
        {"50 sun buys one more", 50, false, false, false, false, false},
        {"a zombie still walks", 0, true, false, false, false, false},
        {"a sun still falls", 0, false, true, false, false, false},
        {"a potato mine explodes", 0, false, false, true, false, false},
        {"a squash comes down", 0, false, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_I_ZOMBIE_1);
        // With the plants gone, the case's own flags decide what is left on the board.
        RemovePlants(board);
        board.mSun = c.sun;
        if (c.zombie)
        {
            ASSERT_NE(board.AddZombieInRow(ZOMBIE, 2, 0), nullptr);
        }
        if (c.sunLying)
        {
            ASSERT_NE(board.AddCoin(300, 100, COIN_SUN, COIN_MOTION_FROM_SKY), nullptr);
        }
        if (c.mineExploding)
        {
            // The explosion is present only as its particle system, with no mine on the board, so
            // the check has to look at the running effects.
            ASSERT_NE(CreateParticleSystem(PARTICLE_POTATO_MINE, 100.0f, 100.0f, 0), nullptr);
        }
        if (c.attackingSquash)
            PutPlant(board, SQUASH, 2, 2).mState = PLANT_STATE_SQUASH_FALL;
        Coin* money = board.AddCoin(200, 200, COIN_GOLD, COIN_MOTION_DROP);
        ASSERT_NE(money, nullptr);
        // The check is called directly instead of ticking, so nothing moves, falls or fades before
        // it looks.
        board.mChallenge->IZombieUpdate();
        EXPECT_EQ(app.mBoardResult, c.lost ? BOARDRESULT_LOST : BOARDRESULT_NONE);
        // The money lying about goes with a lost level.
        EXPECT_EQ(money->mDead, c.lost);
    }
}

TEST_F(IZombieTest, AWonLevelIsNotLostAfterwards)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    RemovePlants(board);
    for (GridItem* brain : Brains(board))
        board.mChallenge->IZombieScoreBrain(*brain);
    ASSERT_EQ(app.mBoardResult, BOARDRESULT_WON);
    // Without sun and zombies the conditions for a loss hold, so only the win already reached
    // prevents one.
    board.mSun = 0;
    board.mChallenge->IZombieUpdate();
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
}

TEST_F(IZombieTest, AnEndlessRoundWonIsNotLostWhileItsRewardLies)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_ENDLESS);
    RemovePlants(board);
    for (GridItem* brain : Brains(board))
        board.mChallenge->IZombieScoreBrain(*brain);
    // The reward is still lying about, so the level is not marked as ending. The update therefore
    // cannot rely on that mark to know that the round is already won.
    ASSERT_FALSE(board.IsLevelEnding());
    board.mSun = 0;
    board.mChallenge->IZombieUpdate();
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
}

// The numbers fit health / 40 + 1 in whole numbers: 300 gives 7 + 1 = 8, 39 gives 0 + 1 = 1, and
// even 0 health leaves one sun. Other plants drop none.
TEST_F(IZombieTest, ACarriedOffSunflowerDropsItsSun)
{
    struct Case
    {
        int32_t seedType;
        int32_t health;
        int suns;
    };
    const Case cases[] = {{SUNFLOWER, 300, 8}, {SUNFLOWER, 39, 1}, {SUNFLOWER, 0, 1}, {PEASHOOTER, 300, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.seedType) + " " + std::to_string(c.health));
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_I_ZOMBIE_1);
        Plant& plant = PutPlant(board, c.seedType, 1, 1, c.health);
        board.mChallenge->DropSunFromSunflower(plant);
        EXPECT_EQ(CountCoins(board, COIN_SUN), c.suns);
    }
}

TEST_F(IZombieTest, AHugeSunflowerStopsAtTheFullCoinPool)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    // Health this high would call for millions of suns, so the dropping must end when the pool
    // takes no more. One slot may stay free, as the check allows.
    Plant& plant = PutPlant(board, SUNFLOWER, 1, 1, 2000000000);
    board.mChallenge->DropSunFromSunflower(plant);
    EXPECT_GE(board.mCoins.LiveCount(), Board::kCoinCapacity - 1);
}

TEST_F(IZombieTest, TheCutOutFilterReachesEveryLiveAnimationOfThePlant)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    // Four columns are filled in this puzzle, so column 3 is sure to hold a plant.
    Plant* plant = board.mChallenge->mBoard->GetTopPlantAt(3, 2, TOPPLANT_ANY);
    ASSERT_NE(plant, nullptr);
    Reanimation* body = FindReanimationById(plant->mBodyReanimId);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(board.mChallenge->SetPlantReanimsFilter(*plant, 2), body);
    EXPECT_EQ(body->mFilterEffect, 2);
    EXPECT_EQ(board.mChallenge->SetPlantReanimsFilter(*plant, -1), body);
    EXPECT_EQ(body->mFilterEffect, -1);
    // The ids are cleared on a copy, so the plant on the board keeps its animations. With nothing
    // to find, the call must cope and return null.
    Plant bare = *plant;
    bare.mBodyReanimId = 0;
    bare.mHeadReanimId = 0;
    bare.mHeadReanimId2 = 0;
    bare.mHeadReanimId3 = 0;
    EXPECT_EQ(board.mChallenge->SetPlantReanimsFilter(bare, 2), nullptr);
}

// The player's own moves: footballers bought and placed with presses until five brains are taken.
TEST_F(IZombieTest, APuzzleIsWonByBuyingZombies)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    board.mSun = 9000;
    const int32_t football = PacketIndex(board, ZOMBIE_SEED_FOOTBALL_ZOMBIE);
    ASSERT_GE(football, 0);
    int bought = 0;
    // The limit on updates turns a puzzle that cannot be won into a failed check instead of an
    // endless loop.
    for (int update = 0; update < 20000 && app.mBoardResult != BOARDRESULT_WON; ++update)
    {
        // One footballer a row in turn whenever the packet is ready, every 50 updates, with sun
        // enough: some rows' plants stop a few before one gets through.
        if (update % 50 == 0 && board.mSeedBank->mSeedPackets[size_t(football)].mActive && bought < 200)
        {
            // Sun is topped up before each purchase, so the run tests the fighting and scoring and
            // never stalls on money.
            board.mSun = std::max(board.mSun, 1000);
            PickUpPacket(board, football);
            // The remainder walks through rows 0 to 4 in turn, and column 6 lies right of the four
            // plant columns, where a walker may be placed.
            ClickCell(board, 6, bought % 5);
            ++bought;
        }
        Tick();
    }
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    EXPECT_EQ(board.mChallenge->mChallengeScore, 5);
}

// Too little sun for a second zombie, and the one bought falls to the plants.
TEST_F(IZombieTest, APuzzleIsLostWhenTheZombiesAndSunRunOut)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    board.mSun = 50;
    PickUpPacket(board, PacketIndex(board, ZOMBIE_SEED_ZOMBIE));
    ClickCell(board, 4, 2);
    // The purchase takes all 50 sun, so once this zombie falls the loss depends only on what the
    // plants still drop.
    ASSERT_EQ(board.mSun, 0);
    for (int update = 0; update < 6000 && app.mBoardResult == BOARDRESULT_NONE; ++update)
    {
        // Sun the plants give is left lying: the level waits for it until it fades.
        Tick();
    }
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_LOST);
}

} // namespace
