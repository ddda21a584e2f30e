/*
 * Takes the arm, head, flag or pole off a zombie. The part's tracks are hidden on the body, and
 * for most parts a particle that looks like it is thrown from the place where it was. Tables and
 * switches supply the tracks and images of each kind, with the plain zombie's as the fallback.
 * Losing the head can also cost the zombie what it carries. Flags on the zombie record what is
 * gone, so a part is not dropped twice, and a silent drop of an arm or head changes the body
 * without particle or sound.
 */
#include <iterator>

#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// The third hidden mode's burst, and the images the sunglasses burst picks from.
constexpr int32_t kHiddenModeThird = 3;

// Both TryDropArm and DropHead ask this first, so a zombie named here loses neither. Some of the
// tests are on passing states: a balloon zombie keeps its limbs only while it flies or pops, and
// can lose them afterwards.
bool KeepsLimbs(const Zombie& zombie)
{
    return IsOneOf(zombie.mZombieType, {ZOMBONI, BUNGEE_ZOMBIE, CATAPULT_ZOMBIE, GARGANTUAR, BOSS, REDEYED_GARGANTUAR}) ||
           zombie.mHeightState == HEIGHT_AQUARIUM || zombie.mPhase == PHASE_BALLOON_FLYING ||
           zombie.mPhase == PHASE_BALLOON_POPPING || zombie.IsBobsledTeamMember();
}

// One row replaces the image of one track. A kind may have several rows: the pogo zombie has four,
// for its arm, its hands and two parts of the stick.
struct StumpLook
{
    int32_t mType;
    const char* mTrack;
    // Points to the global image variable, not to the image, so the table gives whatever image the
    // variable holds when the arm drops, even if it was set after the table was built.
    Tavo::MemoryImage* const* mImage;
};

// The torn upper arm each kind shows once its forearm is gone.
const StumpLook kStumps[] = {
    {FLAG_ZOMBIE, "Zombie_outerarm_upper", &IMAGE_REANIM_ZOMBIE_OUTERARM_UPPER2},
    {POLE_VAULTING_ZOMBIE, "Zombie_polevaulter_outerarm_upper", &IMAGE_REANIM_ZOMBIE_POLEVAULTER_OUTERARM_UPPER2},
    {NEWSPAPER_ZOMBIE, "Zombie_paper_leftarm_upper", &IMAGE_REANIM_ZOMBIE_PAPER_LEFTARM_UPPER2},
    {FOOTBALL_ZOMBIE, "Zombie_football_leftarm_upper", &IMAGE_REANIM_ZOMBIE_FOOTBALL_LEFTARM_UPPER2},
    {DANCING_ZOMBIE, "Zombie_disco_outerarm_upper", &IMAGE_REANIM_ZOMBIE_DISCO_OUTERARM_UPPER2},
    {BACKUP_DANCER, "Zombie_disco_outerarm_upper", &IMAGE_REANIM_ZOMBIE_BACKUP_OUTERARM_UPPER2},
    {SNORKEL_ZOMBIE, "Zombie_snorkle_outerarm_upper", &IMAGE_REANIM_ZOMBIE_SNORKLE_OUTERARM_UPPER2},
    {ZOMBIE_BOBSLED_TEAM, "Zombie_dolphinrider_outerarm_upper", &IMAGE_REANIM_ZOMBIE_BOBSLED_OUTERARM_UPPER2},
    {DOLPHIN_RIDER_ZOMBIE, "Zombie_dolphinrider_outerarm_upper", &IMAGE_REANIM_ZOMBIE_DOLPHINRIDER_OUTERARM_UPPER2},
    {JACK_IN_THE_BOX_ZOMBIE, "Zombie_jackbox_outerarm_lower", &IMAGE_REANIM_ZOMBIE_JACKBOX_OUTERARM_LOWER2},
    {BALLOON_ZOMBIE, "Zombie_outerarm_upper", &IMAGE_REANIM_ZOMBIE_BALLOON_OUTERARM_UPPER2},
    {DIGGER_ZOMBIE, "Zombie_digger_outerarm_upper", &IMAGE_REANIM_ZOMBIE_DIGGER_OUTERARM_UPPER2},
    {POGO_ZOMBIE, "Zombie_outerarm_upper", &IMAGE_REANIM_ZOMBIE_POGO_OUTERARM_UPPER2},
    {POGO_ZOMBIE, "Zombie_pogo_stickhands", &IMAGE_REANIM_ZOMBIE_POGO_STICKHANDS2},
    {POGO_ZOMBIE, "Zombie_pogo_stick", &IMAGE_REANIM_ZOMBIE_POGO_STICKDAMAGE2},
    {POGO_ZOMBIE, "Zombie_pogo_stick2", &IMAGE_REANIM_ZOMBIE_POGO_STICK2DAMAGE2},
    {ZOMBIE_YETI, "Zombie_yeti_outerarm_upper", &IMAGE_REANIM_ZOMBIE_YETI_OUTERARM_UPPER2},
    {LADDER_ZOMBIE, "Zombie_ladder_outerarm_upper", &IMAGE_REANIM_ZOMBIE_LADDER_OUTERARM_UPPER2},
    {IMP, "Zombie_imp_outerarm_upper", &IMAGE_REANIM_ZOMBIE_IMP_ARM1_BONE},
};

