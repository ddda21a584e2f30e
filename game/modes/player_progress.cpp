/*
 * Derives what a player has unlocked from the level, purchases and challenge records in the
 * profile, storing nothing of its own. HasSeedType builds on the seed count for the level, and the
 * trophy totals build on HasTrophyForMode applied to the challenge table's rows. A null player is
 * handled in the public functions before the profile is read.
 */
#include "game/modes/player_progress.h"

#include <algorithm>

#include "game/data/challenge_table.h"
#include "game/data/game_mode.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kAdventureLevelCount = 50;
constexpr int32_t kMaxAdventureSeedCount = 40;
constexpr int32_t kAllTrophyCount = 48;

bool HasAllProgressSeeds(const PlayerProfile& player)
{
    return player.HasFinishedAdventure() || player.mLevel > kAdventureLevelCount;
}

uint32_t Record(const PlayerProfile& player, int32_t mode)
{
    // A negative stored record becomes a very large count, so -1 passes the survival thresholds.
    return static_cast<uint32_t>(player.mChallengeRecords[mode]);
}
} // namespace

int32_t UnlockedSeedCountForLevel(int32_t level)
{
    const int64_t fromFirst = std::max(level, 1) - int64_t{1};
    const int64_t area = fromFirst / 10;
    const int64_t inArea = fromFirst % 10;
    // Level 4 has inArea 3 and gives 3 + 1 = 4; level 5 has inArea 4 and stays at 4. Level 9 gives
    // 8, level 10 stays at 8, and level 11 starts the next area with 8 + 0 + 1 = 9.
    const int64_t count = inArea == 9 ? 8 * area + 8 : 8 * area + inArea + (inArea < 4 ? 1 : 0);
    return static_cast<int32_t>(std::min<int64_t>(count, kMaxAdventureSeedCount));
}

int32_t GetUnlockedSeedCount(const PlayerProfile* player)
{
    if (player && HasAllProgressSeeds(*player))
        return kNumProgressSeedTypes;
    return std::min(UnlockedSeedCountForLevel(player ? player->mLevel : 1), kNumProgressSeedTypes);
}

bool HasSeedType(const PlayerProfile* player, int32_t seedType)
{
    if (seedType < 0 || seedType >= kNumSeedTypes)
        return false;
    // Upgrades are decided before the progress count: a finished adventure gives 49, which would
    // otherwise include types 40 to 48 without a purchase.
    if (seedType >= kFirstUpgradeSeedType && seedType <= kLastUpgradeSeedType)
        return player && player->mPurchases[seedType - kFirstUpgradeSeedType] != 0;
    return seedType < GetUnlockedSeedCount(player);
}

bool HasTrophyForMode(const PlayerProfile* player, int32_t mode)
{
    if (!player || mode < 0 || mode >= PlayerProfile::kNumChallengeRecords)
        return false;
    if (IsSurvivalNormalMode(mode))
        return Record(*player, mode) >= 5;
    if (IsSurvivalHardMode(mode))
        return Record(*player, mode) >= 10;
    // This must come before the nonzero test, which would give a trophy for any endless record.
    if (IsSurvivalEndlessMode(mode) || mode == GAMEMODE_SPOOKY_POTS_ENDLESS || mode == GAMEMODE_I_ZOMBIE_ENDLESS)
        return false;
    return Record(*player, mode) != 0;
}

int32_t CountTrophiesOnPage(const PlayerProfile* player, int32_t page)
{
    return static_cast<int32_t>(
        std::count_if(ChallengeTable.begin(), ChallengeTable.end(), [player, page](const ChallengeDefinition& row) {
            return row.mPage == page && HasTrophyForMode(player, row.mChallengeMode);
        }));
}

bool HasAllTrophies(const PlayerProfile* player)
{
    if (!player || !player->HasFinishedAdventure())
        return false;
    const int32_t held = CountTrophiesOnPage(player, CHALLENGE_PAGE_SURVIVAL) +
                         CountTrophiesOnPage(player, CHALLENGE_PAGE_CHALLENGE) +
                         CountTrophiesOnPage(player, CHALLENGE_PAGE_PUZZLE);
    return held >= kAllTrophyCount;
}
