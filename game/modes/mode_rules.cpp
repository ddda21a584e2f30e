/*
 * Classifies the level being played from two inputs, the game mode and the board's level, and
 * formats an adventure level as a stage name. Most questions end in InModeOrAdventureLevel, which
 * pairs a list of modes with one adventure level that plays the same way. Nothing is stored here,
 * so an answer depends only on the arguments of the call.
 */
#include "game/modes/mode_rules.h"

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>

namespace
{
bool IsOneOf(GameMode mode, std::initializer_list<GameMode> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// While a board exists: one of the modes, or the adventure at the level.
bool InModeOrAdventureLevel(GameMode mode, std::optional<int32_t> boardLevel, std::initializer_list<GameMode> modes,
                            int32_t adventureLevel)
{
    if (!boardLevel)
        return false;
    // The level counts only in the adventure: another mode whose board happens to be at level 5 is
    // not taken for adventure level 5.
    return IsOneOf(mode, modes) || (mode == GAMEMODE_ADVENTURE && *boardLevel == adventureLevel);
}
} // namespace

bool IsGoalBasedLevel(GameMode mode, std::optional<int32_t> boardLevel)
{
    // The first three modes are tested outside the helper, so they hold without a board; the other
    // five and level 50 need one.
    return IsOneOf(mode, {GAMEMODE_GEMROT, GAMEMODE_GEMROT_TWIST, GAMEMODE_INTRO}) ||
           InModeOrAdventureLevel(mode, boardLevel,
                                  {GAMEMODE_SLOT_MACHINE, GAMEMODE_SEEING_STARS, GAMEMODE_FINAL_BOSS,
                                   GAMEMODE_ART_CHALLENGE_WALL_NUT, GAMEMODE_ART_CHALLENGE_SUNFLOWER},
                                  50);
}

bool IsWallnutBowlingLevel(GameMode mode, std::optional<int32_t> boardLevel)
{
    return InModeOrAdventureLevel(mode, boardLevel, {GAMEMODE_WALL_NUT_BOWLING, GAMEMODE_WALL_NUT_BOWLING_EXTREME}, 5);
}

bool IsWhackAZombieLevel(GameMode mode, std::optional<int32_t> boardLevel)
{
    return InModeOrAdventureLevel(mode, boardLevel, {GAMEMODE_WHACK_A_ZOMBIE}, 15);
}

bool IsLittleTroubleLevel(GameMode mode, std::optional<int32_t> boardLevel)
{
    return InModeOrAdventureLevel(mode, boardLevel, {GAMEMODE_LITTLE_TROUBLE}, 25);
}

bool IsSpookyPotsLevel(GameMode mode, std::optional<int32_t> boardLevel)
{
    // The empty list leaves only adventure level 35 to the board check.
    return IsSpookyPotsMode(mode) || InModeOrAdventureLevel(mode, boardLevel, {}, 35);
}

bool IsStormyNightLevel(GameMode mode, std::optional<int32_t> boardLevel)
{
    return InModeOrAdventureLevel(mode, boardLevel, {GAMEMODE_DARK_STORMY_NIGHT}, 40);
}

bool IsBungeeBlitzLevel(GameMode mode, std::optional<int32_t> boardLevel)
{
    return InModeOrAdventureLevel(mode, boardLevel, {GAMEMODE_BUNGEE_BLITZ}, 45);
}

bool IsFinalBossLevel(GameMode mode, std::optional<int32_t> boardLevel)
{
    return InModeOrAdventureLevel(mode, boardLevel, {GAMEMODE_FINAL_BOSS}, 50);
}

std::string FormatStageNumber(int32_t level)
{
    // 64 bits: a level read from a damaged file may be any value.
    const int64_t area = std::clamp<int64_t>((int64_t{level} - 1) / 10 + 1, 1, 6);
    // Level 50 gives area 49 / 10 + 1 = 5 and number 50 - 40 = 10, so "5-10".
    return fmt::format("{}-{}", area, int64_t{level} - 10 * (area - 1));
}
