/*
 * Decides what a zombie in reach of something does to it, and carries that out on enemy zombies,
 * plants and brains. UpdateEating picks one victim per call and takes its health, while Bite and
 * BiteEffect search again for themselves and add sounds, flashes and the special answers of some
 * plants. Plant searches run through CanTargetPlant, whose answer depends on the purpose passed
 * in: eating, jumping, crushing or placing a ladder. StartEating and StopEating change mIsEating
 * together with the animation, so the flag should not be set apart from them.
 */
#include <algorithm>

#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_records.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr int32_t kBiteDamage = 4;
constexpr int32_t kEatenFlashUpdates = 50;
constexpr int32_t kBiteFlashUpdates = 25;
// A zomboni or catapult whose front is this far left runs the row's brain over.
constexpr int32_t kVehicleBrainReach = 20;
constexpr int32_t kHypnotisedParticle = 88;
constexpr int32_t kNutChipsParticle = 35;
constexpr int32_t kPeashooterDiedAdvice = 57;
constexpr int32_t kPlantBeingCarriedOff = 2;
constexpr float kHypnotisedSpeed = 0.17f;

// How far two spans of x overlap; negative when apart.
int32_t OverlapX(const Tavo::Rect& a, const Tavo::Rect& b)
{
    // Spans 150 to 200 and 110 to 170 give 170 - 150 = 20. Spans that merely touch give 0, and a
    // gap of 10 gives -10.
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
}

// The span of a plant that a zombie's mouth reaches, narrower than its cell.
Tavo::Rect PlantReach(const Plant& plant)
{
    // By default 10 units are trimmed from both sides: a plant at x 100 and 80 wide is reached
    // from 110 to 170. A tall nut keeps its full width after the shift, so its reach ends 10 past
    // its right edge, and a pumpkin loses 20 on the right alone.
    switch (plant.mSeedType)
    {
    case TALL_NUT:
        return {plant.mX + 10, plant.mY, plant.mWidth, plant.mHeight};
    case PUMPKIN:
        return {plant.mX, plant.mY, plant.mWidth - 20, plant.mHeight};
    case COB_CANNON:
        return {plant.mX, plant.mY, 140, plant.mHeight};
    default:
        return {plant.mX + 10, plant.mY, plant.mWidth - 20, plant.mHeight};
    }
}

bool IsNut(int32_t seedType)
{
    return seedType == WALL_NUT || seedType == TALL_NUT;
}

// Plants that go off by themselves: a zombie in front of one waits instead of biting while it is
// awake.
bool IsAwakeInstant(const Plant& plant)
{
    // Sleep is tested before the kind and the state, so a sleeping mushroom is bitten like an
    // ordinary plant.
    if (plant.mAsleep)
        return false;
    switch (plant.mSeedType)
    {
    case CHERRY_BOMB:
    case HYPNO_SHROOM:
    case ICE_SHROOM:
    case DOOM_SHROOM:
    case JALAPENO:
        return true;
    default:
        return plant.mState == 3 || plant.mState == 4 || plant.mState == 47 || plant.mState == 48;
    }
}

bool IsCellPool(const Board& board, int32_t col, int32_t row)
{
    // The bounds come first because the column and row index the array directly; a cell off the
    // board counts as not being pool.
    return col >= 0 && col < kMaxGridSizeX && row >= 0 && row < kMaxGridSizeY &&
           board.mGridSquares[col][row] == GRIDSQUARE_POOL;
}

} // namespace

