/*
 * Runs the boss from its walk-in to its death. UpdateBoss moves the ball, counts the attack timers
 * down and hands over to UpdateBossPhase, a state machine in which an attack does its work as the
 * body's clip crosses set times and goes back to idle when the clip ends. From idle,
 * BossChooseAction starts the next attack by damage stage and run-out timers. A body health of 1
 * means beaten: it is acted on only in idle and in the two phases where the head waits, so an
 * attack under way plays out first.
 */
#include "effects/core/attachment.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "game/units/zombie_boss_internal.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr ReanimType kDriverReanim = ReanimType(95);

// The body's parts that the board draws apart from the rest, each at its own render order.
struct BossPartGroup
{
    const char* mPrefix;
    int32_t mGroup;
};
constexpr BossPartGroup kBossPartGroups[] = {
    {"Boss_innerleg", kBossGroupInnerLeg}, {"Boss_outerleg", kBossGroupOuterLeg}, {"Boss_body2", kBossGroupOuterLeg},
    {"Boss_innerarm", kBossGroupArm},      {"Boss_RV", kBossGroupArm},
};

// The moments of the death animation at which the machine explodes somewhere.
constexpr float kDeathExplosionTimes[] = {0.1f, 0.12f, 0.15f, 0.19f, 0.2f, 0.26f, 0.3f,
                                          0.4f, 0.42f, 0.5f,  0.58f, 0.61f, 0.71f};

// The head smoke: where each plume leaves the head; the last only when nearly beaten.
constexpr float kSmokePlaces[][2] = {{120.0f, 30.0f}, {205.0f, 58.0f}, {193.0f, 27.0f}};
} // namespace

// Overwrites a shake still running, so the latest thump sets both direction and length.
void BossShakeBoard(Board& board, int32_t x, int32_t y)
{
    board.mShakeCountdown = 12;
    board.mShakeX = x;
    board.mShakeY = y;
}

// Tells the phases that a clip has played through. It relies on the phase having started its own
// clip, since a count left from a looping clip would end the phase at once.
bool BodyFinished(const Reanimation& body)
{
    return body.mLoopCount > 0;
}

// Looks the driver up by id each time and may find none, so callers test the result before they
// use it.
Reanimation* Zombie::BossDriver() const
{
    return FindLiveReanimation(mSpecialReanimId);
}

void Zombie::SetupBossReanim()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    // Done before the driver's checks, so the parts get their groups even when no driver can be
    // made.
    for (const BossPartGroup& part : kBossPartGroups)
        SetTrackRenderGroupByPrefix(*body, part.mPrefix, part.mGroup);

    EffectSystem* effects = g_effectSystem;
    // The track is checked before the driver is allocated, so none is created without a place to
    // sit.
    if (effects == nullptr || !effects->mReanimationHolder || !body->HasTrack("Boss_head2"))
        return;
    Reanimation* driver = AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 0.0f, 0, kDriverReanim);
    if (driver == nullptr)
        return;
    driver->PlayAnim("anim_idle", LOOP_REPEAT, 0, 18.0f);
    mSpecialReanimId = ReanimIdInPool(driver);
    if (AttachedEffect* entry = AttachReanimToTrack(driver, body, "Boss_head2"))
    {
        // Scales the driver to 1.2 and shifts it 28 right and 84 up from the head track.
        entry->mOffset = Tavo::Matrix3{};
        entry->mOffset.m[0][0] = 1.2f;
        entry->mOffset.m[1][1] = 1.2f;
        entry->mOffset.m[0][2] = 28.0f;
        entry->mOffset.m[1][2] = -84.0f;
        entry->mDontDrawIfParentHidden = true;
    }
    body->mFrameBasePose = 0;
}

