/*
 * Follows one grave buster from planting to its end and checks that it takes the grave in its own
 * cell, is counted once and leaves its particles.
 */
#include <gtest/gtest.h>

#include "tests/game/units/plant_ability_fixture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantGraveBusterTest : public PlantAbilityFixture
{
};

TEST_F(PlantGraveBusterTest, AGraveBusterEatsItsGraveAndGoes)
{
    Board& board = PlayingBoard();
    // Clears what the board brought along, so the two graves below are the only live items.
    for (GridItem& item : board.mGridItems)
        item.Die();
    GridItem* grave = board.mGridItems.Alloc();
    ASSERT_NE(grave, nullptr);
    grave->mType = GRIDITEM_GRAVESTONE;
    grave->mColumn = 6;
    grave->mRow = 3;
    // A neighbour in the same row shows that the column is matched too.
    GridItem* other = board.mGridItems.Alloc();
    ASSERT_NE(other, nullptr);
    other->mType = GRIDITEM_GRAVESTONE;
    other->mColumn = 7;
    other->mRow = 3;
    // Read beforehand, since the check is on the increase.
    const int32_t busted = board.mGravesBusted;
    Plant& buster = AddPlant(board, 6, 3, GRAVE_BUSTER);
    ASSERT_TRUE(UpdateUntil(buster, [&] { return buster.mState == PLANT_STATE_GRAVE_BUSTER_EAT; }));
    EXPECT_EQ(CountLiveParticleSystems(PARTICLE_GRAVE_BUSTER), 1);
    ASSERT_TRUE(UpdateUntil(buster, [&] { return buster.mDead; }, 401));
    EXPECT_TRUE(grave->mDead);
    EXPECT_FALSE(other->mDead);
    EXPECT_EQ(board.mGravesBusted, busted + 1);
    EXPECT_EQ(CountLiveParticleSystems(PARTICLE_GRAVE_BUSTER_DIE), 1);
}
} // namespace