// Tries enemies, then plants, then the brain, and the first one found ends the call. A hypnotised
// zombie skips the plants. Reaching the end means nothing was in reach, and that is where eating
// stops.
void Zombie::UpdateEating()
{
    if (Zombie* enemy = FindZombieTarget())
    {
        enemy->TakeDamage(4, DAMAGE_SKIP_SHIELD | DAMAGE_NO_FLASH);
        StartEating();
        if (enemy->mBodyHealth <= 0 && mBoard != nullptr)
            mBoard->mHost.PlaySample(SOUND_GULP);
        return;
    }
    if (!mHypnotized)
    {
        if (Plant* plant = FindPlantTarget(TARGET_EAT))
        {
            // EatPlant may decide to wait or to climb instead of biting. The call still ends here,
            // so neither the brain nor the StopEating below is considered while a plant is in the
            // way.
            EatPlant(*plant);
            return;
        }
    }
    // In the zombie-side puzzles a zombie that reached its row's brain bites that.
    if (IsIZombieMode(CurrentMode()) && mBoard != nullptr && mBoard->mChallenge->IZombieEatBrain(*this))
        return;
    if (mIsEating)
        StopEating();
}

// Returns the first match in the order the board stores its zombies, which need not be the nearest
// one.
Zombie* Zombie::FindZombieTarget() const
{
    if (mPhase == PHASE_DIGGER_TUNNELING || mBoard == nullptr)
        return nullptr;
    // Most boards hold no hypnotised zombie: then the others have no enemy to look for.
    if (!mHypnotized && mBoard->HypnotisedZombiesInPass() == 0)
        return nullptr;
    const Tavo::Rect attack = GetAttackRect();
    for (Zombie& other : mBoard->mZombies)
    {
        // Equal mHypnotized flags mean both zombies are on the same side, so a normal zombie
        // fights hypnotised ones and the other way round.
        if (&other == this || other.mDead || other.mRow != mRow || other.mHypnotized == mHypnotized)
            continue;
        // The first test is a range over the phase values, so a phase inserted between these two
        // in the enum becomes untouchable as well.
        if ((other.mPhase >= PHASE_DYING && other.mPhase <= PHASE_BUNGEE_DIVING_SCREAMING) ||
            other.mPhase == PHASE_BUNGEE_RISING || other.mPhase == PHASE_DIGGER_TUNNELING ||
            other.mPhase == PHASE_BALLOON_FLYING || other.mPhase == PHASE_BALLOON_POPPING ||
            other.mHeightState == HEIGHT_HELD_BY_BUNGEE)
            continue;
        // An enemy that is already eating is met as soon as the two touch.
        if (OverlapX(attack, other.GetHitRect()) >= (other.mIsEating ? 0 : 20))
            return &other;
    }
    return nullptr;
}

// Returns the first plant in storage order that lies in this row, overlaps by at least 20 and
// passes CanTargetPlant. An attack span of 150 to 200 against a reach of 110 to 170 just
// qualifies; one unit further right it overlaps by 19 and is refused.
Plant* Zombie::FindPlantTarget(int32_t targetKind) const
{
    if (mBoard == nullptr)
        return nullptr;
    const Tavo::Rect attack = GetAttackRect();
    for (Plant& plant : mBoard->mPlants)
    {
        if (plant.mRow != mRow)
            continue;
        if (OverlapX(attack, PlantReach(plant)) >= 20 && CanTargetPlant(plant, targetKind))
            return &plant;
    }
    return nullptr;
}

