/*
 * Runs the magnet-shroom's cycle: ready, pulling while the shooting clip plays, recharging, then
 * ready again. When ready it takes metal from the best zombie in reach, and only if there is none
 * does it take a placed ladder. Either way the loot goes into the plant's first item slot, drifts
 * towards a rest point beside the magnet and is cleared when the recharge ends. The stripped
 * zombie is changed at once, so it no longer counts as carrying that piece.
 */
#include <cmath>
#include <cstdlib>

#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/board/board_records.h"
#include "game/data/resource_globals.h"
#include "game/units/plant_abilities.h"

namespace
{
constexpr int32_t kRechargeUpdates = 1500;
constexpr int32_t kReachRows = 2;
constexpr int32_t kReach = 270;
// An eating zombie stands still: the magnet reaches farther for it.
constexpr int32_t kReachEating = 320;
constexpr float kRowPenalty = 80.0f;
constexpr int32_t kLadderReachCells = 2;
constexpr float kDriftFraction = 0.05f;

// Pogo zombies and diggers in the listed phases are judged by their object flag alone. A digger in
// another phase falls through to the helmet and shield checks, and a jack-in-the-box counts only
// while it is running.
bool CarriesMetal(const Zombie& zombie)
{
    const bool diggerWithPick =
        zombie.mZombieType == DIGGER_ZOMBIE &&
        (zombie.mPhase == PHASE_DIGGER_TUNNELING || zombie.mPhase == PHASE_DIGGER_DIZZY ||
         zombie.mPhase == PHASE_DIGGER_WALKING_RIGHT);
    if (diggerWithPick || zombie.mZombieType == POGO_ZOMBIE)
        return zombie.mHasObject;
    return zombie.mHelmType == HELMTYPE_PAIL || zombie.mHelmType == HELMTYPE_FOOTBALL ||
           zombie.mShieldType == SHIELDTYPE_DOOR || zombie.mShieldType == SHIELDTYPE_LADDER ||
           (zombie.mZombieType == JACK_IN_THE_BOX_ZOMBIE && zombie.mPhase == PHASE_JACK_RUNNING);
}

// A zombie the magnet may take from; its hit box is asked for last, as the dearest check.
bool MagnetCanReach(const Plant& magnet, const Zombie& zombie, Tavo::Rect& rect)
{
    if (zombie.mDead || zombie.mHypnotized || !zombie.mHasHead || zombie.mHeightState != HEIGHT_NORMAL ||
        zombie.mPhase == PHASE_RISING || zombie.IsDying())
        return false;
    if (std::abs(zombie.mRow - magnet.mRow) > kReachRows || !CarriesMetal(zombie))
        return false;
    rect = zombie.GetHitRect();
    // Hit boxes starting right of x 800 are left alone, even if they are within the radius.
    if (rect.x > 800)
        return false;
    // Comparing squares avoids a root. At 300 px the square is 90000: too far for a walking zombie
    // (72900) but within reach for an eating one (102400).
    const int64_t reach = zombie.mIsEating ? kReachEating : kReach;
    return SquaredDistanceToRect(rect, magnet.mX, magnet.mY + 20) <= reach * reach;
}

Zombie* FindMetalZombie(const Plant& magnet)
{
    Zombie* best = nullptr;
    float bestScore = 0.0f;
    for (Zombie& zombie : magnet.mBoard->mZombies)
    {
        Tavo::Rect rect;
        if (!MagnetCanReach(magnet, zombie, rect))
            continue;
        // Each row of difference costs 80 px: a zombie 130 px away in the next row scores 210 and
        // loses to one 200 px away in the magnet's row. On a tie the earlier zombie stays.
        const float score = std::hypot(float(rect.x - magnet.mX), float(rect.y - magnet.mY)) +
                            kRowPenalty * float(std::abs(zombie.mRow - magnet.mRow));
        if (best == nullptr || score < bestScore)
        {
            best = &zombie;
            bestScore = score;
        }
    }
    return best;
}

GridItem* FindPlacedLadder(const Plant& magnet)
{
    GridItem* best = nullptr;
    float bestScore = 0.0f;
    for (GridItem& item : magnet.mBoard->mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_LADDER)
            continue;
        const int32_t columns = std::abs(item.mColumn - magnet.mColumn);
        const int32_t rows = std::abs(item.mRow - magnet.mRow);
        if (columns > kLadderReachCells || rows > kLadderReachCells)
            continue;
        // The larger of the two cell distances decides. The row part adds at most 0.1, so it only
        // breaks ties: two columns away scores 2.0, two rows away 2.1.
        const float score = float(std::max(columns, rows)) + 0.05f * float(rows);
        if (best == nullptr || score < bestScore)
        {
            best = &item;
            bestScore = score;
        }
    }
    return best;
}