void Zombie::UpdateBoss()
{
    Reanimation* body = BodyReanim();
    if (mBoard == nullptr || IsDisplay() || body == nullptr)
        return;
    // During the intro only the footsteps run; timers and phases stand still until play starts.
    if (mBoard->mHost.GetGameScene() == SCENE_LEVEL_INTRO)
    {
        // The machine's footsteps as it walks in.
        if (body->CrossedTime(0.24f) || body->CrossedTime(0.79f))
        {
            PlayZombieSound(SFX_GARGANTUAR_THUMP);
            BossShakeBoard(*mBoard, 1, 4);
        }
        return;
    }

    // Comes before the ice check, so a ball already rolling goes on while the machine is frozen.
    UpdateBossBall();
    Reanimation* driver = BossDriver();
    if (mIceTrapCountdown > 0)
    {
        if (driver != nullptr)
            driver->mAnimRate = 0.0f;
    }
    else
    {
        // Ice holds these timers. They stop at 0 and stay there, and BossChooseAction reads 0 as
        // ready.
        for (int32_t* countdown : {&mSpecialCounter, &mBossBungeeCountdown, &mBossStompCountdown, &mBossHeadCountdown})
        {
            if (*countdown > 0)
                --*countdown;
        }
        // A rate of exactly 0 marks a driver stopped by ice, and only that is set to 12; an
        // unchilled driver otherwise keeps the rate its clip was started with.
        if (driver != nullptr && IsChilled())
            driver->mAnimRate = 6.0f;
        else if (driver != nullptr && driver->mAnimRate == 0.0f)
            driver->mAnimRate = 12.0f;
    }
    UpdateBossPhase(*body);
}

void Zombie::UpdateBossPhase(Reanimation& body)
{
    switch (mPhase)
    {
    case PHASE_BOSS_ARRIVING:
        BossIdle();
        break;
    case PHASE_BOSS_IDLE:
        // Also reached after BossHeadDie: the head goes up, the boss idles with its health still
        // at 1, and the death clip starts here.
        if (mBodyHealth == 1)
            PlayDeathAnim(0);
        else if (mPhaseCountdown == 0)
            BossChooseAction();
        break;
    case PHASE_BOSS_SUMMONING:
        if (body.CrossedTime(0.6f))
            BossAddSummon();
        if (BodyFinished(body))
            BossIdle();
        break;
    case PHASE_BOSS_STOMPING:
        // The two lower stomps reach the ground a little later.
        if (body.CrossedTime(mBossVariant <= 1 ? 0.5f : 0.55f))
        {
            // Covers two rows: variant 2 crushes rows 2 and 3, from the first stomp column to the
            // right edge.
            BossCrushPlants(mBossVariant, mBossVariant + 1, kBossStompFirstColumn, kMaxGridSizeX - 1);
            BossShakeBoard(*mBoard, 1, 4);
            PlayZombieSound(SFX_GARGANTUAR_THUMP);
        }
        if (BodyFinished(body))
            BossIdle();
        break;
    case PHASE_BOSS_BUNGEE_ARM_DOWN:
        if (body.CrossedTime(0.4f))
        {
            mPhase = PHASE_BOSS_BUNGEES_OUT;
            BossAddBungees();
        }
        break;
    case PHASE_BOSS_BUNGEES_OUT:
    {
        bool anyAlive = false;
        bool anyRising = false;
        for (uint32_t id : mFollowerIds)
        {
            const Zombie* bungee = id != 0 ? mBoard->ZombieFromId(id) : nullptr;
            if (bungee == nullptr || bungee->mDead)
                continue;
            anyAlive = true;
            anyRising = anyRising || bungee->mPhase == PHASE_BUNGEE_RISING;
        }
        // One rising bungee is enough to call the arm back. With none alive, as when the pool gave
        // none, it leaves too, so the phase cannot hang.
        if (anyRising || !anyAlive)
            BossBungeesLeave();
        break;
    }
    case PHASE_BOSS_BUNGEE_ARM_UP:
        if (BodyFinished(body))
            BossIdle();
        break;
    case PHASE_BOSS_RV_THROW:
        if (body.CrossedTime(0.65f))
        {
            // Hits two rows by three columns: variant 1 with target column 2 crushes rows 1 and 2,
            // columns 2 to 4.
            BossCrushPlants(mBossVariant, mBossVariant + 1, mTargetColumn, mTargetColumn + 2);
            BossShakeBoard(*mBoard, 1, 2);
            mBoard->mHost.PlaySample(int(SOUND_RVTHROW));
            // The throw pushes the other attacks back so that they don't follow at once. Below
            // stage 2 the bungee timer keeps the value BossChooseAction gave it.
            mSpecialCounter = kBossSummonCountdown;
            mBossHeadCountdown = kBossHeadCountdown;
            if (mBossStage >= 1)
                mBossStompCountdown = 4000;
            if (mBossStage >= 2)
                mBossBungeeCountdown = 6500;
        }
        if (BodyFinished(body))
            BossIdle();
        break;
    case PHASE_BOSS_HEAD_COMING_DOWN:
        if (mBossStage == 2 && body.CrossedTime(0.37f))
            SetBossHeadSmoke(true);
        if (body.CrossedTime(0.55f))
            PlayZombieSound(SFX_HYDRAULIC);
        if (BodyFinished(body))
        {
            mPhase = PHASE_BOSS_HEAD_WAITING;
            PlayZombieReanim("anim_head_idle", LOOP_REPEAT, 0, 12.0f);
            mPhaseCountdown = 500;
        }
        break;
    case PHASE_BOSS_HEAD_WAITING:
        if (mBodyHealth == 1)
            BossHeadDie();
        else if (mPhaseCountdown == 0)
            BossStartBallAttack();
        break;
    case PHASE_BOSS_HEAD_AFTER_BALL:
        if (mBodyHealth == 1)
            BossHeadDie();
        else if (mPhaseCountdown == 0)
        {
            mPhase = PHASE_BOSS_HEAD_GOING_UP;
            PlayZombieReanim("anim_head_leave", LOOP_ONCE_THEN_HOLD, 0, 12.0f);
        }
        break;
    case PHASE_BOSS_HEAD_BALL:
        if (body.CrossedTime(0.37f))
            BossSpit();
        if (body.CrossedTime(0.42f))
            BossLaunchBall();
        if (BodyFinished(body))
        {
            if (Reanimation* driver = BossDriver())
                driver->PlayAnim("anim_idle", LOOP_REPEAT, 20, 18.0f);
            mPhase = PHASE_BOSS_HEAD_AFTER_BALL;
            PlayZombieReanim("anim_head_idle", LOOP_REPEAT, 0, 12.0f);
            mPhaseCountdown = 300;
        }
        break;
    case PHASE_BOSS_HEAD_GOING_UP:
        // The head phases may start chilled, as BossHeadDescent leaves the cold on; it ends here,
        // partway through the climb.
        if (body.CrossedTime(0.23f))
        {
            mChillCountdown = 0;
            UpdateAnimSpeed();
        }
        if (body.CrossedTime(0.48f) || body.CrossedTime(0.8f))
            PlayZombieSound(SFX_GARGANTUAR_THUMP);
        if (BodyFinished(body))
        {
            SetBossHeadSmoke(false);
            BossIdle();
        }
        break;
    default:
        break;
    }
}

