#include <algorithm>
#include <cmath>

#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// The sled slides this long before the team jumps off, and keeps the row's ice this long at least.
constexpr int32_t kIceHold = 500;
} // namespace

void Zombie::UpdateBobsled()
{
    const int32_t position = GetBobsledPosition();
    if (mPhase == PHASE_BOBSLED_SLIDING && mPhaseCountdown == 0)
    {
        mPhase = PHASE_BOBSLED_JUMPING_OFF;
        PlayZombieReanim("anim_jump", LOOP_ONCE_THEN_HOLD, 0, 20.0f);
    }
    if (mPhase == PHASE_BOBSLED_JUMPING_OFF)
    {
        const Reanimation* body = BodyReanim();
        const float t = body != nullptr ? std::clamp(std::floor(body->mAnimTime * 50.0f) / 50.0f, 0.0f, 1.0f) : 1.0f;
        // The riders at the ends hop up less than the leader and the one in the middle.
        mAltitude = position == 1 || position == 3 ? 8.0f + 10.0f * t : -9.0f + 27.0f * t;
    }
    if (mPhase == PHASE_BOBSLED_SLIDING || mPhase == PHASE_BOBSLED_JUMPING_OFF)
    {
        if (mBoard == nullptr || mRow < 0 || mRow >= kMaxGridSizeY)
            return;
        mBoard->mIceCountdown[mRow] = std::max(mBoard->mIceCountdown[mRow], kIceHold);
        // Off the end of the ice the sled grinds on the ground.
        if (position == 0 && float(mBoard->mIceX[mRow]) > mPosX + 10.0f)
            TakeDamage(6, DAMAGE_NO_FLASH);
        return;
    }
    if (mPhase != PHASE_BOBSLED_CRASHED || mPhaseCountdown != 0)
        return;
    // The wreck is left behind: the team breaks up and each walks at its own pace.
    mPhase = PHASE_NORMAL;
    if (position == 0 && mBoard != nullptr)
    {
        for (uint32_t& id : mFollowerIds)
        {
            if (Zombie* rider = mBoard->ZombieFromId(id); rider != nullptr && !rider->mDead)
                rider->mPartnerId = 0;
            id = 0;
        }
    }
    else if (position > 0 && mBoard != nullptr)
    {
        // A rider whose leader is gone frees itself.
        const Zombie* leader = mBoard->ZombieFromId(mPartnerId);
        if (leader == nullptr || leader->mDead)
            mPartnerId = 0;
    }
    PickRandomSpeed();
}
