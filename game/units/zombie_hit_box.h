#pragma once

#include <cstdint>

#include "framework/graphics/rect.h"
#include "game/units/zombie.h"

// The left edge on the board of a box given in the zombie's own frame (its hit or attack box),
// mirrored inside its width when it walks backwards. The draw position does not enter into it, so
// callers that want only the edge skip it.
inline int32_t PlacedRectLeft(const Zombie& zombie, const Tavo::Rect& rect)
{
    return zombie.mX + (zombie.IsWalkingBackwards() ? zombie.mWidth - rect.width - rect.x : rect.x);
}

// GetHitRect's x. A shot's search asks it of every zombie of its row each update.
inline int32_t HitRectLeft(const Zombie& zombie)
{
    return PlacedRectLeft(zombie, zombie.mHitRect);
}
