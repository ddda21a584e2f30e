/*
 * Takes the dolphin rider and the snorkel zombie into the pool, across it, past or onto plants,
 * and out at the end. Each update runs the one case for mPhase; a change of phase usually starts a
 * clip, and the next case waits for that clip through Finished or Crossed. Several clips carry the
 * drawn body while the zombie's position lags behind, so the code moves mPosX to catch up when
 * such a clip ends.
 */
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
// The stretch of the row's land in front of the pool where the pool kinds jump in.
bool AtPoolEntry(const Zombie& zombie)
{
    // Both ends count, so 701 and 720 enter while 700 does not. The band must be wide enough that
    // a walker cannot step over it in one update.
    return !zombie.IsWalkingBackwards() && zombie.mX >= 701 && zombie.mX <= 720;
}

// The loop count rises once a clip has played through. A missing body is never finished, so phases
// waiting for a clip stay as they are; Crossed treats it the same way.
bool Finished(const Reanimation* body)
{
    return body != nullptr && body->mLoopCount > 0;
}

bool Crossed(const Reanimation* body, float time)
{
    return body != nullptr && body->CrossedTime(time);
}

constexpr float kEnterSplashScale = 1.2f;
} // namespace

// Shared by the rider's two ways out. The caller sets the new phase first, then this starts the
// zombie 40 pixels down, on its way up to land.
void Zombie::LeavePool(const char* walkClip)
{
    mAltitude = -40.0f;
    mHeightState = HEIGHT_OUT_OF_POOL;
    PoolSplash(false);
    PlayZombieReanim(walkClip, LOOP_REPEAT, 0, 0.0f);
    PickRandomSpeed();
}

void Zombie::UpdateDolphinRider()
{
    // While a tangle kelp has hold of the rider, no phase advances.
    if (IsTangleKelpTarget())
        return;
    const Reanimation* body = BodyReanim();
    switch (mPhase)
    {
    case PHASE_DOLPHIN_WALKING:
        if (AtPoolEntry(*this))
        {
            mPhase = PHASE_DOLPHIN_INTO_POOL;
            PlayZombieReanim("anim_jumpinpool", LOOP_ONCE_THEN_HOLD, 20, 16.0f);
        }
        break;
    case PHASE_DOLPHIN_INTO_POOL:
        if (Crossed(body, 0.56f))
            PoolSplashAt(float(mX - 83), float(mY + 73), kEnterSplashScale, SFX_ZOMBIE_ENTERING_WATER);
        if (Finished(body))
        {
            mPhase = PHASE_DOLPHIN_RIDING;
            mInPool = true;
            // The jump clip has carried the body forward, so the position catches up by 70 pixels
            // as the riding clip takes over.
            mPosX -= 70.0f;
            mAttackRect = {-29, 0, 70, 115};
            PlayZombieReanim("anim_ride", LOOP_REPEAT_WHOLE_LAST_FRAME, 0, 12.0f);
        }
        break;
    case PHASE_DOLPHIN_RIDING:
        if (mX <= 10)
        {
            // The walking phase is used again on the far side. It cannot start a second jump
            // there, since x is far below the entry band.
            mPhase = PHASE_DOLPHIN_WALKING;
            LeavePool("anim_walkdolphin");
        }
        else if (mHasHead && FindPlantTarget(TARGET_JUMP) != nullptr)
        {
            PlayZombieSound(SFX_DOLPHIN_BEFORE_JUMPING);
            PlayZombieSound(SFX_PLANT_WATER_B);
            mSpeed = 0.5f;
            mPhase = PHASE_DOLPHIN_JUMPING;
            mPhaseCountdown = 120;
            PlayZombieReanim("anim_dolphinjump", LOOP_ONCE_THEN_HOLD, 0, 10.0f);
        }
        break;
    case PHASE_DOLPHIN_JUMPING:
    {
        // Rises by 10 over the countdown: 0 at 120, 5 at 60 and 10 at 0.
        mAltitude = 10.0f * std::clamp(float(mPhaseCountdown - 120) / -120.0f, 0.0f, 1.0f);
        // The search is made only on the update when the clip passes 0.3, so a tall-nut gets one
        // chance to stop the jump.
        const Plant* target = Crossed(body, 0.3f) ? FindPlantTarget(TARGET_JUMP) : nullptr;
        if (target != nullptr && target->mSeedType == TALL_NUT)
        {
            // Stopped by the tall-nut: the rider drops at its front, 30 pixels up.
            PlayZombieSound(SFX_BONK);
            CreateParticleSystem(PARTICLE_TALL_NUT_BLOCK, float(target->mX + 60), float(target->mY - 20),
                                 mRenderOrder + 1);
            mHeightState = HEIGHT_FALLING;
            mPosX = float(target->mX + 25);
            mAltitude = 30.0f;
            LandDolphinJump();
        }
        else if (Crossed(body, 0.49f))
        {
            PoolSplashAt(float(mX - 63), float(mY + 73), kEnterSplashScale, SFX_ZOMBIE_ENTERING_WATER);
            // Past the splash the clip alone carries the rider, and the 94 pixels are added to the
            // position when it ends.
            mSpeed = 0.0f;
        }
        else if (Finished(body))
        {
            mPosX -= 94.0f;
            mAltitude = 0.0f;
            LandDolphinJump();
        }
        break;
    }
    case PHASE_DOLPHIN_WALKING_IN_POOL:
    {
        const bool backwards = IsWalkingBackwards();
        // Each direction has its own way out: at 10 or less going left, above 680 going right.
        if ((mX <= 10 && !backwards) || (mX > 680 && backwards))
        {
            // No case handles this phase, so a rider that has lost its dolphin does not enter the
            // pool again.
            mPhase = PHASE_DOLPHIN_WALKING_WITHOUT_DOLPHIN;
            LeavePool("anim_walk");
        }
        break;
    }
    default:
        break;
    }
}

