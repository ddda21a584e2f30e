/*
 * Drives one swimming zombie, an update at a time. UpdateAquarium first settles where to head: a
 * finished bite returns to swimming, food in range of the search steers or feeds it, and otherwise
 * a run-out countdown draws a random heading. The heading is an angle in mMotionValue, which
 * TargetSpeed and the move at the end share. After moving, a swimmer on a running board drops sun
 * on a timer and loses health to hunger, which in time brings it below the level at which
 * SeekAquariumFood starts to look.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_records.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// Food is sought only below this health and only once it has sunk a while.
constexpr int32_t kHungryBelow = 151;
constexpr int32_t kFoodReadyAfter = 15;
constexpr float kBiteReach = 50.0f;
constexpr int32_t kFoodHealth = 200;
constexpr int32_t kStarveEvery = 100;
constexpr int32_t kStarveDamage = 10;

bool Dying(const Zombie& zombie)
{
    return zombie.mDead || zombie.IsDying();
}

// The speed the swimmer eases toward: slow near a wall it heads for, else by its phase.
float TargetSpeed(Zombie& zombie, float c, float s)
{
    // A wall counts only while the heading points into it, so a swimmer at x = -5 that has turned
    // right gets its phase's speed again.
    const bool atWall = (zombie.mPosX < 0.0f && c < 0.0f) || (zombie.mPosX > 680.0f && c > 0.0f) ||
                        (zombie.mPosY < 100.0f && s < 0.0f) || (zombie.mPosY > 400.0f && s > 0.0f);
    if (atWall)
    {
        // Cuts the wait for a new heading to at most 100 updates, or a long phase would keep it
        // pushing at the wall.
        zombie.mPhaseCountdown = std::min(zombie.mPhaseCountdown, 100);
        return 0.3f * zombie.mSpeed;
    }
    switch (zombie.mPhase)
    {
    case PHASE_AQUARIUM_SEEKING:
        return 0.5f;
    case PHASE_AQUARIUM_DRIFTING:
        // A drifter turns round well before the wall. The caller has already taken c and s, so the
        // new heading first moves it in the next update.
        if (zombie.mPosX < 200.0f && c < 0.0f)
            zombie.mMotionValue = 0.0f;
        else if (zombie.mPosX > 550.0f && c > 0.0f)
            zombie.mMotionValue = kPi;
        return 0.3f;
    default:
        return 0.05f;
    }
}
} // namespace

void Zombie::UpdateAquarium()
{
    if (Dying(*this))
        return;
    const Reanimation* body = BodyReanim();
    if (mPhase == PHASE_AQUARIUM_BITING)
    {
        if (body == nullptr || body->mLoopCount > 0)
        {
            PlayZombieReanim("anim_aquarium_swim", LOOP_REPEAT, 20, 8.0f + RandomFloat(2.0f));
            mPhase = PHASE_AQUARIUM_SWIMMING;
            mPhaseCountdown = 100;
        }
    }
    else if (!SeekAquariumFood() && mPhaseCountdown == 0)
    {
        // Two draws in seven give a level drift right or left; the other five give a free angle.
        const uint32_t r = gRandom.NextRange(7);
        if (r == 5 || r == 6)
        {
            mPhase = PHASE_AQUARIUM_DRIFTING;
            mMotionValue = r == 5 ? 0.0f : kPi;
        }
        else
        {
            mPhase = PHASE_AQUARIUM_SEEKING;
            mMotionValue = RandomFloat(2.0f * kPi);
        }
        mPhaseCountdown = 300 + int32_t(gRandom.NextRange(701));
        mAnimRate = 15.0f + RandomFloat(5.0f);
        SetAnimRate(mAnimRate);
    }

    const float c = std::cos(mMotionValue);
    const float s = std::sin(mMotionValue);
    const float target = TargetSpeed(*this, c, s);
    // Speed climbs by 0.01 an update but falls to a lower target at once: from 0.05 to 0.5 takes
    // 45 updates, the way back a single one.
    mSpeed = std::min(mSpeed + 0.01f, target);
    mPosX += mSpeed * c;
    mPosY += mSpeed * s;

    if (mBoard == nullptr || mBoard->IsLevelEnding())
        return;
    // Pays out on the step from 1 to 0, then waits 1000 to 1500 updates. A counter already at 0
    // stays there and gives no sun.
    if (mSpecialCounter > 0 && mSpecialCounter-- == 1)
    {
        PlayZombieSound(SFX_THROW_B);
        mBoard->AddCoin(mX + 50, mY + 40, COIN_SUN, 2);
        mSpecialCounter = 1000 + int32_t(gRandom.NextRange(501));
    }
    if (mAge % kStarveEvery == 0)
    {
        TakeDamage(kStarveDamage, DAMAGE_NO_FLASH);
        if (Dying(*this))
            mBoard->mHost.PlaySample(SOUND_FISHCRYPT_DIE);
    }
}

// Returns true when it has steered or bitten, which keeps the caller from drawing a random heading
// over it.
bool Zombie::SeekAquariumFood()
{
    if (mBoard == nullptr || mBoard->IsLevelEnding() || mBodyHealth >= kHungryBelow)
        return false;
    const float fromX = mPosX + 50.0f;
    const float fromY = mPosY + 40.0f;
    GridItem* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (GridItem& item : mBoard->mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_AQUARIUM_BRAIN || item.mCounter < kFoodReadyAfter)
            continue;
        const float distance = std::hypot(item.mPosX + 15.0f - fromX, item.mPosY + 15.0f - fromY);
        // On equal distances the earlier item in the list stays chosen.
        if (nearest == nullptr || distance < nearestDistance)
        {
            nearest = &item;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr)
        return false;
    if (nearestDistance >= kBiteReach)
    {
        float angle = std::atan2(nearest->mPosY + 15.0f - fromY, nearest->mPosX + 15.0f - fromX);
        // atan2 gives -pi to pi; this shifts the angle into 0 to 2 pi, the range the random
        // headings use.
        if (angle < 0.0f)
            angle += 2.0f * kPi;
        mMotionValue = angle;
        mPhase = PHASE_AQUARIUM_SEEKING;
        return true;
    }
    nearest->Die();
    PlayZombieSound(SFX_SLURP);
    // A swimmer at 150 health goes to 350, or to its maximum if that is lower.
    mBodyHealth = std::min(mBodyMaxHealth, mBodyHealth + kFoodHealth);
    PlayZombieReanim("anim_aquarium_bite", LOOP_ONCE_THEN_HOLD, 10, 24.0f);
    if (Reanimation* bite = BodyReanim())
        bite->mAnimTime = 0.0f;
    mPhase = PHASE_AQUARIUM_BITING;
    mPhaseCountdown = 200;
    return true;
}
