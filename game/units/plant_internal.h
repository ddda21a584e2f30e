#pragma once

// Helpers shared by the plant's source files; not for other code.

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "game/data/background_type.h"
#include "game/units/plant.h"

class Board;

// Sound-effect kinds of the application's table that plants play.
inline constexpr int32_t kSfxGraveBusterChomp = 54;
inline constexpr int32_t kSfxReverseExplosion = 57;
inline constexpr int32_t kSfxWakeUp = 83;

// The "Z" above a sleeping mushroom.
inline constexpr ReanimType kSleepReanim = ReanimType(70);

inline bool IsAmongTypes(int32_t type, std::initializer_list<int32_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Mushrooms that sleep on day backgrounds.
inline bool IsNocturnal(int32_t seedType)
{
    return IsAmongTypes(seedType, {PUFF_SHROOM, SUN_SHROOM, FUME_SHROOM, HYPNO_SHROOM, SCAREDY_SHROOM, ICE_SHROOM,
                                   DOOM_SHROOM, SEA_SHROOM, MAGNET_SHROOM, GLOOM_SHROOM});
}

// Mushrooms stay awake on these, and plants cast the night shadow.
inline bool IsNightBackground(int32_t background)
{
    return IsAmongTypes(background, {BACKGROUND_NIGHT, BACKGROUND_FOG, BACKGROUND_NIGHT_ROOF,
                                     BACKGROUND_MUSHROOM_GARDEN, BACKGROUND_AQUARIUM});
}

inline bool IsPeaShooterType(int32_t seedType)
{
    return IsAmongTypes(seedType, {PEASHOOTER, SNOW_PEA, REPEATER, GATLING_PEA, REPEATER_LEFT});
}

inline bool IsNutType(int32_t seedType)
{
    return IsAmongTypes(seedType, {WALL_NUT, TALL_NUT, EXPLODE_O_NUT, GIANT_WALLNUT});
}

// Drawn 1.5 times larger, with double health, on the big-time level.
inline bool GrowsOnBigTime(int32_t seedType)
{
    return IsAmongTypes(seedType, {SUNFLOWER, WALL_NUT, MARIGOLD});
}

// The app's board is a wall-nut bowling level (display plants ask too).
bool AppIsWallnutBowlingLevel();
GameMode AppGameMode();

// The board's plants on a cell (none without a board).
Plant* FindFlowerPotAt(const Board* board, int32_t column, int32_t row);
Plant* FindPumpkinAt(const Board* board, int32_t column, int32_t row);
// The cell's main plant: not a pot, pad, pumpkin or coffee bean; a cob cannon counts in both columns.
Plant* FindMainPlantAt(const Board* board, int32_t column, int32_t row);
// The topmost plant of a cell: coffee bean, main plant, pumpkin, then pot or pad.
Plant* FindTopPlantAt(const Board* board, int32_t column, int32_t row);

void KillReanimationById(uint32_t& id);
void KillParticleSystemById(uint32_t& id);
Reanimation* FindLivePlantReanimation(uint32_t id);
uint32_t IdOfReanimation(const Reanimation* reanim);
