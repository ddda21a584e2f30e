/*
 * Runs a bungee's visit as a chain of phases: dive, hang, grab and rise, or dive, set a carried
 * zombie down and rise. The cell in mTargetColumn and mRow comes from a weighted draw or from the
 * caller, and the umbrella check, the grab and the choices of other bungees all read it. The
 * carried zombie and the grabbed plant are kept as ids and looked up again when needed, since
 * either may be gone by then. UpdateBungee sets and reads mPhaseCountdown but does not count it
 * down.
 */
#include <array>
#include <cstdint>

#include "effects/core/curves.h"
#include "effects/core/reanimation.h"
#include "effects/core/weighted_random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// Values of Plant::mBungeeState: the first holds while the grab plays, the second from the lift
// on; a plant with the second cannot be grabbed again.
constexpr int32_t kGrabbed = 1;
constexpr int32_t kCarriedOff = 2;
// A bungee on its target sits in front of the row's zombies; grabbing, in front of its plants.
constexpr int32_t kBungeeRowOrder = 303004;
// In row 2 this makes 325000 against 323004 for a bungee that is not grabbing.
constexpr int32_t kGrabbingRowOrder = 305000;
constexpr int32_t kBouncedOrder = 400001;
constexpr int32_t kPlantCellWeight = 10000;
constexpr int32_t kEmptyCellWeight = 1;
// Altitude change per update; rising from the ground to 600 takes 75 updates.
constexpr float kDiveStep = 8.0f;
// The whoosh of a bungee falling alone, heard once on the way down.
constexpr float kWhooshAltitude = 2596.0f;
constexpr float kScreamAltitude = 1500.0f;
// From here down to the ground each update looks for an umbrella leaf.
constexpr float kReachAltitude = 40.0f;
constexpr float kGoneAltitude = 600.0f;
constexpr int32_t kHangUpdates = 300;
constexpr int32_t kDisplayBob = 200;
constexpr float kRaiseRate = 36.0f;
constexpr float kGrabRate = 24.0f;

// Accepts null, so the result of GetTopPlantAt can be passed straight in.
bool IsSunProducer(const Plant* plant)
{
    return plant != nullptr && IsOneOf(plant->mSeedType, {SUNFLOWER, SUN_SHROOM, TWIN_SUNFLOWER});
}

// A live bungee that has a target cell, other than the one asking.
bool IsOtherAimingBungee(const Zombie& other, const Zombie& self)
{
    return &other != &self && other.mZombieType == BUNGEE_ZOMBIE && !other.mDead &&
           !other.IsDying() && other.mTargetColumn >= 0;
}
} // namespace

// Lists the cells that may be taken and draws one by weight; a negative column opens columns 0 to
// 8, any other value only that column.
void Zombie::PickBungeeTarget(int32_t column)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    int32_t aimedAtSun = 0;
    for (const Zombie& other : board.mZombies)
    {
        if (IsOtherAimingBungee(other, *this) &&
            IsSunProducer(board.GetTopPlantAt(other.mTargetColumn, other.mRow, TOPPLANT_BUNGEE_ORDER)))
            ++aimedAtSun;
    }
    // Holds when the others already aim at all sun plants but one, which is then spared: with
    // three plants and two aimed at, 2 == 3 - 1. A sole sun plant is spared as well, since 0 == 1
    // - 1.
    const bool spareSun = aimedAtSun == board.CountSunPlants() - 1;

    std::array<WeightedEntry, size_t(kMaxGridSizeX) * kMaxGridSizeY> cells{};
    int32_t count = 0;
    const int32_t first = column < 0 ? 0 : column;
    const int32_t last = column < 0 ? 8 : column;
    for (int32_t col = first; col <= last && col < kMaxGridSizeX; ++col)
    {
        for (int32_t row = 0; row < 6; ++row)
        {
            if (board.GetGridItemAt(GRIDITEM_GRAVESTONE, col, row) != nullptr ||
                board.mGridSquares[col][row] == GRIDSQUARE_DIRT)
                continue;
            const Plant* top = board.GetTopPlantAt(col, row, TOPPLANT_BUNGEE_ORDER);
            if (top != nullptr && IsOneOf(top->mSeedType, {GRAVE_BUSTER, COB_CANNON}))
                continue;
            if (spareSun && IsSunProducer(top))
                continue;
            bool taken = false;
            for (const Zombie& other : board.mZombies)
            {
                if (IsOtherAimingBungee(other, *this) && other.mRow == row && other.mTargetColumn == col)
                    taken = true;
            }
            if (taken)
                continue;
            // One planted cell outweighs 40 bare ones by 10000 to 40, so bare cells hardly count
            // while a plant can be taken.
            cells[size_t(count++)] = {col, row, top != nullptr ? kPlantCellWeight : kEmptyCellWeight};
        }
    }
    const WeightedEntry* picked = PickWeightedRandomEntry(cells.data(), count);
    if (picked == nullptr)
    {
        // With no cell to go to the bungee is removed, so a caller must expect mDead afterwards.
        DieNoLoot();
        return;
    }
    mTargetColumn = picked->mX;
    mRow = picked->mY;
    mRenderOrder = mRow * 10000 + kBungeeRowOrder;
    mPosX = float(board.GridToPixelX(mTargetColumn, mRow));
    mPosY = GetPosYForRow(mRow);
}

