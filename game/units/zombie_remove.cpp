/*
 * Takes a zombie out of play, and loads the animations a kind will need beforehand. DieNoLoot is
 * the centre: it stops the sounds, ends the attachment and the animations, sets mDead, checks for
 * the end of the level, and then passes the death on to bobsled team mates, to a bungee's plant
 * and cargo, or to the boss's own ending. The animation and plant ids go to 0 once given up, so a
 * later call finds nothing to end twice. Preloading stands apart: it goes by kind number and
 * touches no zombie.
 */
#include "effects/core/attachment.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// ReleaseGrabbedPlant compares mBungeeState with this: a plant in this state goes back to 0 and
// lives, one in another state dies.
constexpr int32_t kPlantGrabbed = 1;

// Takes the id by reference and zeroes it even when no animation is found, so the field cannot go
// on naming one that has ended.
void KillReanimation(uint32_t& id)
{
    if (Reanimation* reanim = FindReanimationById(id))
        reanim->Die();
    id = 0;
}

// The kinds the boss summons; their animations load with the boss's.
constexpr int32_t kBossSummons[] = {CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE, FOOTBALL_ZOMBIE, POLE_VAULTING_ZOMBIE,
                                    JACK_IN_THE_BOX_ZOMBIE, LADDER_ZOMBIE, ZOMBONI, CATAPULT_ZOMBIE, POGO_ZOMBIE,
                                    NEWSPAPER_ZOMBIE, SCREEN_DOOR_ZOMBIE, GARGANTUAR};

// These numbers are cast straight to ReanimType, so they must be kept in step with its values by
// hand.
constexpr ReanimType kBackupReanim = ReanimType(62);
constexpr ReanimType kImpReanim = ReanimType(57);
constexpr ReanimType kCharredImpReanim = ReanimType(37);
constexpr ReanimType kCharredDiggerReanim = ReanimType(38);
constexpr ReanimType kCharredZomboniReanim = ReanimType(39);
constexpr ReanimType kCharredCatapultReanim = ReanimType(40);
constexpr ReanimType kCharredGargantuarReanim = ReanimType(41);
constexpr ReanimType kDiggerDirtReanim = ReanimType(59);
constexpr ReanimType kBossDriverReanim = ReanimType(95);
constexpr ReanimType kBossFireballReanim = ReanimType(84);
constexpr ReanimType kBossIceballReanim = ReanimType(83);
constexpr ReanimType kPuffReanim = ReanimType(69);
constexpr ReanimType kCharredReanim = ReanimType(36);
constexpr ReanimType kMoweredReanim = ReanimType(96);

void PreloadReanim(ReanimType type)
{
    EnsureReanimDefinitionLoaded(type, true);
}

void PreloadKind(int32_t zombieType)
{
    // A kind without a definition is passed over.
    if (const ZombieDefinition* definition = FindZombieDefinition(zombieType))
        PreloadReanim(ReanimType(definition->mReanimType));
}
} // namespace

void Zombie::PlayZombieSound(int32_t kind) const
{
    if (mBoard != nullptr)
        mBoard->mHost.PlaySoundEffect(kind);
}

void Zombie::StopZombieSound()
{
    // The dancing kinds share one sound, so it stops only when no other dancer with a head is left
    // standing. This part runs whatever mLoopSoundPlaying says.
    if ((mZombieType == DANCING_ZOMBIE || mZombieType == BACKUP_DANCER) && mBoard != nullptr)
    {
        bool otherDancer = false;
        for (const Zombie& other : mBoard->mZombies)
        {
            // The zombie leaves itself out by address, because DieNoLoot calls here before it sets
            // mDead.
            if (&other == this || other.mDead || !other.mHasHead || other.IsDisplay() ||
                other.IsDying())
                continue;
            if (other.mZombieType == DANCING_ZOMBIE || other.mZombieType == BACKUP_DANCER)
            {
                otherDancer = true;
                break;
            }
        }
        if (!otherDancer)
            mBoard->mHost.StopSoundEffect(kSfxDancer);
    }
    if (!mLoopSoundPlaying)
        return;
    mLoopSoundPlaying = false;
    if (mBoard == nullptr)
        return;
    if (mZombieType == JACK_IN_THE_BOX_ZOMBIE)
        mBoard->mHost.StopSoundEffect(kSfxJackInTheBox);
    else if (mZombieType == DIGGER_ZOMBIE)
        mBoard->mHost.StopSoundEffect(kSfxDigger);
}

