/*
 * Runs the zombies that wear a plant's head: one burns its row, two shoot peas, and one throws its
 * head onto a plant. The methods compare mPhaseCountdown with exact values and reload it but do
 * not lower it, so each step relies on the countdown passing through its value. The shooters and
 * the squash look their head up by mSpecialReanimId on each call and keep their timing, shots and
 * blows even when it is not found.
 */
#include <algorithm>
#include <cstdint>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/reanimation.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/units/plant.h"
#include "game/units/plant_abilities.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr int32_t kReloadUpdates = 150;
constexpr int32_t kPeashooterAimAt = 35;
constexpr int32_t kGatlingAimAt = 100;
// Countdown values, so the highest fires first: 32 updates after the aim at 100, then at gaps of
// 17, 16 and 17.
constexpr int32_t kGatlingShots[] = {68, 51, 35, 18};
constexpr float kHeadIdleRate = 15.0f;
constexpr float kPeashooterShootRate = 35.0f;
constexpr float kGatlingShootRate = 38.0f;
// The pea leaves the head this far from the head track's place.
constexpr float kPeaOffsetX = -9.0f;
constexpr float kPeaOffsetY = 6.0f;

// The squash head leaves the body here and comes down on the cell under the zombie.
constexpr float kSquashHeadX = 6.0f;
constexpr float kSquashHeadY = -21.0f;
constexpr float kSquashHeadScale = 0.75f;
// Longer than the movement itself, which takes only the stretch from 50 to 20 of this countdown.
constexpr int32_t kSquashRiseUpdates = 95;
constexpr int32_t kSquashFallUpdates = 10;
constexpr int32_t kSquashSmashAt = 2;
constexpr int32_t kSquashRestUpdates = 100;
constexpr int32_t kBodyMiddle = 75;

// Starts from a fresh matrix each time, so neither the scale nor the offset builds up over
// repeated calls.
void PlaceHead(Reanimation& head, float x, float y)
{
    Tavo::Matrix3& overlay = head.mOverlayMatrix;
    overlay = Tavo::Matrix3();
    overlay.m[0][0] = kSquashHeadScale;
    overlay.m[1][1] = kSquashHeadScale;
    overlay.m[0][2] = x;
    overlay.m[1][2] = y;
}
} // namespace

// Goes off once, when the countdown reaches 0 with the head still on; a zombie that loses its head
// earlier never explodes.
void Zombie::UpdateJalapenoHead()
{
    if (!mHasHead || mPhaseCountdown != 0)
        return;
    PlayZombieSound(SFX_JALAPENO);
    PlayZombieSound(SFX_JUICY);
    if (mBoard != nullptr)
    {
        Board& board = *mBoard;
        board.StartRowFire(mRow);
        ShakeBoard(board, 12, 3, -4);
        for (Plant& plant : board.mPlants)
        {
            // A squash in states 5 to 7 is spared, while one in state 4 or 8 burns like other
            // plants in the row.
            const bool jumpingSquash = plant.mSeedType == SQUASH && plant.mState >= 5 && plant.mState <= 7;
            if (plant.mDead || plant.mRow != mRow || jumpingSquash || plant.mSquished || plant.mBungeeState == 2)
                continue;
            plant.Die();
            ++board.mPlantsLost;
        }
    }
    // Stands outside the board check, so the zombie dies even when there is no row to burn.
    DieNoLoot();
}

// Takes the head track's place in the body's current pose, so the pea starts where the head is in
// the animation. Without a board, a body or that track no pea is made.
void Zombie::FirePlantHeadPea(float offsetY)
{
    const Reanimation* body = BodyReanim();
    if (mBoard == nullptr || body == nullptr || !body->HasTrack("anim_head1"))
        return;
    ReanimKeyframe head;
    body->GetTrackTransform(body->TrackIndexByName("anim_head1"), head);
    // With the track at 30 and the zombie at 400, the pea starts at 421.
    const float x = head.mX + mPosX + kPeaOffsetX;
    const float y = head.mY + mPosY + kPeaOffsetY + offsetY;
    Projectile* pea = mBoard->AddProjectile(int32_t(x), int32_t(y), mRenderOrder, mRow, PROJECTILE_ZOMBIE_PEA);
    if (pea != nullptr)
        pea->mMotion = PROJECTILE_MOTION_BACKWARDS;
}

// The shooting clip starts at 35 and the pea leaves at 0, where the countdown returns to 150. That
// leaves 115 updates of idling before the next aim.
void Zombie::UpdatePeashooterHead()
{
    if (!mHasHead)
        return;
    Reanimation* head = FindLiveReanimation(mSpecialReanimId);
    if (mPhaseCountdown == kPeashooterAimAt)
    {
        if (head != nullptr)
            head->PlayAnim("anim_shooting", LOOP_REPEAT, 0, kPeashooterShootRate);
    }
    else if (mPhaseCountdown == 0)
    {
        if (head != nullptr)
            head->PlayAnim("anim_head_idle", LOOP_REPEAT, 0, kHeadIdleRate);
        PlayZombieSound(SFX_THROW);
        // Subtracting the altitude raises the pea with the zombie: at altitude 30 it starts 30
        // pixels higher.
        FirePlantHeadPea(-mAltitude);
        mPhaseCountdown = kReloadUpdates;
    }
}

