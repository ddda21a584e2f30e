/*
 * Puts single plants on a fresh board, sets the field that drives one visual effect, calls the
 * matching update method and reads the outcome back. Most outcomes sit on the plant's body
 * Reanimation: track image overrides and render groups, animation rate, colour override, additive
 * glow and overlay. Some tests run the whole Update(), others call StartBlink(),
 * UpdateBodyColors() or UpdateAppearance() directly so that one effect is seen alone. Steps within
 * a test often reuse the same plant, so their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "tests/game/units/plant_fixture.h"

namespace
{
using TestSupport::PlantFixture;

class PlantLooksTest : public PlantFixture
{
protected:
    static Tavo::Image* FaceImage(const Plant& plant, const char* track)
    {
        // The body is dereferenced and the track index used unchecked, so the plant must have a
        // body and the track name must exist in it.
        const Reanimation* body = plant.BodyReanim();
        return body->mTrackInstances[body->TrackIndexByName(track)].mImageOverride;
    }
    static int32_t Group(const Plant& plant, const char* track)
    {
        const Reanimation* body = plant.BodyReanim();
        return body->mTrackInstances[body->TrackIndexByName(track)].mRenderGroup;
    }
    // Red alone stands for the grey level; green and blue are not looked at.
    static int Brightness(const Plant& plant) { return plant.BodyReanim()->mColorOverride.red; }
};

TEST_F(PlantLooksTest, WallNutCracksBelowTwoThirdsAndOneThirdWithOneChipEach)
{
    Tavo::MemoryImage* cracked1 = MakeImage(IMAGE_REANIM_WALLNUT_CRACKED1, 4, 4, 0xFF804000);
    Tavo::MemoryImage* cracked2 = MakeImage(IMAGE_REANIM_WALLNUT_CRACKED2, 4, 4, 0xFF402000);
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& nut = AddPlant(board, 2, 2, WALL_NUT);
    struct Step
    {
        int32_t health;
        Tavo::Image* face;
        int chips;
    };
    // The limits are whole-number thirds of 4000: 2 * 4000 / 3 = 2666 and 4000 / 3 = 1333. Health
    // exactly on a limit still shows the healthier face, and one point less cracks it. Chips add
    // up over the steps, so returning to 4000 clears the face but leaves the count at 2.
    const Step steps[] = {
        {4000, nullptr, 0}, {2666, nullptr, 0}, {2665, cracked1, 1}, {1333, cracked1, 1},
        {1332, cracked2, 2}, {0, cracked2, 2},  {4000, nullptr, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "health " << step.health);
        nut.mHealth = step.health;
        nut.Update();
        EXPECT_EQ(FaceImage(nut, "anim_face"), step.face);
        EXPECT_EQ(CountLiveParticleSystems(PARTICLE_WALLNUT_EAT_LARGE), step.chips);
    }
}

TEST_F(PlantLooksTest, ABittenNutHoldsStillAndMovesAgainAfterwards)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& nut = AddPlant(board, 2, 2, TALL_NUT);
    // One update later the countdown still holds the nut at rate 0.1; two more see it run out and
    // a normal rate of at least 10 come back.
    nut.mEatenCountdown = 2;
    nut.Update();
    EXPECT_FLOAT_EQ(nut.BodyReanim()->mAnimRate, 0.1f);
    nut.Update();
    nut.Update();
    EXPECT_GE(nut.BodyReanim()->mAnimRate, 10.0f);
}

TEST_F(PlantLooksTest, ASleepingMushroomDoesNotBlink)
{
    Board& board = NewAdventureBoard(20, 1);
    board.mBackground = BACKGROUND_DAY;
    BeginPlay();
    Plant& puff = AddPlant(board, 1, 1, PUFF_SHROOM);
    ASSERT_TRUE(puff.mAsleep);
    // A countdown of 1 is due at the next update, so finding it still at 1 after five shows that
    // sleep freezes it rather than restarting it.
    puff.mBlinkCountdown = 1;
    for (int i = 0; i < 5; ++i)
        puff.Update();
    EXPECT_EQ(puff.mBlinkCountdown, 1);
    EXPECT_EQ(puff.mBlinkReanimId, 0u);

    // Awake, the same countdown brings a blink and hides the eyes until it has played.
    Plant& pea = AddPlant(board, 2, 1, PEASHOOTER);
    pea.mBlinkCountdown = 1;
    pea.Update();
    EXPECT_TRUE(IsLiveReanimation(pea.mBlinkReanimId));
    EXPECT_GE(pea.mBlinkCountdown, 400);
    EXPECT_LT(pea.mBlinkCountdown, 800);
    // Group -1 hides the eye track under the blink; StopBlink() has to put it back to 0 as well as
    // clear the id, or the plant would stay without eyes.
    EXPECT_EQ(Group(pea, "anim_eye"), -1);
    pea.StopBlink();
    EXPECT_EQ(pea.mBlinkReanimId, 0u);
    EXPECT_EQ(Group(pea, "anim_eye"), 0);
}

TEST_F(PlantLooksTest, NoBlinkWhileShootingOrUnarmed)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& pea = AddPlant(board, 1, 1, PEASHOOTER);
    // StartBlink() is called directly, so the refusal comes from the method itself and not from a
    // countdown that has yet to run out.
    pea.mShootCountdown = 10;
    pea.StartBlink();
    EXPECT_EQ(pea.mBlinkReanimId, 0u);
    Plant& mine = AddPlant(board, 2, 1, POTATO_MINE);
    mine.StartBlink();
    EXPECT_EQ(mine.mBlinkReanimId, 0u);
    // Only the state changes between the two calls, so arming alone decides whether the mine may
    // blink.
    mine.mState = PLANT_STATE_POTATO_ARMED;
    mine.StartBlink();
    EXPECT_NE(mine.mBlinkReanimId, 0u);
    // Nuts wait longer for their next blink.
    Plant& nut = AddPlant(board, 3, 1, WALL_NUT);
    nut.StartBlink();
    EXPECT_GE(nut.mBlinkCountdown, 1000);
    EXPECT_NE(nut.mBlinkReanimId, 0u);
}

TEST_F(PlantLooksTest, ARepeaterUnderAGatlingPacketPulses)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& repeater = AddPlant(board, 1, 1, REPEATER);
    Plant& pea = AddPlant(board, 2, 1, PEASHOOTER);
    board.mCursorObject->mCursorType = 1;
    board.mCursorObject->mSeedType = GATLING_PEA;
    // Both start outside the 0 to 255 range, so the first tick replaces them.
    int low = 1000;
    int high = -1;
    for (int32_t tick = 0; tick < 90; ++tick)
    {
        board.mPlayTicks = tick;
        repeater.UpdateBodyColors();
        pea.UpdateBodyColors();
        low = std::min(low, Brightness(repeater));
        high = std::max(high, Brightness(repeater));
        EXPECT_EQ(Brightness(pea), 255);
        if (tick == 45)
        {
            // The pulse is darkest halfway through its 90 ticks, at 255 - 200 = 55, and is back at
            // 255 on tick 90.
            EXPECT_EQ(Brightness(repeater), 55);
        }
    }
    EXPECT_EQ(low, 55);
    EXPECT_EQ(high, 255);
    board.mPlayTicks = 90;
    repeater.UpdateBodyColors();
    EXPECT_EQ(Brightness(repeater), 255);
    // With the packet gone the repeater is plain again.
    board.mCursorObject->mCursorType = 0;
    // Tick 45 is where the pulse would show 55, so 255 here cannot be its bright end. The cursor
    // still names GATLING_PEA, which leaves the cursor type as the deciding field.
    board.mPlayTicks = 45;
    repeater.UpdateBodyColors();
    EXPECT_EQ(Brightness(repeater), 255);
}

TEST_F(PlantLooksTest, TheGloveGreysItsPlantAndWhatStandsOnItsCell)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& pot = AddPlant(board, 1, 1, FLOWER_POT);
    Plant& held = AddPlant(board, 1, 1, MARIGOLD);
    Plant& other = AddPlant(board, 2, 1, MARIGOLD);
    board.mCursorObject->mCursorType = 3;
    // The cursor refers to the held plant by id. The pot is never named; it turns grey because it
    // shares cell (1, 1).
    board.mCursorObject->mGlovePlantId = board.mPlants.IdOf(&held);
    for (Plant* plant : {&pot, &held, &other})
        plant->UpdateBodyColors();
    EXPECT_EQ(Brightness(pot), 128);
    EXPECT_EQ(Brightness(held), 128);
    EXPECT_EQ(Brightness(other), 255);
}

TEST_F(PlantLooksTest, FlashesAndHighlightsLightTheBody)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& plant = AddPlant(board, 1, 1, SUNFLOWER);
    plant.mFlashCountdown = 50;
    plant.UpdateBodyColors();
    const Reanimation* body = plant.BodyReanim();
    EXPECT_TRUE(body->mEnableExtraAdditiveDraw);
    // The glow is three times the countdown: 50 gives 150, while 100 would give 300 and stops at
    // 255.
    EXPECT_EQ(body->mExtraAdditiveColor.alpha, 150);
    plant.mFlashCountdown = 100;
    plant.UpdateBodyColors();
    EXPECT_EQ(body->mExtraAdditiveColor.alpha, 255);
    // The countdown is still 100 here, so 196 in place of 255 shows that the highlight takes
    // precedence over the flash.
    plant.mHighlighted = true;
    plant.UpdateBodyColors();
    EXPECT_EQ(body->mExtraAdditiveColor.alpha, 196);
    plant.mHighlighted = false;
    plant.mFlashCountdown = 0;
    plant.UpdateBodyColors();
    EXPECT_FALSE(body->mEnableExtraAdditiveDraw);
    EXPECT_FALSE(body->mOverlayEnabled);
    plant.mHintCountdown = 300;
    plant.UpdateBodyColors();
    EXPECT_TRUE(body->mOverlayEnabled);
}

// A flash fades as its countdown runs down, for a plant the imitater made too; that one only
// glows half as bright at most.
TEST_F(PlantLooksTest, AFlashFadesWithItsCountdownCappedForImitaterPlants)
{
    struct Case
    {
        int32_t imitaterType;
        int32_t countdown;
        int alpha;
    };
    // The pairs at 42 and 43 straddle the imitater cap: 3 * 42 = 126 passes unchanged, 3 * 43 =
    // 129 is cut to 128. Below the cap both kinds match, as 20 gives 60 for each.
    const Case cases[] = {{SEED_NONE, 20, 60}, {SEED_NONE, 100, 255}, {IMITATER, 20, 60},
                          {IMITATER, 42, 126},   {IMITATER, 43, 128},   {IMITATER, 100, 128}};
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& plant = AddPlant(board, 1, 1, SUNFLOWER);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "imitater " << c.imitaterType << " countdown " << c.countdown);
        plant.mImitaterType = c.imitaterType;
        plant.mFlashCountdown = c.countdown;
        plant.UpdateBodyColors();
        const Reanimation* body = plant.BodyReanim();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->mEnableExtraAdditiveDraw);
        EXPECT_EQ(body->mExtraAdditiveColor.alpha, c.alpha);
    }
}

TEST_F(PlantLooksTest, CherryBombsTrembleAndTheFrameCounterSwings)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& cherry = AddPlant(board, 1, 1, CHERRY_BOMB);
    Plant& pea = AddPlant(board, 2, 1, PEASHOOTER);
    // The highest counter value that still maps to the last frame: with a length of 10 and 8
    // frames it would be 79, and 79 / 10 is frame 7. One more would index past the end.
    const int32_t top = pea.mFrameLength * pea.mFrameCount - 1;
    int32_t highest = 0;
    bool turned = false;
    for (int i = 0; i < 2 * top; ++i)
    {
        cherry.UpdateAppearance();
        EXPECT_GE(cherry.mShakeOffsetX, -1.0f);
        EXPECT_LE(cherry.mShakeOffsetX, 1.0f);
        pea.UpdateAppearance();
        highest = std::max(highest, pea.mAnimCounter);
        // Latches, since the counter may be counting up again by the end of the loop.
        turned = turned || !pea.mAnimCountingUp;
        EXPECT_EQ(pea.mAnimFrame, pea.mAnimCounter / pea.mFrameLength);
    }
    EXPECT_EQ(highest, top);
    EXPECT_TRUE(turned);
    EXPECT_EQ(pea.mShakeOffsetX, 0.0f);
}

} // namespace
