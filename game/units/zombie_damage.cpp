/*
 * Carries a hit through the layers of a zombie: balloon, shield, helm and body, in that order,
 * each taking what it can and passing on the rest. A layer changes its picture as its health
 * falls, and an emptied shield or helm is dropped, with a burst unless the flags ask for silence.
 * Cold and fire have entry points of their own, which feed part of their effect back into
 * TakeDamage. Steps on the way can remove the zombie, so mDead is tested again between them.
 * IsHittableBy answers whether an attacker reaches the zombie; TakeDamage does not ask it.
 */
#include <algorithm>
#include <iterator>
#include <initializer_list>

#include "effects/core/attachment.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "game/units/zombie_hit_box.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr int32_t kHitFlashUpdates = 25;
constexpr int32_t kShieldShakeUpdates = 12;
constexpr int32_t kShortChill = 1000;
constexpr int32_t kLongChill = 2000;
// Both the damage of a burn and the body health from which a zombie lives through it.
constexpr int32_t kBurnDamage = 1800;
constexpr int32_t kBurntUpdates = 300;
constexpr int32_t kWreckUpdates = 280;

constexpr ReanimType kSurpriseReanim = ReanimType(117);
constexpr ReanimType kCharredReanim = ReanimType(36);
constexpr ReanimType kCharredImpReanim = ReanimType(37);
constexpr ReanimType kCharredDiggerReanim = ReanimType(38);
constexpr ReanimType kCharredZomboniReanim = ReanimType(39);
constexpr ReanimType kCharredCatapultReanim = ReanimType(40);
constexpr ReanimType kCharredGargantuarReanim = ReanimType(41);

// Stage 2 below a third of the maximum, stage 1 below two thirds; in 64 bits, so that twice a
// maximum near the top of the int32 range does not wrap.
int32_t ThirdsStage(int64_t health, int64_t maxHealth)
{
    // Of 270, 180 and more is stage 0, 90 to 179 stage 1 and less than 90 stage 2. A maximum of 0
    // with health 0 gives stage 0.
    if (health < maxHealth / 3)
        return 2;
    if (health < (2 * maxHealth) / 3)
        return 1;
    return 0;
}

// The track that wears an armour type and its pictures for stages 1 and 2; nothing here sets a
// picture for stage 0.
struct ArmourLook
{
    int32_t mType;
    const char* mTrack;
    Tavo::MemoryImage* const* mStage1;
    Tavo::MemoryImage* const* mStage2;
};

// Returns null for a type without pictures, such as HELMTYPE_BOBSLED, and the callers then leave
// the look alone.
const ArmourLook* FindLook(const ArmourLook* looks, size_t count, int32_t type)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (looks[i].mType == type)
            return &looks[i];
    }
    return nullptr;
}

// The images live in globals that the resource loading fills, hence the pointers to them.
const ArmourLook kHelmLooks[] = {
    {HELMTYPE_TRAFFIC_CONE, "anim_cone", &IMAGE_REANIM_ZOMBIE_CONE2, &IMAGE_REANIM_ZOMBIE_CONE3},
    {HELMTYPE_PAIL, "anim_bucket", &IMAGE_REANIM_ZOMBIE_BUCKET2, &IMAGE_REANIM_ZOMBIE_BUCKET3},
    {HELMTYPE_FOOTBALL, "zombie_football_helmet", &IMAGE_REANIM_ZOMBIE_FOOTBALL_HELMET2,
     &IMAGE_REANIM_ZOMBIE_FOOTBALL_HELMET3},
    {HELMTYPE_DIGGER, "Zombie_digger_hardhat", &IMAGE_REANIM_ZOMBIE_DIGGER_HARDHAT2,
     &IMAGE_REANIM_ZOMBIE_DIGGER_HARDHAT3},
    {HELMTYPE_WALLNUT, "anim_face", &IMAGE_REANIM_WALLNUT_CRACKED1, &IMAGE_REANIM_WALLNUT_CRACKED2},
    {HELMTYPE_TALLNUT, "anim_idle", &IMAGE_REANIM_TALLNUT_CRACKED1, &IMAGE_REANIM_TALLNUT_CRACKED2},
};

const ArmourLook kShieldLooks[] = {
    {SHIELDTYPE_DOOR, "anim_screendoor", &IMAGE_REANIM_ZOMBIE_SCREENDOOR2, &IMAGE_REANIM_ZOMBIE_SCREENDOOR3},
    {SHIELDTYPE_NEWSPAPER, "Zombie_paper_paper", &IMAGE_REANIM_ZOMBIE_PAPER_PAPER2, &IMAGE_REANIM_ZOMBIE_PAPER_PAPER3},
    {SHIELDTYPE_LADDER, "Zombie_ladder_1", &IMAGE_REANIM_ZOMBIE_LADDER_1_DAMAGE1, &IMAGE_REANIM_ZOMBIE_LADDER_1_DAMAGE2},
};

// Phases in which only attackers of the special phases reach the zombie.
bool IsSpecialHitPhase(int32_t phase)
{
    return IsOneOf(phase, {PHASE_POLE_VAULTING, PHASE_RISING, PHASE_BOBSLED_CRASHED, PHASE_DIGGER_SURFACING,
                           PHASE_DIGGER_STOPPED, PHASE_DIGGER_SURFACING_EMPTY, PHASE_BACKUP_RISING,
                           PHASE_DOLPHIN_INTO_POOL, PHASE_DOLPHIN_JUMPING, PHASE_SNORKEL_INTO_POOL, PHASE_IMP_FLYING,
                           PHASE_BALLOON_POPPING});
}

// Popping counts as in the air, so the body loses no arm or head in either phase.
bool IsBalloonInAir(int32_t phase)
{
    return phase == PHASE_BALLOON_FLYING || phase == PHASE_BALLOON_POPPING;
}

// Eating brings the zombie up, and IsHittableBy then treats it like one on the ground.
bool IsSubmergedSnorkel(const Zombie& zombie)
{
    return zombie.mZombieType == SNORKEL_ZOMBIE && zombie.mInPool && !zombie.mIsEating;
}

