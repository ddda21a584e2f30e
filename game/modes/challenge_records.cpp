/*
 * Updates a player's profile after a won level and tells the caller whether the win brought a new
 * trophy. UpdateChallengeRecords picks one branch by game mode: the adventure moves to its next
 * level, survival keeps the best flag count, and puzzles and the remaining modes count wins. Each
 * trophy test is made before the record is written and each trophy count after it, so their order
 * matters. Level achievements follow for adventure and survival wins, and the profile is saved
 * once at the end.
 */
#include "game/modes/challenge_records.h"

#include <algorithm>
#include <limits>

#include "game/data/challenge_table.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kLastAdventureLevel = 50;
constexpr int32_t kStorePendingLevel = 34;
constexpr int32_t kMiniGameCount = 20;
// Compared with a count that already includes the current win: the 17th trophy still raises the
// notice, the 18th does not.
constexpr int32_t kMaxMiniGameTrophiesForNotice = 17;

// Records are stored signed but handled as unsigned, so a count can pass 2147483647 without signed
// overflow. The mode is used as an index unchecked; callers must pass one inside the array.
uint32_t Record(const PlayerProfile& player, int32_t mode)
{
    return static_cast<uint32_t>(player.mChallengeRecords[mode]);
}

void SetRecord(PlayerProfile& player, int32_t mode, uint32_t value)
{
    player.mChallengeRecords[mode] = static_cast<int32_t>(value);
}

// Stops at the largest unsigned value; one more win would otherwise wrap the record to 0 and lose
// it.
void CountWin(PlayerProfile& player, int32_t mode)
{
    const uint32_t record = Record(player, mode);
    if (record != std::numeric_limits<uint32_t>::max())
        SetRecord(player, mode, record + 1);
}

void SetEarned(PlayerProfile& player, int32_t achievement)
{
    player.mAchievements[achievement] = true;
}

// Winning level 50 starts the adventure over at level 1 and counts a completed run; any other
// level moves on by one, so 34 becomes 35.
void AdvanceAdventure(PlayerProfile& player, int32_t level)
{
    if (level == kLastAdventureLevel)
    {
        player.mLevel = 1;
        CountWin(player, GAMEMODE_ADVENTURE);
        // Exactly 1, so the message is not requested again when later runs raise the number.
        if (player.FinishedAdventure() == 1)
            player.mNeedsFinishedAdventureMessage = 1;
        SetEarned(player, kAchievementFinishedAdventure);
    }
    else
    {
        // A level read from a damaged file may be the largest there is.
        player.mLevel = level == std::numeric_limits<int32_t>::max() ? level : level + 1;
    }
    // Tests the level just won, not the new mLevel, and applies only until the adventure has been
    // finished.
    if (!player.HasFinishedAdventure() && level == kStorePendingLevel)
        player.mNeedsStoreVisit = 1;
}

// Judges the win by its background. Some achievements are set directly in the profile and others
// go through the grant callback, which therefore must be callable.
void GrantLevelAchievements(PlayerProfile& player, const WonLevel& won, const GrantAchievementSilently& grant)
{
    switch (won.mBackground)
    {
    case BACKGROUND_POOL:
        if (!won.mPlantedPeaShooter)
            SetEarned(player, kAchievementPoolWithoutPeaShooter);
        break;
    case BACKGROUND_ROOF:
    case BACKGROUND_NIGHT_ROOF:
        // Levels with a conveyor belt are left out of this one; the pool case has no such
        // condition.
        if (!won.mHasConveyorBeltSeedBank && !won.mPlantedCatapult)
            grant(kAchievementRoofWithoutCatapult);
        break;
    case BACKGROUND_DAY:
        if (won.mOnlyMushrooms)
            grant(kAchievementDayWithOnlyMushrooms);
        break;
    default:
        break;
    }
    // Separate from the switch because BACKGROUND_NIGHT_ROOF counts in both: one win there can
    // earn the roof achievement and the one for using no mushrooms.
    const bool darkBackground = won.mBackground == BACKGROUND_NIGHT || won.mBackground == BACKGROUND_FOG ||
                                won.mBackground == BACKGROUND_NIGHT_ROOF ||
                                won.mBackground == BACKGROUND_MUSHROOM_GARDEN || won.mBackground == BACKGROUND_AQUARIUM;
    if (darkBackground && !won.mPlantedMushroom)
        SetEarned(player, kAchievementWithoutMushrooms);
}
} // namespace

bool UpdateChallengeRecords(PlayerProfile& player, const WonLevel& won, const GrantAchievementSilently& grant)
{
    const GameMode mode = won.mGameMode;
    bool newTrophy = false;
    if (mode == GAMEMODE_ADVENTURE)
    {
        AdvanceAdventure(player, won.mLevel);
    }
    else if (IsSurvivalMode(mode))
    {
        // Earlier stages leave the record alone, but the level achievements below are still judged
        // for them.
        if (won.mLastSurvivalStage)
        {
            newTrophy = !HasTrophyForMode(&player, mode);
            const auto flags = static_cast<uint32_t>(won.mSurvivalFlagsCompleted);
            // Keeps the better result: with a record of 5, a run of 3 flags leaves 5.
            SetRecord(player, mode, std::max(Record(player, mode), flags));
            const int32_t survivalTrophies = CountTrophiesOnPage(&player, CHALLENGE_PAGE_SURVIVAL);
            if (newTrophy && player.HasFinishedAdventure() && survivalTrophies != 8 && survivalTrophies != 9)
                player.mHasNewSurvival = 1;
        }
    }
    else if (IsPuzzleMode(mode))
    {
        const bool had = HasTrophyForMode(&player, mode);
        CountWin(player, mode);
        // Until the adventure is finished, a win in either of these two modes is counted, but it
        // raises no notice and the function returns false.
        const bool unannounced =
            !player.HasFinishedAdventure() && (mode == GAMEMODE_SPOOKY_POTS_3 || mode == GAMEMODE_I_ZOMBIE_3);
        if (!unannounced)
        {
            newTrophy = !had;
            if (newTrophy && IsSpookyPotsMode(mode))
                player.mHasNewSpookyPots = 1;
            else if (newTrophy)
                player.mHasNewIZombie = 1;
        }
    }
    else if (mode >= 0 && mode < PlayerProfile::kNumChallengeRecords)
    {
        // The range test above keeps the index inside the record array; a mode outside it changes
        // no record.
        newTrophy = !HasTrophyForMode(&player, mode);
        CountWin(player, mode);
        const int32_t miniGameTrophies = CountTrophiesOnPage(&player, CHALLENGE_PAGE_CHALLENGE);
        if (newTrophy && player.HasFinishedAdventure() && miniGameTrophies <= kMaxMiniGameTrophiesForNotice)
            player.mHasNewMiniGame = 1;
        // Not tied to newTrophy, so any later win with all 20 trophies sets the achievement too.
        if (miniGameTrophies == kMiniGameCount)
            SetEarned(player, kAchievementAllMiniGames);
    }

    // Adventure levels 15 and 35 never earn the background achievements.
    const bool adventureAchievements = mode == GAMEMODE_ADVENTURE && won.mLevel != 15 && won.mLevel != 35;
    if (adventureAchievements || IsSurvivalMode(mode))
        GrantLevelAchievements(player, won, grant);

    // Comes after every change above, so a single save covers them all.
    player.SaveDetails();
    return newTrophy;
}
