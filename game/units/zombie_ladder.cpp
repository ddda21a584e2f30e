/*
 * Each update takes a ladder carrier through two phases: it walks until a plant target for the
 * ladder is found, then plays the placing clip once. The target is looked up again when the clip
 * ends, because the plant may have gone meanwhile. Only then is the ladder item put on the board
 * and the carried one detached.
 */
#include "effects/core/reanimation.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_records.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
// Each row adds 10000 to this base: a ladder in row 2 gets 2 * 10000 + 302800 = 322800.
constexpr int32_t kLadderOrderBase = 302800;
} // namespace

void Zombie::UpdateLadder()
{
    if (mHypnotized || !mHasHead || mDead || mBoard == nullptr)
        return;
    if (mPhase == PHASE_LADDER_CARRYING)
    {
        if (mHeightState == HEIGHT_NORMAL && FindPlantTarget(TARGET_LADDER) != nullptr)
        {
            StopEating();
            mPhase = PHASE_LADDER_PLACING;
            PlayZombieReanim("anim_placeladder", LOOP_ONCE_THEN_HOLD, 10, 24.0f);
        }
        return;
    }
    if (mPhase != PHASE_LADDER_PLACING)
        return;
    const Reanimation* body = BodyReanim();
    // Until the clip has finished one loop there is nothing to place. Without a body animation
    // there is no clip to wait for, and the ladder goes down at once.
    if (body != nullptr && body->mLoopCount <= 0)
        return;
    const Plant* target = FindPlantTarget(TARGET_LADDER);
    // An item is allocated only once a target is known, so a failed search leaves no empty item on
    // the board.
    GridItem* ladder = target != nullptr ? mBoard->mGridItems.Alloc() : nullptr;
    if (ladder == nullptr)
    {
        // The plant is gone, or the board has no room for the ladder: it carries it on.
        if (target != nullptr)
            LogFormatted("UpdateLadder: no room for a ladder at column {} row {}", target->mColumn, target->mRow);
        mPhase = PHASE_LADDER_CARRYING;
        StartWalkAnim(0);
        return;
    }
    ladder->mType = GRIDITEM_LADDER;
    ladder->mColumn = target->mColumn;
    ladder->mRow = target->mRow;
    ladder->mPosX = float(mBoard->GridToPixelX(target->mColumn, target->mRow));
    ladder->mPosY = float(mBoard->GridToPixelY(target->mColumn, target->mRow));
    ladder->mRenderOrder = target->mRow * 10000 + kLadderOrderBase;
    mBoard->mHost.PlaySample(SOUND_LADDER_ZOMBIE);
    mHeightState = HEIGHT_CLIMBING_LADDER;
    mLastLadderColumn = target->mColumn;
    DetachShield();
}