// Both endings of the jump come here, after they have set position and altitude. The new
// rectangles replace those of the ride, whose attack area reached 29 pixels to the left.
void Zombie::LandDolphinJump()
{
    mAttackRect = {30, 0, 30, 115};
    mHitRect = {20, 0, 42, 115};
    mPhase = PHASE_DOLPHIN_WALKING_IN_POOL;
    StartWalkAnim(0);
}

void Zombie::UpdateSnorkel()
{
    const Reanimation* body = BodyReanim();
    switch (mPhase)
    {
    case PHASE_SNORKEL_WALKING:
        if (AtPoolEntry(*this))
        {
            mSpeed = 0.2f;
            mPhase = PHASE_SNORKEL_INTO_POOL;
            PlayZombieReanim("anim_jumpinpool", LOOP_ONCE_THEN_HOLD, 20, 16.0f);
        }
        break;
    case PHASE_SNORKEL_INTO_POOL:
        // Altitude follows the clip from 0 to 10, with the time cut to thousandths: 0.8337 counts
        // as 0.833 and gives 8.33.
        if (body != nullptr)
            mAltitude = 10.0f * std::clamp(std::floor(body->mAnimTime * 1000.0f) / 1000.0f, 0.0f, 1.0f);
        if (Crossed(body, 0.83f))
            PoolSplashAt(float(mX - 47), float(mY + 73), kEnterSplashScale, SFX_ZOMBIE_ENTERING_WATER);
        if (Finished(body))
        {
            mPhase = PHASE_SNORKEL_SWIMMING;
            mInPool = true;
            PlayZombieReanim("anim_swim", LOOP_REPEAT_WHOLE_LAST_FRAME, 0, 12.0f);
        }
        break;
    case PHASE_SNORKEL_SWIMMING:
    {
        if (!mHasHead)
        {
            // A headless swimmer is dealt heavy damage past its shield, and the break keeps it
            // from leaving the water or starting to eat in the same update.
            TakeDamage(1800, DAMAGE_SKIP_SHIELD | DAMAGE_NO_FLASH);
            break;
        }
        const bool backwards = IsWalkingBackwards();
        if ((mX > 640 && backwards) || (mX <= 25 && !backwards))
        {
            mPosX += backwards ? 15.0f : -15.0f;
            mAltitude = -90.0f;
            // Set before PoolSplash, which would otherwise use the swimmer's offsets.
            mPhase = PHASE_SNORKEL_WALKING;
            mHeightState = HEIGHT_OUT_OF_POOL;
            PoolSplash(false);
            StartWalkAnim(0);
        }
        else if (mIsEating)
        {
            mPhase = PHASE_SNORKEL_UP_TO_EAT;
            PlayZombieReanim("anim_uptoeat", LOOP_ONCE_THEN_HOLD, 0, 24.0f);
        }
        break;
    }
    case PHASE_SNORKEL_UP_TO_EAT:
    case PHASE_SNORKEL_EATING:
        // Checked before the clip's end, so a meal that stops while the zombie is still coming up
        // sends it down at once.
        if (!mIsEating)
        {
            mPhase = PHASE_SNORKEL_DOWN_FROM_EAT;
            // The negative rate plays the rising clip in reverse, so no separate clip is needed
            // for going down.
            PlayZombieReanim("anim_uptoeat", LOOP_ONCE_THEN_HOLD, 0, -24.0f);
        }
        else if (mPhase == PHASE_SNORKEL_UP_TO_EAT && Finished(body))
        {
            mPhase = PHASE_SNORKEL_EATING;
            PlayZombieReanim("anim_eat", LOOP_REPEAT, 0, 0.0f);
        }
        break;
    case PHASE_SNORKEL_DOWN_FROM_EAT:
        if (Finished(body))
        {
            // Back under with the swim's own pace: the way down left the clip's rate reversed.
            mPhase = PHASE_SNORKEL_SWIMMING;
            PlayZombieReanim("anim_swim", LOOP_REPEAT_WHOLE_LAST_FRAME, 0, 12.0f);
            mSpeed = 0.3f;
        }
        break;
    default:
        break;
    }
}