// Runs the general refusals first, then the rules of the zombie's phase and of the purpose. The
// order matters, because several branches return a final answer and skip what follows them.
bool Zombie::CanTargetPlant(const Plant& plant, int32_t targetKind) const
{
    if (mBoard == nullptr)
        return false;
    const Board& board = *mBoard;
    if (IsWallnutBowlingLevel(board.Mode(), board.mLevel) && targetKind != TARGET_JUMP)
        return false;
    // Dead, squished and carried-off plants can still be in the board's list, so they have to be
    // filtered out here.
    if ((plant.mSeedType == SQUASH && plant.mState >= 5 && plant.mState <= 7) || plant.mSquished ||
        plant.mBungeeState == kPlantBeingCarriedOff || plant.mDead || plant.mSeedType == TANGLE_KELP)
        return false;
    const bool inWater = IsCellPool(board, plant.mColumn, plant.mRow);
    // A zombie outside the pool cannot reach a plant in a pool cell. The opposite case is not
    // refused here.
    if (!mInPool && inWater)
        return false;
    // While tunnelling, a digger meets nothing but a potato mine in state 0. This answer is final,
    // so the covering-plant rule below does not apply to it.
    if (mPhase == PHASE_DIGGER_TUNNELING)
        return plant.mSeedType == POTATO_MINE && plant.mState == 0;
    if (plant.mSeedType == SPIKEWEED || plant.mSeedType == SPIKEROCK)
    {
        // Other zombies walk over spikes lying on plain ground. In a pool cell or on a flower pot
        // the spikes can be targeted by them too.
        const bool crushes = mZombieType == ZOMBONI || mZombieType == GARGANTUAR || mZombieType == REDEYED_GARGANTUAR;
        if (!crushes && !inWater && board.GetFlowerPotAt(plant.mColumn, plant.mRow) == nullptr)
            return false;
    }
    if (targetKind == TARGET_CRUSH)
    {
        if (plant.mSeedType == CHERRY_BOMB || plant.mSeedType == SQUASH || plant.mSeedType == JALAPENO ||
            plant.mSeedType == BLOVER)
            return false;
        // These two can be crushed in their sleep; awake they are left to go off.
        if (plant.mSeedType == ICE_SHROOM || plant.mSeedType == DOOM_SHROOM)
            return plant.mAsleep;
    }
    // A nut or pumpkin without a ladder is kept for the ladder: refused as food and accepted as a
    // ladder target. Once a ladder stands in the cell, both answers turn round.
    if (mPhase == PHASE_LADDER_CARRYING || mPhase == PHASE_LADDER_PLACING)
    {
        const bool blocking = (IsNut(plant.mSeedType) || plant.mSeedType == PUMPKIN) &&
                              board.GetGridItemAt(GRIDITEM_LADDER, plant.mColumn, plant.mRow) == nullptr;
        if (targetKind == TARGET_EAT && blocking)
            return false;
        if (targetKind == TARGET_LADDER)
            return blocking;
    }
    if (targetKind == TARGET_EAT)
    {
        // The pumpkin around a plant is eaten first.
        const Plant* top = board.GetTopPlantAt(plant.mColumn, plant.mRow, TOPPLANT_EATING_ORDER);
        // A covered plant becomes food only when the top one cannot itself be eaten. The recursion
        // ends as soon as the plant asked about is its own top plant.
        return top == nullptr || top == &plant || !CanTargetPlant(*top, TARGET_EAT);
    }
    if (targetKind == TARGET_JUMP)
    {
        // For a jump the plant in the normal position speaks for the cell, so a pumpkin or pot
        // there is passed over while that plant can be targeted.
        const Plant* main = board.GetTopPlantAt(plant.mColumn, plant.mRow, TOPPLANT_ONLY_NORMAL_POSITION);
        return main == nullptr || main == &plant || !CanTargetPlant(*main, TARGET_JUMP);
    }
    return true;
}

