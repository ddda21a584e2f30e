/*
 * Steps three plant behaviours: the cactus stretching and lowering, the sun-shroom growing up, and
 * the sun and coin makers paying out. The first two are state machines on mState that wait for a
 * one-shot body clip to loop once, or do not wait at all when there is no body. mState and
 * mLaunchCountdown are shared with the shooting code, so what is written here changes what a plant
 * fires or pays next.
 */
#include <algorithm>

#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"

namespace
{
constexpr int32_t kGlowUpTime = 100;
constexpr int32_t kProductionSpread = 150;
constexpr int32_t kMarigoldLastWaveTime = 6000;
constexpr int32_t kGoldChance = 10;
constexpr int32_t kSunShroomGrowBlend = 10;
constexpr float kSunShroomRate = 12.0f;
constexpr int32_t kRiseBlend = 20;
} // namespace

void Plant::UpdateCactusHeight()
{
    // A shot under way keeps its height: UpdateShotTiming reads mState at release to choose the
    // low or the high spike.
    if (mShootCountdown > 0)
        return;
    Reanimation* body = BodyReanim();
    const bool stillInPuzzle = mBoard != nullptr && IsIZombieMode(CurrentMode());
    switch (mState)
    {
    case PLANT_STATE_CACTUS_LOW:
        // A flying zombie in the row: the cactus stretches up to reach it.
        if (FindTarget(mRow, 0) != nullptr)
        {
            mState = PLANT_STATE_CACTUS_RISING;
            if (body != nullptr && body->HasTrack("anim_rise"))
                body->PlayAnim("anim_rise", LOOP_ONCE_THEN_HOLD, kRiseBlend,
                               body->mDefinition != nullptr ? body->mDefinition->mFps : 0.0f);
            if (mBoard != nullptr)
                mBoard->mHost.PlaySoundEffect(SFX_PLANTGROW);
        }
        break;
    case PLANT_STATE_CACTUS_RISING:
        if (body == nullptr || body->mLoopCount > 0)
        {
            mState = PLANT_STATE_CACTUS_HIGH;
            if (body != nullptr && body->HasTrack("anim_idlehigh"))
            {
                body->PlayAnim("anim_idlehigh", LOOP_REPEAT, kRiseBlend, 0.0f);
                if (stillInPuzzle)
                    body->mAnimRate = 0.0f;
            }
            // UpdateShooterTimer takes this to 0 on its next run, so the cactus tries a high shot
            // at once instead of waiting out its launch period.
            mLaunchCountdown = 1;
        }
        break;
    case PLANT_STATE_CACTUS_HIGH:
        if (FindTarget(mRow, 0) == nullptr)
        {
            mState = PLANT_STATE_CACTUS_LOWERING;
            if (body != nullptr && body->HasTrack("anim_lower"))
                body->PlayAnim("anim_lower", LOOP_ONCE_THEN_HOLD, kRiseBlend, 0.0f);
        }
        break;
    case PLANT_STATE_CACTUS_LOWERING:
        if (body == nullptr || body->mLoopCount > 0)
        {
            mState = PLANT_STATE_CACTUS_LOW;
            PlayIdle(0.0f);
        }
        break;
    default:
        break;
    }
}

// A small shroom whose mStateCountdown is 0 starts the grow clip, and a later call makes it big
// once that clip has looped. UpdateProducer tests only for the small state, so a shroom that is
// still growing already gives full sun.
void Plant::UpdateSunShroomGrowth()
{
    Reanimation* body = BodyReanim();
    if (mState == PLANT_STATE_SUN_SHROOM_SMALL && mStateCountdown == 0)
    {
        if (body != nullptr && body->HasTrack("anim_grow"))
            body->PlayAnim("anim_grow", LOOP_ONCE_THEN_HOLD, kSunShroomGrowBlend, kSunShroomRate);
        mState = PLANT_STATE_SUN_SHROOM_GROWING;
        if (mBoard != nullptr)
            mBoard->mHost.PlaySoundEffect(SFX_PLANTGROW);
    }
    else if (mState == PLANT_STATE_SUN_SHROOM_GROWING && (body == nullptr || body->mLoopCount > 0))
    {
        const float rate = kSunShroomRate + RandomFloat(3.0f);
        if (body != nullptr && body->HasTrack("anim_bigidle"))
            body->PlayAnim("anim_bigidle", LOOP_REPEAT, kSunShroomGrowBlend, rate);
        mState = PLANT_STATE_SUN_SHROOM_BIG;
    }
}

