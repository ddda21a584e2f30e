/*
 * Runs the gargantuar's smash and throw, and the flight of the imp it throws. UpdateGargantuar
 * starts an action by setting a phase and a clip, then on later updates waits for the clip to pass
 * a set time before the blow or throw takes effect. ThrowImp hands over to a newly added zombie in
 * PHASE_IMP_FLYING, which UpdateImpFlight carries down to the ground and back to normal walking.
 */
#include <algorithm>
#include <cstdint>

#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/data/game_mode.h"
#include "game/modes/mode_rules.h"
#include "game/units/plant.h"
#include "game/units/plant_abilities.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr float kSmashTime = 0.64f;
constexpr float kThrowTime = 0.74f;
constexpr int32_t kSpikeRockHurt = 20;
// The imp lands this far left of the throw point's x 360, less on the roof's slope.
constexpr float kThrowBaseX = 360.0f;
constexpr float kRoofThrowShorter = 180.0f;
constexpr float kMinimumThrow = 40.0f;
constexpr float kMinimumRoofThrow = -140.0f;
constexpr float kLongThrow = 140.0f;
constexpr float kThrowSpread = 100.0f;
constexpr float kImpHandX = 133.0f;
constexpr float kImpStartAltitude = 88.0f;
constexpr float kImpFlightSpeed = 3.0f;
// This equals 2 * flight speed 3 / gravity 0.05, the factor that turns a distance into a starting
// rise. Changing the speed or the gravity means changing it as well.
constexpr float kImpFlightUpdates = 120.0f;
constexpr float kImpGravity = 0.05f;

bool IsVaseLevel(const Board& board)
{
    return IsSpookyPotsLevel(board.Mode(), board.mLevel);
}
} // namespace

// From x 600 the distance is 240, or 60 on the roof. From x 380 it would be 20 and is raised to
// 40; on the roof it may go down to -140, which starts the imp downwards.
float Zombie::ImpThrowDistance(float posX, bool roof)
{
    const float distance = posX - kThrowBaseX - (roof ? kRoofThrowShorter : 0.0f);
    return std::max(distance, roof ? kMinimumRoofThrow : kMinimumThrow);
}

void Zombie::UpdateGargantuar()
{
    Reanimation* body = BodyReanim();
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    GridItem* pot = nullptr;
    if (IsVaseLevel(board))
        pot = board.GetGridItemAt(GRIDITEM_SCARY_POT, board.PixelToGridX(mX + 75, mY), mRow);

    // Running actions are handled before the frozen and headless checks, so those block the start
    // of an action but do not cancel one here.
    if (mPhase == PHASE_GARGANTUAR_SMASHING)
    {
        if (body != nullptr && body->CrossedTime(kSmashTime))
        {
            // The target is looked up at the moment of impact, so a plant that went away during
            // the swing is not hit.
            if (Plant* plant = FindPlantTarget(TARGET_EAT))
            {
                if (plant->mSeedType == SPIKEROCK)
                {
                    TakeDamage(kSpikeRockHurt, DAMAGE_SPIKES);
                    plant->SpikeRockHitByGargantuar();
                    // SquishPlantsInCell passes over the spikerock itself, so this call flattens
                    // whatever shares its cell.
                    if (plant->mHealth <= 0)
                        SquishPlantsInCell(plant->mColumn, plant->mRow, TARGET_EAT);
                }
                else
                    SquishPlantsInCell(plant->mColumn, plant->mRow, TARGET_EAT);
            }
            if (pot != nullptr)
                board.mChallenge->SpookyPotsOpenPot(pot);
            if (IsIZombieMode(CurrentMode()))
            {
                if (GridItem* brain = board.mChallenge->IZombieGetBrainTarget(*this))
                    board.mChallenge->IZombieSquishBrain(*brain);
            }
            PlayZombieSound(SFX_GARGANTUAR_THUMP);
            ShakeBoard(board, 12, 0, 3);
        }
        // A missing body counts as a finished clip; otherwise the zombie would stay in this phase.
        if (body == nullptr || body->mLoopCount > 0)
        {
            mPhase = PHASE_NORMAL;
            StartWalkAnim(20);
        }
        return;
    }

    if (mPhase == PHASE_GARGANTUAR_THROWING)
    {
        if (body != nullptr && body->CrossedTime(kThrowTime))
            ThrowImp();
        if (body == nullptr || body->mLoopCount > 0)
        {
            mPhase = PHASE_NORMAL;
            StartWalkAnim(20);
        }
        return;
    }

    if (IsFrozenOrButtered() || !mHasHead)
        return;
    // Needs less than half health and a position beyond x 400. ThrowImp clears mHasObject, so the
    // imp is thrown once.
    if (mHasObject && mBodyHealth < mBodyMaxHealth / 2 && mPosX - kThrowBaseX > kMinimumThrow)
    {
        mPhase = PHASE_GARGANTUAR_THROWING;
        PlayZombieReanim("anim_throw", LOOP_ONCE_THEN_HOLD, 20, 24.0f);
        return;
    }
    // A brain of the zombie-side puzzles is smashed as a plant is.
    const bool brain = IsIZombieMode(CurrentMode()) && board.mChallenge->IZombieGetBrainTarget(*this) != nullptr;
    if (FindPlantTarget(TARGET_EAT) != nullptr || pot != nullptr || brain)
    {
        mPhase = PHASE_GARGANTUAR_SMASHING;
        PlayZombieSound(SFX_LOWGROAN);
        PlayZombieReanim("anim_smash", LOOP_ONCE_THEN_HOLD, 20, 16.0f);
    }
}

