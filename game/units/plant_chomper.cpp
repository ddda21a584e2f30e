/*
 * Runs the chomper as a state machine: ready, bite, then either missed and back to ready, or
 * caught, chew, swallow and ready. Bite and chew last until mStateCountdown is 0; it is set here
 * but not counted down here. Caught, missed and swallow last until the body's clip has played, so
 * a plant without a body passes through them at once.
 */
#include "effects/definitions/reanim_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/units/plant_abilities.h"
#include "game/units/plant_internal.h"

namespace
{
constexpr int32_t kBiteUpdates = 70;
constexpr int32_t kChewUpdates = 4000;
constexpr int32_t kTooBigDamage = 40;
constexpr int32_t kLastPogoPhase = 28;

bool TooBigToSwallow(const Zombie& zombie)
{
    return IsAmongTypes(zombie.mZombieType, {GARGANTUAR, REDEYED_GARGANTUAR, BOSS});
}

// A vaulting, hopping or pole-carrying zombie slips away unless something holds it still.
bool SlipsAway(const Zombie& zombie)
{
    const bool moving = zombie.mPhase == PHASE_POLE_RUNNING || zombie.mPhase == PHASE_POLE_VAULTING ||
                        (zombie.mPhase >= PHASE_POGO_BOUNCING && zombie.mPhase <= kLastPogoPhase);
    return moving && !zombie.IsFrozenOrButtered();
}
} // namespace

void Plant::UpdateChomper()
{
    const Reanimation* body = BodyReanim();
    switch (mState)
    {
    case PLANT_STATE_READY:
        if (FindTarget(mRow, 0) == nullptr)
            return;
        PlayBodyAnim("anim_bite", LOOP_ONCE_THEN_HOLD, 20, 24.0f);
        mState = PLANT_STATE_CHOMPER_BITE;
        mStateCountdown = kBiteUpdates;
        return;
    case PLANT_STATE_CHOMPER_BITE:
    {
        if (mStateCountdown != 0 || mBoard == nullptr)
            return;
        mBoard->mHost.PlaySoundEffect(SFX_BIGCHOMP);
        // The target is looked for again, because the zombie that set off the bite 70 updates
        // earlier may have gone or another may have taken its place.
        Zombie* target = FindTarget(mRow, 0);
        if (target != nullptr && TooBigToSwallow(*target))
        {
            // A zombie too big to swallow takes 40 damage and the bite counts as missed, so no
            // long chew follows.
            target->TakeDamage(kTooBigDamage, 0);
            mBoard->mHost.PlaySoundEffect(SFX_SPLAT);
            mState = PLANT_STATE_CHOMPER_MISSED;
        }
        else if (target == nullptr || SlipsAway(*target))
            mState = PLANT_STATE_CHOMPER_MISSED;
        else
        {
            target->DieNoLoot();
            target->DropLoot();
            mState = PLANT_STATE_CHOMPER_CAUGHT;
        }
        return;
    }
    case PLANT_STATE_CHOMPER_CAUGHT:
        if (!BodyClipPlayed(body))
            return;
        PlayBodyAnim("anim_chew", LOOP_REPEAT, 0, 15.0f);
        if (mBoard != nullptr && IsIZombieMode(CurrentMode()))
        {
            // The body is fetched anew after PlayBodyAnim. Rate 0 holds the chew clip still
            // without delaying anything, since chewing ends by the countdown and not by the clip.
            if (Reanimation* chewing = BodyReanim())
                chewing->mAnimRate = 0.0f;
        }
        mState = PLANT_STATE_CHOMPER_CHEW;
        mStateCountdown = kChewUpdates;
        return;
    case PLANT_STATE_CHOMPER_CHEW:
        if (mStateCountdown != 0)
            return;
        PlayBodyAnim("anim_swallow", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
        mState = PLANT_STATE_CHOMPER_SWALLOW;
        return;
    case PLANT_STATE_CHOMPER_MISSED:
    case PLANT_STATE_CHOMPER_SWALLOW:
        if (!BodyClipPlayed(body))
            return;
        // The idle runs at the definition's own rate, or is given 0 when there is no body or
        // definition.
        PlayIdle(body != nullptr && body->mDefinition != nullptr ? body->mDefinition->mFps : 0.0f);
        mState = PLANT_STATE_READY;
        return;
    default:
        return;
    }
}
