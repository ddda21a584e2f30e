/*
 * Covers how an imitater turns into the plant it copies: the normal change through updates, then a
 * full pool and an unknown copy type by calling FinishImitation directly. PlantAt finds the copy
 * in the imitater's old cell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/core/reanimation.h"
#include "tests/game/units/plant_ability_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantImitaterTest : public PlantAbilityFixture
{
protected:
    // Dead plants are skipped because the finished imitater can still sit in the pool with the
    // same column and row as its copy.
    Plant* PlantAt(Board& board, int32_t col, int32_t row)
    {
        for (Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mColumn == col && plant.mRow == row)
                return &plant;
        }
        return nullptr;
    }
};

TEST_F(PlantImitaterTest, AnImitaterBecomesItsCopyWithTheTypesDrawFilter)
{
    struct Case
    {
        int32_t mCopy;
        int32_t mFilter;
    };
    for (const Case c : {Case{POTATO_MINE, 1}, Case{LILY_PAD, 1}, Case{PEASHOOTER, 0}})
    {
        SCOPED_TRACE(c.mCopy);
        Board& board = PlayingBoard();
        Plant& imitater = AddPlant(board, 2, 1, IMITATER, c.mCopy);
        // An imitater starts with a state countdown of 200, so 201 leaves one update to spare.
        ASSERT_TRUE(UpdateUntil(imitater, [&] { return imitater.mState == PLANT_STATE_IMITATER_MORPHING; }, 201));
        ASSERT_TRUE(UpdateUntil(imitater, [&] { return imitater.mDead; }));
        EXPECT_EQ(CountLiveParticleSystems(PARTICLE_IMITATER_MORPH), 1);
        Plant* copy = PlantAt(board, 2, 1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->mSeedType, c.mCopy);
        EXPECT_EQ(copy->mImitaterType, IMITATER);
        const Reanimation* body = copy->BodyReanim();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->mFilterEffect, c.mFilter);
        app.KillBoard();
    }
}

TEST_F(PlantImitaterTest, AFullPlantPoolKeepsTheImitaterUntilThereIsRoom)
{
    Board& board = PlayingBoard();
    Plant& imitater = AddPlant(board, 2, 1, IMITATER, SUNFLOWER);
    // Setting the state by hand skips the countdown.
    imitater.mState = PLANT_STATE_IMITATER_MORPHING;
    std::vector<Plant*> fillers;
    // Takes slots until Alloc returns null. The fillers are dead and off the grid, so no search by
    // cell mistakes one for a plant.
    while (Plant* filler = board.mPlants.Alloc())
    {
        filler->mDead = true;
        filler->mColumn = -1;
        fillers.push_back(filler);
    }
    imitater.FinishImitation();
    EXPECT_FALSE(imitater.mDead);
    EXPECT_EQ(imitater.mState, PLANT_STATE_IMITATER_MORPHING);
    // One free slot is enough, though the imitater still holds its own while the copy is made.
    board.mPlants.Free(fillers.back());
    imitater.FinishImitation();
    EXPECT_TRUE(imitater.mDead);
    Plant* copy = PlantAt(board, 2, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mSeedType, SUNFLOWER);
}

TEST_F(PlantImitaterTest, ACopyTypeOutsideThePlantTableEndsTheImitaterUncopied)
{
    Board& board = PlayingBoard();
    Plant& imitater = AddPlant(board, 2, 1, IMITATER, SUNFLOWER);
    // Changed only after the set-up, so PlantInitialize still saw a valid copy type.
    imitater.mImitaterType = 53;
    TestSupport::LogCapture log;
    imitater.FinishImitation();
    EXPECT_TRUE(imitater.mDead);
    EXPECT_EQ(PlantAt(board, 2, 1), nullptr);
    EXPECT_TRUE(log.Contains("FinishImitation"));
}
} // namespace