// Attacks end here. The wait of 100 to 200 updates is the gap before the next choice.
void Zombie::BossIdle()
{
    mPhase = PHASE_BOSS_IDLE;
    mPhaseCountdown = 100 + int32_t(gRandom.NextRange(101));
    PlayZombieReanim("anim_idle", LOOP_REPEAT, 20, 6.0f);
}

// Takes the first that applies: a new damage stage, stomp, bungees or throw, head, summon. A new
// stage goes ahead of the timers: reaching stage 1 sends bungees, while going from 1 to 2, or
// straight from 0 to 2, throws.
void Zombie::BossChooseAction()
{
    const int32_t stage = GetBodyDamageIndex();
    if (stage != mBossStage)
    {
        mBossStage = stage;
        if (stage == 1)
            BossBungeeAttack();
        else
            BossRVThrow();
        return;
    }
    // A stomp with nothing to stomp would crush whatever its stale row held: it waits, and the
    // choice goes on with its countdown still run out.
    if (mBossStompCountdown == 0 && BossStomp())
        return;
    if (mBossBungeeCountdown == 0)
    {
        const uint32_t odds = CurrentMode() == GAMEMODE_ADVENTURE ? 4 : 2;
        if (gRandom.NextRange(odds) == 0)
        {
            // BossRVThrow does not restart this timer itself. Without this line a throw at stage 1
            // would leave it at 0 and the same choice would come up again.
            mBossBungeeCountdown = 4000 + int32_t(gRandom.NextRange(1001));
            BossRVThrow();
        }
        else
        {
            BossBungeeAttack();
        }
    }
    else if (mBossHeadCountdown == 0)
        BossHeadDescent();
    else if (mSpecialCounter == 0)
        BossSummon();
    else
        mPhaseCountdown = 100 + int32_t(gRandom.NextRange(101));
}

