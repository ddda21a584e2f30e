/*
 * Moves the catapult zombie between walking, shooting and reloading, and throws a ball partway
 * through the shooting animation. UpdateCatapult changes the phases and counts the balls in
 * mSpecialCounter. It and LaunchBasketball each search for a target anew, so the plant aimed at
 * can differ from the one that started the shot.
 */
#include <algorithm>
#include <cstdint>

#include "effects/core/reanimation.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr float kStartShootingX = 650.0f;
constexpr int32_t kReloadUpdates = 300;
constexpr float kLaunchTime = 0.545f;
// The ball leaves the basket this far from the zombie's corner.
constexpr float kBasketX = 113.0f;
constexpr float kBasketY = -44.0f;
constexpr float kFlightUpdates = 120.0f;
constexpr float kMinimumFlight = 40.0f;
constexpr float kBallGravity = 0.115f;
// Without a plant the ball is thrown this far ahead, to the ground.
constexpr float kBlindThrow = 300.0f;
// The balls drawn on the catapult, taken away one by one as the last ones are thrown; the first
// entry goes with five balls left.
constexpr const char* kBallTracks[] = {"Zombie_catapult_basketball", "Zombie_catapult_basketball2",
                                       "Zombie_catapult_basketball3", "Zombie_catapult_basketball4"};
constexpr int32_t kFirstHiddenBall = 5;
} // namespace

// Finds the leftmost column with a fitting plant in this row, then lets the board name the top
// plant of that cell, which may be another one.
Plant* Zombie::FindCatapultTarget() const
{
    if (mBoard == nullptr)
        return nullptr;
    const Plant* leftmost = nullptr;
    for (const Plant& plant : mBoard->mPlants)
    {
        // A plant at 300 is in range while the zombie is at 400 or beyond, not at 399.
        if (plant.mRow != mRow || plant.mX + 100 > mX || plant.mSquished || plant.mDead || plant.mBungeeState == 2)
            continue;
        if ((plant.mSeedType == SQUASH && plant.mState >= 5 && plant.mState <= 7) ||
            IsOneOf(plant.mSeedType, {SPIKEWEED, SPIKEROCK}))
            continue;
        if (leftmost == nullptr || plant.mColumn < leftmost->mColumn)
            leftmost = &plant;
    }
    if (leftmost == nullptr)
        return nullptr;
    return mBoard->GetTopPlantAt(leftmost->mColumn, mRow, TOPPLANT_CATAPULT_ORDER);
}

void Zombie::UpdateCatapult()
{
    switch (mPhase)
    {
    case PHASE_NORMAL:
        if (mPosX <= kStartShootingX && mSpecialCounter > 0 && FindCatapultTarget() != nullptr)
        {
            mPhase = PHASE_CATAPULT_SHOOTING;
            // The reload time starts with the shot, so the shooting animation uses up part of it.
            mPhaseCountdown = kReloadUpdates;
            PlayZombieReanim("anim_shoot", LOOP_ONCE_THEN_HOLD, 0, 24.0f);
        }
        break;
    case PHASE_CATAPULT_SHOOTING:
    {
        Reanimation* body = BodyReanim();
        if (body == nullptr)
            break;
        if (body->CrossedTime(kLaunchTime))
            LaunchBasketball();
        if (body->mLoopCount <= 0)
            break;
        // The throw happened earlier in the animation; the ball is counted off only when the
        // animation has ended.
        const int32_t before = mSpecialCounter--;
        // With 5 balls before the throw entry 0 is hidden, with 2 entry 3; the last ball has no
        // track.
        if (before >= 2 && before <= kFirstHiddenBall)
            HideTrackNamed(body, kBallTracks[kFirstHiddenBall - before]);
        if (mSpecialCounter > 0)
        {
            PlayZombieReanim("anim_idle", LOOP_REPEAT, 20, 12.0f);
            mPhase = PHASE_CATAPULT_RELOADING;
        }
        else
        {
            PlayZombieReanim("anim_walk", LOOP_REPEAT, 20, 6.0f);
            mPhase = PHASE_NORMAL;
        }
        break;
    }
    case PHASE_CATAPULT_RELOADING:
        if (mPhaseCountdown != 0)
            break;
        if (FindCatapultTarget() != nullptr)
        {
            mPhase = PHASE_CATAPULT_SHOOTING;
            mPhaseCountdown = kReloadUpdates;
            PlayZombieReanim("anim_shoot", LOOP_ONCE_THEN_HOLD, 20, 24.0f);
        }
        else
        {
            PlayZombieReanim("anim_walk", LOOP_REPEAT, 20, 6.0f);
            mPhase = PHASE_NORMAL;
        }
        break;
    default:
        break;
    }
}

void Zombie::LaunchBasketball()
{
    if (mBoard == nullptr)
        return;
    PlayZombieSound(SFX_BASKETBALL);
    const float startX = mPosX + kBasketX;
    const float startY = mPosY + kBasketY;
    float aimX = mPosX - kBlindThrow;
    float aimY = 0.0f;
    if (const Plant* target = FindCatapultTarget())
    {
        aimX = float(target->mX);
        aimY = float(target->mY);
    }
    Projectile* ball = mBoard->AddProjectile(int32_t(startX), int32_t(startY), mRenderOrder, mRow, PROJECTILE_BASKETBALL);
    if (ball == nullptr)
        return;
    const float distance = startX - aimX - 20.0f;
    ball->mMotion = PROJECTILE_MOTION_LOBBED;
    // A blind throw covers 113 + 300 - 20 = 393, or 3.275 per update. The minimum keeps the ball
    // moving left when the plant is close.
    ball->mVelX = -std::max(distance, kMinimumFlight) / kFlightUpdates;
    ball->mVelY = 0.0f;
    // Over 120 updates the -7 lifts by 840 and the gravity takes back about 828, so the ball ends
    // near the height of aimY.
    ball->mVelZ = (aimY - startY) / kFlightUpdates - 7.0f;
    ball->mAccZ = kBallGravity;
}