// The image a thrown part takes for one kind. A kind without a row keeps the image the particle
// has by itself.
struct PartImage
{
    int32_t mType;
    Tavo::MemoryImage* const* mImage;
};

const PartImage kArmImages[] = {
    {POLE_VAULTING_ZOMBIE, &IMAGE_REANIM_ZOMBIE_OUTERARM_HAND},
    {DOLPHIN_RIDER_ZOMBIE, &IMAGE_REANIM_ZOMBIE_OUTERARM_HAND},
    {BALLOON_ZOMBIE, &IMAGE_REANIM_ZOMBIE_OUTERARM_HAND},
    {POGO_ZOMBIE, &IMAGE_REANIM_ZOMBIE_OUTERARM_HAND},
    {LADDER_ZOMBIE, &IMAGE_REANIM_ZOMBIE_OUTERARM_HAND},
    {NEWSPAPER_ZOMBIE, &IMAGE_REANIM_ZOMBIE_PAPER_LEFTARM_LOWER},
    {FOOTBALL_ZOMBIE, &IMAGE_REANIM_ZOMBIE_FOOTBALL_LEFTARM_HAND},
    {DANCING_ZOMBIE, &IMAGE_REANIM_ZOMBIE_DISCO_OUTERARM_HAND},
    {BACKUP_DANCER, &IMAGE_REANIM_ZOMBIE_BACKUP_INNERARM_HAND},
    {ZOMBIE_BOBSLED_TEAM, &IMAGE_REANIM_ZOMBIE_BOBSLED_OUTERARM_HAND},
    {JACK_IN_THE_BOX_ZOMBIE, &IMAGE_ZOMBIEJACKBOXARM},
    {DIGGER_ZOMBIE, &IMAGE_ZOMBIEDIGGERARM},
    {ZOMBIE_YETI, &IMAGE_REANIM_ZOMBIE_YETI_OUTERARM_HAND},
    {IMP, &IMAGE_REANIM_ZOMBIE_IMP_ARM2},
};

// The newspaper, balloon and pogo zombies have no row here, because DropHead gives each of them a
// head particle of its own.
const PartImage kHeadImages[] = {
    {POLE_VAULTING_ZOMBIE, &IMAGE_ZOMBIEPOLEVAULTERHEAD},
    {FOOTBALL_ZOMBIE, &IMAGE_ZOMBIEFOOTBALLHEAD},
    {DANCING_ZOMBIE, &IMAGE_ZOMBIEDANCERHEAD},
    {BACKUP_DANCER, &IMAGE_ZOMBIEBACKUPDANCERHEAD},
    {SNORKEL_ZOMBIE, &IMAGE_REANIM_ZOMBIE_SNORKLE_HEAD},
    {ZOMBIE_BOBSLED_TEAM, &IMAGE_ZOMBIEBOBSLEDHEAD},
    {DOLPHIN_RIDER_ZOMBIE, &IMAGE_ZOMBIEDOLPHINRIDERHEAD},
    {DIGGER_ZOMBIE, &IMAGE_ZOMBIEDIGGERHEAD},
    {ZOMBIE_YETI, &IMAGE_ZOMBIEYETIHEAD},
    {LADDER_ZOMBIE, &IMAGE_ZOMBIELADDERHEAD},
    {IMP, &IMAGE_ZOMBIEIMPHEAD},
};

