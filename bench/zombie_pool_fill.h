#pragma once

// Keeps a benchmark board's zombies pool full: the dead are replaced as a wave would bring them,
// four kinds in turn spread over the ziro's five rows, until the pool has one slot left or the
// animation pool holds no more bodies; zombies near the house go back to the right so that none
// ends the level.

#include <cstdint>

#include "effects/core/effect_system.h"
#include "game/board/board.h"

inline void FillZombiePool(Board& board, const EffectSystem& effects, uint32_t& added)
{
    constexpr int32_t kKinds[] = {ZOMBIE, CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE, SCREEN_DOOR_ZOMBIE};
    const auto& reanims = *effects.mReanimationHolder;
    while (board.mZombies.LiveCount() < Board::kZombieCapacity - 1 && reanims.LiveCount() < reanims.Capacity())
    {
        const uint32_t n = added++;
        Zombie* zombie = board.AddZombieInRow(kKinds[n % 4], int32_t(n % 5), 0);
        if (zombie == nullptr)
            break;
        zombie->mPosX = float(100 + (n * 53) % 680);
        zombie->mX = int32_t(zombie->mPosX);
        zombie->mY = int32_t(zombie->mPosY);
    }
    for (Zombie& zombie : board.mZombies)
    {
        if (!zombie.mDead && zombie.mPosX < 60.0f)
            zombie.mPosX = 760.0f;
    }
}
