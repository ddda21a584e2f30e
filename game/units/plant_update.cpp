/*
 * Advances a plant by one update and switches it between sleep and waking. Update first decides
 * whether the current scene lets plants move, then runs abilities, appearance, the health check
 * and the animation in that order. The abilities count down removal and waking, stop there for a
 * plant that cannot act, and otherwise go on through the shot timing and state countdown to the
 * behaviour of the seed type. The countdowns are plain fields lowered by one per update, so their
 * speed follows the calls of Update. The "Z" animation and the particle system are held by id, and
 * a new one replaces the old.
 */
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/modes/mode_rules.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"

namespace
{
constexpr int32_t kSleepBlendUpdates = 20;
// The sound plays when the countdown is lowered to this value, so a countdown that starts at 60 or
// less reaches waking without it.
constexpr int32_t kWakeSoundCountdown = 60;

// Where a type's "Z" floats, from the plant's corner.
void SleepOffset(int32_t seedType, float& x, float& y)
{
    // The branches below shift this default: the fume-shroom's "Z" ends at (62, 40), the
    // scaredy-shroom's at (50, 20) and the gloom-shroom's at (50, 28).
    x = 50.0f;
    y = 40.0f;
    if (seedType == FUME_SHROOM)
        x += 12.0f;
    else if (seedType == SCAREDY_SHROOM)
        y -= 20.0f;
    else if (seedType == GLOOM_SHROOM)
        y -= 12.0f;
}
} // namespace

void Plant::Update()
{
    // A plant that is off the board or has no board skips the scene test and is updated in
    // whatever scene is showing.
    if (mOnBoard && mBoard != nullptr)
    {
        const GameMode mode = CurrentMode();
        const GameScene scene = mBoard->mHost.GetGameScene();
        // In a scene that fails this test the whole update is skipped, so countdowns and animation
        // stand still together and resume where they were. Bowling levels already run during their
        // intro.
        const bool updates = scene == SCENE_PLAYING || mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_INTRO ||
                             (scene == SCENE_LEVEL_INTRO && IsWallnutBowlingLevel(mode, mBoard->mLevel));
        if (!updates)
            return;
    }
    UpdateAbilities();
    UpdateAppearance();
    // Health of exactly 0 does not kill here; it has to fall below.
    if (mHealth < 0)
        Die();
    UpdateReanim();
}

void Plant::UpdateAbilities()
{
    if (!IsInPlay())
        return;
    if (mState == PLANT_STATE_EXPIRING || mSquished)
    {
        // The test is for below zero, so a countdown of 1 survives the next update at 0 and dies
        // in the one after, at -1.
        --mRemovalCountdown;
        if (mRemovalCountdown < 0)
        {
            Die();
            return;
        }
    }
    // This stands before the sleep test below, since a sleeping plant would otherwise never count
    // down to its waking. When SetSleeping clears mAsleep at 0, the plant goes on to act in this
    // same update.
    if (mWakeCountdown > 0)
    {
        --mWakeCountdown;
        if (mWakeCountdown == kWakeSoundCountdown && mBoard != nullptr)
            mBoard->mHost.PlaySoundEffect(kSfxWakeUp);
        if (mWakeCountdown == 0)
            SetSleeping(false);
    }
    if (mAsleep || mSquished || mBungeeState == 1 || mBungeeState == 2)
        return;
    UpdateShotTiming();
    // Lowered before the type's behaviour runs, so a state that waits for 0 ends in the same
    // update in which the countdown gets there.
    if (mStateCountdown > 0)
        --mStateCountdown;
    // On these levels the rolling replaces everything below, including the shooter timer and the
    // special countdown.
    if (IsOnWallnutBowlingLevel())
    {
        UpdateRollingNut();
        return;
    }
    UpdateTypeBehaviour();
    if (mSubclass == 1)
        UpdateShooterTimer();
    // This comes after the type's behaviour, so a countdown set there loses its first step at
    // once: 100 becomes 99 in the same update, and DoSpecial runs in the 100th update counting
    // that one.
    if (mSpecialCountdown > 0)
    {
        --mSpecialCountdown;
        if (mSpecialCountdown == 0)
            DoSpecial();
    }
}

