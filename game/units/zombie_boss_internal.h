#pragma once

// Shared by the boss's source files; not for other code.

#include <cstdint>

#include "game/units/zombie.h"

class Board;
struct Reanimation;

// Render groups of the boss's body beside group 0: the parts the board draws at their own orders.
inline constexpr int32_t kBossGroupInnerLeg = 4;
inline constexpr int32_t kBossGroupOuterLeg = 5;
inline constexpr int32_t kBossGroupArm = 6;
// The ball's glow, drawn additively over it, and what lies over the glow.
inline constexpr int32_t kBossBallGroupGlow = 7;
inline constexpr int32_t kBossBallGroupTop = kHighestRenderGroup;

// The explosions and bursts of the boss are drawn above the whole ziro.
inline constexpr int32_t kBossEffectOrder = 400000;
// Stomps reach only the right half of the ziro.
inline constexpr int32_t kBossStompFirstColumn = 5;
// The countdowns an RV throw restarts, as the boss starts them.
inline constexpr int32_t kBossSummonCountdown = 500;
inline constexpr int32_t kBossHeadCountdown = 5000;

// The board shakes for 12 updates with that amplitude.
void BossShakeBoard(Board& board, int32_t x, int32_t y);
// The body animation has played through once.
bool BodyFinished(const Reanimation& body);
