#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/game_mode.h"

// What the game asks about the level being played. boardLevel is the board's level while a board
// exists and empty when there is none; some adventure levels play like a mode, and most answers hold
// only while a board exists.

// A level not won by surviving its last wave (the board skips the final-wave announcement).
bool IsGoalBasedLevel(GameMode mode, std::optional<int32_t> boardLevel);
bool IsWallnutBowlingLevel(GameMode mode, std::optional<int32_t> boardLevel);
bool IsWhackAZombieLevel(GameMode mode, std::optional<int32_t> boardLevel);
bool IsLittleTroubleLevel(GameMode mode, std::optional<int32_t> boardLevel);
// The vase-breaking modes hold without a board too: the award screen asks after the board is gone.
bool IsSpookyPotsLevel(GameMode mode, std::optional<int32_t> boardLevel);
bool IsStormyNightLevel(GameMode mode, std::optional<int32_t> boardLevel);
bool IsBungeeBlitzLevel(GameMode mode, std::optional<int32_t> boardLevel);
bool IsFinalBossLevel(GameMode mode, std::optional<int32_t> boardLevel);

// The adventure stage of a level as "area-number", ten levels an area, areas 1 to 6: level 11 is
// "2-1"; the last area takes every level above 50 ("6-11" for 61).
std::string FormatStageNumber(int32_t level);