// Places this bungee over a given cell with a zombie to set down. Phase and altitude are not
// touched, so the bungee has to be in a diving phase for UpdateBungee to finish the drop.
void Zombie::BungeeDropZombie(Zombie* zombie, int32_t column, int32_t row)
{
    if (mBoard == nullptr || zombie == nullptr)
        return;
    mTargetColumn = column;
    mRow = row;
    mRenderOrder = row * 10000 + kBungeeRowOrder;
    mPosX = float(mBoard->GridToPixelX(column, row));
    mPosY = GetPosYForRow(row);
    PlayZombieReanim("anim_raise", LOOP_ONCE_THEN_HOLD, 0, kRaiseRate);
    if (Reanimation* body = BodyReanim())
        body->mAnimTime = 0.0f;
    mPartnerId = mBoard->mZombies.IdOf(zombie);

    zombie->mPosX = mPosX - 15.0f;
    zombie->mRow = row;
    zombie->mPosY = zombie->GetPosYForRow(row);
    // IsHittableBy refuses a zombie in this state; the landing in UpdateBungee ends it.
    zombie->mHeightState = HEIGHT_HELD_BY_BUNGEE;
    zombie->PlayZombieReanim("anim_idle", LOOP_REPEAT, 0, 0.0f);
    if (Reanimation* held = zombie->BodyReanim())
        held->mAnimTime = 0.0f;
    zombie->mRenderOrder = mRenderOrder + 1;
}

