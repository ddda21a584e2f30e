/*
 * Steps single plants by hand to check when an update counts, how a plant dies and what it gives
 * back, and how sleep starts and ends. The scene and the background are set first, because they
 * decide whether a plant updates and whether a mushroom sleeps. Several tests count updates
 * exactly, one on each side of the limit.
 */
#include <gtest/gtest.h>

#include "effects/core/reanimation.h"
#include "game/units/plant.h"
#include "tests/game/units/plant_fixture.h"

namespace
{
using TestSupport::PlantFixture;

class PlantUpdateTest : public PlantFixture
{
};

TEST_F(PlantUpdateTest, BoardPlantsUpdateOnlyWhilePlaying)
{
    Board& board = NewAdventureBoard(20, 1);
    Plant& plant = AddPlant(board, 1, 1, PEASHOOTER);
    app.mGameScene = SCENE_LEVEL_INTRO;
    plant.Update();
    EXPECT_EQ(plant.mAnimCounter, 0);
    BeginPlay();
    plant.Update();
    EXPECT_EQ(plant.mAnimCounter, 1);
    // The board's own update runs them in its pass over the records.
    board.UpdateGameObjects();
    EXPECT_EQ(plant.mAnimCounter, 2);
}

TEST_F(PlantUpdateTest, BowlingPlantsRollInTheLevelIntro)
{
    Board& board = NewBoard(GAMEMODE_WALL_NUT_BOWLING);
    Plant& nut = AddPlant(board, 1, 1, WALL_NUT);
    // Play has not begun, so a plant on an adventure board would stand still here; the bowling
    // mode is what lets this one run.
    app.mGameScene = SCENE_LEVEL_INTRO;
    nut.Update();
    EXPECT_EQ(nut.mAnimCounter, 1);
}

TEST_F(PlantUpdateTest, APlantBelowZeroHealthDiesAndFreesItsEffects)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& plant = AddPlant(board, 1, 1, THREEPEATER);
    // Zero is still alive; only a value below zero kills, hence the second update with -1.
    plant.mHealth = 0;
    plant.Update();
    EXPECT_FALSE(plant.mDead);
    // The ids are copied while the plant lives, because dying resets its fields to 0 and the
    // effects could no longer be looked up.
    const uint32_t ids[] = {plant.mBodyReanimId, plant.mHeadReanimId, plant.mHeadReanimId2, plant.mHeadReanimId3};
    plant.mHealth = -1;
    plant.Update();
    EXPECT_TRUE(plant.mDead);
    for (uint32_t id : ids)
        EXPECT_FALSE(IsLiveReanimation(id));
    EXPECT_EQ(plant.mBodyReanimId, 0u);
    board.RemoveDeadObjects();
    EXPECT_EQ(board.mPlants.LiveCount(), 0u);
}

TEST_F(PlantUpdateTest, DieFreesTheSleepAndTheLantern)
{
    Board& board = NewAdventureBoard(20, 1);
    board.mBackground = BACKGROUND_DAY;
    Plant& puff = AddPlant(board, 1, 1, PUFF_SHROOM);
    const uint32_t sleep = puff.mSleepReanimId;
    ASSERT_TRUE(IsLiveReanimation(sleep));
    puff.Die();
    EXPECT_FALSE(IsLiveReanimation(sleep));
    Plant& lantern = AddPlant(board, 2, 1, PLANTERN);
    const uint32_t shine = lantern.mParticleId;
    ASSERT_NE(FindParticleSystemById(shine), nullptr);
    lantern.Die();
    const ParticleSystem* system = FindParticleSystemById(shine);
    // The lantern's particle system may be gone at once or only marked dead and freed later; both
    // count as released.
    EXPECT_TRUE(system == nullptr || system->mDead);
}

TEST_F(PlantUpdateTest, ACoffeeBeanWakesAMushroomAfterItsCountdown)
{
    Board& board = NewAdventureBoard(20, 1);
    board.mBackground = BACKGROUND_DAY;
    BeginPlay();
    Plant& fume = AddPlant(board, 1, 1, FUME_SHROOM);
    ASSERT_TRUE(fume.mAsleep);
    const int32_t countdown = fume.mStateCountdown;
    // Traced from 100: 39 updates are silent, the 40th brings it to 60 and plays the sound, 59
    // more leave it at 1, and the 100th wakes the plant.
    fume.mWakeCountdown = 100;
    app.sounds.clear();
    for (int i = 0; i < 39; ++i)
        fume.Update();
    EXPECT_TRUE(app.sounds.empty());
    fume.Update();
    EXPECT_EQ(app.sounds, std::vector<int32_t>{83});
    for (int i = 0; i < 59; ++i)
        fume.Update();
    EXPECT_TRUE(fume.mAsleep);
    fume.Update();
    EXPECT_FALSE(fume.mAsleep);
    EXPECT_EQ(fume.mSleepReanimId, 0u);
    EXPECT_GE(fume.BodyReanim()->mAnimRate, 2.0f);
    // Asleep, nothing of its own ran.
    EXPECT_EQ(fume.mStateCountdown, countdown);
}

TEST_F(PlantUpdateTest, SleepingIsRefusedToSquishedAndDeadPlants)
{
    Board& board = NewAdventureBoard(20, 1);
    // At night the puff-shroom starts awake, so the sleep seen below comes from SetSleeping and
    // not from planting.
    board.mBackground = BACKGROUND_NIGHT;
    Plant& puff = AddPlant(board, 1, 1, PUFF_SHROOM);
    puff.mSquished = true;
    puff.SetSleeping(true);
    EXPECT_FALSE(puff.mAsleep);
    puff.mSquished = false;
    puff.SetSleeping(true);
    EXPECT_TRUE(puff.mAsleep);
    EXPECT_TRUE(IsLiveReanimation(puff.mSleepReanimId));
    // Asking again changes nothing.
    const uint32_t sleep = puff.mSleepReanimId;
    // A second request must keep the same animation; making another would leave the first without
    // an owner.
    puff.SetSleeping(true);
    EXPECT_EQ(puff.mSleepReanimId, sleep);
}

TEST_F(PlantUpdateTest, ASquishedPlantIsRemovedAfterItsCountdown)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& plant = AddPlant(board, 1, 1, SUNFLOWER);
    plant.mSquished = true;
    // The plant outlasts 200 updates and goes on the 201st.
    for (int i = 0; i < 200; ++i)
        plant.Update();
    EXPECT_FALSE(plant.mDead);
    plant.Update();
    EXPECT_TRUE(plant.mDead);
}

} // namespace