// The first row of the kind wins. Null means there is no image of its own, and the callers then
// leave the particle as it is.
Tavo::Image* PartImageFor(const PartImage* table, size_t count, int32_t type)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (table[i].mType == type)
            return *table[i].mImage;
    }
    return nullptr;
}

// The tracks of the forearm each kind hides: only the first of the name for some kinds, every one
// beginning with it for the others.
void HideForearm(Reanimation& body, int32_t zombieType)
{
    auto hideFirst = [&body](std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            // A name the body does not have is skipped.
            if (body.HasTrack(name))
                body.SetTrackRenderGroup(name, kRenderGroupHidden);
        }
    };
    switch (zombieType)
    {
    case POLE_VAULTING_ZOMBIE:
        hideFirst({"Zombie_polevaulter_outerarm_lower", "Zombie_outerarm_hand"});
        break;
    case NEWSPAPER_ZOMBIE:
        hideFirst({"Zombie_paper_hands", "Zombie_paper_leftarm_lower"});
        break;
    case FOOTBALL_ZOMBIE:
        SetTrackRenderGroupByPrefix(body, "Zombie_football_leftarm_lower", kRenderGroupHidden);
        SetTrackRenderGroupByPrefix(body, "Zombie_football_leftarm_hand", kRenderGroupHidden);
        break;
    case DANCING_ZOMBIE:
        hideFirst({"Zombie_disco_outerarm_lower", "Zombie_disco_outerhand_point", "Zombie_disco_outerhand"});
        break;
    case BACKUP_DANCER:
        hideFirst({"Zombie_disco_outerarm_lower", "Zombie_disco_outerhand"});
        break;
    default:
        SetTrackRenderGroupByPrefix(body, "Zombie_outerarm_lower", kRenderGroupHidden);
        SetTrackRenderGroupByPrefix(body, "Zombie_outerarm_hand", kRenderGroupHidden);
        break;
    }
}

// The track where the arm particle starts. For each kind it is one of the tracks HideForearm
// hides, so a kind added to one switch needs its case in the other too.
const char* LowerArmTrack(int32_t zombieType)
{
    switch (zombieType)
    {
    case POLE_VAULTING_ZOMBIE:
        return "Zombie_polevaulter_outerarm_lower";
    case NEWSPAPER_ZOMBIE:
        return "Zombie_paper_leftarm_lower";
    case FOOTBALL_ZOMBIE:
        return "Zombie_football_leftarm_lower";
    case DANCING_ZOMBIE:
    case BACKUP_DANCER:
        return "Zombie_disco_outerarm_lower";
    default:
        return "Zombie_outerarm_lower";
    }
}

// The sunglasses image index 0 to 3 the head shows, or -1.
int32_t SunglassesIndex(const Reanimation& body)
{
    // The index below is used without a check, so the track must be known to exist.
    if (!body.HasTrack("anim_head1"))
        return -1;
    const Tavo::Image* shown = body.mTrackInstances[body.TrackIndexByName("anim_head1")].mImageOverride;
    const Tavo::Image* glasses[] = {IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES1, IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES2,
                                    IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES3, IMAGE_REANIM_ZOMBIE_HEAD_SUNGLASSES4};
    for (int32_t i = 0; i < 4; ++i)
    {
        // The glasses are recognised by comparing image pointers. The null test matters: a head
        // without an override would otherwise match a glasses image that is not loaded.
        if (shown != nullptr && shown == glasses[i])
            return i;
    }
    return -1;
}

// The list holds ids, not pointers, so each emitter is looked up and an id that finds none is
// passed over. The change is a plain function pointer and cannot capture anything, which is why
// the value is handed along.
void EachEmitter(ParticleSystem& system, void (*change)(ParticleEmitter&, int32_t), int32_t value)
{
    for (IdListNode* node = system.mEmitterList.mHead; node != nullptr; node = node->mNext)
    {
        if (ParticleEmitter* emitter = system.FindEmitter(node->mId))
            change(*emitter, value);
    }
}
} // namespace

