#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/units/zombie.h"
#include "game/units/zombie_hit_box.h"
#include "game/units/zombie_internal.h"

namespace
{
// A brain of the zombie-side puzzles that has been eaten.
constexpr int32_t kBrainEaten = 29;
// The air of the high-gravity mode lets a balloon sink this far an update, and pops it this low.
constexpr float kGravitySink = 0.1f;
constexpr float kGravityPopAltitude = -35.0f;

// The zombie-side puzzles' brain waiting at the row's house end.
bool RowHasLiveBrain(const Board& board, int32_t row)
{
    for (const GridItem& item : board.mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_IZOMBIE_BRAIN && item.mRow == row && item.mColumn == 0 &&
            item.mState != kBrainEaten)
            return true;
    }
    return false;
}
} // namespace

void Zombie::UpdateBalloon()
{
    const GameMode mode = CurrentMode();
    // The heavy air pulls a flying balloon down until it bursts; one on foot stays on the ground.
    if (mode == GAMEMODE_HIGH_GRAVITY && mPhase == PHASE_BALLOON_FLYING && mPosX < 720.0f)
    {
        mAltitude -= kGravitySink;
        if (mAltitude < kGravityPopAltitude)
        {
            PopBalloon(0);
            if (mDead)
                return;
        }
    }
    if (mPhase == PHASE_BALLOON_POPPING)
    {
        const Reanimation* body = BodyReanim();
        if (body == nullptr || body->mLoopCount > 0)
        {
            mPhase = PHASE_BALLOON_WALKING;
            StartWalkAnim(0);
        }
    }
    if (IsIZombieMode(mode) && mPhase == PHASE_BALLOON_FLYING && !mHypnotized && mBoard != nullptr)
    {
        if (PlacedRectLeft(*this, mAttackRect) + 25 <= 20 && RowHasLiveBrain(*mBoard, mRow))
            PopBalloon(0);
    }
}
