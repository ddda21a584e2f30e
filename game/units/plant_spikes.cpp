/*
 * Drives the attack of the spikeweed and the spikerock. UpdateSpikes starts an attack when
 * FindTarget sees a zombie in the row, then hurts the zombies in range at fixed values of
 * mStateCountdown. A gargantuar's blow enters through SpikeRockHitByGargantuar, which starts the
 * same attack and takes health.
 */
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/units/plant_abilities.h"

namespace
{
constexpr int32_t kAttackUpdates = 100;
// Countdowns at which the spikes hurt: the spikeweed once, the spikerock twice.
constexpr int32_t kSpikeweedHit = 75;
constexpr int32_t kSpikerockFirstHit = 70;
constexpr int32_t kSpikerockSecondHit = 32;
constexpr int32_t kSpikerockWear = 50;
constexpr int32_t kThirdSpikeGoneAt = 300;
constexpr int32_t kSecondSpikeGoneAt = 150;
} // namespace

void Plant::StartSpikeAttack()
{
    // During a running attack the clip is left alone, but the sound and the countdown start
    // afresh.
    if (mState != PLANT_STATE_SPIKES_ATTACK)
        PlayBodyAnim("anim_attack", LOOP_ONCE_THEN_HOLD, 20, 18.0f);
    if (mBoard != nullptr)
        mBoard->mHost.PlaySample(int(SOUND_THROW));
    mState = PLANT_STATE_SPIKES_ATTACK;
    mStateCountdown = kAttackUpdates;
}

void Plant::UpdateSpikes()
{
    if (mState != PLANT_STATE_SPIKES_ATTACK)
    {
        if (FindTarget(mRow, 0) != nullptr)
            StartSpikeAttack();
        return;
    }
    // The hits test for exact countdown values: from 100, the spikeweed strikes 25 steps in and
    // the spikerock 30 and 68 steps in.
    if (mStateCountdown == 0)
        mState = PLANT_STATE_IDLE;
    else if (mStateCountdown == (mSeedType == SPIKEROCK ? kSpikerockFirstHit : kSpikeweedHit) ||
             (mSeedType == SPIKEROCK && mStateCountdown == kSpikerockSecondHit))
        HurtZombiesInRange(DAMAGE_SKIP_SHIELD | DAMAGE_SPIKES);
    const Reanimation* body = BodyReanim();
    if (body != nullptr && body->mLoopCount > 0 && body->CountVisibleFrames("anim_attack"))
        PlayIdle(12.0f + RandomFloat(3.0f));
}

// The blow wears the rock down; the damage the gargantuar takes from it is the gargantuar's own.
void Plant::SpikeRockHitByGargantuar()
{
    StartSpikeAttack();
    mHealth -= kSpikerockWear;
    // A blow from 350 to 300 hides the first spike, one from 200 to 150 the second; both tests run
    // on each blow.
    if (mHealth <= kThirdSpikeGoneAt)
        ShowTracks(BodyReanim(), "bigspike3", false);
    if (mHealth <= kSecondSpikeGoneAt)
        ShowTracks(BodyReanim(), "bigspike2", false);
    if (mHealth <= 0)
    {
        if (mBoard != nullptr)
            mBoard->mHost.PlaySoundEffect(SFX_CHOMP_B);
        Die();
    }
}
