/*
 * Makes the scaredy-shroom duck while a zombie is near and rise when none is. One distance test
 * drives a four-state cycle on mState, and the two moving states wait for their one-shot clip to
 * finish. Each full run outside the ready state refills mLaunchCountdown, so after rising the
 * shroom waits a whole launch period before it fires.
 */
#include <cstdint>

#include "framework/util/random.h"
#include "game/units/plant_abilities.h"

namespace
{
// The shroom hides from zombies within 120 px of its face.
constexpr int64_t kNearSquared = 120 * 120;
constexpr int32_t kFaceOffsetY = 20;

bool ZombieIsNear(const Plant& shroom)
{
    const int32_t faceX = shroom.mX;
    const int32_t faceY = shroom.mY + kFaceOffsetY;
    for (const Zombie& zombie : shroom.mBoard->mZombies)
    {
        if (zombie.mDead || zombie.mHypnotized ||
            zombie.IsDying())
            continue;
        if (zombie.mZombieType != BOSS && std::abs(zombie.mRow - shroom.mRow) > 1)
            continue;
        // Measured to the hit rect, not to the zombie's corner. A gap of 72 across and 96 down
        // gives 5184 + 9216 = 14400, which still counts as near.
        if (SquaredDistanceToRect(zombie.GetHitRect(), faceX, faceY) <= kNearSquared)
            return true;
    }
    return false;
}
} // namespace

void Plant::UpdateScaredyShroom()
{
    // A shot already under way is finished before the shroom ducks.
    if (mShootCountdown > 0 || mBoard == nullptr)
        return;
    const Reanimation* body = BodyReanim();
    switch (mState)
    {
    case PLANT_STATE_READY:
        if (ZombieIsNear(*this))
        {
            mState = PLANT_STATE_SCAREDY_DUCK;
            PlayBodyAnim("anim_scared", LOOP_ONCE_THEN_HOLD, 10, 10.0f);
        }
        break;
    case PLANT_STATE_SCAREDY_DUCK:
        if (BodyClipPlayed(body))
        {
            mState = PLANT_STATE_SCAREDY_HIDDEN;
            PlayBodyAnim("anim_scaredidle", LOOP_REPEAT, 10, 0.0f);
        }
        break;
    case PLANT_STATE_SCAREDY_HIDDEN:
        if (!ZombieIsNear(*this))
        {
            mState = PLANT_STATE_SCAREDY_RISE;
            PlayBodyAnim("anim_grow", LOOP_ONCE_THEN_HOLD, 10, 7.0f + RandomFloat(5.0f));
        }
        break;
    case PLANT_STATE_SCAREDY_RISE:
        if (BodyClipPlayed(body))
        {
            mState = PLANT_STATE_READY;
            PlayIdle(10.0f + RandomFloat(5.0f));
        }
        break;
    default:
        break;
    }
    // Hiding, it does not shoot.
    if (mState != PLANT_STATE_READY)
        mLaunchCountdown = mLaunchRate;
}
