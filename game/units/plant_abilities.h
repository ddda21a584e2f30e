#pragma once

// Helpers shared by the files of the plants' one-shot and close-range abilities; not for other code.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "effects/core/reanimation.h"
#include "framework/graphics/rect.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

// Render orders above every row's objects, and the one just above the plants of a row.
inline constexpr int32_t kTopEffectOrder = 400000;
inline constexpr int32_t kRowEffectOrder = 307000;

// min(right edges) - max(left edges): above 0 when the boxes overlap across, minus the gap when not.
inline int32_t OverlapAcross(const Tavo::Rect& a, const Tavo::Rect& b)
{
    return std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
}

// The squared distance from the point to the nearest point of the box (0 inside it).
inline int64_t SquaredDistanceToRect(const Tavo::Rect& r, int32_t px, int32_t py)
{
    const int64_t dx = px - std::clamp(px, r.x, r.Right());
    const int64_t dy = py - std::clamp(py, r.y, r.y + r.height);
    return dx * dx + dy * dy;
}

// The boss stands in every row.
inline bool StandsInRow(const Zombie& zombie, int32_t row)
{
    return zombie.mZombieType == BOSS || zombie.mRow == row;
}

// The body's clip has come to its end at least once since it was started; a plant without a body
// has nothing to wait for.
inline bool BodyClipPlayed(const Reanimation* body)
{
    return body == nullptr || body->mLoopCount > 0;
}

inline void ShakeBoard(Board& board, int32_t countdown, int32_t x, int32_t y)
{
    board.mShakeCountdown = countdown;
    board.mShakeX = x;
    board.mShakeY = y;
}

// The board's reanimation pool; null before the effect system exists.
Tavo::IdPool<Reanimation>* ReanimationPool();