void Plant::SetSleeping(bool asleep)
{
    // Asking for the state the plant already has changes nothing, so repeated calls neither
    // restart the clip nor draw random numbers.
    if (mAsleep == asleep || NotOnGround())
        return;
    mAsleep = asleep;
    Reanimation* body = BodyReanim();
    // A sun-shroom that is not in play is shown with the clips of its big form.
    const bool displaySunShroom = mSeedType == SUN_SHROOM && !IsInPlay();
    if (asleep)
    {
        float x = 0.0f;
        float y = 0.0f;
        SleepOffset(mSeedType, x, y);
        // The draws come whether or not the pool gives an animation, so later draws do not move.
        const float rate = 6.0f + RandomFloat(2.0f);
        const float time = RandomFloat(0.9f);
        EffectSystem* effects = g_effectSystem;
        // The old "Z" goes before the new id is stored, as mSleepReanimId can name only one.
        KillReanimationById(mSleepReanimId);
        if (effects != nullptr && effects->mReanimationHolder)
        {
            Reanimation* sleep = AllocReanimation(effects->mReanimationHolder.get(), float(mX) + x, float(mY) + y,
                                                  mRenderOrder + 2, kSleepReanim);
            if (sleep != nullptr)
            {
                sleep->mLoopType = LOOP_REPEAT;
                sleep->mAnimRate = rate;
                sleep->mAnimTime = time;
                mSleepReanimId = IdOfReanimation(sleep);
            }
        }
        if (body != nullptr)
        {
            if (displaySunShroom)
            {
                if (body->HasTrack("anim_bigsleep"))
                    body->PlayAnim("anim_bigsleep", LOOP_REPEAT, 0, 0.0f);
            }
            else if (body->HasTrack("anim_sleep"))
            {
                // The time is saved and put back around PlayAnim, so the new clip goes on from the
                // point the old one had reached.
                const float keptTime = body->mAnimTime;
                body->PlayAnim("anim_sleep", LOOP_REPEAT, kSleepBlendUpdates, 0.0f);
                body->mAnimTime = keptTime;
            }
            else
                body->mAnimRate = 1.0f;
        }
        StopBlink();
        return;
    }
    KillReanimationById(mSleepReanimId);
    if (body == nullptr)
        return;
    const char* idle = displaySunShroom ? "anim_bigidle" : "anim_idle";
    if (body->HasTrack(idle))
    {
        const float keptTime = body->mAnimTime;
        body->PlayAnim(idle, LOOP_REPEAT, kSleepBlendUpdates, 0.0f);
        body->mAnimTime = keptTime;
    }
    // Brings a slowed body back to speed: the 1.0 set for sleep is below 2, so it becomes 10 plus
    // a random part of up to 5. A body already at 2 or more keeps its rate and draws no random
    // number.
    if (IsInPlay() && body->mAnimRate < 2.0f)
        body->mAnimRate = 10.0f + RandomFloat(5.0f);
}

ParticleSystem* Plant::SetParticleEffect(int32_t x, int32_t y, int32_t renderOrder, int32_t particleType)
{
    // The plant tracks one system at a time, so the former one is killed before its id is
    // overwritten. The caller may get null back.
    KillParticleSystemById(mParticleId);
    ParticleSystem* system = CreateParticleSystem(particleType, float(x), float(y), renderOrder);
    EffectSystem* effects = g_effectSystem;
    if (system != nullptr && effects != nullptr && effects->mParticleHolder)
        mParticleId = effects->mParticleHolder->mParticleSystemPool.IdOf(system);
    return system;
}

void Plant::PlayBodyAnim(const char* trackName, int32_t playMode, int32_t blendUpdates, float rate)
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    // A negative rate is passed on as 0.
    body->PlayAnim(trackName, playMode, blendUpdates, rate > 0.0f ? rate : 0.0f);
}