// Deals one bite, unless an earlier step turns it into a wait, a climb or a special action. Those
// steps stand before the damage, so a plant loses no health when one of them applies.
void Zombie::EatPlant(Plant& plant)
{
    if (mPhase == PHASE_DANCER_MOONWALK)
    {
        // A moonwalking dancer does not bite; its countdown is cut to 1 instead.
        mPhaseCountdown = 1;
        return;
    }
    if (mChangingLane || mBoard == nullptr)
        return;
    Board& board = *mBoard;
    if (mZombieType != DIGGER_ZOMBIE && board.GetGridItemAt(GRIDITEM_LADDER, plant.mColumn, plant.mRow) != nullptr)
    {
        StopEating();
        // Remembering the column stops the zombie from starting the same climb again. Even when no
        // climb starts, the ladder still protects the plant from this bite.
        if (mHeightState == HEIGHT_NORMAL && plant.mColumn != mLastLadderColumn)
        {
            mHeightState = HEIGHT_CLIMBING_LADDER;
            mLastLadderColumn = plant.mColumn;
        }
        return;
    }
    // Comes before the waiting cases, so the eating animation runs in front of a plant that takes
    // no damage.
    StartEating();
    if (IsAwakeInstant(plant) || (plant.mSeedType == POTATO_MINE && plant.mState != 0))
        return;
    if (plant.mSeedType == BLOVER)
    {
        plant.DoSpecial();
        return;
    }
    // Bites on odd ages are dropped, so two successive ages cost a plant 4 health instead of 8.
    if (IsChilled() && mAge % 2 == 1)
        return;

    const GameMode mode = board.Mode();
    const bool iZombie = IsIZombieMode(mode);
    const int32_t health = plant.mHealth;
    // Sun is dropped when a bite crosses a multiple of 40: from 82 to 78 the quotient falls from 2
    // to 1. From 4 to 0 the quotient stays 0, which is why the fatal bite has its own test.
    if (iZombie && plant.mSeedType == SUNFLOWER &&
        ((health - kBiteDamage) / 40 < health / 40 || health - kBiteDamage <= 0))
        board.AddCoin(plant.mX, plant.mY, COIN_SUN, 2);
    // A zombie nobody shoots at bites the nuts harder in the I-zombie levels.
    const bool hardBite =
        iZombie && mHitFlashCountdown < -500 && (IsNut(plant.mSeedType) || plant.mSeedType == PUMPKIN);
    plant.mEatenCountdown = kEatenFlashUpdates;
    plant.mHealth -= hardBite ? 2 * kBiteDamage : kBiteDamage;
    if (plant.mHealth > 0)
        return;

    board.mHost.PlaySample(SOUND_GULP);
    ++board.mPlantsLost;
    // The plant's kind and column are read again below, so its record must stay readable after
    // Die.
    plant.Die();
    board.mChallenge->GemrotAddCrater(&plant);
    if (mode == GAMEMODE_ADVENTURE && board.mLevel >= 2 && board.mLevel <= 4 && board.IsFirstPlayThrough() &&
        plant.mSeedType == PEASHOOTER && plant.mColumn >= 5)
    {
        int32_t plants = 0;
        // Dead plants are skipped because their records may still be in the list.
        for (const Plant& other : board.mPlants)
            plants += other.mDead ? 0 : 1;
        if (plants < 15)
            board.DisplayAdvice("[ADVICE_PEASHOOTER_DIED]", 9, kPeashooterDiedAdvice);
    }
}

// Callers may repeat this on each update: the guard keeps the clip from restarting. A tunnelling
// digger sets the flag but keeps its digging animation.
void Zombie::StartEating()
{
    if (mIsEating)
        return;
    mIsEating = true;
    if (mPhase == PHASE_DIGGER_TUNNELING)
        return;
    if (mPhase == PHASE_LADDER_CARRYING)
        PlayZombieReanim("anim_laddereat", LOOP_REPEAT, 20, 0.0f);
    else if (mPhase == PHASE_NEWSPAPER_ANGRY)
        PlayZombieReanim("anim_eat_nopaper", LOOP_REPEAT, 20, 0.0f);
    else if (mZombieType != SNORKEL_ZOMBIE)
        PlayZombieReanim("anim_eat", LOOP_REPEAT, 20, 0.0f);
    if (mShieldType == SHIELDTYPE_DOOR)
        SetArmLayers(false);
}

// Undoes StartEating, with the same exceptions for the tunnelling digger and the snorkel zombie.
void Zombie::StopEating()
{
    if (!mIsEating)
        return;
    mIsEating = false;
    if (mPhase == PHASE_DIGGER_TUNNELING)
        return;
    if (BodyReanim() != nullptr && mZombieType != SNORKEL_ZOMBIE)
        StartWalkAnim(20);
    if (mShieldType == SHIELDTYPE_DOOR)
        SetArmLayers(true);
    UpdateAnimSpeed();
}