void Zombie::TintPartParticle(ParticleSystem* system) const
{
    if (system == nullptr)
        return;
    // The hypnotized colour comes first: a zombie both hypnotized and chilled drops purple parts,
    // not blue ones.
    if (mHypnotized)
        system->PropagateColor(Tavo::Color(128, 64, 192, 255), false);
    else if (mChillCountdown > 0 || mIceTrapCountdown > 0)
        system->PropagateColor(Tavo::Color(75, 75, 255, 255), false);
}

// The checked way to take the arm off: DropArm itself does not ask whether the arm may go or is
// already gone.
void Zombie::TryDropArm(uint32_t flags)
{
    // With a door or newspaper shield, or in one of these phases, the arm stays on. The attempt is
    // not remembered, so it takes a later call to remove it.
    if (KeepsLimbs(*this) || !mHasArm || mShieldType == SHIELDTYPE_DOOR || mShieldType == SHIELDTYPE_NEWSPAPER ||
        IsOneOf(mPhase, {PHASE_NEWSPAPER_READING, PHASE_DOLPHIN_WALKING, PHASE_DOLPHIN_INTO_POOL, PHASE_DOLPHIN_RIDING,
                         PHASE_DOLPHIN_JUMPING, PHASE_SNORKEL_INTO_POOL}))
        return;
    // SetArmLayers reads this too, and keeps the forearm hidden when the arms are set up again.
    mHasArm = false;
    DropArm(flags);
    if ((flags & DAMAGE_SILENT_DROP) == 0 && mBoard != nullptr)
        mBoard->mHost.PlaySoundEffect(SFX_LIMBS_POP);
}

// Changes the body first and throws the arm last, so a drop without a particle still leaves the
// right stump behind.
void Zombie::DropArm(uint32_t flags)
{
    Reanimation* body = BodyReanim();
    const ZombieDrawPosition draw = GetDrawPos();
    // An estimate for a zombie without a body animation. With mPosX 400 and no draw offset the arm
    // starts at x 445, or at 481 when it walks backwards.
    float x = mPosX + draw.mOffsetX + 45.0f + (IsWalkingBackwards() ? 36.0f : 0.0f);
    float y = mPosY + draw.mOffsetY + 78.0f;
    if (body != nullptr)
    {
        HideForearm(*body, mZombieType);
        // With a body, the real place of the forearm replaces the estimate.
        const ZombiePoint at = GetTrackPosition(LowerArmTrack(mZombieType));
        x = at.mX;
        y = at.mY;
        bool special = false;
        // The loop goes on after a match, because a kind can have more than one row.
        for (const StumpLook& stump : kStumps)
        {
            if (stump.mType == mZombieType)
            {
                SetBodyTrackImage(stump.mTrack, *stump.mImage);
                special = true;
            }
        }
        // Kinds without a row, such as the conehead, get the plain torn upper arm.
        if (!special)
            SetBodyTrackImage("Zombie_outerarm_upper", IMAGE_REANIM_ZOMBIE_OUTERARM_UPPER2);
    }
    if (mZombieType == FLAG_ZOMBIE)
    {
        // The flag is an animation of its own, found by id, and its image changes along with the
        // arm. This comes before the return below, so it also happens in the pool and on a silent
        // drop.
        Reanimation* flag = FindLiveReanimation(mSpecialReanimId);
        if (flag != nullptr && flag->HasTrack("Zombie_flag"))
            flag->SetTrackImage("Zombie_flag", IMAGE_REANIM_ZOMBIE_FLAG3);
    }
    // In the pool or on a silent drop the body has changed already and only the particle is left
    // out.
    if (mInPool || (flags & DAMAGE_SILENT_DROP) != 0)
        return;
    const int32_t type = mPhase == PHASE_MOWED ? PARTICLE_MOWERED_ZOMBIE_ARM : PARTICLE_ZOMBIE_ARM;
    ParticleSystem* arm = CreateParticleSystem(type, x, y, mRenderOrder + 1);
    if (arm == nullptr)
        return;
    TintPartParticle(arm);
    arm->SetScale(mScale);
    if (Tavo::Image* image = PartImageFor(kArmImages, std::size(kArmImages), mZombieType))
        arm->OverrideImage(image);
}

