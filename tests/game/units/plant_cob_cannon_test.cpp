/*
 * Takes a cob cannon from unarmed through charging to armed by updating it, then checks the
 * pulsing brightness of its cob at chosen board times.
 */
#include <gtest/gtest.h>

#include "effects/core/reanimation.h"
#include "game/services/sound_effects.h"
#include "tests/game/units/plant_ability_fixture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantCobCannonTest : public PlantAbilityFixture
{
};

TEST_F(PlantCobCannonTest, ACobCannonChargesArmsAndItsCobPulses)
{
    Board& board = PlayingBoard();
    Plant& cannon = AddPlant(board, 2, 2, COB_CANNON);
    ASSERT_EQ(cannon.mState, PLANT_STATE_COB_UNARMED);
    ASSERT_TRUE(UpdateUntil(cannon, [&] { return cannon.mState == PLANT_STATE_COB_CHARGING; }, 501));
    ASSERT_TRUE(UpdateUntil(cannon, [&] { return cannon.mState == PLANT_STATE_COB_ARMED; }));
    EXPECT_EQ(CountSound(SFX_SHOOP), 1);
    struct Case
    {
        int32_t mUpdates;
        int mBrightness;
    };
    // Brightness falls by 200 over 37 updates, climbs back by 74 and repeats every 75. At 18 it is
    // 255 - 200 * 18 / 37, cut to 157; at 75 + 37 it is 55 again.
    for (const Case c : {Case{0, 255}, Case{37, 55}, Case{18, 157}, Case{74, 255}, Case{75 + 37, 55}})
    {
        SCOPED_TRACE(c.mUpdates);
        board.mUpdates = c.mUpdates;
        cannon.UpdateCobCannon();
        const Reanimation* body = cannon.BodyReanim();
        ASSERT_NE(body, nullptr);
        const Tavo::Color colour = body->mTrackInstances[body->TrackIndexByName("CobCannon_cob")].mTrackColor;
        EXPECT_EQ(colour.red, c.mBrightness);
        EXPECT_EQ(colour.green, c.mBrightness);
        EXPECT_EQ(colour.alpha, 255);
    }
}
} // namespace