void PlaySound(const Zombie& zombie, int32_t kind)
{
    if (zombie.mBoard != nullptr)
        zombie.mBoard->mHost.PlaySoundEffect(kind);
}

// A falling armour piece's burst: at the zombie's order + 1, its emitters at the zombie's scale.
ParticleSystem* ArmourBurst(const Zombie& zombie, int32_t particleType, float x, float y)
{
    ParticleSystem* system = CreateParticleSystem(particleType, x, y, zombie.mRenderOrder + 1);
    if (system != nullptr)
        system->SetScale(zombie.mScale);
    return system;
}
} // namespace

// A missing body or track is passed over, so damage code can name tracks without checking first.
void Zombie::SetBodyTrackImage(const char* trackName, Tavo::Image* image)
{
    Reanimation* body = BodyReanim();
    if (body != nullptr && body->HasTrack(trackName))
        body->SetTrackImage(trackName, image);
}

// The boss changes at four fifths and at half instead of at thirds: of 1000, 800 and more is 0,
// 500 to 799 is 1 and less is 2. The 64-bit copies keep four times the maximum from overflowing.
int32_t Zombie::GetBodyDamageIndex() const
{
    if (mZombieType == BOSS)
    {
        const int64_t health = mBodyHealth;
        const int64_t maxHealth = mBodyMaxHealth;
        if (health < maxHealth / 2)
            return 2;
        return health < (4 * maxHealth) / 5 ? 1 : 0;
    }
    return ThirdsStage(mBodyHealth, mBodyMaxHealth);
}

int32_t Zombie::GetShieldDamageIndex() const
{
    return ThirdsStage(mShieldHealth, mShieldMaxHealth);
}

int32_t Zombie::GetHelmDamageIndex() const
{
    return ThirdsStage(mHelmHealth, mHelmMaxHealth);
}

// Passes one hit through the layers from the outside in; the flags decide what is skipped, doubled
// or kept silent.
void Zombie::TakeDamage(int32_t damage, uint32_t flags)
{
    // A jack that is already popping, like a dead or dying zombie, takes no further damage.
    if (mPhase == PHASE_JACK_POPPING || mDead || IsDying())
        return;
    int32_t rest = damage;
    if (mZombieType == BALLOON_ZOMBIE && IsBalloonInAir(mPhase))
    {
        rest = TakeFlyingDamage(rest, flags);
        if (mDead)
            return;
    }
    if (rest <= 0)
        return;
    if (mShieldType != SHIELDTYPE_NONE && (flags & DAMAGE_SKIP_SHIELD) == 0)
    {
        const int32_t left = TakeShieldDamage(rest, flags);
        if (mDead)
            return;
        // Splash reaches the next layer in full: 20 cost the shield up to 20 and then go on as 20.
        // A plain hit of 20 on a shield with 5 left goes on as 15.
        if ((flags & DAMAGE_SPLASH) == 0)
            rest = left;
        if (rest <= 0)
            return;
    }
    // No flag skips the helm, and splash is reduced by it like any other damage.
    if (mHelmType != HELMTYPE_NONE)
    {
        rest = TakeHelmDamage(rest, flags);
        if (mDead || rest <= 0)
            return;
    }
    TakeBodyDamage(rest, flags);
}

// Wears down the balloon and returns the damage left for the other layers, or 0 if the pop removed
// the zombie.
int32_t Zombie::TakeFlyingDamage(int32_t damage, uint32_t flags)
{
    if ((flags & DAMAGE_NO_FLASH) == 0)
        mHitFlashCountdown = kHitFlashUpdates;
    const int32_t taken = std::min(damage, mFlyingHealth);
    mFlyingHealth -= taken;
    // With no flying health left nothing is taken, so a balloon that is already popping does not
    // pop twice and the damage goes on whole.
    if (taken <= 0 || mFlyingHealth > 0)
        return damage - taken;
    PopBalloon(flags);
    return mDead ? 0 : damage - taken;
}

// Returns what the shield could not take; whether that counts is up to TakeDamage, which ignores
// it for splash.
int32_t Zombie::TakeShieldDamage(int32_t damage, uint32_t flags)
{
    if ((flags & DAMAGE_NO_FLASH) == 0)
    {
        // The shield flashes on a counter of its own, so a hit on it does not start the body's
        // flash.
        mShieldFlashCountdown = kHitFlashUpdates;
        mHitFlashCountdown = std::max(mHitFlashCountdown, 0);
        if ((flags & DAMAGE_SPLASH) == 0)
        {
            mShieldShakeCountdown = kShieldShakeUpdates;
            if (mShieldType == SHIELDTYPE_DOOR || mShieldType == SHIELDTYPE_LADDER)
                PlaySound(*this, SFX_SHIELDHIT);
        }
    }
    // The stage is read before and after the loss, so the picture changes only when a third is
    // crossed.
    const int32_t before = GetShieldDamageIndex();
    const int32_t taken = std::clamp(damage, 0, mShieldHealth);
    mShieldHealth -= taken;
    if (mShieldHealth == 0)
    {
        DropShield(flags);
    }
    else if (const int32_t after = GetShieldDamageIndex(); after != before && after > 0)
    {
        if (const ArmourLook* look = FindLook(kShieldLooks, std::size(kShieldLooks), mShieldType))
            SetBodyTrackImage(look->mTrack, after == 1 ? *look->mStage1 : *look->mStage2);
    }
    return damage - taken;
}

