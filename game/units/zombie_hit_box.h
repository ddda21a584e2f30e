#pragma once

#include <cstdint>

#include "game/units/zombie.h"

// The left edge of the zombie's hit box on the board, mirrored when it walks backwards: GetHitRect's
// x, which does not depend on the draw position. A shot's search asks it of every zombie of its row
// each update, so the plain walker, who faces left, is answered without a call.
inline int32_t HitRectLeft(const Zombie& zombie)
{
    const Tavo::Rect& hit = zombie.mHitRect;
    const bool mayFaceRight = zombie.mHypnotized || zombie.mHeightState == HEIGHT_AQUARIUM ||
                              zombie.mZombieType == DIGGER_ZOMBIE || zombie.mZombieType == ZOMBIE_YETI;
    const bool backwards = mayFaceRight && zombie.IsWalkingBackwards();
    return zombie.mX + (backwards ? zombie.mWidth - hit.width - hit.x : hit.x);
}
