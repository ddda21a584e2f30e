#include <gtest/gtest.h>

#include "tests/game/units/plant_ability_fixture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantScaredyShroomTest : public PlantAbilityFixture
{
};

// The face is at the plant's corner plus 20 down; a zombie's box within 120 px of it, one row away
// at most, frightens it. A zombie of the same row spans the face's height: only the gap counts.
TEST_F(PlantScaredyShroomTest, AZombieWithinOneHundredTwentyPixelsMakesItHide)
{
    struct Case
    {
        int32_t mRowOffset;
        int32_t mGap;
        bool mHides;
    };
    const Case cases[] = {{0, 120, true}, {0, 121, false}, {1, 0, true}, {-1, 0, true}, {2, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rows " << c.mRowOffset << " gap " << c.mGap);
        Board& board = PlayingBoard();
        Plant& shroom = AddPlant(board, 2, 2, SCAREDY_SHROOM);
        ZombieAt(board, ZOMBIE, 2 + c.mRowOffset, shroom.mX + c.mGap);
        shroom.mLaunchCountdown = 5;
        shroom.Update();
        EXPECT_EQ(shroom.mState, c.mHides ? PLANT_STATE_SCAREDY_DUCK : PLANT_STATE_READY);
        // Hiding holds the shot timer at its rate, from which the timer's own step then counts.
        EXPECT_EQ(shroom.mLaunchCountdown, c.mHides ? shroom.mLaunchRate - 1 : 4);
        app.KillBoard();
    }
}

TEST_F(PlantScaredyShroomTest, ItComesBackUpWhenTheZombieIsGone)
{
    Board& board = PlayingBoard();
    Plant& shroom = AddPlant(board, 2, 2, SCAREDY_SHROOM);
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, shroom.mX + 40);
    ASSERT_TRUE(UpdateUntil(shroom, [&] { return shroom.mState == PLANT_STATE_SCAREDY_HIDDEN; }));
    shroom.Update();
    EXPECT_EQ(shroom.mState, PLANT_STATE_SCAREDY_HIDDEN);
    zombie.DieNoLoot();
    shroom.Update();
    EXPECT_EQ(shroom.mState, PLANT_STATE_SCAREDY_RISE);
    EXPECT_TRUE(UpdateUntil(shroom, [&] { return shroom.mState == PLANT_STATE_READY; }));
}
} // namespace