// Works in a fixed order: the body loses its head, the place and particle are chosen, the kind
// gives up what it carries, and the extras of the hidden modes and the sound come last.
void Zombie::DropHead(uint32_t flags)
{
    if (KeepsLimbs(*this) || !mHasHead)
        return;
    // Butter ends with the head, and the animation speed is worked out again without it.
    if (mButterCountdown > 0)
    {
        mButterCountdown = 0;
        UpdateAnimSpeed();
    }
    mHasHead = false;
    Reanimation* body = BodyReanim();
    if (body != nullptr)
    {
        // The first prefix covers both "anim_head1" and "anim_head2".
        for (const char* prefix : {"anim_head", "anim_hair", "anim_tongue"})
            SetTrackRenderGroupByPrefix(*body, prefix, kRenderGroupHidden);
    }
    // A silent drop ends here, so the pole, flag or pogo stick is not touched.
    if ((flags & DAMAGE_SILENT_DROP) != 0)
        return;
    // The plant on its neck is an animation of its own. It is ended instead of thrown, with no
    // particle and no sound.
    if (IsPlantHeaded(mZombieType))
    {
        if (Reanimation* head = FindLiveReanimation(mSpecialReanimId))
            head->Die();
        // Cleared so that no later lookup goes through the id of the ended head.
        mSpecialReanimId = 0;
        return;
    }

    const ZombieDrawPosition draw = GetDrawPos();
    ZombiePoint at{mPosX + draw.mOffsetX + float(draw.mHeadX) + 11.0f,
                   mPosY + draw.mOffsetY + float(draw.mHeadY) + 21.0f};
    // The track's place is used although the track was hidden just above; the sum before it serves
    // only a zombie without a body.
    if (body != nullptr)
        at = GetTrackPosition("anim_head1");
    int32_t type = PARTICLE_ZOMBIE_HEAD;
    // Being mowed counts before being in the pool. The kinds below may replace the choice again: a
    // newspaper zombie drops its own head particle even when mowed.
    if (mPhase == PHASE_MOWED)
        type = PARTICLE_MOWERED_ZOMBIE_HEAD;
    else if (mInPool)
        type = PARTICLE_ZOMBIE_HEAD_POOL;
    float scale = mScale;
    switch (mZombieType)
    {
    case NEWSPAPER_ZOMBIE:
        type = PARTICLE_ZOMBIE_NEWSPAPER_HEAD;
        break;
    case BALLOON_ZOMBIE:
        type = PARTICLE_ZOMBIE_BALLOON_HEAD;
        if (body != nullptr)
        {
            // The hat is on tracks of its own that the head prefixes above do not reach.
            SetTrackRenderGroupByPrefix(*body, "anim_hat", kRenderGroupHidden);
            SetTrackRenderGroupByPrefix(*body, "hat", kRenderGroupHidden);
        }
        break;
    case POGO_ZOMBIE:
        type = PARTICLE_ZOMBIE_POGO_HEAD;
        // Silent drops have returned above, so a stick that is still there is thrown as a particle
        // too.
        LosePogoStick(flags);
        break;
    case POLE_VAULTING_ZOMBIE:
        DropPole();
        break;
    case FLAG_ZOMBIE:
        DropFlag();
        break;
    case DANCING_ZOMBIE:
        if (body != nullptr)
        {
            SetTrackRenderGroupByPrefix(*body, "Zombie_disco_chops", kRenderGroupHidden);
            SetTrackRenderGroupByPrefix(*body, "Zombie_disco_glasses", kRenderGroupHidden);
        }
        break;
    case BACKUP_DANCER:
        if (body != nullptr)
        {
            SetTrackRenderGroupByPrefix(*body, "Zombie_disco_chops", kRenderGroupHidden);
            SetTrackRenderGroupByPrefix(*body, "Zombie_backup_stash", kRenderGroupHidden);
        }
        scale = 1.05f;
        break;
    default:
        break;
    }
    // The dancing zombie's head goes one step behind the body and the others one step in front: at
    // render order 5000 that is 4999 or 5001. The bursts below use the same order.
    const int32_t order = mRenderOrder + (mZombieType == DANCING_ZOMBIE ? -1 : 1);
    if (ParticleSystem* head = CreateParticleSystem(type, at.mX, at.mY, order))
    {
        TintPartParticle(head);
        head->SetScale(scale);
        // The kind's image is laid over whichever particle was chosen, so a mowed football zombie
        // still throws its own head.
        if (Tavo::Image* image = PartImageFor(kHeadImages, std::size(kHeadImages), mZombieType))
            head->OverrideImage(image);
    }

    const bool mowed = mPhase == PHASE_MOWED;
    if (mBoard != nullptr && body != nullptr)
    {
        if (mBoard->mHiddenModes[kHiddenModeFacialHair] && body->HasTrack(kFacialHairTrack))
        {
            // The hair the zombie wears is read here and given to the burst, so the same one flies
            // off. Without an override the burst keeps its own image.
            Tavo::Image* hair = body->mTrackInstances[body->TrackIndexByName(kFacialHairTrack)].mImageOverride;
            SetTrackRenderGroupByPrefix(*body, kFacialHairTrack, kRenderGroupHidden);
            if (ParticleSystem* burst = CreateParticleSystem(PARTICLE_ZOMBIE_MUSTACHE, at.mX, at.mY, order))
            {
                burst->SetScale(mScale);
                if (hair != nullptr)
                    burst->OverrideImage(hair);
            }
        }
        if (mBoard->mHiddenModes[kHiddenModeSunglasses])
        {
            // Gives 0 to 3, or -1 for a head without glasses, which makes no burst. A head with
            // the third image gives 2, and each emitter found is then set to frame 2, so the burst
            // matches the pair worn.
            const int32_t glasses = SunglassesIndex(*body);
            ParticleSystem* burst =
                glasses >= 0 ? CreateParticleSystem(PARTICLE_ZOMBIE_FUTURE_GLASSES, at.mX, at.mY, order) : nullptr;
            if (burst != nullptr)
            {
                TintPartParticle(burst);
                burst->SetScale(mScale);
                EachEmitter(*burst, [](ParticleEmitter& emitter, int32_t index) { emitter.mFrameOverride = index; },
                            glasses);
            }
        }
    }
    // Needs no body, unlike the two bursts above: the place has already been worked out either
    // way.
    if (mBoard != nullptr && mBoard->mHiddenModes[kHiddenModeThird] && !mowed)
        CreateParticleSystem(PARTICLE_PINATA, at.mX, at.mY, order);
    if (mBoard != nullptr)
        mBoard->mHost.PlaySoundEffect(SFX_LIMBS_POP);
}

