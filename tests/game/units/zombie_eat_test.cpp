#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{
using TestSupport::ZombieFixture;

class ZombieEatTest : public ZombieFixture
{
protected:
    static constexpr int kGulp = 301;
    static constexpr int32_t kYuck = 72;

    void SetUp() override
    {
        ZombieFixture::SetUp();
        SOUND_GULP = kGulp;
    }

    // A zombie of the row standing where its mouth reaches the plant.
    Zombie& ZombieAt(Board& board, const Plant& plant, int32_t type = ZOMBIE)
    {
        Zombie& zombie = AddZombie(board, type, plant.mRow);
        zombie.mPosX = float(plant.mX - 20);
        zombie.mX = plant.mX - 20;
        return zombie;
    }

    // The updates (counted from 1) on which the plant lost health, until it died or the limit.
    static std::vector<int> BiteUpdates(Zombie& zombie, const Plant& plant, int limit)
    {
        std::vector<int> bites;
        int32_t health = plant.mHealth;
        for (int update = 1; update <= limit && !plant.mDead; ++update)
        {
            zombie.Update();
            if (plant.mHealth != health)
            {
                EXPECT_EQ(health - plant.mHealth, 4);
                health = plant.mHealth;
                bites.push_back(update);
            }
        }
        return bites;
    }
};

// A zombie eats a 300-health plant in 75 bites of 4, one every 4 updates (every 8 while chilled),
// gulps it down once and walks on.
TEST_F(ZombieEatTest, BitesEatAPlantAtOneHundredHealthASecond)
{
    for (bool chilled : {false, true})
    {
        SCOPED_TRACE(chilled);
        Board& board = PlayingBoard();
        Plant& plant = PutPlant(board, PEASHOOTER, 4, 2, 300);
        Zombie& zombie = ZombieAt(board, plant);
        zombie.mChillCountdown = chilled ? 100000 : 0;
        app.samples.clear();
        const std::vector<int> bites = BiteUpdates(zombie, plant, 2000);
        ASSERT_EQ(bites.size(), 75u);
        const int gap = chilled ? 8 : 4;
        for (size_t i = 1; i < bites.size(); ++i)
            EXPECT_EQ(bites[i] - bites[i - 1], gap) << "bite " << i;
        EXPECT_TRUE(plant.mDead);
        EXPECT_LE(plant.mHealth, 0);
        EXPECT_EQ(board.mPlantsLost, 1);
        EXPECT_EQ(std::count(app.samples.begin(), app.samples.end(), kGulp), 1);
        EXPECT_EQ(plant.mEatenCountdown, 50);

        // Nothing left in front: the next eating step ends the meal and the zombie walks again.
        const float x = zombie.mPosX;
        for (int i = 0; i < 2 * gap; ++i)
            zombie.Update();
        EXPECT_FALSE(zombie.mIsEating);
        EXPECT_EQ(board.mPlantsLost, 1);
        zombie.Update();
        EXPECT_LT(zombie.mPosX, x);
    }
}

// The pumpkin around a plant is eaten first, whatever their order in the pool; then the plant.
TEST_F(ZombieEatTest, PumpkinIsEatenBeforeThePlantInside)
{
    Board& board = PlayingBoard();
    Plant& inside = PutPlant(board, PEASHOOTER, 5, 1, 8);
    Plant& pumpkin = PutPlant(board, PUMPKIN, 5, 1, 8);
    Zombie& zombie = ZombieAt(board, inside);
    std::vector<const Plant*> bitten;
    int32_t insideHealth = inside.mHealth;
    int32_t pumpkinHealth = pumpkin.mHealth;
    for (int update = 0; update < 200 && !inside.mDead; ++update)
    {
        zombie.Update();
        if (pumpkin.mHealth != pumpkinHealth)
            bitten.push_back(&pumpkin);
        if (inside.mHealth != insideHealth)
            bitten.push_back(&inside);
        pumpkinHealth = pumpkin.mHealth;
        insideHealth = inside.mHealth;
    }
    EXPECT_EQ(bitten, (std::vector<const Plant*>{&pumpkin, &pumpkin, &inside, &inside}));
    EXPECT_TRUE(pumpkin.mDead);
    EXPECT_TRUE(inside.mDead);
    EXPECT_EQ(board.mPlantsLost, 2);
}

// In front of a plant about to go off, a zombie stands with its eating clip and does no harm; a
// sleeping mushroom or a spent one is eaten.
TEST_F(ZombieEatTest, AwakeInstantPlantsAreNotBitten)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        bool asleep;
        int32_t state;
        bool bitten;
    };
    const Case cases[] = {
        {"awake cherry bomb", CHERRY_BOMB, false, 0, false},
        {"asleep doom-shroom", DOOM_SHROOM, true, 0, true},
        {"awake doom-shroom", DOOM_SHROOM, false, 0, false},
        {"awake ice-shroom", ICE_SHROOM, false, 0, false},
        {"armed potato mine", POTATO_MINE, false, 1, false},
        {"unarmed potato mine", POTATO_MINE, false, 0, true},
        {"chomper about to bite", CHOMPER, false, 3, false},
        {"sleeping chomper state", CHOMPER, true, 3, true},
        {"wall-nut", WALL_NUT, false, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayingBoard();
        Plant& plant = PutPlant(board, c.seedType, 4, 3, 300);
        plant.mAsleep = c.asleep;
        plant.mState = c.state;
        Zombie& zombie = ZombieAt(board, plant);
        // The first eating step comes on the fourth update.
        for (int i = 0; i < 4; ++i)
            zombie.Update();
        const float x = zombie.mPosX;
        for (int i = 0; i < 100; ++i)
            zombie.Update();
        EXPECT_TRUE(zombie.mIsEating);
        EXPECT_EQ(zombie.mPosX, x);
        EXPECT_EQ(plant.mHealth < 300, c.bitten);
    }
}

