#pragma once

#include <cstdint>

#include "framework/graphics/rect.h"
#include "framework/util/id_pool.h"
#include "game/board/game_object.h"
#include "game/data/zombie_definitions.h"

// The phases the board reads; the zombies' own code gives the rest of the list.
enum ZombiePhase : int32_t
{
    PHASE_NORMAL = 0,
    PHASE_DYING = 1,
    PHASE_BURNT = 2,
    PHASE_MOWED = 3,
    PHASE_BUNGEE_DIVING = 4,
    PHASE_BUNGEE_DIVING_SCREAMING = 5,
    PHASE_BUNGEE_RISING = 8,
    // A bungee's last phase on its way out; it draws no target.
    PHASE_BUNGEE_GONE = 9,
    PHASE_POLE_VAULTING = 12,
    PHASE_RISING = 14,
    PHASE_BOBSLED_JUMPING_OFF = 18,
    PHASE_DIGGER_TUNNELING = 32,
    PHASE_DIGGER_SURFACING = 33,
    PHASE_DIGGER_STOPPED = 34,
    PHASE_DIGGER_SURFACING_EMPTY = 35,
    PHASE_BACKUP_RISING = 50,
    PHASE_DOLPHIN_INTO_POOL = 52,
    PHASE_SNORKEL_INTO_POOL = 58,
    // The boss's attack on a row, whose parts move down a row mid-swing.
    PHASE_BOSS_ROW_ATTACK = 81,
};

// Height states the board reads.
enum ZombieHeight : int32_t
{
    HEIGHT_NORMAL = 0,
    HEIGHT_DRAGGED_UNDER = 3,
    HEIGHT_IN_TO_HOUSE = 8,
    HEIGHT_HELD_BY_BUNGEE = 9,
};

// Wave numbers of zombies that belong to no wave.
inline constexpr int32_t kZombieFromWaveStreet = -2;
inline constexpr int32_t kZombieFromWaveDisplay = -3;
inline constexpr int32_t kZombieFromWaveHouse = -4;

// One zombie of the board's pool, a plain record. Its behaviour arrives with the zombies' own code;
// the board reads and counts the fields.
struct Zombie : GameObject
{
    int32_t mZombieType;
    int32_t mPhase;
    float mPosX;
    float mPosY;
    float mSpeed;
    int32_t mAnimCounter;
    int32_t mGroanCountdown;
    int32_t mAnimTicksPerFrame;
    int32_t mAnimFrameCount;
    int32_t mAnimFrame;
    int32_t mPrevAnimFrame;
    bool mTongueVariant;
    bool mIsEating;
    int32_t mHitFlashCountdown;
    int32_t mShieldFlashCountdown;
    int32_t mShieldShakeCountdown;
    int32_t mAge;
    int32_t mHeightState;
    int32_t mPhaseCountdown;
    int32_t mFromWave;
    bool mDroppedLoot;
    int32_t mRemoveCountdown;
    bool mTyresPopped;
    int32_t mLastLadderColumn;
    int32_t mTargetColumn;
    float mAltitude;
    bool mBlockedByUmbrella;
    Tavo::Rect mHitRect;
    Tavo::Rect mAttackRect;
    int32_t mChillCountdown;
    int32_t mButterCountdown;
    int32_t mIceTrapCountdown;
    bool mHypnotized;
    bool mBlownAway;
    bool mHasHead;
    bool mHasArm;
    bool mHasObject;
    bool mInPool;
    bool mOnHighGround;
    bool mChangingLane;
    int32_t mLaneChangeCounter;
    int32_t mHelmType;
    int32_t mBodyHealth;
    int32_t mBodyMaxHealth;
    int32_t mHelmHealth;
    int32_t mHelmMaxHealth;
    int32_t mShieldType;
    int32_t mShieldHealth;
    int32_t mShieldMaxHealth;
    int32_t mFlyingHealth;
    int32_t mFlyingMaxHealth;
    bool mDead;
    uint32_t mPartnerId;
    uint32_t mFollowerIds[4];
    bool mLoopSoundPlaying;
    int32_t mUnusedA;
    int32_t mUnusedB;
    uint32_t mAttachmentId;
    int32_t mSpecialCounter;
    uint32_t mBodyReanimId;
    float mScale;
    float mMotionValue;
    float mAnimRate;
    uint32_t mGrabbedPlantId;
    int32_t mBossStage;
    int32_t mBossVariant;
    int32_t mBossBungeeCountdown;
    int32_t mBossStompCountdown;
    int32_t mBossHeadCountdown;
    uint32_t mBossBallReanimId;
    uint32_t mSpecialReanimId;
    int32_t mBossBallRow;
    bool mBossBallIsFire;
    uint32_t mMoweredReanimId;
    uint32_t mMorbexHeadReanimId;
    int32_t mSpareId;
};

namespace Tavo
{
// Kills the zombie's attached effects before the slot is zeroed, so a reused slot keeps nothing.
template <>
void IdPool<Zombie>::ResetSlot(Zombie& record);
template <>
void IdPool<Zombie>::ReleaseSlot(Zombie& record);
} // namespace Tavo