void Zombie::ThrowImp()
{
    mHasObject = false;
    ShowTracks("Zombie_imp", false);
    HideTrackNamed(BodyReanim(), "Zombie_gargantuar_whiterope");
    PlayZombieSound(SFX_SWING);
    if (mBoard == nullptr)
        return;
    Zombie* imp = mBoard->AddZombie(IMP, mFromWave);
    if (imp == nullptr)
        return;
    float distance = ImpThrowDistance(mPosX, IsRoofBackground(mBoard->mBackground));
    // Long throws vary: 240 becomes something between 140 and 240.
    if (distance > kLongThrow)
        distance -= RandomFloat(kThrowSpread);
    imp->mPosX = mPosX - kImpHandX;
    imp->mRow = mRow;
    imp->mPosY = imp->GetPosYForRow(mRow);
    imp->mTongueVariant = false;
    imp->ShowTracks("anim_tongue", false);
    imp->mAltitude = kImpStartAltitude;
    imp->mRenderOrder = mRenderOrder + 1;
    imp->mPhase = PHASE_IMP_FLYING;
    imp->mSpeed = kImpFlightSpeed;
    imp->mChillCountdown = mChillCountdown;
    // A distance of 120 gives a rise of 1 per update. Gravity uses that up in 20 updates and the
    // imp is back at launch height after about 40, having moved 40 * 3 = 120; it then still falls
    // the starting altitude.
    imp->mMotionValue = distance / kImpFlightUpdates;
    imp->PlayZombieReanim("anim_thrown", LOOP_ONCE_THEN_HOLD, 0, 18.0f);
    imp->UpdateReanim();
    PlayZombieSound(SFX_IMP);
}

void Zombie::UpdateImpFlight()
{
    if (mPhase == PHASE_IMP_FLYING)
    {
        mMotionValue -= kImpGravity;
        mAltitude += mMotionValue;
        mPosX -= mSpeed;
        const float ground = GetPosYForRow(mRow);
        // On sloping ground the base line moves under the imp. Adding the difference to the
        // altitude keeps the slope from jolting its path.
        mAltitude += ground - mPosY;
        mPosY = ground;
        if (mAltitude <= 0.0f)
        {
            mAltitude = 0.0f;
            mPhase = PHASE_IMP_LANDING;
            PlayZombieReanim("anim_land", LOOP_ONCE_THEN_HOLD, 0, 24.0f);
            if (Reanimation* body = BodyReanim())
                body->mAnimTime = 0.0f;
        }
    }
    else if (mPhase == PHASE_IMP_LANDING)
    {
        const Reanimation* body = BodyReanim();
        if (body == nullptr || body->mLoopCount > 0)
        {
            mPhase = PHASE_NORMAL;
            StartWalkAnim(0);
        }
    }
}