// A garlic bite sends the zombie to a neighbour row of the same kind: land to land, pool to pool,
// never off the ziro. The plain zombie pulls its face first and moves 170 updates after the bite;
// the football zombie moves on the 21st.
TEST_F(ZombieEatTest, GarlicMovesTheZombieToALikeNeighbourRow)
{
    struct Case
    {
        int32_t level;
        int32_t type;
        int32_t row;
        std::set<int32_t> rows;
        int moveUpdate;
    };
    const Case cases[] = {
        {10, ZOMBIE, 2, {1, 3}, 170},
        {10, ZOMBIE, 0, {1}, 170},
        {10, ZOMBIE, 4, {3}, 170},
        {10, FOOTBALL_ZOMBIE, 2, {1, 3}, 21},
        {25, ZOMBIE, 1, {0}, 170},
        {25, ZOMBIE, 4, {5}, 170},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " type " << c.type << " row " << c.row);
        Board& board = PlayingBoard(c.level);
        Plant& garlic = PutPlant(board, GARLIC, 5, c.row, 400);
        Zombie& zombie = ZombieAt(board, garlic, c.type);
        zombie.mFromWave = 1;
        int updates = 0;
        while (!zombie.mChangingLane && updates++ < 500)
            zombie.Update();
        ASSERT_TRUE(zombie.mChangingLane);
        EXPECT_LT(garlic.mHealth, 400);
        app.sounds.clear();
        int moved = 0;
        for (int update = 1; update <= 300 && moved == 0; ++update)
        {
            zombie.Update();
            if (zombie.mRow != c.row)
                moved = update;
        }
        EXPECT_EQ(moved, c.moveUpdate);
        EXPECT_EQ(c.rows.count(zombie.mRow), 1u);
        EXPECT_FALSE(zombie.mIsEating);
        EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), kYuck), 1);
        EXPECT_EQ(zombie.mRenderOrder, c.row * 10000 + (zombie.mRow < c.row ? 293004 : 313004));
        // The zombie walks on and finds its new row's ground line a pixel at a time.
        const float y = zombie.mPosY;
        for (int i = 0; i < 150; ++i)
            zombie.Update();
        EXPECT_FALSE(zombie.mChangingLane);
        EXPECT_NE(zombie.mPosY, y);
    }
}

// The bite's sounds and flash follow what is bitten.
TEST_F(ZombieEatTest, BiteSoundsAndFlashFollowThePlant)
{
    struct Case
    {
        int32_t seedType;
        int32_t sound;
    };
    const Case cases[] = {{PEASHOOTER, 5}, {WALL_NUT, 6}, {TALL_NUT, 6}, {PUMPKIN, 6}, {SUNFLOWER, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seedType);
        Board& board = PlayingBoard();
        Plant& plant = PutPlant(board, c.seedType, 3, 2);
        Zombie& zombie = ZombieAt(board, plant);
        app.sounds.clear();
        zombie.Bite();
        zombie.BiteEffect();
        EXPECT_EQ(app.sounds, std::vector<int32_t>{c.sound});
        EXPECT_EQ(plant.mFlashCountdown, 25);
    }
    // With nothing in front, a hypnotised zombie's bite is the soft one.
    Board& board = PlayingBoard();
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    app.sounds.clear();
    zombie.Bite();
    zombie.mHypnotized = true;
    zombie.Bite();
    EXPECT_EQ(app.sounds, (std::vector<int32_t>{5, 6}));
}

// A hypnotised zombie and a zombie of the other side that meet both stop to eat each other.
TEST_F(ZombieEatTest, ZombiesOfOppositeSidesStopToEatEachOther)
{
    Board& board = PlayingBoard();
    Zombie& enemy = AddZombie(board, ZOMBIE, 2);
    Zombie& friendly = AddZombie(board, ZOMBIE, 2);
    friendly.mHypnotized = true;
    enemy.mPosX = 478.0f;
    enemy.mX = 478;
    friendly.mPosX = 470.0f;
    friendly.mX = 470;
    for (int i = 0; i < 8; ++i)
        board.UpdateGameObjects();
    EXPECT_TRUE(enemy.mIsEating);
    EXPECT_TRUE(friendly.mIsEating);
    EXPECT_EQ(enemy.FindZombieTarget(), &friendly);
    EXPECT_EQ(friendly.FindZombieTarget(), &enemy);
    // A zombie of the same side is no target.
    friendly.mHypnotized = false;
    EXPECT_EQ(enemy.FindZombieTarget(), nullptr);
}

} // namespace