// The aim, the four shots and the reload sit at different countdown values, so one update does at
// most one of them. The value 0 fires nothing and only returns the head to idling, 18 updates
// after the last pea.
void Zombie::UpdateGatlingHead()
{
    if (!mHasHead)
        return;
    Reanimation* head = FindLiveReanimation(mSpecialReanimId);
    if (mPhaseCountdown == kGatlingAimAt)
    {
        if (head != nullptr)
            head->PlayAnim("anim_shooting", LOOP_REPEAT, 0, kGatlingShootRate);
    }
    else if (std::find(std::begin(kGatlingShots), std::end(kGatlingShots), mPhaseCountdown) != std::end(kGatlingShots))
    {
        PlayZombieSound(SFX_THROW);
        FirePlantHeadPea(0.0f);
    }
    else if (mPhaseCountdown == 0)
    {
        if (head != nullptr)
            head->PlayAnim("anim_head_idle", LOOP_REPEAT, 0, kHeadIdleRate);
        mPhaseCountdown = kReloadUpdates;
    }
}

// Goes through walking, rising, falling and done in that order, with the countdown timing each
// step after the first. The start follows the body on each call, but the landing cell comes from
// mTargetColumn, fixed when the leap begins.
void Zombie::UpdateSquashHead()
{
    Reanimation* head = FindLiveReanimation(mSpecialReanimId);
    const float startX = mPosX + kSquashHeadX;
    const float startY = mPosY + kSquashHeadY;
    const int32_t column = std::max(mTargetColumn, 0);
    // Without a board the head comes down at the zombie's own place.
    const float cellX = (mBoard != nullptr ? float(mBoard->GridToPixelX(column, mRow)) : mPosX) + kSquashHeadX;

    switch (mPhase)
    {
    case PHASE_SQUASH_WALKING:
    {
        if (!mHasHead || !mIsEating)
            return;
        StopEating();
        PlayZombieReanim("anim_idle", LOOP_REPEAT, 20, 12.0f);
        mHasHead = false;
        // The head lands on the cell of the plant it was eating: the one under the body's middle,
        // chosen once, so that the body drifting meanwhile does not move the blow.
        mTargetColumn = mBoard != nullptr ? std::max(mBoard->PixelToGridX(mX + kBodyMiddle, mY), 0) : 0;
        if (head != nullptr)
        {
            head->PlayAnim("anim_jumpup", LOOP_ONCE_THEN_HOLD, 20, 24.0f);
            head->mAnimTime = 0.0f;
            head->mRenderOrder = mRenderOrder + 1;
            // Released from the body's head track, so that from here on PlaceHead alone decides
            // where the head is.
            if (Reanimation* body = BodyReanim(); body != nullptr && body->HasTrack("anim_head1"))
                DetachAttachment(body->mTrackInstances[body->TrackIndexByName("anim_head1")].mAttachmentId);
            PlaceHead(*head, startX, startY);
        }
        mPhase = PHASE_SQUASH_RISING;
        mPhaseCountdown = kSquashRiseUpdates;
        return;
    }
    case PHASE_SQUASH_RISING:
        if (head != nullptr)
        {
            // Between countdown 50 and 20 the head goes up 20 pixels and across to the target
            // cell. Both curves share these limits, so height and sideways movement end together,
            // before the fall starts.
            const int32_t rise = CurveAnimateInt(50, 20, mPhaseCountdown, 0, -20, CURVE_EASE_IN_OUT);
            const int32_t x = CurveAnimateInt(50, 20, mPhaseCountdown, int32_t(startX), int32_t(cellX), CURVE_EASE_IN_OUT);
            PlaceHead(*head, float(x), startY + float(rise));
        }
        if (mPhaseCountdown != 0)
            return;
        if (head != nullptr)
        {
            head->PlayAnim("anim_jumpdown", LOOP_ONCE_THEN_HOLD, 0, 60.0f);
            head->mAnimTime = 0.0f;
        }
        mPhase = PHASE_SQUASH_FALLING;
        mPhaseCountdown = kSquashFallUpdates;
        return;
    case PHASE_SQUASH_FALLING:
        if (head != nullptr)
        {
            // Begins at -20, where the rise ended, and drops 94 pixels over 10 updates: at
            // countdown 5 the offset is 27.
            const int32_t fall = CurveAnimateInt(kSquashFallUpdates, 0, mPhaseCountdown, -20, 74, CURVE_LINEAR);
            PlaceHead(*head, cellX, startY + float(fall));
        }
        // An exact match makes the blow land once, two updates before the fall ends, whether or
        // not the head reanimation exists.
        if (mPhaseCountdown == kSquashSmashAt)
            SquishPlantsInCell(column, mRow, TARGET_EAT);
        if (mPhaseCountdown != 0)
            return;
        mPhase = PHASE_SQUASH_DONE;
        mPhaseCountdown = kSquashRestUpdates;
        if (mBoard != nullptr)
            ShakeBoard(*mBoard, 12, 1, 4);
        PlayZombieSound(SFX_GARGANTUAR_THUMP);
        return;
    case PHASE_SQUASH_DONE:
        if (mPhaseCountdown != 0)
            return;
        if (head != nullptr)
            head->Die();
        // The id is cleared along with the head, so later lookups do not reach a finished
        // reanimation.
        mSpecialReanimId = 0;
        TakeDamage(1800, DAMAGE_SKIP_SHIELD | DAMAGE_NO_FLASH);
        return;
    default:
        return;
    }
}
