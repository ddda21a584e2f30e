#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

class ZombieAquariumTest : public ZombieKindsFixture
{
protected:
    static constexpr int kFishDies = 401;

    void SetUp() override
    {
        ZombieKindsFixture::SetUp();
        SOUND_FISHCRYPT_DIE = kFishDies;
    }

    // The aquarium's own mode: its zombies swim from the start.
    Zombie& Swimmer(Board& board)
    {
        Zombie& swimmer = Standing(board, SNORKEL_ZOMBIE, 300.0f);
        EXPECT_EQ(swimmer.mHeightState, HEIGHT_AQUARIUM);
        swimmer.mPosY = 250.0f;
        return swimmer;
    }

    Board& Aquarium()
    {
        Board& board = NewBoard(GAMEMODE_FISHCRYPT);
        BeginPlay();
        return board;
    }

    // Food dropped into the water that has sunk long enough to be eaten.
    GridItem& Food(Board& board, float x, float y)
    {
        GridItem* food = board.mGridItems.Alloc();
        EXPECT_NE(food, nullptr);
        food->mType = GRIDITEM_AQUARIUM_BRAIN;
        food->mPosX = x;
        food->mPosY = y;
        food->mCounter = 15;
        return *food;
    }
};

// Without food it starves by 10 every 100 updates, and dies of it in the end with its own sound.
TEST_F(ZombieAquariumTest, AnAquariumZombieStarvesTenEveryHundredUpdates)
{
    Board& board = Aquarium();
    Zombie& swimmer = Swimmer(board);
    ASSERT_EQ(swimmer.mBodyHealth, 200);
    ASSERT_EQ(swimmer.mBodyMaxHealth, 300);
    Run(swimmer, 100 - swimmer.mAge % 100 - 1);
    EXPECT_EQ(swimmer.mBodyHealth, 200);
    Run(swimmer, 1);
    EXPECT_EQ(swimmer.mBodyHealth, 190);
    Run(swimmer, 100);
    EXPECT_EQ(swimmer.mBodyHealth, 180);
    swimmer.mBodyHealth = 10;
    Run(swimmer, 100);
    EXPECT_NE(std::find(app.samples.begin(), app.samples.end(), kFishDies), app.samples.end());
}

// Hungry, it heads for the food; in reach it eats it, 200 health a meal, never above 300.
TEST_F(ZombieAquariumTest, FoodHealsTwoHundredUpToThreeHundred)
{
    struct Case
    {
        int32_t mHealth;
        int32_t mAfter;
    };
    for (const Case& c : {Case{100, 300}, Case{150, 300}, Case{30, 230}})
    {
        SCOPED_TRACE(c.mHealth);
        Board& board = Aquarium();
        Zombie& swimmer = Swimmer(board);
        swimmer.mBodyHealth = c.mHealth;
        GridItem& near = Food(board, swimmer.mPosX + 35.0f, swimmer.mPosY + 25.0f);
        EXPECT_TRUE(swimmer.SeekAquariumFood());
        EXPECT_TRUE(near.mDead);
        EXPECT_EQ(swimmer.mBodyHealth, c.mAfter);
        EXPECT_EQ(swimmer.mPhase, PHASE_AQUARIUM_BITING);
        EXPECT_TRUE(Played(SFX_SLURP));
        app.KillBoard();
    }
}

// Food out of reach is swum to; a well-fed swimmer leaves it, and so does one at fresh food.
TEST_F(ZombieAquariumTest, AHungrySwimmerHeadsForTheNearestFood)
{
    Board& board = Aquarium();
    Zombie& swimmer = Swimmer(board);
    swimmer.mBodyHealth = 150;
    Food(board, swimmer.mPosX + 335.0f, swimmer.mPosY + 25.0f);
    GridItem& fresh = Food(board, swimmer.mPosX + 45.0f, swimmer.mPosY + 25.0f);
    fresh.mCounter = 14;
    EXPECT_TRUE(swimmer.SeekAquariumFood());
    EXPECT_EQ(swimmer.mPhase, PHASE_AQUARIUM_SEEKING);
    EXPECT_NEAR(swimmer.mMotionValue, 0.0f, 0.001f);
    const float x = swimmer.mPosX;
    Run(swimmer, 50);
    EXPECT_GT(swimmer.mPosX, x);
    swimmer.mBodyHealth = 151;
    EXPECT_FALSE(swimmer.SeekAquariumFood());
}

} // namespace
