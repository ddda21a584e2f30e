#include "game/data/challenge_table.h"

#include <algorithm>

namespace
{
// Every mode but the adventure has its row, in mode order; 71 is no mode.
constexpr bool RowsAreTheModesInOrder()
{
    int32_t expected = GAMEMODE_SURVIVAL_DAY_NORMAL;
    for (const ChallengeDefinition& row : ChallengeTable)
    {
        if (row.mChallengeMode != expected)
            return false;
        expected = expected == GAMEMODE_I_ZOMBIE_ENDLESS ? GAMEMODE_INTRO : expected + 1;
    }
    return expected == GAMEMODE_INTRO + 1;
}
static_assert(RowsAreTheModesInOrder());

// The challenge screen lays the buttons out in at most four rows of five on four pages.
constexpr bool RowsFitTheScreen()
{
    return std::all_of(ChallengeTable.begin(), ChallengeTable.end(), [](const ChallengeDefinition& row) {
        return row.mPage >= CHALLENGE_PAGE_SURVIVAL && row.mPage <= CHALLENGE_PAGE_PUZZLE && row.mRow >= 0 &&
               row.mRow < 4 && row.mCol >= 0 && row.mCol < 5 && row.mReserved == 0 && row.mChallengeIconIndex >= 0 &&
               row.mChallengeName != nullptr && row.mChallengeName[0] != '\0';
    });
}
static_assert(RowsFitTheScreen());
} // namespace

const ChallengeDefinition* FindChallengeDefinition(int32_t mode)
{
    const auto row = std::find_if(ChallengeTable.begin(), ChallengeTable.end(),
                                  [mode](const ChallengeDefinition& entry) { return entry.mChallengeMode == mode; });
    return row == ChallengeTable.end() ? nullptr : &*row;
}

ChallengePage ReturnPageOfMode(int32_t mode)
{
    if (IsSurvivalMode(mode))
        return CHALLENGE_PAGE_SURVIVAL;
    if (IsPuzzleMode(mode))
        return CHALLENGE_PAGE_PUZZLE;
    return CHALLENGE_PAGE_CHALLENGE;
}
