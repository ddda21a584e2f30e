#pragma once

#include <cstdint>
#include <functional>

#include "game/data/background_type.h"
#include "game/data/achievement_table.h"
#include "game/data/game_mode.h"

class PlayerProfile;

// What the records learn of a won level, read from the board as it is won.
struct WonLevel
{
    GameMode mGameMode = GAMEMODE_ADVENTURE;
    // The board's level; in the adventure the level just won.
    int32_t mLevel = 1;
    // Survival: whether this was the mode's last stage, and the stages completed.
    bool mLastSurvivalStage = false;
    int32_t mSurvivalFlagsCompleted = 0;
    BackgroundType mBackground = BACKGROUND_DAY;
    bool mPlantedPeaShooter = false;
    bool mHasConveyorBeltSeedBank = false;
    bool mPlantedCatapult = false;
    bool mOnlyMushrooms = false;
    bool mPlantedMushroom = false;
};

// Achievements earned by how a level was won.
inline constexpr int32_t kAchievementFinishedAdventure = ACHIEVEMENT_HOME_SECURITY;
inline constexpr int32_t kAchievementPoolWithoutPeaShooter = ACHIEVEMENT_DONT_PEA_IN_THE_POOL;
inline constexpr int32_t kAchievementRoofWithoutCatapult = ACHIEVEMENT_GROUNDED;
inline constexpr int32_t kAchievementDayWithOnlyMushrooms = ACHIEVEMENT_GOOD_MORNING;
inline constexpr int32_t kAchievementWithoutMushrooms = ACHIEVEMENT_NO_FUNGUS_AMONG_US;
inline constexpr int32_t kAchievementAllMiniGames = ACHIEVEMENT_BEYOND_THE_GRAVE;

// Grants an achievement without announcing it.
using GrantAchievementSilently = std::function<void(int32_t achievement)>;

// After a won level: moves the adventure on, raises the mode's record, sets the notices the
// challenge screen shows and the achievements the win earned, then saves the player's progress.
// True when this win earned the mode's trophy for the first time. Records saturate at their
// unsigned maximum instead of wrapping to 0, which would take the trophy away.
bool UpdateChallengeRecords(PlayerProfile& player, const WonLevel& won, const GrantAchievementSilently& grant);
