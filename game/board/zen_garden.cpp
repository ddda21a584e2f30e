/*
 * Gives potted plants a place in the main garden and tells whether it has room left. The records
 * live in the player's profile, reached through the host, and a spot counts as taken when a main
 * garden record holds its column and row. AddPottedPlant asks FindOpenSpot for a place, appends
 * the record, and puts the plant on the board at once if the main page is being played.
 */
#include "game/board/zen_garden.h"

#include <algorithm>
#include <ctime>

#include "framework/util/log.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene_host.h"
#include "game/player/player_profile.h"
#include "game/units/plant.h"

namespace
{
// The guide stands over the left columns and the top row while he talks.
constexpr int32_t kGuideFreeFirstColumn = 2;
constexpr int32_t kGuideFreeFirstRow = 1;
constexpr int32_t kStoreDialog = 4;

// Records of the other gardens are skipped, since their coordinates may coincide. The count is
// capped at the array size so that the loop stays inside it.
bool SpotTaken(const PlayerProfile& profile, int32_t column, int32_t row)
{
    const int32_t count = std::min(profile.mNumPottedPlants, PlayerProfile::kMaxPottedPlants);
    for (int32_t i = 0; i < count; ++i)
    {
        const PottedPlant& plant = profile.mPottedPlants[i];
        if (plant.mWhichZenGarden == GARDEN_MAIN && plant.mX == column && plant.mY == row)
            return true;
    }
    return false;
}

struct Spot
{
    int32_t column;
    int32_t row;
};

// Lists the free spots from the given corner to the far edges: starting at (2, 1) offers at most 6
// x 3 = 18 of the 32.
std::vector<Spot> FreeSpots(const PlayerProfile& profile, int32_t firstColumn, int32_t firstRow)
{
    std::vector<Spot> spots;
    for (int32_t column = firstColumn; column < ZenGarden::kMainColumns; ++column)
    {
        for (int32_t row = firstRow; row < ZenGarden::kMainRows; ++row)
        {
            if (!SpotTaken(profile, column, row))
                spots.push_back(Spot{column, row});
        }
    }
    return spots;
}
} // namespace

ZenGarden::ZenGarden(BoardHost& host) : mHost(host)
{
    // The wall clock, also while a recording is made or played.
    mNow = int64_t(std::time(nullptr));
    if (!CalendarOf(mNow, mNowCalendar))
        mNowCalendar = std::tm{};
}

bool ZenGarden::FindOpenSpot(int32_t& column, int32_t& row) const
{
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return false;
    const CutSceneHost* guide = const_cast<BoardHost&>(mHost).GetCutSceneHost();
    // An index of -1 means that no message is showing.
    const bool guideTalks = guide != nullptr && guide->GetGuideMessageIndex() != -1;
    std::vector<Spot> spots = guideTalks ? FreeSpots(*profile, kGuideFreeFirstColumn, kGuideFreeFirstRow)
                                         : FreeSpots(*profile, 0, 0);
    // Plants standing under the guide can fill the spots he leaves: any free spot beats none.
    if (spots.empty() && guideTalks)
        spots = FreeSpots(*profile, 0, 0);
    if (spots.empty())
        return false;
    // Reached only with a non-empty list, so the range is at least 1 and a failed search leaves
    // gRandom's sequence as it was.
    const Spot spot = spots[gRandom.NextRange(uint32_t(spots.size()))];
    column = spot.column;
    row = spot.row;
    return true;
}

bool ZenGarden::AddPottedPlant(const PottedPlant& plant)
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
    {
        LogFormatted("Zen garden: no player to add a potted plant to");
        return false;
    }
    // The count doubles as the index of the next unused record, so it is checked at both ends
    // before use.
    const int32_t index = profile->mNumPottedPlants;
    if (index < 0 || index >= PlayerProfile::kMaxPottedPlants)
    {
        LogFormatted("Zen garden: the player's {} potted plant records are all used; plant refused",
                     PlayerProfile::kMaxPottedPlants);
        return false;
    }
    int32_t column = 0;
    int32_t row = 0;
    if (!FindOpenSpot(column, row))
    {
        LogFormatted("Zen garden: no free spot in the main garden; plant refused");
        return false;
    }
    PottedPlant& added = profile->mPottedPlants[index];
    // The copy comes first; the fields set after it replace the source's garden, watering time and
    // position.
    added = plant;
    added.mWhichZenGarden = GARDEN_MAIN;
    added.mLastWateredTime = 0;
    added.mX = column;
    added.mY = row;
    // Raised once the record is complete, because from here on the searches above count it.
    profile->mNumPottedPlants = index + 1;
    if (mBoard != nullptr && mHost.GetGameMode() == GAMEMODE_ZEN_GARDEN && mGardenPage == GARDEN_MAIN)
    {
        Plant* placed = PlacePottedPlant(index);
        // The plant is placed even with the store open; just the planting effects are left out.
        if (placed != nullptr && !mHost.IsDialogOpen(kStoreDialog))
            mBoard->DoPlantingEffects(column, row, *placed);
    }
    return true;
}

bool ZenGarden::IsZenGardenFull(bool countPresents) const
{
    const PlayerProfile* profile = mHost.GetProfile();
    int32_t count = 0;
    if (profile != nullptr)
    {
        const int32_t records = std::min(profile->mNumPottedPlants, PlayerProfile::kMaxPottedPlants);
        for (int32_t i = 0; i < records; ++i)
            count += profile->mPottedPlants[i].mWhichZenGarden == GARDEN_MAIN ? 1 : 0;
    }
    // Presents take up room before they are opened: 30 plants and 2 live presents make the garden
    // full, while without countPresents it still has space.
    if (countPresents && mBoard != nullptr)
    {
        for (const Coin& coin : mBoard->mCoins)
        {
            if (!coin.mDead && (coin.mType == COIN_PRESENT_PLANT || coin.mType == COIN_AWARD_PRESENT))
                ++count;
        }
    }
    return count >= kMainSpots;
}

bool GardenIsFull(BoardHost& host)
{
    const ZenGarden* garden = host.GetZenGarden();
    return garden == nullptr || garden->IsZenGardenFull(true);
}
