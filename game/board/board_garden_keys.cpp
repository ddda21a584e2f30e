#include <algorithm>
#include <array>

#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/player/player_profile.h"
#include "game/units/plant.h"

// The garden's developer keys: plants for the pots, stock for the tools, a tool used on the first
// plant that wants one, needs made due again, and the snail.
namespace
{
constexpr int32_t kFertilizerItem = 14;
constexpr int32_t kBugSprayItem = 15;
constexpr int32_t kSnailItem = 20;
constexpr int32_t kChocolateItem = 26;
constexpr int32_t kStockBase = 1000;
constexpr int32_t kSnailBoughtByKey = 2;
constexpr int32_t kFullGrown = 3;
constexpr int32_t kFirstPetalColour = 2;
constexpr int32_t kPetalColours = 11;

// Seeds a new plant of the '+' and 'a' keys may be: the plants up to the melon-pult, without the
// flower pot (the garden's pots are its own) and the marigold (it has a key of its own).
constexpr std::array<int32_t, 38> kKeySeeds = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                               26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 39};
constexpr int32_t kSkippedAfter = 32;
constexpr int32_t kLastKeySeed = 39;

// One more of a stock, bought if it never was.
void AddOneInStock(int32_t& stock)
{
    stock = stock <= kStockBase ? kStockBase + 1 : stock + 1;
}

// A tool needs at least one in stock to be used by key.
void EnsureOneInStock(int32_t& stock)
{
    stock = std::max(stock, kStockBase + 1);
}

// The next seed of the wheelbarrow's plant for the ']' key; a seed past the list (a plant the key
// never makes) starts it again, so the record never leaves the seeds a profile may hold.
int32_t NextKeySeed(int32_t seedType)
{
    if (seedType == kSkippedAfter)
        return kSkippedAfter + 2;
    if (seedType < 0 || seedType >= kLastKeySeed)
        return 0;
    return seedType + 1;
}
} // namespace

void Board::CheatKeyGarden(char c)
{
    PlayerProfile* profile = mHost.GetProfile();
    ZenGarden* garden = mHost.GetZenGarden();
    if (profile == nullptr || garden == nullptr)
        return;
    switch (c)
    {
    case '+':
    case 'a':
    {
        if (garden->IsZenGardenFull(true))
            return;
        PottedPlant plant{};
        const int32_t seed = kKeySeeds[gRandom.NextRange(uint32_t(kKeySeeds.size()))];
        plant.Init(seed);
        if (c == 'a')
            plant.mPlantAge = kFullGrown;
        garden->AddPottedPlant(plant);
        return;
    }
    case 'm':
    {
        if (garden->IsZenGardenFull(true))
            return;
        PottedPlant marigold{};
        marigold.Init(MARIGOLD);
        marigold.mDrawVariation = kFirstPetalColour + int32_t(gRandom.NextRange(kPetalColours));
        garden->AddPottedPlant(marigold);
        return;
    }
    case ']':
        if (PottedPlant* load = garden->GetPottedPlantInWheelbarrow())
            load->mSeedType = NextKeySeed(load->mSeedType);
        return;
    case 'c':
        AddOneInStock(profile->mPurchases[kChocolateItem]);
        return;
    case 'f':
        UseToolOnNeedyPlantByKey(*garden, *profile);
        return;
    case 'r':
        for (Plant& plant : mPlants)
        {
            PottedPlant* record = plant.mDead ? nullptr : garden->RecordOf(plant);
            if (record == nullptr || GetFlowerPotAt(plant.mColumn, plant.mRow) == nullptr)
                continue;
            record->mLastWateredTime = 0;
            record->mLastFertilizedTime = 0;
            record->mLastChocolateTime = 0;
        }
        return;
    case 's':
    {
        const GridItem* snail = garden->GetSnail();
        if (snail != nullptr && snail->mState == GRIDITEM_STATE_SNORVEL_SLEEPING)
        {
            garden->WakeSnail();
            return;
        }
        profile->mPurchases[kSnailItem] = kSnailBoughtByKey;
        profile->mSnorvelChocolateTime = 0;
        return;
    }
    default:
        return;
    }
}

void Board::UseToolOnNeedyPlantByKey(ZenGarden& garden, PlayerProfile& profile)
{
    for (Plant& plant : mPlants)
    {
        const PottedPlant* record = plant.mDead ? nullptr : garden.RecordOf(plant);
        if (record == nullptr || GetFlowerPotAt(plant.mColumn, plant.mRow) == nullptr)
            continue;
        // A tool already at work on the plant would be used twice.
        bool toolAtWork = false;
        for (const GridItem& item : mGridItems)
            toolAtWork = toolAtWork || (!item.mDead && item.mType == GRIDITEM_ZEN_TOOL &&
                                        item.mColumn == plant.mColumn && item.mRow == plant.mRow);
        if (toolAtWork)
            continue;
        int32_t cursor = CURSOR_NONE;
        switch (garden.GetPlantsNeed(*record))
        {
        case PLANTNEED_WATER:
            cursor = CURSOR_WATERING_CAN;
            break;
        case PLANTNEED_FERTILIZER:
            EnsureOneInStock(profile.mPurchases[kFertilizerItem]);
            cursor = CURSOR_FERTILIZER;
            break;
        case PLANTNEED_BUGSPRAY:
            EnsureOneInStock(profile.mPurchases[kBugSprayItem]);
            cursor = CURSOR_BUG_SPRAY;
            break;
        case PLANTNEED_PHONOGRAPH:
            cursor = CURSOR_PHONOGRAPH;
            break;
        default:
            continue;
        }
        mCursorObject->mCursorType = cursor;
        // The tool acts on the first highlighted plant: only this one may be.
        for (Plant& other : mPlants)
            other.mHighlighted = false;
        plant.mHighlighted = true;
        garden.MouseDownWithTool(plant.mX, plant.mY, cursor);
        return;
    }
}