// Plays the sound of a bite and triggers hypno-shroom and garlic. Ordinary damage is left to
// EatPlant.
void Zombie::Bite()
{
    if (mPhase == PHASE_SNORKEL_UP_TO_EAT)
        return;
    Plant* plant = FindPlantTarget(TARGET_EAT);
    if (plant == nullptr)
    {
        PlayZombieSound(mHypnotized ? SFX_CHOMPSOFT : SFX_CHOMP);
        return;
    }
    // EatPlant only waits in front of an awake hypno-shroom, so this is where it gets eaten, in a
    // single bite.
    if (plant->mSeedType == HYPNO_SHROOM && !plant->mAsleep)
    {
        PlayZombieSound(SFX_FLOOP);
        plant->Die();
        if (mBoard != nullptr)
            mBoard->mHost.PlaySample(SOUND_MINDCONTROLLED);
        BecomeHypnotised();
        return;
    }
    if (plant->mSeedType == GARLIC)
    {
        if (mChangingLane)
            return;
        // From here on EatPlant returns early, so the garlic loses no more health to this zombie
        // during the change of lane.
        mChangingLane = true;
        mLaneChangeCounter = 0;
        UpdateAnimSpeed();
        PlayZombieSound(SFX_CHOMP);
        return;
    }
    PlayZombieSound(IsNut(plant->mSeedType) || plant->mSeedType == PUMPKIN ? SFX_CHOMPSOFT : SFX_CHOMP);
}

// Turns the zombie to the other side and cuts its links with former companions, in both directions
// where a partner is still found.
void Zombie::BecomeHypnotised()
{
    mHypnotized = true;
    mPortalColumn = -1;
    if (mBoard != nullptr)
    {
        Board& board = *mBoard;
        board.NoteZombieHypnotised();
        if (mZombieType == DANCING_ZOMBIE)
            std::fill(std::begin(mFollowerIds), std::end(mFollowerIds), 0u);
        else if (mZombieType == BACKUP_DANCER)
        {
            // The leader may be gone already. If it is found, this zombie's id in its list becomes
            // 0, the value that marks a free slot.
            if (Zombie* leader = board.ZombieFromId(mPartnerId))
                std::replace(std::begin(leader->mFollowerIds), std::end(leader->mFollowerIds),
                             board.mZombies.IdOf(this), 0u);
            mPartnerId = 0;
        }
        else if (mPartnerId != 0)
        {
            if (Zombie* partner = board.ZombieFromId(mPartnerId))
                partner->mPartnerId = 0;
            mPartnerId = 0;
        }
    }
    CreateParticleSystem(kHypnotisedParticle, mPosX + 60.0f, mPosY + 40.0f, mRenderOrder + 1);
    // The last zombie of the level may have turned.
    CheckLevelWon();
    mSpeed = kHypnotisedSpeed;
    mAnimTicksPerFrame = 18;
    UpdateAnimSpeed();
}

// Shows a bite without taking health. Unlike UpdateEating, it looks for a brain before a plant.
void Zombie::BiteEffect()
{
    if (mPhase == PHASE_SNORKEL_UP_TO_EAT)
        return;
    if (IsIZombieMode(CurrentMode()) && mBoard != nullptr)
    {
        if (GridItem* brain = mBoard->mChallenge->IZombieGetBrainTarget(*this))
        {
            brain->mSeeThroughCounter = std::max(brain->mSeeThroughCounter, kBiteFlashUpdates);
            return;
        }
    }
    Plant* plant = FindPlantTarget(TARGET_EAT);
    if (plant == nullptr)
        return;
    // Taking the larger value keeps a longer flash that is already running.
    plant->mFlashCountdown = std::max(plant->mFlashCountdown, kBiteFlashUpdates);
    if (!IsNut(plant->mSeedType))
        return;
    // Places the chips near the mouth; the corrections below add up for kinds whose pose or
    // direction differs.
    float x = mPosX + 37.0f;
    float y = mPosY + 40.0f + GetDrawPos().mBodyOffsetY;
    if (mZombieType == SNORKEL_ZOMBIE || mZombieType == DOLPHIN_RIDER_ZOMBIE)
    {
        x -= 7.0f;
        y += 70.0f;
    }
    if (IsWalkingBackwards())
        x += 47.0f;
    if (mZombieType == BALLOON_ZOMBIE)
        y += 47.0f;
    if (mZombieType == IMP)
    {
        x += 24.0f;
        y += 40.0f;
    }
    CreateParticleSystem(kNutChipsParticle, x, y, mRow * 10000 + 305000);
}

