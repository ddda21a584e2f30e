#pragma once

#include <cstdint>

class PlayerProfile;

// What a player has earned: the plant types they may use and the trophies of the challenge modes.
// The player may be null (no current player): a new player at level 1 then, holding no trophy.

// Plant types are 0 to 52. The adventure unlocks types below 49 as it goes; types 40 to 48 are the
// upgrade plants, sold in the store as items 0 to 8.
inline constexpr int32_t kNumSeedTypes = 53;
inline constexpr int32_t kNumProgressSeedTypes = 49;
inline constexpr int32_t kFirstUpgradeSeedType = 40;
inline constexpr int32_t kLastUpgradeSeedType = 48;

// The number of plant types a player has while playing adventure level L: one more a level but the
// fifth and tenth of an area, eight for each finished area, at most 40. A level below 1 counts as 1.
int32_t UnlockedSeedCountForLevel(int32_t level);
// 49 once the adventure is finished or the player is past level 50.
int32_t GetUnlockedSeedCount(const PlayerProfile* player);
bool HasSeedType(const PlayerProfile* player, int32_t seedType);

// Records are compared as the unsigned counts they are. Survival needs 5 stages (normal) or 10
// (hard); the endless modes never give a trophy; every other mode needs one win.
bool HasTrophyForMode(const PlayerProfile* player, int32_t mode);
// Over the challenge table's rows of the page.
int32_t CountTrophiesOnPage(const PlayerProfile* player, int32_t page);
// The adventure finished and the 48 trophies of the survival, mini-game and puzzle pages.
bool HasAllTrophies(const PlayerProfile* player);