// Ends the flag's own animation, puts the body's arms back and throws a flag particle. Once
// mHasObject is cleared, another call does nothing.
void Zombie::DropFlag()
{
    if (mZombieType != FLAG_ZOMBIE || !mHasObject)
        return;
    if (Reanimation* flag = FindLiveReanimation(mSpecialReanimId))
        flag->Die();
    mSpecialReanimId = 0;
    Reanimation* body = BodyReanim();
    ZombiePoint at{mPosX, mPosY};
    if (body != nullptr)
    {
        // Reverses the flag case of SetupReanimLayers: the bare inner arm returns, and the flag
        // hand and the door arm are hidden.
        SetTrackRenderGroupByPrefix(*body, "anim_innerarm", kRenderGroupNormal);
        for (const char* name : {"Zombie_flaghand", "Zombie_innerarm_screendoor"})
        {
            if (body->HasTrack(name))
                body->SetTrackRenderGroup(name, kRenderGroupHidden);
        }
        at = GetTrackPosition("Zombie_flaghand");
        // The particle starts a little right of the hand and well above it: a hand at (300, 200)
        // gives (306, 155).
        at.mX += 6.0f;
        at.mY -= 45.0f;
    }
    mHasObject = false;
    if (ParticleSystem* dropped = CreateParticleSystem(PARTICLE_ZOMBIE_FLAG, at.mX, at.mY, mRenderOrder + 1))
    {
        TintPartParticle(dropped);
        dropped->SetScale(mScale);
    }
}

// Shows the inner arm and hand and hides the pole, without a particle. It keeps no mark of having
// run, since doing it again gives the same result.
void Zombie::DropPole()
{
    if (mZombieType != POLE_VAULTING_ZOMBIE)
        return;
    if (Reanimation* body = BodyReanim())
    {
        SetTrackRenderGroupByPrefix(*body, "Zombie_polevaulter_innerarm", kRenderGroupNormal);
        SetTrackRenderGroupByPrefix(*body, "Zombie_polevaulter_innerhand", kRenderGroupNormal);
        SetTrackRenderGroupByPrefix(*body, "Zombie_polevaulter_pole", kRenderGroupHidden);
    }
}