void Zombie::SetGarlicFace(bool on)
{
    // The comparison relies on the order of the kinds: those after the ducky tube zombie have no
    // garlic face. Sunglasses use the same head track, so they rule it out too.
    if ((mBoard != nullptr && mBoard->mHiddenModes[kHiddenModeSunglasses]) || mZombieType > DUCKY_TUBE_ZOMBIE ||
        mZombieType == FOOTBALL_ZOMBIE)
        return;
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    if (on)
    {
        body->SetTrackImage("anim_head1", IMAGE_REANIM_ZOMBIE_HEAD_GROSSOUT);
        for (const char* track : {"anim_head2", "anim_head_jaw", "anim_tongue"})
            body->SetTrackRenderGroup(track, kRenderGroupHidden);
        return;
    }
    // Without this a zombie that has lost its head would get its jaw and tongue back.
    if (!mHasHead)
        return;
    body->SetTrackImage("anim_head1", nullptr);
    body->SetTrackRenderGroup("anim_head2", kRenderGroupNormal);
    body->SetTrackRenderGroup("anim_head_jaw", kRenderGroupNormal);
    if (mTongueVariant)
        body->SetTrackRenderGroup("anim_tongue", kRenderGroupNormal);
}

void Zombie::SquishPlantsInCell(int32_t column, int32_t row, int32_t targetKind)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    for (Plant& plant : board.mPlants)
    {
        // Skipping plants already squished keeps mPlantsLost from counting one twice.
        if (plant.mDead || plant.mSquished || plant.mColumn != column || plant.mRow != row)
            continue;
        // A spikerock survives here whatever the purpose, while spikeweed survives a vehicle but
        // not a call made with TARGET_EAT.
        if (plant.mSeedType == SPIKEROCK || (plant.mSeedType == SPIKEWEED && targetKind == TARGET_CRUSH))
            continue;
        plant.Crush();
        ++board.mPlantsLost;
    }
}

void Zombie::CrushPlantsAhead()
{
    if (mBoard == nullptr)
        return;
    const Tavo::Rect attack = GetAttackRect();
    for (Plant& plant : mBoard->mPlants)
    {
        if (plant.mRow != mRow || plant.mSeedType == SPIKEWEED || plant.mSeedType == SPIKEROCK)
            continue;
        if (OverlapX(attack, PlantReach(plant)) >= 20 && CanTargetPlant(plant, TARGET_CRUSH))
        {
            SquishPlantsInCell(plant.mColumn, plant.mRow, TARGET_CRUSH);
            // One cell is flattened per call; SquishPlantsInCell has already dealt with the other
            // plants standing in it.
            break;
        }
    }
    // A vehicle reaching the house end of its row runs the brain over.
    if (!IsIZombieMode(CurrentMode()) || IsWalkingBackwards() || attack.x > kVehicleBrainReach)
        return;
    GridItem* brain = mBoard->GetGridItemAt(GRIDITEM_IZOMBIE_BRAIN, 0, mRow);
    if (brain != nullptr && brain->mState != kBrainStateSquished)
        mBoard->mChallenge->IZombieSquishBrain(*brain);
}