// Takes damage off the helm and returns the surplus, which TakeDamage gives to the body.
int32_t Zombie::TakeHelmDamage(int32_t damage, uint32_t flags)
{
    if ((flags & DAMAGE_NO_FLASH) == 0)
        mHitFlashCountdown = kHitFlashUpdates;
    const int32_t before = ThirdsStage(mHelmHealth, mHelmMaxHealth);
    const int32_t taken = std::clamp(damage, 0, mHelmHealth);
    mHelmHealth -= taken;
    // A chilling hit works even if the helm takes all of it, while one stopped by the shield does
    // not. If it goes on to the body the second chill changes nothing, as ApplyChill keeps the
    // longer time.
    if ((flags & DAMAGE_CHILL) != 0)
        ApplyChill(false);
    if (mHelmHealth == 0)
    {
        DropHelm(flags);
        return damage - taken;
    }
    const int32_t after = ThirdsStage(mHelmHealth, mHelmMaxHealth);
    if (after != before && after > 0)
    {
        if (const ArmourLook* look = FindLook(kHelmLooks, std::size(kHelmLooks), mHelmType))
        {
            Tavo::Image* image = after == 1 ? *look->mStage1 : *look->mStage2;
            // The nut helms are heads with an animation of their own, so their cracks are set
            // there and not on the body.
            if (mHelmType == HELMTYPE_WALLNUT || mHelmType == HELMTYPE_TALLNUT)
            {
                Reanimation* head = FindLiveReanimation(mSpecialReanimId);
                if (head != nullptr && head->HasTrack(look->mTrack))
                    head->SetTrackImage(look->mTrack, image);
            }
            else
            {
                SetBodyTrackImage(look->mTrack, image);
            }
        }
    }
    return damage - taken;
}

// Applies the rest of a hit to the body, with damage looks per type. Cases that leave the switch
// by break share the end, where a body without health starts dying and drops its loot.
void Zombie::TakeBodyDamage(int32_t damage, uint32_t flags)
{
    if ((flags & DAMAGE_NO_FLASH) == 0)
        mHitFlashCountdown = kHitFlashUpdates;
    if ((flags & DAMAGE_CHILL) != 0)
        ApplyChill(false);
    // The stage has to be taken before the subtraction, as the cases below act only on a change.
    const int32_t before = GetBodyDamageIndex();
    const int32_t healthBefore = mBodyHealth;
    mBodyHealth -= damage;
    const int32_t after = GetBodyDamageIndex();
    const bool changed = after != before;

    switch (mZombieType)
    {
    case ZOMBONI:
        if ((flags & DAMAGE_NO_FLASH) == 0)
            PlaySound(*this, SFX_SHIELDHIT);
        // Spikes wreck the vehicle however much health it has, and give it the worst look at once.
        if ((flags & DAMAGE_SPIKES) != 0)
        {
            SetBodyTrackImage("Zombie_icecart_1", IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE2);
            SetBodyTrackImage("Zombie_icecart_2", IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE2);
            WreckZomboni(flags);
        }
        else if (mBodyHealth > 0)
        {
            if (changed && after == 1)
            {
                SetBodyTrackImage("Zombie_icecart_1", IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE1);
                SetBodyTrackImage("Zombie_icecart_2", IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE1);
            }
            else if (changed && after == 2)
            {
                SetBodyTrackImage("Zombie_icecart_1", IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE2);
                SetBodyTrackImage("Zombie_icecart_2", IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE2);
                // The smoke hangs on the change to stage 2, so later hits in that stage do not add
                // more.
                AddAttachedParticle(27, 72, PARTICLE_ICECART_SMOKE);
            }
        }
        else
        {
            WreckZomboni(flags);
        }
        break;
    case BUNGEE_ZOMBIE:
        break;
    case CATAPULT_ZOMBIE:
        if ((flags & DAMAGE_SPIKES) != 0 || mBodyHealth <= 0)
        {
            SetBodyTrackImage("Zombie_catapult_siding", IMAGE_REANIM_ZOMBIE_CATAPULT_SIDING_DAMAGE);
            if ((flags & DAMAGE_SPIKES) != 0)
            {
                PlaySound(*this, SFX_BALLOON_POP);
                // Spikes leave the catapult standing with a countdown and a bounce, while lost
                // health alone blows it up below.
                mPhase = PHASE_DYING;
                ArmourBurst(*this, PARTICLE_ICECART_TIRE, mPosX + 29.0f, mPosY + 114.0f);
                mSpeed = 0.0f;
                AddAttachedParticle(47, 77, PARTICLE_ICECART_SMOKE);
                mPhaseCountdown = kWreckUpdates;
                PlayZombieReanim("anim_bounce", LOOP_ONCE_THEN_HOLD, 10, 12.0f);
            }
            else
            {
                CreateParticleSystem(PARTICLE_CATAPULT_EXPLOSION, mPosX + 80.0f, mPosY + 60.0f, mRenderOrder + 1);
                DieNoLoot();
                DropLoot();
                PlaySound(*this, SFX_EXPLOSION);
                // Leaving here keeps the shared end from starting a death animation for a vehicle
                // that has just blown up.
                return;
            }
        }
        else if (changed && after == 1)
        {
            SetBodyTrackImage("Zombie_catapult_siding", IMAGE_REANIM_ZOMBIE_CATAPULT_SIDING_DAMAGE);
        }
        else if (changed && after == 2)
        {
            AddAttachedParticle(47, 77, PARTICLE_ICECART_SMOKE);
        }
        break;
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        if (changed && after == 1)
        {
            SetBodyTrackImage("Zombie_gargantua_body1", IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_2);
            SetBodyTrackImage("Zombie_gargantuar_outerarm_lower", IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2);
        }
        else if (changed && after == 2)
        {
            SetBodyTrackImage("Zombie_gargantua_body1", IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_3);
            SetBodyTrackImage("Zombie_gargantuar_outerleg_foot", IMAGE_REANIM_ZOMBIE_GARGANTUAR_FOOT2);
            // The arm of stage 1 is set again because one strong hit can go from stage 0 straight
            // to 2.
            SetBodyTrackImage("Zombie_gargantuar_outerarm_lower", IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2);
            SetBodyTrackImage("anim_head1", mZombieType == REDEYED_GARGANTUAR
                                                ? IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD2_REDEYE
                                                : IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD2);
        }
        break;
    case BOSS:
        if ((flags & DAMAGE_NO_FLASH) == 0)
            PlaySound(*this, SFX_SHIELDHIT);
        if (changed && after == 1)
        {
            SetBodyTrackImage("Boss_head", IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE1);
            SetBodyTrackImage("Boss_jaw", IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE1);
            SetBodyTrackImage("Boss_outerarm_hand", IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE1);
            SetBodyTrackImage("Boss_outerarm_thumb2", IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE1);
            SetBodyTrackImage("Boss_innerleg_foot", IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE1);
        }
        else if (changed && after == 2)
        {
            SetBodyTrackImage("Boss_head", IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE2);
            SetBodyTrackImage("Boss_jaw", IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE2);
            SetBodyTrackImage("Boss_outerarm_hand", IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE2);
            SetBodyTrackImage("Boss_outerarm_thumb2", IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE2);
            SetBodyTrackImage("Boss_outerleg_foot", IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE2);
            SetBossHeadSmoke(true);
        }
        // Only the hit that crosses a tenth sets this off: with a maximum of 1000, going from 105
        // to 85 does, and a further hit from 85 does not.
        if (healthBefore >= mBodyMaxHealth / 10 && mBodyHealth < mBodyMaxHealth / 10)
        {
            CreateParticleSystem(PARTICLE_BOSS_EXPLOSION, 770.0f, 260.0f, 400000);
            PlaySound(*this, SFX_EXPLOSION_B);
            SetBossHeadSmoke(true);
        }
        // The boss ends through its own phases, never here.
        mBodyHealth = std::max(mBodyHealth, 1);
        break;
    default:
        // These keep arm and head whatever the health, and go straight to the shared end.
        if (mHeightState == HEIGHT_AQUARIUM || IsBalloonInAir(mPhase) || IsBobsledTeamMember())
            break;
        // Of 270 the arm is at stake below 180 and the head below 90, so a strong hit can cost
        // both. A hit that kills leaves the arm alone.
        if (mHasArm && mBodyHealth > 0 && mBodyHealth < (2 * mBodyMaxHealth) / 3)
            TryDropArm(flags);
        if (mHasHead && mBodyHealth < mBodyMaxHealth / 3)
        {
            DropHead(flags);
            DropLoot();
            // DropHead or DropLoot can have removed the zombie, so nothing more may be done to it.
            if (mDead)
                return;
            StopZombieSound();
            // While the level is ending, a zombie that loses its head starts dying at once instead
            // of going on.
            if (mBoard != nullptr && mBoard->IsLevelEnding())
                PlayDeathAnim(flags);
            // A swimming snorkel zombie is taken off the board as soon as its head is gone.
            if (mPhase == PHASE_SNORKEL_SWIMMING)
                DieNoLoot();
            if (mDead)
                return;
        }
        break;
    }
    if (mDead)
        return;
    if (mBodyHealth <= 0)
    {
        // Overkill is cut to 0, so the stored health does not stay negative.
        mBodyHealth = 0;
        PlayDeathAnim(flags);
        DropLoot();
    }
}

