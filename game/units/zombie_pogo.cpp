#include <algorithm>
#include <cmath>

#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// One bounce lasts this many updates.
constexpr int32_t kBounceUpdates = 80;
// The stick's own height above the ground between bounces.
constexpr float kStickHeight = 9.0f;

float BounceHeight(int32_t phase)
{
    switch (phase)
    {
    case PHASE_POGO_BOUNCING:
        return 40.0f;
    case PHASE_POGO_HIGH_BOUNCE:
        return 50.0f;
    case PHASE_POGO_JUMP_OVER:
        return 90.0f;
    default:
        return 0.0f;
    }
}
} // namespace

void Zombie::UpdatePogo()
{
    const float e = float(mPhaseCountdown - kBounceUpdates) / float(-kBounceUpdates);
    if (e <= 0.0f || e >= 1.0f)
        mAltitude = kStickHeight;
    else
    {
        const float p = 1.0f - std::fabs(2.0f * e - 1.0f);
        mAltitude = (2.0f * p - p * p) * BounceHeight(mPhase) + kStickHeight;
    }
    mAnimFrame = std::clamp(3 - int32_t(mAltitude / 3.0f), 0, 3);

    if (mPhaseCountdown == 7)
    {
        if (Reanimation* body = BodyReanim())
        {
            body->mAnimTime = 0.0f;
            body->mLoopType = LOOP_ONCE_THEN_HOLD;
            body->mLoopCount = 0;
        }
    }
    if (mPhaseCountdown == 5 && !IsDisplay())
        PlayZombieSound(SFX_POGO_ZOMBIE);

    // Raised ground lifts the whole bounce: the stick takes the step itself.
    if (mHeightState == HEIGHT_UP_TO_HIGH_GROUND)
    {
        mHeightState = HEIGHT_NORMAL;
        mAltitude += 30.0f;
    }
    else if (mHeightState == HEIGHT_DOWN_OFF_HIGH_GROUND)
    {
        mOnHighGround = false;
        mHeightState = HEIGHT_NORMAL;
    }
    else if (mOnHighGround)
        mAltitude += 30.0f;

    // The plant is looked for only when the bounce asks: at the top of the high jump and on landing.
    const bool topOfJump = mPhase == PHASE_POGO_JUMP_OVER && mPhaseCountdown == 70;
    if (!topOfJump && mPhaseCountdown != 0)
        return;
    const Plant* target = FindPlantTarget(TARGET_JUMP);
    if (topOfJump && target != nullptr && target->mSeedType == TALL_NUT)
    {
        PlayZombieSound(SFX_BONK);
        CreateParticleSystem(PARTICLE_TALL_NUT_BLOCK, float(target->mX + 60), float(target->mY - 20),
                             mRenderOrder + 1);
        mShieldType = SHIELDTYPE_NONE;
        mShieldHealth = 0;
        LosePogoStick(0);
        return;
    }
    if (mPhaseCountdown != 0)
        return;
    if (target == nullptr || IsDisplay())
    {
        mPhase = PHASE_POGO_BOUNCING;
        PickRandomSpeed();
    }
    else if (mPhase == PHASE_POGO_HIGH_BOUNCE)
    {
        // One high bounce carries it from here to 60 pixels past the plant.
        mPhase = PHASE_POGO_JUMP_OVER;
        mSpeed = float(mX - target->mX + 60) / float(kBounceUpdates);
    }
    else
    {
        mPhase = PHASE_POGO_HIGH_BOUNCE;
        mSpeed = 0.0f;
    }
    mPhaseCountdown = kBounceUpdates;
}
