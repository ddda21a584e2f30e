/*
 * Checks what a plant's death does to the rest of the board: its animations, the zombie's choice
 * of target, the pot beneath and a ladder on the cell. Most deaths come from a zombie placed on
 * the plant, with UpdateEating called once for each bite.
 */
#include <gtest/gtest.h>

#include "effects/core/reanimation.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/plant_fixture.h"

namespace
{
using TestSupport::PlantFixture;

class PlantDieTest : public PlantFixture
{
protected:
    // A zombie standing with its mouth on the cell's plants.
    Zombie& ZombieAt(Board& board, const Plant& plant)
    {
        Zombie& zombie = AddZombie(board, ZOMBIE, plant.mRow);
        zombie.mPosX = float(plant.mX);
        zombie.mX = plant.mX;
        return zombie;
    }
};

TEST_F(PlantDieTest, SeventyFiveBitesEndAPeashooterAndFreeItsEffects)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& pea = AddPlant(board, 4, 2, PEASHOOTER);
    Zombie& zombie = ZombieAt(board, pea);
    ASSERT_EQ(zombie.FindPlantTarget(0), &pea);
    // The ids are kept from before the death, so the animations can still be looked up once the
    // plant is gone.
    const uint32_t body = pea.mBodyReanimId;
    const uint32_t head = pea.mHeadReanimId;
    // A bite takes 4 of the 300 health: 74 bites leave 300 - 296 = 4, and the 75th is the last.
    for (int bite = 1; bite < 75; ++bite)
        zombie.UpdateEating();
    EXPECT_FALSE(pea.mDead);
    EXPECT_EQ(pea.mHealth, 4);
    EXPECT_TRUE(IsLiveReanimation(body));
    zombie.UpdateEating();
    EXPECT_TRUE(pea.mDead);
    EXPECT_FALSE(IsLiveReanimation(body));
    EXPECT_FALSE(IsLiveReanimation(head));
    EXPECT_EQ(board.mPlantsLost, 1);
    // The dead plant is still in the board's pool here, so the search has to pass over it until
    // RemoveDeadObjects runs.
    EXPECT_EQ(zombie.FindPlantTarget(0), nullptr);
    board.RemoveDeadObjects();
    EXPECT_EQ(board.mPlants.LiveCount(), 0u);
    EXPECT_EQ(StateHash(), 14091369299847283330u);
}

TEST_F(PlantDieTest, APumpkinIsEatenBeforeThePlantInside)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& pea = AddPlant(board, 4, 2, PEASHOOTER);
    Plant& pumpkin = AddPlant(board, 4, 2, PUMPKIN);
    Zombie& zombie = ZombieAt(board, pea);
    // A thousand bites of 4 are 4000 health. The peashooter's untouched 300 shows that none was
    // left over for it.
    for (int bite = 0; bite < 1000; ++bite)
        zombie.UpdateEating();
    EXPECT_TRUE(pumpkin.mDead);
    EXPECT_FALSE(pea.mDead);
    EXPECT_EQ(pea.mHealth, 300);
    zombie.UpdateEating();
    EXPECT_EQ(pea.mHealth, 296);
}

TEST_F(PlantDieTest, APotMovesAgainWhenItsPlantIsEaten)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& pot = AddPlant(board, 4, 2, FLOWER_POT);
    Plant& plant = AddPlant(board, 4, 2, SUNFLOWER);
    ASSERT_EQ(pot.BodyReanim()->mAnimRate, 0.0f);
    // Exactly one bite's worth, so a single call ends the plant.
    plant.mHealth = 4;
    Zombie& zombie = ZombieAt(board, plant);
    zombie.UpdateEating();
    EXPECT_TRUE(plant.mDead);
    EXPECT_GE(pot.BodyReanim()->mAnimRate, 10.0f);
}

TEST_F(PlantDieTest, APlantTakesTheLadderOnItsCellAlong)
{
    Board& board = NewAdventureBoard(20, 1);
    Plant& nut = AddPlant(board, 4, 2, WALL_NUT);
    GridItem* ladder = board.mGridItems.Alloc();
    ASSERT_NE(ladder, nullptr);
    ladder->mType = GRIDITEM_LADDER;
    ladder->mColumn = 4;
    ladder->mRow = 2;
    nut.Die();
    EXPECT_TRUE(ladder->mDead);
    // A coffee bean leaves it standing.
    GridItem* second = board.mGridItems.Alloc();
    second->mType = GRIDITEM_LADDER;
    second->mColumn = 5;
    second->mRow = 2;
    AddPlant(board, 5, 2, COFFEE_BEAN).Die();
    EXPECT_FALSE(second->mDead);
}

} // namespace