// Ends the vehicle in one of two ways: without the spikes flag it explodes and is gone, with it
// the tyres pop and it stays as a wreck for 280 updates.
void Zombie::WreckZomboni(uint32_t flags)
{
    if ((flags & DAMAGE_SPIKES) == 0)
    {
        CreateParticleSystem(PARTICLE_ICECART_EXPLOSION, mPosX + 80.0f, mPosY + 60.0f, mRenderOrder + 1);
        DieNoLoot();
        DropLoot();
        PlaySound(*this, SFX_EXPLOSION);
        return;
    }
    mTyresPopped = true;
    PlaySound(*this, SFX_BALLOON_POP);
    mPhase = PHASE_DYING;
    ArmourBurst(*this, PARTICLE_ICECART_TIRE, mPosX + 29.0f, mPosY + 114.0f);
    mSpeed = 0.0f;
    mPhaseCountdown = kWreckUpdates;
    // One draw in four gives the second wheelie, but only left of 600; it returns before the smoke
    // is made. The draw comes first, so a random number is used up wherever the vehicle stands.
    if (gRandom.NextRange(4) == 0 && mPosX < 600.0f)
    {
        PlayZombieReanim("anim_wheelie2", LOOP_ONCE_THEN_HOLD, 10, 10.0f);
        return;
    }
    if (Reanimation* body = BodyReanim(); body != nullptr && body->HasTrack("zombie_icecart_1"))
    {
        // The smoke is made only once the track is known to exist, so it does not remain without
        // an owner.
        if (ParticleSystem* smoke = CreateParticleSystem(PARTICLE_ICECART_SMOKE, mPosX, mPosY, 0))
            body->AttachParticleToTrack("zombie_icecart_1", smoke, 35.0f, 85.0f);
    }
    PlayZombieReanim("anim_wheelie1", LOOP_ONCE_THEN_HOLD, 10, 12.0f);
}