void Zombie::UpdateBungee()
{
    // Ice and butter stop the whole step, so altitude and phase stay where they are.
    if (mDead || IsDying() || IsFrozenOrButtered())
        return;
    Board* board = mBoard;
    switch (mPhase)
    {
    case PHASE_BUNGEE_DIVING:
    case PHASE_BUNGEE_DIVING_SCREAMING:
    {
        const float before = mAltitude;
        mAltitude -= kDiveStep;
        Zombie* carried = board != nullptr ? board->ZombieFromId(mPartnerId) : nullptr;
        // Comparing both sides of the step catches the crossing once, as in 2600 to 2592.
        if (before > kWhooshAltitude && mAltitude <= kWhooshAltitude && carried == nullptr)
            PlayZombieSound(SFX_GRASSSTEP);
        const bool finalBoss = board != nullptr && IsFinalBossLevel(board->Mode(), board->mLevel);
        // The change of phase also marks the scream as done; both diving phases run this same
        // case.
        if (mPhase == PHASE_BUNGEE_DIVING && mAltitude < kScreamAltitude && !finalBoss)
        {
            PlayZombieSound(SFX_BUNGEE_SCREAM);
            mPhase = PHASE_BUNGEE_DIVING_SCREAMING;
        }
        if (mAltitude > kReachAltitude)
            break;
        if (board != nullptr)
        {
            if (Plant* umbrella = board->FindUmbrellaLeafNear(mTargetColumn, mRow))
            {
                board->mHost.PlaySample(SOUND_BOING);
                PlayZombieSound(SFX_THROW2);
                umbrella->DoSpecial();
                // The bounce leaves before the landing code, so a carried zombie stays held and
                // mPartnerId stays set.
                mPhase = PHASE_BUNGEE_RISING;
                mRenderOrder = kBouncedOrder;
                mBlockedByUmbrella = true;
                break;
            }
        }
        if (mAltitude > 0.0f)
            break;
        mAltitude = 0.0f;
        if (carried != nullptr)
        {
            carried->mHeightState = HEIGHT_NORMAL;
            carried->StartWalkAnim(0);
            mPartnerId = 0;
            mPhase = PHASE_BUNGEE_RISING;
            PlayZombieReanim("anim_raise", LOOP_ONCE_THEN_HOLD, 0, kRaiseRate);
        }
        else
        {
            // This is also reached when the id no longer finds a zombie; the bungee then goes for
            // a plant.
            mPartnerId = 0;
            mPhase = PHASE_BUNGEE_HANGING;
            mPhaseCountdown = kHangUpdates;
            PlayZombieReanim("anim_idle", LOOP_REPEAT, 5, kGrabRate);
            if (Reanimation* body = BodyReanim())
                body->mAnimTime = 0.5f;
        }
        break;
    }
    case PHASE_BUNGEE_HANGING:
        if (mPhaseCountdown != 0)
            break;
        PlayZombieReanim("anim_grab", LOOP_ONCE_THEN_HOLD, 20, kGrabRate);
        if (board != nullptr)
        {
            Plant* plant = board->GetTopPlantAt(mTargetColumn, mRow, TOPPLANT_BUNGEE_ORDER);
            // In these three states a squash cannot be grabbed; FindCatapultTarget passes it over
            // too.
            const bool jumpingSquash = plant != nullptr && plant->mSeedType == SQUASH && plant->mState >= 5 &&
                                       plant->mState <= 7;
            // With nothing fit to take, the grab still plays and the bungee rises without a plant.
            if (plant != nullptr && !jumpingSquash && !plant->mSquished && plant->mBungeeState != kCarriedOff &&
                !plant->mDead && !IsOneOf(plant->mSeedType, {COB_CANNON, GRAVE_BUSTER}))
            {
                mGrabbedPlantId = board->mPlants.IdOf(plant);
                plant->mBungeeState = kGrabbed;
                mRenderOrder = mRow * 10000 + kGrabbingRowOrder;
            }
        }
        mPhase = PHASE_BUNGEE_GRABBING;
        break;
    case PHASE_BUNGEE_GRABBING:
        // A missing body counts as finished, or the bungee would stay in this phase.
        if (const Reanimation* body = BodyReanim(); body == nullptr || body->mLoopCount > 0)
        {
            BungeeLiftTarget();
            mPhase = PHASE_BUNGEE_RISING;
        }
        break;
    case PHASE_BUNGEE_RISING:
        mAltitude += kDiveStep;
        if (mAltitude >= kGoneAltitude)
            DieNoLoot();
        break;
    case PHASE_BUNGEE_DISPLAY:
        // The altitude follows the countdown, which restarts at 200, so the bobbing goes on
        // without end.
        mAltitude = float(CurveAnimateInt(kDisplayBob, 0, mPhaseCountdown, 40, 0, CURVE_SIN_WAVE));
        if (mPhaseCountdown <= 0)
            mPhaseCountdown = kDisplayBob;
        break;
    default:
        break;
    }
    mX = int32_t(mPosX);
    mY = int32_t(mPosY);
}

void Zombie::BungeeLiftTarget()
{
    PlayZombieReanim("anim_raise", LOOP_ONCE_THEN_HOLD, 0, kRaiseRate);
    if (Reanimation* body = BodyReanim())
        body->mAnimTime = 0.0f;
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // The plant may have died while the grab played, in which case the bungee rises alone.
    Plant* plant = board.mPlants.Find(mGrabbedPlantId);
    if (plant == nullptr || plant->mDead)
        return;
    plant->mBungeeState = kCarriedOff;
    PlayZombieSound(SFX_FLOOP);
    if (Reanimation* plantBody = FindLiveReanimation(plant->mBodyReanimId))
        plantBody->mAnimRate = 0.1f;
    // A cattail taken from under a pumpkin is replaced by a lily pad, so the pumpkin does not stay
    // in the cell alone.
    if (plant->mSeedType == CATTAIL && board.GetTopPlantAt(plant->mColumn, plant->mRow, TOPPLANT_ONLY_PUMPKIN) != nullptr)
        board.NewPlant(plant->mColumn, plant->mRow, LILY_PAD, SEED_NONE);
    if (IsIZombieMode(board.Mode()))
        board.mChallenge->DropSunFromSunflower(*plant);
}