// The stomp, throw, bungee and summon attacks call this before their clip starts, so the clip
// isn't played frozen or slowed. The speed is worked out again last, once the chill is gone.
void Zombie::EndBossColdEffects()
{
    if (mIceTrapCountdown > 0)
        RemoveIceTrap();
    mChillCountdown = 0;
    UpdateAnimSpeed();
}

void Zombie::SetBossHeadSmoke(bool on)
{
    Reanimation* body = BodyReanim();
    if (body == nullptr || !body->HasTrack("Boss_head"))
        return;
    const int32_t track = body->TrackIndexByName("Boss_head");
    // Old plumes go first even when switching on, so repeated calls don't pile up smoke.
    KillAttachedParticlesOfType(body->mTrackInstances[track].mAttachmentId, PARTICLE_ICECART_SMOKE);
    if (!on)
        return;
    // With a maximum of 1000, health 99 gives three plumes and health 100 gives two.
    const int32_t plumes = mBodyHealth < mBodyMaxHealth / 10 ? 3 : 2;
    for (int32_t i = 0; i < plumes; ++i)
    {
        ParticleSystem* smoke = CreateParticleSystem(PARTICLE_ICECART_SMOKE, 0.0f, 0.0f, 0);
        AttachedEffect* entry = body->AttachParticleToTrack("Boss_head", smoke, kSmokePlaces[i][0], kSmokePlaces[i][1]);
        if (entry == nullptr)
            continue;
        entry->mDontDrawIfParentHidden = true;
        entry->mDontPropagateColor = true;
    }
}

// Sends the head up at twice the usual rate through the ordinary going-up phase, which leads back
// to idle and from there to the death clip.
void Zombie::BossHeadDie()
{
    mPhase = PHASE_BOSS_HEAD_GOING_UP;
    PlayZombieReanim("anim_head_leave", LOOP_ONCE_THEN_HOLD, 0, 24.0f);
    CreateParticleSystem(PARTICLE_BOSS_EXPLOSION, 700.0f, 150.0f, kBossEffectOrder);
    if (mBoard != nullptr)
        mBoard->mHost.PlaySample(int(SOUND_BOSSEXPLOSION));
    PlayZombieSound(SFX_GARGANTUDEATH);
    BossEnd();
}

void Zombie::BossEnd()
{
    if (IsDisplay() || mBoard == nullptr)
        return;
    KillBossBall();
    mBoard->mHost.FadeOutMusic(200);
    for (Zombie& other : mBoard->mZombies)
    {
        // Zombies already dead or dying are passed over, so they drop no second loot.
        if (&other == this || other.mDead || other.IsDying())
            continue;
        other.DieNoLoot();
        other.DropLoot();
    }
    EndBossColdEffects();
}

// Bursts land at random within x 600 to 750 and y 50 to 300. Loot waits for the clip to end, and
// mDroppedLoot keeps later updates from dropping it again.
void Zombie::UpdateBossDeath(Reanimation& body)
{
    if (mBoard == nullptr)
        return;
    for (float time : kDeathExplosionTimes)
    {
        if (!body.CrossedTime(time))
            continue;
        const float x = 600.0f + float(gRandom.NextRange(151));
        const float y = 50.0f + float(gRandom.NextRange(251));
        CreateParticleSystem(PARTICLE_BOSS_EXPLOSION, x, y, kBossEffectOrder);
        PlayZombieSound(SFX_EXPLOSION_B);
    }
    if (body.CrossedTime(0.93f))
    {
        BossShakeBoard(*mBoard, 1, 2);
        PlayZombieSound(SFX_EXPLOSION_B);
        PlayZombieSound(SFX_GARGANTUAR_THUMP);
    }
    Reanimation* driver = BossDriver();
    if (driver != nullptr && body.CrossedTime(0.99f))
        driver->PlayAnim("anim_flag", LOOP_ONCE_THEN_HOLD, 20, 30.0f);
    // The frame count serves as the test for which clip the driver is in, so the flag loop starts
    // once, after the raising clip has run through.
    if (driver != nullptr && driver->CountVisibleFrames("anim_flag") && driver->mLoopCount > 0)
        driver->PlayAnim("anim_flag_loop", LOOP_REPEAT, 20, 17.0f);
    // The beaten machine stays on the ziro; its award comes in from the right.
    if (BodyFinished(body) && !mDroppedLoot)
        DropLoot();
}