// Takes the helm off the body's picture, adds its burst and clears the type. Called with no helm
// it does nothing, so a second call is harmless.
void Zombie::DropHelm(uint32_t flags)
{
    if (mHelmType == HELMTYPE_NONE)
        return;
    const ZombieDrawPosition draw = GetDrawPos();
    // This place by the head is the fallback for a body without the helm's track.
    float x = mPosX + draw.mOffsetX + float(draw.mHeadX) + 14.0f;
    float y = mPosY + draw.mOffsetY + float(draw.mHeadY) + draw.mBodyOffsetY + 18.0f;
    int32_t particle = PARTICLE_NONE;
    const char* prefix = nullptr;
    switch (mHelmType)
    {
    case HELMTYPE_TRAFFIC_CONE:
        particle = PARTICLE_ZOMBIE_TRAFFIC_CONE;
        prefix = "anim_cone";
        break;
    case HELMTYPE_PAIL:
        particle = PARTICLE_ZOMBIE_PAIL;
        prefix = "anim_bucket";
        break;
    case HELMTYPE_FOOTBALL:
        particle = PARTICLE_ZOMBIE_HELMET;
        prefix = "zombie_football_helmet";
        break;
    case HELMTYPE_DIGGER:
        particle = PARTICLE_ZOMBIE_HEAD_LIGHT;
        prefix = "Zombie_digger_hardhat";
        break;
    // The nut helms and the sled have no body track to hide, so prefix stays null and the block
    // below is skipped.
    default:
        break;
    }
    if (prefix != nullptr)
    {
        Reanimation* body = BodyReanim();
        if (body != nullptr && body->HasTrack(prefix))
        {
            // Cone and bucket take the place GetTrackPosition gives; the other two add the track's
            // own offset to the zombie's corner.
            if (mHelmType == HELMTYPE_TRAFFIC_CONE || mHelmType == HELMTYPE_PAIL)
            {
                const ZombiePoint at = GetTrackPosition(prefix);
                x = at.mX;
                y = at.mY;
            }
            else
            {
                ReanimKeyframe transform{};
                body->GetTrackTransform(body->TrackIndexByName(prefix), transform);
                x = mPosX + transform.mX;
                y = mPosY + transform.mY;
            }
        }
        // The digger's hat is hidden by itself, while the other helms uncover the hair beneath
        // them.
        if (mHelmType == HELMTYPE_DIGGER)
        {
            if (body != nullptr && body->HasTrack(prefix))
                body->SetTrackRenderGroup(prefix, kRenderGroupHidden);
        }
        else
        {
            ShowTracks(prefix, false);
            ShowTracks("anim_hair", true);
        }
        if ((flags & DAMAGE_SILENT_DROP) == 0)
            ArmourBurst(*this, particle, x, y);
    }
    // A silent drop clears the sled's type without sending the team into the crash.
    if (mHelmType == HELMTYPE_BOBSLED && (flags & DAMAGE_SILENT_DROP) == 0)
    {
        // The sled is wrecked: its team gets off and walks.
        mHitRect = {36, 0, 42, 115};
        mPhase = PHASE_BOBSLED_CRASHED;
        mPhaseCountdown = 150;
        StartWalkAnim(0);
        for (uint32_t id : mFollowerIds)
        {
            // An id of 0 is an empty place in the team, and a rider may have died before the sled
            // broke.
            Zombie* rider = mBoard != nullptr && id != 0 ? mBoard->ZombieFromId(id) : nullptr;
            if (rider == nullptr || rider->mDead)
                continue;
            rider->mPhase = PHASE_BOBSLED_CRASHED;
            rider->mPhaseCountdown = 150;
            rider->mPosY = rider->GetPosYForRow(rider->mRow);
            rider->mAltitude = 0.0f;
            rider->StartWalkAnim(0);
            // The riders take over the front one's speed, and its animation rate below, so the
            // team stays together on foot.
            rider->mSpeed = mSpeed;
            if (Reanimation* riderBody = rider->BodyReanim())
            {
                // Random starting points keep the riders from walking in step.
                riderBody->mAnimTime = RandomFloat(1.0f);
                if (const Reanimation* body = BodyReanim())
                    riderBody->mAnimRate = body->mAnimRate;
            }
        }
    }
    mHelmType = HELMTYPE_NONE;
}

// Adds the burst, sounds and change of behaviour to DetachShield, which only takes the shield off.
void Zombie::DropShield(uint32_t flags)
{
    if (mShieldType == SHIELDTYPE_NONE)
        return;
    const bool silent = (flags & DAMAGE_SILENT_DROP) != 0;
    // The cases call DetachShield, which clears mShieldType; by then the switch has already read
    // it.
    switch (mShieldType)
    {
    case SHIELDTYPE_DOOR:
    {
        DetachShield();
        if (!silent)
        {
            const ZombiePoint at = GetTrackPosition("anim_screendoor");
            ArmourBurst(*this, PARTICLE_ZOMBIE_DOOR, at.mX, at.mY);
        }
        break;
    }
    case SHIELDTYPE_NEWSPAPER:
    {
        // The loss breaks off eating and a lane change that has begun, so neither carries on under
        // the gasp.
        StopEating();
        if (mChangingLane)
        {
            mChangingLane = false;
            mLaneChangeCounter = 0;
            // The garlic face only ever shows on the plain kinds, outside the alternative heads.
            if (mHasHead)
                SetGarlicFace(false);
        }
        mPhase = PHASE_NEWSPAPER_LOST;
        PlayZombieReanim("anim_gasp", LOOP_ONCE_THEN_HOLD, 10, 8.0f);
        // The place is read before DetachShield hides the paper's track.
        const ZombiePoint at = GetTrackPosition("Zombie_paper_paper");
        DetachShield();
        if (!silent)
        {
            ArmourBurst(*this, PARTICLE_ZOMBIE_NEWSPAPER, at.mX, at.mY);
            // Rip and surprise belong to a hit on the paper; damage that goes past the shield
            // leaves them out.
            if ((flags & DAMAGE_SKIP_SHIELD) == 0)
            {
                PlaySound(*this, SFX_NEWSPAPER_RIP);
                if (!mDead)
                    AddAttachedReanim(-11, 0, kSurpriseReanim);
            }
        }
        break;
    }
    case SHIELDTYPE_LADDER:
        DetachShield();
        if (!silent)
            ArmourBurst(*this, PARTICLE_ZOMBIE_LADDER, mPosX + 31.0f, mPosY + 80.0f);
        break;
    default:
        break;
    }
    // Covers shield types without a case of their own, for which DetachShield has not run.
    mShieldType = SHIELDTYPE_NONE;
}

