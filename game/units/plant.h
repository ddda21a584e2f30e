#pragma once

#include <cstdint>

#include "framework/util/id_pool.h"
#include "game/board/game_object.h"
#include "game/data/plant_definitions.h"

// A metal item or coin a magnet holds.
struct MagnetItem
{
    float mX;
    float mY;
    float mRestOffsetX;
    float mRestOffsetY;
    int32_t mItemType;
};

// One plant of the board's pool, a plain record. Its behaviour arrives with the plants' own code;
// the board reads and counts the fields.
struct Plant : GameObject
{
    int32_t mSeedType;
    int32_t mColumn;
    int32_t mAnimCounter;
    int32_t mAnimFrame;
    int32_t mFrameLength;
    int32_t mFrameCount;
    int32_t mState;
    int32_t mHealth;
    int32_t mMaxHealth;
    int32_t mSubclass;
    int32_t mRemovalCountdown;
    int32_t mSpecialCountdown;
    int32_t mStateCountdown;
    int32_t mLaunchCountdown;
    int32_t mLaunchRate;
    int32_t mReserved[8];
    int32_t mTargetX;
    int32_t mTargetY;
    int32_t mStartRow;
    uint32_t mParticleId;
    int32_t mShootCountdown;
    uint32_t mBodyReanimId;
    uint32_t mHeadReanimId;
    uint32_t mHeadReanimId2;
    uint32_t mHeadReanimId3;
    uint32_t mBlinkReanimId;
    uint32_t mLightReanimId;
    uint32_t mSleepReanimId;
    int32_t mBlinkCountdown;
    int32_t mEatenCountdown;
    int32_t mFlashCountdown;
    int32_t mHintCountdown;
    float mShakeOffsetX;
    float mShakeOffsetY;
    MagnetItem mMagnetItems[5];
    uint32_t mTargetZombieId;
    int32_t mWakeCountdown;
    int32_t mBungeeState;
    int32_t mImitaterType;
    int32_t mPottedPlantIndex;
    bool mAnimCountingUp;
    bool mDead;
    bool mSquished;
    bool mAsleep;
    bool mOnBoard;
    bool mHighlighted;
};

namespace Tavo
{
template <>
void IdPool<Plant>::ResetSlot(Plant& record);
} // namespace Tavo