void Plant::PlayIdle(float rate)
{
    PlayBodyAnim("anim_idle", LOOP_REPEAT, 20, rate);
    Reanimation* body = BodyReanim();
    // Set after PlayBodyAnim, which would otherwise put the caller's rate back; in these modes the
    // idle clip is started but held still.
    if (body != nullptr && mBoard != nullptr && IsIZombieMode(CurrentMode()))
        body->mAnimRate = 0.0f;
}

void Plant::UpdateTypeBehaviour()
{
    switch (mSeedType)
    {
    case ICE_SHROOM:
    case DOOM_SHROOM:
        // The state marks the fuse as lit. Without this test each update would set the countdown
        // back to 100 and DoSpecial would never come. From the next update on, the same state also
        // runs the removal countdown in UpdateAbilities.
        if (!mAsleep && mState != PLANT_STATE_EXPIRING)
        {
            mState = PLANT_STATE_EXPIRING;
            mSpecialCountdown = 100;
            if (mSeedType == DOOM_SHROOM)
            {
                Reanimation* body = BodyReanim();
                if (body != nullptr && body->HasTrack("anim_explode"))
                    body->PlayAnim("anim_explode", LOOP_ONCE_THEN_HOLD, 0, 23.0f);
                const char* heads[] = {"DoomShroom_head1", "DoomShroom_head2", "DoomShroom_head3"};
                const float shakes[] = {1.0f, 2.0f, 2.0f};
                for (size_t i = 0; body != nullptr && i < std::size(heads); ++i)
                {
                    // HasTrack comes first because looking up a missing name would give track 0
                    // and shake the wrong part.
                    if (body->HasTrack(heads[i]) && body->mTrackInstances != nullptr)
                        body->mTrackInstances[body->TrackIndexByName(heads[i])].mShakeOverride = shakes[i];
                }
                if (mBoard != nullptr)
                    mBoard->mHost.PlaySoundEffect(kSfxReverseExplosion);
            }
        }
        break;
    case LILY_PAD:
        if (mState == PLANT_STATE_LILY_PAD_PLANTED && mStateCountdown == 0)
            mState = PLANT_STATE_IDLE;
        break;
    case FLOWER_POT:
        if (mState == PLANT_STATE_POT_PLANTED && mStateCountdown == 0)
            mState = PLANT_STATE_IDLE;
        break;
    case CACTUS:
        UpdateCactusHeight();
        break;
    case SUN_SHROOM:
        UpdateSunShroomGrowth();
        // The state is read after the growth step, so a sun-shroom still growing makes nothing,
        // and one whose growth ends in that call can produce in the same update.
        if (mState != PLANT_STATE_SUN_SHROOM_GROWING)
            UpdateProducer();
        break;
    case SUNFLOWER:
    case TWIN_SUNFLOWER:
    case MARIGOLD:
        UpdateProducer();
        break;
    case TORCHWOOD:
        UpdateTorchwood();
        break;
    case CHOMPER:
        UpdateChomper();
        break;
    case SQUASH:
        UpdateSquash();
        break;
    case POTATO_MINE:
        UpdatePotatoMine();
        break;
    case TANGLE_KELP:
        UpdateTangleKelp();
        break;
    case GRAVE_BUSTER:
        UpdateGraveBuster();
        break;
    case SCAREDY_SHROOM:
        UpdateScaredyShroom();
        break;
    case SPIKEWEED:
    case SPIKEROCK:
        UpdateSpikes();
        break;
    case COB_CANNON:
        UpdateCobCannon();
        break;
    case IMITATER:
        UpdateImitater();
        break;
    case BLOVER:
    case UMBRELLA_LEAF:
    case COFFEE_BEAN:
        UpdateSpentInstant();
        break;
    case MAGNET_SHROOM:
        UpdateMagnetShroom();
        break;
    case GOLD_MAGNET:
        UpdateGoldMagnet();
        break;
    default:
        break;
    }
}