// Hides the shield, restores the arms and pose and empties the shield's health, without burst or
// sound.
void Zombie::DetachShield()
{
    Reanimation* body = BodyReanim();
    switch (mShieldType)
    {
    case SHIELDTYPE_DOOR:
        ShowScreenDoorArms(body, false);
        // Leaving the door pose must not bring back an arm that was lost behind the door, so its
        // layers are hidden again.
        if (body != nullptr && !mHasArm)
            SetArmLayers(false);
        if (body != nullptr && body->HasTrack("anim_screendoor"))
            body->SetTrackRenderGroup("anim_screendoor", kRenderGroupHidden);
        break;
    case SHIELDTYPE_NEWSPAPER:
        ShowTracks("Zombie_paper_hands", false);
        if (body != nullptr && body->HasTrack("Zombie_paper_paper"))
            body->SetTrackRenderGroup("Zombie_paper_paper", kRenderGroupHidden);
        break;
    case SHIELDTYPE_LADDER:
        ShowTracks("Zombie_outerarm", false);
        if (body != nullptr && body->HasTrack("Zombie_ladder_1"))
            body->SetTrackRenderGroup("Zombie_ladder_1", kRenderGroupHidden);
        // The ladder had a phase and pose of its own; the zombie goes back to eating if it was
        // eating, else to walking.
        mPhase = PHASE_NORMAL;
        if (mIsEating)
            PlayZombieReanim("anim_eat", LOOP_REPEAT, 20, 0.0f);
        else
            StartWalkAnim(0);
        break;
    default:
        break;
    }
    mShieldType = SHIELDTYPE_NONE;
    mShieldHealth = 0;
}

// First come refusals, which apart from the dying and hypnotised tests no flag can lift. Then each
// special state is decided by its own flag alone, and what remains needs the ground flag, so the
// order of the tests matters.
bool Zombie::IsHittableBy(uint32_t targetFlags) const
{
    if ((targetFlags & TARGETFLAG_DYING) == 0 && (mDead || IsDying()))
        return false;
    // The flag has to match the state both ways: with it only hypnotised zombies are hit, without
    // it only the others.
    if (((targetFlags & TARGETFLAG_HYPNOTISED) != 0) != mHypnotized)
        return false;
    // A bungee can be hit only while it hangs or grabs, not on its way down or up.
    if (mZombieType == BUNGEE_ZOMBIE && mPhase != PHASE_BUNGEE_HANGING && mPhase != PHASE_BUNGEE_GRABBING)
        return false;
    if (mHeightState == HEIGHT_HELD_BY_BUNGEE)
        return false;
    // Only the lowered head can be reached.
    if (mZombieType == BOSS && (mPhase < PHASE_BOSS_HEAD_WAITING || mPhase > PHASE_BOSS_HEAD_BALL))
        return false;
    // The member at position 0 stands for the whole team; those behind it cannot be hit.
    if (IsBobsledTeamMember() && GetBobsledPosition() > 0)
        return false;
    // This comes before the test of the right edge, so an attacker with the flag also reaches a
    // zombie beyond 800.
    if (IsSpecialHitPhase(mPhase))
        return (targetFlags & TARGETFLAG_SPECIAL_PHASES) != 0;
    // Zombies that have not yet come in from the right are out of reach, except for the sled team.
    if (mZombieType != ZOMBIE_BOBSLED_TEAM && HitRectLeft(*this) > 800)
        return false;
    if (IsSubmergedSnorkel(*this))
        return (targetFlags & TARGETFLAG_SUBMERGED) != 0;
    if (mZombieType == DIGGER_ZOMBIE && mPhase == PHASE_DIGGER_TUNNELING)
        return (targetFlags & TARGETFLAG_UNDERGROUND) != 0;
    // The ground flag does not help against a balloon in the air, just as it does not for
    // submerged or tunnelling zombies above.
    if (IsBalloonInAir(mPhase))
        return (targetFlags & TARGETFLAG_FLYING) != 0;
    return (targetFlags & TARGETFLAG_GROUND) != 0;
}

// Says whether cold works at all; ApplyChill and ApplyIceTrap both ask it before they change
// anything.
bool Zombie::CanBeFrozen() const
{
    if (mZombieType == ZOMBONI || IsBobsledTeamMember() || mDead || mHypnotized)
        return false;
    if (IsOneOf(mPhase, {PHASE_DYING, PHASE_BURNT, PHASE_MOWED, PHASE_RISING, PHASE_DIGGER_TUNNELING,
                         PHASE_DIGGER_SURFACING, PHASE_DIGGER_STOPPED, PHASE_DIGGER_SURFACING_EMPTY,
                         PHASE_BACKUP_RISING}))
        return false;
    // The boss feels cold only in the phases of the lowered head, the same range IsHittableBy
    // uses.
    return mZombieType != BOSS || (mPhase >= PHASE_BOSS_HEAD_WAITING && mPhase <= PHASE_BOSS_HEAD_BALL);
}

// Slows the zombie for 1000 or 2000 updates; the sound is played only if it was not chilled yet.
void Zombie::ApplyChill(bool longChill)
{
    if (!CanBeFrozen())
        return;
    if (mChillCountdown == 0)
        PlaySound(*this, SFX_FROZEN);
    // The longer time wins: with 1500 left a short chill changes nothing and a long one raises it
    // to 2000.
    mChillCountdown = std::max(mChillCountdown, longChill ? kLongChill : kShortChill);
    UpdateAnimSpeed();
}