// Moves the point up and left by half the picture, so the picture is centred where it was.
ZombiePoint CentredOn(ZombiePoint at, const Tavo::Image* picture)
{
    if (picture != nullptr)
    {
        at.mX -= float(picture->GetWidth()) / 2.0f;
        at.mY -= float(picture->GetHeight()) / 2.0f;
    }
    return at;
}

// Where a pulled item leaves from: the named track's place moved by (dx, dy), centred by the
// picture. A zombie whose body could not be made (a full pool) has no tracks to ask: the item
// leaves from the zombie's own position.
ZombiePoint TrackStart(const Zombie& zombie, const char* track, float dx, float dy, const Tavo::Image* picture)
{
    if (zombie.BodyReanim() == nullptr)
        return {zombie.mPosX, zombie.mPosY};
    const ZombiePoint at = zombie.GetTrackPosition(track);
    return CentredOn({at.mX + dx, at.mY + dy}, picture);
}

// A rest offset of the item beside the magnet: the base plus -10 to 10 px, x drawn before y.
void SetRestOffset(MagnetItem& item, float baseX, float baseY)
{
    item.mRestOffsetX = RandomFloat(20.0f) - 10.0f + baseX;
    item.mRestOffsetY = RandomFloat(20.0f) - 10.0f + baseY;
}
} // namespace

