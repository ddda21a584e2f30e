/*
 * Takes a potato mine from buried through rising to armed, and sets it off when a target comes
 * into its attack area. Each state waits for its countdown or clip before moving on. Once armed,
 * the mine carries a separate light animation whose loop shortens as zombies in its row come
 * closer.
 */
#include "effects/core/curves.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/units/plant_abilities.h"
#include "game/units/plant_internal.h"

namespace
{
// The light blinks over 10 frames when no zombie is within 200 px, over 3 from 50 px on.
constexpr int32_t kSlowBlinkGap = 200;
constexpr int32_t kFastBlinkGap = 50;
constexpr int32_t kSlowBlinkFrames = 10;
constexpr int32_t kFastBlinkFrames = 3;
// Lies beyond the slow-blink distance, so an empty row gives the slowest blink.
constexpr int32_t kNoZombieGap = 1000;

// The light: the mine's own animation with everything but its glow hidden, carried on the body's
// light track.
Reanimation* MakeMineLight(Reanimation& body, int32_t renderOrder)
{
    Tavo::IdPool<Reanimation>* pool = ReanimationPool();
    if (pool == nullptr)
        return nullptr;
    Reanimation* light = AllocReanimation(pool, 0.0f, 0.0f, renderOrder, ReanimType(body.mReanimationType));
    if (light == nullptr)
        return nullptr;
    light->PlayAnim("anim_glow", LOOP_REPEAT, 0, body.mAnimRate - 2.0f);
    light->mFrameCount = kSlowBlinkFrames;
    // Every track is hidden first and then only the glow is shown again, so the light does not
    // draw a second mine over the body.
    for (int32_t track = 0; track < light->TrackCount(); ++track)
        light->mTrackInstances[track].mRenderGroup = kPlantRenderGroupHidden;
    if (light->HasTrack("anim_glow"))
        light->SetTrackRenderGroup("anim_glow", kPlantRenderGroupNormal);
    AttachReanimToTrack(light, &body, "anim_light");
    return light;
}
} // namespace

void Plant::UpdatePotatoMine()
{
    Reanimation* body = BodyReanim();
    switch (mState)
    {
    case PLANT_STATE_IDLE:
        if (mStateCountdown != 0)
            return;
        CreateParticleSystem(PARTICLE_POTATO_MINE_RISE, float(mX + mWidth / 2), float(mY + mHeight / 2),
                             mRenderOrder);
        PlayBodyAnim("anim_rise", LOOP_ONCE_THEN_HOLD, 20, 18.0f);
        mState = PLANT_STATE_POTATO_RISING;
        if (mBoard != nullptr)
            mBoard->mHost.PlaySoundEffect(SFX_DIRT_RISE);
        return;
    case PLANT_STATE_POTATO_RISING:
        if (!BodyClipPlayed(body))
            return;
        PlayBodyAnim("anim_armed", LOOP_REPEAT, 0, 12.0f + RandomFloat(3.0f));
        if (body != nullptr)
        {
            // Any earlier light is removed before its id is replaced, or it could no longer be
            // found.
            KillReanimationById(mLightReanimId);
            mLightReanimId = IdOfReanimation(MakeMineLight(*body, mRenderOrder + 2));
        }
        mState = PLANT_STATE_POTATO_ARMED;
        // The first blink comes 400 to 4399 updates after arming, so mines armed together do not
        // blink together.
        mBlinkCountdown = 400 + int32_t(gRandom.NextRange(4000));
        return;
    case PLANT_STATE_POTATO_ARMED:
        break;
    default:
        return;
    }

    // Checked before the light is updated, because the mine is set off and has no further use for
    // it.
    if (FindTarget(mRow, 0) != nullptr)
    {
        DoSpecial();
        return;
    }
    if (mBoard == nullptr)
        return;
    const Tavo::Rect reach = GetPlantAttackRect(0);
    const uint32_t flags = GetTargetFlags(0);
    int32_t gap = kNoZombieGap;
    for (const Zombie& zombie : mBoard->mZombies)
    {
        if (zombie.mDead || zombie.mRow != mRow || !zombie.IsHittableBy(flags))
            continue;
        // A negative overlap is the space between the two areas, so -80 becomes a gap of 80, and
        // touching or overlapping areas give 0. The nearest zombie decides.
        gap = std::min(gap, std::max(0, -OverlapAcross(reach, zombie.GetHitRect())));
    }
    // Fewer frames make a shorter loop and a faster blink: 10 frames at 200 px, 3 at 50 px, and
    // about halfway between them at 125 px.
    if (Reanimation* light = FindLivePlantReanimation(mLightReanimId))
        light->mFrameCount =
            CurveAnimateInt(kSlowBlinkGap, kFastBlinkGap, gap, kSlowBlinkFrames, kFastBlinkFrames, CURVE_LINEAR);
}