// Chills first and then, if the phase allows it, stops the zombie completely for a time.
void Zombie::ApplyIceTrap()
{
    // This must be read before ApplyChill, which would make every zombie look cold already.
    const bool wasCold = mChillCountdown > 0 || mIceTrapCountdown > 0;
    ApplyChill(true);
    if (!CanBeFrozen())
        return;
    // In the middle of a jump, flight, crash or similar move the zombie is only slowed, since the
    // full stop would catch it halfway.
    const bool staysChilled =
        IsOneOf(mPhase, {PHASE_POLE_VAULTING, PHASE_JACK_POPPING, PHASE_DOLPHIN_INTO_POOL, PHASE_DOLPHIN_JUMPING,
                         PHASE_SNORKEL_INTO_POOL, PHASE_IMP_FLYING, PHASE_IMP_LANDING, PHASE_BALLOON_FLYING,
                         PHASE_BALLOON_POPPING, PHASE_SQUASH_RISING, PHASE_SQUASH_FALLING, PHASE_SQUASH_DONE}) ||
        (mPhase >= PHASE_BOBSLED_CRASHED && mPhase <= 28) ||
        (mZombieType == BUNGEE_ZOMBIE && mPhase != PHASE_BUNGEE_HANGING);
    if (staysChilled)
        return;
    // The pool gives a fixed 300. Elsewhere a zombie that was already cold starts from 300 and a
    // warm one from 400, each with a random part on top, so repeated ice holds for less time.
    if (mInPool)
        mIceTrapCountdown = 300;
    else if (wasCold)
        mIceTrapCountdown = 300 + int32_t(gRandom.NextRange(101));
    else
        mIceTrapCountdown = 400 + int32_t(gRandom.NextRange(201));
    StopZombieSound();
    if (mZombieType == BALLOON_ZOMBIE)
        SetHatEffectPlaying(false);
    // Ice on a boss that is preparing its ball also takes away the fireball's particles.
    if (mZombieType == BOSS && mPhase == PHASE_BOSS_HEAD_BALL && mBoard != nullptr)
        mBoard->RemoveParticlesOfType(PARTICLE_ZOMBIE_BOSS_FIREBALL);
    // The ice itself costs 20, past the shield, so the helm or the body pays; this can kill.
    TakeDamage(20, DAMAGE_SKIP_SHIELD);
    UpdateAnimSpeed();
}

// Ends the full stop but not the chill, so the zombie may go on slowly.
void Zombie::RemoveIceTrap()
{
    mIceTrapCountdown = 0;
    if (mZombieType == BALLOON_ZOMBIE)
        SetHatEffectPlaying(true);
    UpdateAnimSpeed();
    // ApplyIceTrap stopped the running sound, so it is started again here for the two kinds whose
    // phase calls for it. The mark keeps it from playing twice.
    if (mLoopSoundPlaying)
        return;
    if (mZombieType == JACK_IN_THE_BOX_ZOMBIE && mPhase == PHASE_JACK_RUNNING && mHasHead)
    {
        PlaySound(*this, SFX_JACKINTHEBOX);
        mLoopSoundPlaying = true;
    }
    else if (mZombieType == DIGGER_ZOMBIE && mPhase == PHASE_DIGGER_TUNNELING)
    {
        PlaySound(*this, SFX_DIGGER_ZOMBIE);
        mLoopSoundPlaying = true;
    }
}

// Clears both kinds of cold; the trap goes first, through RemoveIceTrap, so that the hat and
// sounds start again.
void Zombie::RemoveColdEffects()
{
    if (mIceTrapCountdown > 0)
        RemoveIceTrap();
    if (mChillCountdown > 0)
    {
        mChillCountdown = 0;
        UpdateAnimSpeed();
    }
}

// The hat is an animation attached to the body's hat track; without the track or the attachment
// nothing happens.
void Zombie::SetHatEffectPlaying(bool playing)
{
    Reanimation* body = BodyReanim();
    if (body == nullptr || !body->HasTrack("hat"))
        return;
    const uint32_t attachment = body->mTrackInstances[body->TrackIndexByName("hat")].mAttachmentId;
    Reanimation* hat = FindAttachedReanimation(attachment);
    if (hat == nullptr)
        return;
    // Rate 0 holds the hat at its current frame, and the definition's own rate lets it run on from
    // there.
    hat->mAnimRate = playing && hat->mDefinition != nullptr ? hat->mDefinition->mFps : 0.0f;
}

// Holds while the zombie is being dragged under, or while a living kelp has it as its target.
bool Zombie::IsTangleKelpTarget() const
{
    if (mHeightState == HEIGHT_DRAGGED_UNDER)
        return true;
    // The board's quick answer saves going through all plants when no kelp can be there.
    if (mBoard == nullptr || !mBoard->MayHoldTangleKelp())
        return false;
    const uint32_t self = mBoard->mZombies.IdOf(this);
    for (const Plant& plant : mBoard->mPlants)
    {
        if (!plant.mDead && plant.mSeedType == TANGLE_KELP && plant.mTargetZombieId == self)
            return true;
    }
    return false;
}

