#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/board/board.h"
#include "game/data/game_mode.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr float kTyreLeak = 0.0005f;
// The zomboni slows from full speed at x 700 to its slowest at x 300, and keeps the speed it has
// once left of x 400.
constexpr float kSlowingStartX = 700.0f;
constexpr float kSlowingSpan = -400.0f;
constexpr float kKeepSpeedX = 400.0f;
constexpr float kFullSpeed = 0.25f;
constexpr float kSlowest = 0.05f;
constexpr float kSlowdown = 0.2f;
// The ice starts this far right of the zomboni's corner, never left of the roof's edge or the
// ziro's.
constexpr int32_t kIceLead = 118;
constexpr int32_t kRoofIceEdge = 500;
constexpr int32_t kIceEdge = 25;
constexpr int32_t kIceOffBoardX = 800;
constexpr int32_t kIceTrailUpdates = 3000;
} // namespace

void Zombie::UpdateZomboni()
{
    if (mTyresPopped)
    {
        if (mSpeed > kTyreLeak)
            mSpeed -= kTyreLeak;
    }
    else if (mPosX > kKeepSpeedX)
    {
        const float g = (std::trunc(mPosX) - kSlowingStartX) / kSlowingSpan;
        if (g <= 0.0f)
            mSpeed = kFullSpeed;
        else if (g >= 1.0f)
            mSpeed = kSlowest;
        else
            mSpeed = kFullSpeed - kSlowdown * g;
    }

    if (mBoard == nullptr || mRow < 0 || mRow >= kMaxGridSizeY)
        return;
    Board& board = *mBoard;
    const int32_t iceX = std::max(int32_t(mPosX) + kIceLead, IsRoofBackground(board.mBackground) ? kRoofIceEdge : kIceEdge);
    board.mIceX[mRow] = std::min(board.mIceX[mRow], iceX);
    if (iceX < kIceOffBoardX)
        board.mIceCountdown[mRow] =
            board.Mode() == GAMEMODE_BOBSLED_BONANZA ? std::numeric_limits<int32_t>::max() : kIceTrailUpdates;
}