// Items are moved before the state is looked at, so they keep drifting while the magnet pulls or
// recharges, when the state branches return early.
void Plant::UpdateMagnetShroom()
{
    for (MagnetItem& item : mMagnetItems)
    {
        if (item.mItemType == MAGNET_ITEM_NONE)
            continue;
        const float dx = float(mX) + item.mRestOffsetX - item.mX;
        const float dy = float(mY) + item.mRestOffsetY - item.mY;
        // Each update covers 5% of the remaining way, so an item slows as it nears: 100 px becomes
        // 95, then 90.25. Within 20 px it stops.
        if (std::hypot(dx, dy) > 20.0f)
        {
            item.mX += dx * kDriftFraction;
            item.mY += dy * kDriftFraction;
        }
    }
    if (mBoard == nullptr)
        return;

    if (mState == PLANT_STATE_MAGNET_RECHARGING)
    {
        // The held item disappears only now, which also frees the slot for the next pull.
        if (mStateCountdown == 0)
        {
            mState = PLANT_STATE_READY;
            PlayBodyAnim("anim_idle", LOOP_REPEAT, 30, 10.0f + RandomFloat(5.0f));
            mMagnetItems[0].mItemType = MAGNET_ITEM_NONE;
        }
        return;
    }
    if (mState == PLANT_STATE_MAGNET_PULLING)
    {
        // The countdown has been running since the pull began, so the recharge lasts 1500 updates
        // less the time the clip took.
        if (BodyClipPlayed(BodyReanim()))
        {
            PlayBodyAnim("anim_nonactive_idle2", LOOP_REPEAT, 20, 2.0f);
            mState = PLANT_STATE_MAGNET_RECHARGING;
        }
        return;
    }

    if (Zombie* zombie = FindMetalZombie(*this))
    {
        PullItemFromZombie(*zombie);
        return;
    }
    GridItem* ladder = FindPlacedLadder(*this);
    if (ladder == nullptr)
        return;
    mState = PLANT_STATE_MAGNET_PULLING;
    mStateCountdown = kRechargeUpdates;
    PlayBodyAnim("anim_shooting", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    mBoard->mHost.PlaySoundEffect(SFX_MAGNETSHROOM);
    ladder->Die();
    // Dereferenced without a test because a magnet-shroom always gets its first slot.
    MagnetItem& item = *FindEmptyMagnetSlot();
    item.mX = float(mBoard->GridToPixelX(ladder->mColumn, ladder->mRow) + 40);
    item.mY = float(mBoard->GridToPixelY(ladder->mColumn, ladder->mRow));
    item.mRestOffsetX = RandomFloat(20.0f);
    item.mRestOffsetY = RandomFloat(20.0f) - 10.0f;
    item.mItemType = MAGNET_ITEM_LADDER_PLACED;
}

// State, countdown, clip and sound come first, so the magnet is spent even if no branch below
// finds an item. In the branches the starting point and damage index are read before the piece is
// removed, since both describe it while it is still worn. A zombie with a helmet and a shield
// loses the helmet first.
void Plant::PullItemFromZombie(Zombie& zombie)
{
    mState = PLANT_STATE_MAGNET_PULLING;
    mStateCountdown = kRechargeUpdates;
    PlayBodyAnim("anim_shooting", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    if (mBoard != nullptr)
        mBoard->mHost.PlaySoundEffect(SFX_MAGNETSHROOM);
    MagnetItem* slot = FindEmptyMagnetSlot();
    if (slot == nullptr)
        return;
    MagnetItem& item = *slot;

    ZombiePoint from{};
    if (zombie.mHelmType == HELMTYPE_PAIL)
    {
        from = TrackStart(zombie, "anim_bucket", 0.0f, 0.0f, IMAGE_REANIM_ZOMBIE_BUCKET1);
        // Adding the damage index picks the matching picture, so the three types of each kind must
        // be consecutive and in order of damage.
        item.mItemType = MAGNET_ITEM_PAIL_1 + zombie.GetHelmDamageIndex();
        zombie.mHelmType = HELMTYPE_NONE;
        zombie.mHelmHealth = 0;
        zombie.ShowTracks("anim_bucket", false);
        zombie.ShowTracks("anim_hair", true);
        SetRestOffset(item, 25.0f, 20.0f);
    }
    else if (zombie.mHelmType == HELMTYPE_FOOTBALL)
    {
        from = TrackStart(zombie, "zombie_football_helmet", 37.0f, -60.0f, nullptr);
        item.mItemType = MAGNET_ITEM_FOOTBALL_HELMET_1 + zombie.GetHelmDamageIndex();
        zombie.mHelmType = HELMTYPE_NONE;
        zombie.mHelmHealth = 0;
        zombie.ShowTracks("zombie_football_helmet", false);
        zombie.ShowTracks("anim_hair", true);
        SetRestOffset(item, 20.0f, 20.0f);
    }
    else if (zombie.mShieldType == SHIELDTYPE_DOOR)
    {
        from = TrackStart(zombie, "anim_screendoor", 0.0f, 0.0f, IMAGE_REANIM_ZOMBIE_SCREENDOOR1);
        item.mItemType = MAGNET_ITEM_DOOR_1 + zombie.GetShieldDamageIndex();
        zombie.DetachShield();
        zombie.mPhase = PHASE_NORMAL;
        // An eating zombie keeps its eating animation; others need a walk without the door.
        if (!zombie.mIsEating)
            zombie.StartWalkAnim(0);
        SetRestOffset(item, 30.0f, 0.0f);
    }
    else if (zombie.mShieldType == SHIELDTYPE_LADDER)
    {
        // The ladder starts from a fixed place relative to the zombie, not from a track.
        from = CentredOn({zombie.mPosX + 31.0f, zombie.mPosY + 20.0f}, IMAGE_REANIM_ZOMBIE_LADDER_5);
        item.mItemType = MAGNET_ITEM_LADDER_1 + zombie.GetShieldDamageIndex();
        zombie.DetachShield();
        SetRestOffset(item, 30.0f, 0.0f);
    }
    else if (zombie.mZombieType == POGO_ZOMBIE)
    {
        from = TrackStart(zombie, "Zombie_pogo_stick", 40.0f, 84.0f, IMAGE_REANIM_ZOMBIE_LADDER_5);
        // The arm alone chooses between the first and third stick pictures; the second is not used
        // here.
        item.mItemType = zombie.mHasArm ? MAGNET_ITEM_POGO_1 : MAGNET_ITEM_POGO_3;
        zombie.LosePogoStick(0);
        SetRestOffset(item, 30.0f, 0.0f);
    }
    else if (zombie.mZombieType == JACK_IN_THE_BOX_ZOMBIE && zombie.mPhase == PHASE_JACK_RUNNING)
    {
        from = TrackStart(zombie, "Zombie_jackbox_box", 0.0f, 0.0f, IMAGE_REANIM_ZOMBIE_JACKBOX_BOX);
        item.mItemType = MAGNET_ITEM_JACK_IN_THE_BOX;
        zombie.StopZombieSound();
        // Leaving the running phase with a new speed turns it into a plain walker, which
        // CarriesMetal then passes over.
        zombie.PickRandomSpeed();
        zombie.mPhase = PHASE_NORMAL;
        zombie.ShowTracks("Zombie_jackbox_box", false);
        zombie.ShowTracks("Zombie_jackbox_handle", false);
        SetRestOffset(item, 20.0f, 15.0f);
    }
    else if (zombie.mZombieType == DIGGER_ZOMBIE)
    {
        from = TrackStart(zombie, "Zombie_digger_pickaxe", 0.0f, 0.0f, IMAGE_REANIM_ZOMBIE_DIGGER_PICKAXE);
        item.mItemType = MAGNET_ITEM_PICKAXE;
        zombie.LosePickaxe();
        SetRestOffset(item, 45.0f, 15.0f);
    }
    else
        return;
    item.mX = from.mX;
    item.mY = from.mY;
}