// The early returns come before the decrement, so a plant that may not produce keeps its remaining
// count and goes on from there later.
void Plant::UpdateProducer()
{
    if (!IsInPlay() || mBoard == nullptr)
        return;
    const GameMode mode = CurrentMode();
    if (IsIZombieMode(mode) || mode == GAMEMODE_INTRO || mBoard->IsLevelEnding())
        return;
    if (mSeedType == MARIGOLD)
    {
        // The last wave grants one allowance of 6000 counts; the state test stops it from being
        // refilled on each call. It must be set before the zero test below, or the marigold could
        // stop at once.
        if (mBoard->mCurrentWave == mBoard->mNumWaves && mState != PLANT_STATE_MARIGOLD_LAST_WAVE)
        {
            mState = PLANT_STATE_MARIGOLD_LAST_WAVE;
            mStateCountdown = kMarigoldLastWaveTime;
        }
        if (mState == PLANT_STATE_MARIGOLD_LAST_WAVE && mStateCountdown == 0)
            return;
    }
    if (mode == GAMEMODE_LAST_STAND && mBoard->mChallenge->mChallengeState != CHALLENGESTATE_LAST_STAND_ONSLAUGHT)
        return;

    --mLaunchCountdown;
    // The glow builds over the last 100 counts: with 70 left the flash is 30, at 0 it is 100. The
    // max keeps a stronger flash that is already running.
    if (mLaunchCountdown <= kGlowUpTime)
        mFlashCountdown = std::max(mFlashCountdown, std::clamp(kGlowUpTime - mLaunchCountdown, 0, kGlowUpTime));
    if (mLaunchCountdown > 0)
        return;
    // Between 150 below the rate and the rate itself: 2500 gives 2350 to 2500. The reload comes
    // before the coins are made, so a refused coin costs the whole period.
    mLaunchCountdown = mLaunchRate - kProductionSpread + int32_t(gRandom.NextRange(kProductionSpread + 1));
    mBoard->mHost.PlaySoundEffect(SFX_THROW_B);
    // What a full coin pool refuses is skipped.
    switch (mSeedType)
    {
    case SUN_SHROOM:
        mBoard->AddCoin(mX, mY, mState == PLANT_STATE_SUN_SHROOM_SMALL ? COIN_SMALLSUN : COIN_SUN,
                        COIN_MOTION_FROM_PLANT);
        break;
    case SUNFLOWER:
        mBoard->AddCoin(mX, mY, COIN_SUN, COIN_MOTION_FROM_PLANT);
        if (mode == GAMEMODE_BIG_TIME)
            mBoard->AddCoin(mX, mY, COIN_SUN, COIN_MOTION_FROM_PLANT);
        break;
    case TWIN_SUNFLOWER:
        mBoard->AddCoin(mX, mY, COIN_SUN, COIN_MOTION_FROM_PLANT);
        mBoard->AddCoin(mX, mY, COIN_SUN, COIN_MOTION_FROM_PLANT);
        break;
    case MARIGOLD:
        // Values 0 to 9 out of 100 give gold, one chance in ten.
        mBoard->AddCoin(mX, mY, int32_t(gRandom.NextRange(100)) < kGoldChance ? COIN_GOLD : COIN_SILVER,
                        COIN_MOTION_DROP);
        if (mode == GAMEMODE_BIG_TIME)
            mBoard->AddCoin(mX, mY, COIN_SILVER, COIN_MOTION_DROP);
        break;
    default:
        break;
    }
}
