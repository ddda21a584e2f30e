/*
 * Moves a tunnelling zombie through its phases: UpdateDigger looks at mPhase on each call, and a
 * case either waits or sets up the next phase. Reaching the house end leads through surfacing and
 * a dizzy spell to walking right, while being stopped leads through a second kind of rise to plain
 * walking. Both rises share UpdateDiggerRise for the altitude and ShowDiggerRising for the dirt.
 * Both are timed by mPhaseCountdown, which this code sets and reads but does not count down.
 */
#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr ReanimType kRisingDirtReanim = ReanimType(59);
constexpr ReanimType kSurpriseReanim = ReanimType(117);
// The digger comes up from this far below the ground over this many updates.
constexpr float kUndergroundAltitude = -120.0f;
constexpr int32_t kRiseUpdates = 130;
} // namespace

void Zombie::UpdateDigger()
{
    switch (mPhase)
    {
    case PHASE_DIGGER_TUNNELING:
        if (mPosX >= 10.0f)
            break;
        // At the house end of the row it comes up, facing the wrong way.
        mAltitude = kUndergroundAltitude;
        mPhase = PHASE_DIGGER_SURFACING;
        mPhaseCountdown = kRiseUpdates;
        PlayZombieReanim("anim_drill", LOOP_REPEAT, 0, 20.0f);
        if (Reanimation* body = BodyReanim())
            body->mAnimTime = 0.0f;
        PlayZombieSound(SFX_DIRT_RISE);
        PlayZombieSound(SFX_WAKEUP);
        KillAttachedParticlesOfType(mAttachmentId, PARTICLE_DIGGER_TUNNEL);
        StopZombieSound();
        ShowDiggerRising();
        break;
    case PHASE_DIGGER_SURFACING:
        UpdateDiggerRise(0);
        if (mPhaseCountdown == 0)
        {
            mAltitude = 0.0f;
            mPhase = PHASE_DIGGER_DIZZY;
            PlayZombieReanim("anim_dizzy", LOOP_REPEAT, 10, 12.0f);
        }
        break;
    case PHASE_DIGGER_STOPPED:
        // This phase relies on a countdown it does not start itself; the surprise shows only if
        // that countdown passes through exactly 150.
        if (mPhaseCountdown == 150)
            AddAttachedReanim(23, 93, kSurpriseReanim);
        if (mPhaseCountdown == 0)
        {
            mAltitude = kUndergroundAltitude;
            mPhase = PHASE_DIGGER_SURFACING_EMPTY;
            mPhaseCountdown = kRiseUpdates;
            PlayZombieReanim("anim_landing", LOOP_ONCE_THEN_HOLD, 0, 0.0f);
            PlayZombieSound(SFX_DIRT_RISE);
            ShowDiggerRising();
        }
        break;
    case PHASE_DIGGER_SURFACING_EMPTY:
        UpdateDiggerRise(20);
        if (mPhaseCountdown == 0)
        {
            mAltitude = 0.0f;
            mPhase = PHASE_DIGGER_WALKING;
            StartWalkAnim(20);
        }
        break;
    case PHASE_DIGGER_DIZZY:
    {
        const Reanimation* body = BodyReanim();
        // Two full loops of the dizzy animation end the phase. Without a body there is no loop
        // count to wait for, so the zombie walks on at once instead of staying dizzy forever.
        if (body == nullptr || body->mLoopCount > 1)
        {
            mPhase = PHASE_DIGGER_WALKING_RIGHT;
            StartWalkAnim(20);
        }
        break;
    }
    default:
        break;
    }
}

void Zombie::UpdateDiggerRise(int32_t blendUpdates)
{
    const int32_t c = mPhaseCountdown;
    // Up out of the ground past the surface, then settling back onto it.
    if (c > 40)
        mAltitude = float(CurveAnimateInt(kRiseUpdates, 40, c, int32_t(kUndergroundAltitude), 20, CURVE_EASE_OUT));
    else
        mAltitude = float(CurveAnimateInt(30, 0, c, 20, 0, CURVE_EASE_IN));
    // The landing starts as the settling curve does, on an exact match, so the countdown must not
    // skip 30 or the animation is missed.
    if (c == 30)
        PlayZombieReanim("anim_landing", LOOP_ONCE_THEN_HOLD, blendUpdates, 12.0f);
}

void Zombie::ShowDiggerRising()
{
    CreateParticleSystem(PARTICLE_DIGGER_RISE, mPosX + 60.0f, mPosY + 118.0f, mRenderOrder + 1);
    // The particles above need no reanimation holder; only the dirt reanimation is skipped without
    // one.
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mReanimationHolder)
        return;
    if (Reanimation* dirt = AllocReanimation(effects->mReanimationHolder.get(), mPosX + 13.0f, mPosY + 97.0f,
                                             mRenderOrder + 1, kRisingDirtReanim))
        dirt->mAnimRate = 24.0f;
}
