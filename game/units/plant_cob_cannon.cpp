/*
 * Takes the cob cannon from unarmed through charging to armed, and plays the charge and launch
 * sounds at set points of the body's clips. The armed and firing states are not left from here:
 * UpdateCobCannon just makes the cob glow in one and times the sound in the other.
 */
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/units/plant_abilities.h"

namespace
{
constexpr float kChargeSoundTime = 0.5f;
constexpr float kLaunchSoundTime = 0.48f;
} // namespace

void Plant::UpdateCobCannon()
{
    Reanimation* body = BodyReanim();
    BoardHost* host = mBoard != nullptr ? &mBoard->mHost : nullptr;
    switch (mState)
    {
    case PLANT_STATE_COB_UNARMED:
        if (mStateCountdown == 0)
        {
            mState = PLANT_STATE_COB_CHARGING;
            PlayBodyAnim("anim_charge", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
        }
        break;
    case PLANT_STATE_COB_CHARGING:
        // CrossedTime picks out the update in which the clip passes 0.5, so the sound does not
        // restart on the updates after it.
        if (body != nullptr && body->CrossedTime(kChargeSoundTime) && host != nullptr)
            host->PlaySoundEffect(SFX_SHOOP);
        // Without a body this holds at once, and charging lasts a single update.
        if (BodyClipPlayed(body))
        {
            mState = PLANT_STATE_COB_ARMED;
            PlayIdle(12.0f);
        }
        break;
    case PLANT_STATE_COB_ARMED:
        // The loaded cob glows on and off.
        if (body != nullptr && body->HasTrack("CobCannon_cob") && mBoard != nullptr)
        {
            const int v = TutorialPulse(mBoard->mUpdates);
            body->mTrackInstances[body->TrackIndexByName("CobCannon_cob")].mTrackColor = Tavo::Color(v, v, v, 255);
        }
        break;
    case PLANT_STATE_COB_FIRING:
        if (body != nullptr && body->CrossedTime(kLaunchSoundTime) && host != nullptr)
            host->PlaySoundEffect(SFX_COBLAUNCH);
        break;
    default:
        break;
    }
}