// Has four outcomes: a tough zombie takes plain damage, one in an unsuitable phase or the pool
// just goes, one with its head on usually leaves a charred body, and the rest stand burnt for a
// time. A sled team is then handled together.
void Zombie::ApplyBurn()
{
    if (mDead || mPhase == PHASE_BURNT)
        return;
    // Only body health counts here, so a zombie with a strong helm but less than 1800 of its own
    // still burns. Above that the helm does absorb part of the 1800.
    if (mBodyHealth >= kBurnDamage || mZombieType == BOSS)
    {
        TakeDamage(kBurnDamage, DAMAGE_SPLASH | DAMAGE_SILENT_DROP);
        return;
    }
    // The head is an animation of its own here, so it has to be ended separately from the body.
    if (mZombieType == SQUASH_ZOMBIE && !mHasHead)
    {
        if (Reanimation* head = FindLiveReanimation(mSpecialReanimId))
            head->Die();
        mSpecialReanimId = 0;
    }
    if (mIceTrapCountdown > 0)
        RemoveIceTrap();
    mButterCountdown = 0;
    KillAttachedParticlesOfType(mAttachmentId, PARTICLE_ICECART_SMOKE);
    // The burnt bungee will not lift the plant any more, so it has to let go of it.
    if (mZombieType == BUNGEE_ZOMBIE && mPhase == PHASE_BUNGEE_GRABBING)
        ReleaseGrabbedPlant();

    const bool team = IsBobsledTeamMember();
    // A rider finds the front one through mPartnerId; without such an id the zombie is its own
    // leader. The result is null if the leader is gone.
    Zombie* leader = team && mPartnerId != 0 && mBoard != nullptr ? mBoard->ZombieFromId(mPartnerId) : this;
    // In water and in these phases neither a charred body nor a burnt pose is shown.
    const bool vanishes =
        mInPool || IsOneOf(mPhase, {PHASE_DYING, PHASE_MOWED, PHASE_POLE_VAULTING, PHASE_RISING, PHASE_DIGGER_TUNNELING,
                                    PHASE_DIGGER_SURFACING, PHASE_DIGGER_STOPPED, PHASE_DIGGER_SURFACING_EMPTY,
                                    PHASE_BACKUP_RISING, PHASE_DOLPHIN_INTO_POOL, PHASE_DOLPHIN_RIDING,
                                    PHASE_DOLPHIN_JUMPING, PHASE_SNORKEL_INTO_POOL, PHASE_IMP_FLYING});
    if (vanishes)
    {
        DieNoLoot();
        DropLoot();
    }
    else if (!IsOneOf(mZombieType, {ZOMBIE_YETI, BUNGEE_ZOMBIE}) && !IsPlantHeaded(mZombieType) && !team &&
             !IsBalloonInAir(mPhase) && mHasHead)
    {
        // The charred body copies place, phase and scale from the zombie, so it is made before the
        // zombie is removed.
        MakeCharredBody();
        DieNoLoot();
        DropLoot();
    }
    else
    {
        // With all rates at 0 the zombie stands still in the pose it burnt in until the 300
        // updates are over.
        mAnimRate = 0.0f;
        if (Reanimation* body = BodyReanim())
            body->mAnimRate = 0.0f;
        if (Reanimation* second = FindLiveReanimation(mSpecialReanimId))
            second->mAnimRate = 0.0f;
        mPhase = PHASE_BURNT;
        mPhaseCountdown = kBurntUpdates;
        mHitFlashCountdown = 0;
        DropLoot();
        if (mZombieType == BALLOON_ZOMBIE)
            SetHatEffectPlaying(false);
    }
    if (!team || mBoard == nullptr || leader == nullptr)
        return;
    // The whole team burns: the front one as itself, the riders are gone at once.
    if (leader != this && !leader->mDead && leader->mPhase != PHASE_BURNT)
        leader->ApplyBurn();
    // A rider burnt first has by now called ApplyBurn on its leader, whose own pass through this
    // loop may already have removed the riders; the mDead test makes the second pass do nothing to
    // them.
    for (uint32_t id : leader->mFollowerIds)
    {
        Zombie* rider = id != 0 ? mBoard->ZombieFromId(id) : nullptr;
        if (rider != nullptr && rider != this && !rider->mDead)
            rider->DieNoLoot();
    }
}

// Leaves behind an animation of its own that does not depend on the zombie, which is removed right
// after. Without an effect system, or if none can be made, the zombie simply goes without one.
void Zombie::MakeCharredBody()
{
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mReanimationHolder)
        return;
    ReanimType type = kCharredReanim;
    // Each charred animation sits differently from the plain one, so its type brings a shift that
    // is added to the common 22 and -10.
    float dx = 0.0f;
    float dy = 0.0f;
    switch (mZombieType)
    {
    case IMP:
        type = kCharredImpReanim;
        dx = -6.0f;
        break;
    case DIGGER_ZOMBIE:
        type = kCharredDiggerReanim;
        if (IsWalkingBackwards())
            dx = 14.0f;
        break;
    case ZOMBONI:
        type = kCharredZomboniReanim;
        dx = 61.0f;
        dy = -16.0f;
        break;
    case CATAPULT_ZOMBIE:
        type = kCharredCatapultReanim;
        dx = -36.0f;
        dy = -20.0f;
        break;
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        type = kCharredGargantuarReanim;
        dx = -15.0f;
        dy = -10.0f;
        break;
    case BALLOON_ZOMBIE:
        dy = 31.0f;
        break;
    default:
        break;
    }
    const float x = mPosX + 22.0f + dx;
    const float y = mPosY - 10.0f + dy;
    Reanimation* charred = AllocReanimation(effects->mReanimationHolder.get(), x, y, mRenderOrder, type);
    if (charred == nullptr)
        return;
    // The rate varies between 0.9 and 1.1 times, so bodies burnt together do not crumble in step.
    charred->mAnimRate *= 0.9f + RandomFloat(0.2f);
    // A digger already walking above ground gets the version without the axe; if the track is
    // absent, the next test can still choose the plain one.
    if (mPhase == PHASE_DIGGER_WALKING && charred->HasTrack("anim_crumble_noaxe"))
        charred->PlayAnim("anim_crumble_noaxe", LOOP_ONCE_THEN_HOLD, 0, charred->mAnimRate);
    else if (mZombieType == DIGGER_ZOMBIE && charred->HasTrack("anim_crumble"))
        charred->PlayAnim("anim_crumble", LOOP_ONCE_THEN_HOLD, 0, charred->mAnimRate);
    // A gargantuar that no longer has its imp must not show one in its charred body.
    if ((mZombieType == GARGANTUAR || mZombieType == REDEYED_GARGANTUAR) && !mHasObject)
    {
        for (const char* track : {"impblink", "imphead"})
        {
            if (charred->HasTrack(track))
                charred->SetTrackRenderGroup(track, kRenderGroupHidden);
        }
    }
    // Dancers keep their charred body at full size whatever mScale says.
    const bool dancer = mZombieType == DANCING_ZOMBIE || mZombieType == BACKUP_DANCER;
    const float s = dancer ? 1.0f : mScale;
    if (s != 1.0f)
    {
        charred->mOverlayMatrix.m[0][0] = s;
        charred->mOverlayMatrix.m[1][1] = s;
        // The shift keeps the point (20, 120) in place: with s 0.5 it is 10 and 60, and 20 * 0.5 +
        // 10 is 20 again.
        charred->mOverlayMatrix.m[0][2] += 20.0f - 20.0f * s;
        charred->mOverlayMatrix.m[1][2] += 120.0f - 120.0f * s;
    }
    if (IsWalkingBackwards())
    {
        // The mirroring follows the scaling, which would otherwise overwrite the sign. With s 1 an
        // x becomes 60 - x, so 20 lands on 40 and the body turns about 30.
        charred->mOverlayMatrix.m[0][0] = -charred->mOverlayMatrix.m[0][0];
        charred->mOverlayMatrix.m[0][2] += 60.0f * s;
    }
}