void Zombie::DieNoLoot()
{
    StopZombieSound();
    KillAttachment(mAttachmentId);
    KillReanimation(mBodyReanimId);
    KillReanimation(mMoweredReanimId);
    KillReanimation(mSpecialReanimId);
    KillReanimation(mMorbexHeadReanimId);
    // Must be set before the death is passed on: a bobsled follower kills its leader, whose call
    // kills the followers, and this flag is what ends the circle.
    mDead = true;
    CheckLevelWon();

    if (mBoard == nullptr)
        return;
    if (IsBobsledTeamMember() && !IsDisplay())
    {
        // A team member with no partner id is taken as the leader itself.
        Zombie* leader = mPartnerId != 0 ? mBoard->ZombieFromId(mPartnerId) : this;
        if (leader != nullptr)
        {
            if (!leader->mDead)
                leader->DieNoLoot();
            for (uint32_t id : leader->mFollowerIds)
            {
                Zombie* follower = mBoard->ZombieFromId(id);
                if (follower != nullptr && !follower->mDead)
                    follower->DieNoLoot();
            }
        }
    }

    if (mZombieType == BUNGEE_ZOMBIE)
    {
        // Releasing zeroes mGrabbedPlantId, so a plant given back here is not looked up again
        // below and does not add to mPlantsLost.
        if (mPhase == PHASE_BUNGEE_GRABBING)
            ReleaseGrabbedPlant();
        Plant* plant = mBoard->mPlants.Find(mGrabbedPlantId);
        if (plant != nullptr)
        {
            plant->Die();
            ++mBoard->mPlantsLost;
            mGrabbedPlantId = 0;
        }
        // For a bungee mPartnerId names the zombie it carries, not a leader as in the sled team.
        if (Zombie* carried = mBoard->ZombieFromId(mPartnerId); carried != nullptr && !carried->mDead)
            carried->DieNoLoot();
    }
    if (mZombieType == BOSS)
        BossEnd();
}

void Zombie::ReleaseGrabbedPlant()
{
    Plant* plant = mBoard != nullptr ? mBoard->mPlants.Find(mGrabbedPlantId) : nullptr;
    if (plant != nullptr)
    {
        if (plant->mBungeeState == kPlantGrabbed)
            plant->mBungeeState = 0;
        else
            plant->Die();
    }
    mGrabbedPlantId = 0;
}

void Zombie::PreloadZombieResources(int32_t zombieType)
{
    PreloadKind(zombieType);
    switch (zombieType)
    {
    case DANCING_ZOMBIE:
        PreloadReanim(kBackupReanim);
        break;
    case ZOMBONI:
        PreloadReanim(kImpReanim);
        PreloadReanim(kCharredZomboniReanim);
        break;
    case DIGGER_ZOMBIE:
        PreloadReanim(kDiggerDirtReanim);
        PreloadReanim(kCharredDiggerReanim);
        break;
    case CATAPULT_ZOMBIE:
        PreloadReanim(kCharredCatapultReanim);
        break;
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        PreloadReanim(kImpReanim);
        PreloadReanim(kCharredImpReanim);
        PreloadReanim(kCharredGargantuarReanim);
        break;
    case BOSS:
        PreloadReanim(kBossDriverReanim);
        PreloadReanim(kBossFireballReanim);
        PreloadReanim(kBossIceballReanim);
        // Goes through PreloadKind, so a summoned kind brings its own animation without the extras
        // of its case above.
        for (int32_t summoned : kBossSummons)
            PreloadKind(summoned);
        break;
    default:
        break;
    }
    // These three are loaded whatever the kind, even one that has no definition.
    PreloadReanim(kPuffReanim);
    PreloadReanim(kCharredReanim);
    PreloadReanim(kMoweredReanim);
}
