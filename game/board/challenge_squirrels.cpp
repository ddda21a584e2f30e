/*
 * Plays hide and seek on a lawn of wall-nuts. SquirrelStart hides seven squirrels and one zombie
 * as grid items, and SquirrelUpdate then runs each item's state and timer. Once the plant over a
 * hidden item is gone, SquirrelExposed decides whether the squirrel runs to a neighbouring plant,
 * is caught, or turns out to be the zombie. The plants must be in place before the first update,
 * or everything hidden is exposed at once. The number of squirrels still free drives the score,
 * the meter and the award.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "effects/core/particle_pools.h"
#include "effects/core/weighted_random.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/text/text_table.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/data/plant_definitions.h"

namespace
{
constexpr int32_t kWallNutColumns = 9;
constexpr int32_t kWallNutRows = 5;
constexpr int32_t kSquirrelCount = 7;
// The hidden zombie stands right of these columns.
constexpr int32_t kZombieFirstColumn = 4;
constexpr int32_t kSquirrelRenderBase = 301001;
constexpr int32_t kHideUpdates = 100;
// The upper bound is left out of the draw, so a wait lasts 100 to 500 updates.
constexpr uint32_t kHideUpdatesRange = 401;
constexpr int32_t kCaughtUpdates = 100;
constexpr int32_t kShakeFlash = 25;
constexpr int32_t kMeterWidth = 150;
constexpr int32_t kSquirrelAdviceStyle = 7;
constexpr int32_t kNoAdvice = -1;

// Lower rows get higher values and so draw later: row 0 gives 301001, row 2 gives 321001.
int32_t SquirrelRenderOrder(int32_t row)
{
    return row * 10000 + kSquirrelRenderBase;
}

int32_t HideTime()
{
    return kHideUpdates + int32_t(gRandom.NextRange(kHideUpdatesRange));
}

// The hidden zombie passes this test as well: it shares the item type and differs only in mState.
bool IsSquirrel(const GridItem& item)
{
    return !item.mDead && item.mType == GRIDITEM_SQUIRREL;
}

// Counts caught squirrels and the hidden zombie too, so a running squirrel does not enter their
// cells.
bool HasSquirrelAt(const Board& board, int32_t col, int32_t row)
{
    for (const GridItem& item : board.mGridItems)
    {
        if (IsSquirrel(item) && item.mColumn == col && item.mRow == row)
            return true;
    }
    return false;
}

// Returns null when the pool has no room; callers must allow for that.
GridItem* AddSquirrelItem(Board& board, int32_t col, int32_t row, int32_t state, int32_t timer)
{
    GridItem* item = board.mGridItems.Alloc();
    if (item == nullptr)
        return nullptr;
    item->mType = GRIDITEM_SQUIRREL;
    item->mState = state;
    item->mColumn = col;
    item->mRow = row;
    item->mCounter = timer;
    item->mRenderOrder = SquirrelRenderOrder(row);
    return item;
}
} // namespace

void Challenge::PlantWallNutRows()
{
    if (mBoard == nullptr)
        return;
    // AddPlant is the player's planting: the record, its effects, the picture check and the
    // level's planting statistics. A cell the pool refuses stays empty.
    for (int32_t col = 0; col < kWallNutColumns; ++col)
    {
        for (int32_t row = 0; row < kWallNutRows; ++row)
            mBoard->AddPlant(col, row, WALL_NUT, SEED_NONE);
    }
}

// Returns the zombie's item, or null when there is no board, no cell or no room in the pool. Cells
// are drawn by weight, and a weight of 0 takes a cell out of the draw.
GridItem* Challenge::SquirrelStart()
{
    if (mBoard == nullptr)
        return nullptr;
    Board& board = *mBoard;
    std::array<WeightedEntry, kWallNutColumns * kWallNutRows> cells{};
    for (int32_t col = 0; col < kWallNutColumns; ++col)
    {
        for (int32_t row = 0; row < kWallNutRows; ++row)
            cells[size_t(col * kWallNutRows + row)] = {col, row, 1};
    }
    for (int32_t i = 0; i < kSquirrelCount; ++i)
    {
        WeightedEntry* cell = PickWeightedRandomEntry(cells.data(), int32_t(cells.size()));
        if (cell == nullptr)
            break;
        // Keeps later squirrels, and the zombie after them, out of this cell.
        cell->mWeight = 0;
        // The timer is drawn even when the pool refuses the squirrel, so recordings stay in step.
        const int32_t timer = HideTime();
        AddSquirrelItem(board, cell->mX, cell->mY, GRIDITEM_STATE_SQUIRREL_HIDING, timer);
    }
    // Leaves columns 4 to 8 for the zombie. Seven squirrels can take at most 7 of those 25 cells,
    // so at least 18 remain.
    for (WeightedEntry& cell : cells)
    {
        if (cell.mX < kZombieFirstColumn)
            cell.mWeight = 0;
    }
    WeightedEntry* cell = PickWeightedRandomEntry(cells.data(), int32_t(cells.size()));
    if (cell == nullptr)
        return nullptr;
    // With a timer of 0 the zombie shakes its plant on the first update and draws its first real
    // wait there.
    return AddSquirrelItem(board, cell->mX, cell->mY, GRIDITEM_STATE_SQUIRREL_ZOMBIE, 0);
}

// Hiding, peeking and running squirrels count; caught ones and the zombie do not.
int32_t Challenge::CountSquirrelsLeft() const
{
    if (mBoard == nullptr)
        return 0;
    int32_t count = 0;
    for (const GridItem& item : mBoard->mGridItems)
    {
        if (IsSquirrel(item) && item.mState != GRIDITEM_STATE_SQUIRREL_CAUGHT &&
            item.mState != GRIDITEM_STATE_SQUIRREL_ZOMBIE)
            ++count;
    }
    return count;
}

void Challenge::SquirrelUpdate()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    for (GridItem& item : board.mGridItems)
    {
        if (!IsSquirrel(item))
            continue;
        // Counted down before the state is looked at, so a timer of 1 runs out in this same
        // update.
        if (item.mCounter > 0)
            --item.mCounter;
        const int32_t state = item.mState;
        if (state == GRIDITEM_STATE_SQUIRREL_HIDING || state == GRIDITEM_STATE_SQUIRREL_ZOMBIE)
        {
            // Tested on each update whatever the timer says, so a hidden item reacts as soon as
            // its plant is gone.
            if (board.GetTopPlantAt(item.mColumn, item.mRow, TOPPLANT_EATING_ORDER) == nullptr)
                SquirrelExposed(item);
            // An exposed squirrel now runs or is caught; an exposed zombie's item is gone.
            if (item.mDead || item.mState != state || item.mCounter != 0)
                continue;
            // When a wait ends, a squirrel peeks half the time and otherwise shakes its plant. The
            // number is drawn for the zombie too, which shakes the plant either way and so gives
            // itself away only by not peeking.
            const bool peek = gRandom.NextRange(2) != 0;
            if (peek && state != GRIDITEM_STATE_SQUIRREL_ZOMBIE)
            {
                item.mState = GRIDITEM_STATE_SQUIRREL_PEEKING;
                item.mCounter = kSquirrelMoveUpdates;
                continue;
            }
            item.mCounter = HideTime();
            Plant* plant = board.GetTopPlantAt(item.mColumn, item.mRow, TOPPLANT_EATING_ORDER);
            if (plant == nullptr)
                continue;
            const int32_t x = board.GridToPixelX(item.mColumn, item.mRow) + 40;
            const int32_t y = board.GridToPixelY(item.mColumn, item.mRow) + 40;
            CreateParticleSystem(PARTICLE_WALLNUT_EAT_SMALL, float(x), float(y), plant->mRenderOrder + 1);
            // The larger value wins, so a longer flash already running is not cut short.
            plant->mFlashCountdown = std::max(plant->mFlashCountdown, kShakeFlash);
        }
        else if (state >= GRIDITEM_STATE_SQUIRREL_PEEKING && state <= GRIDITEM_STATE_SQUIRREL_RUN_RIGHT)
        {
            if (item.mCounter == 0)
            {
                item.mState = GRIDITEM_STATE_SQUIRREL_HIDING;
                item.mCounter = HideTime();
            }
        }
        else if (state == GRIDITEM_STATE_SQUIRREL_CAUGHT && item.mCounter == 0)
        {
            item.Die();
        }
    }
    // Counted after the loop, so squirrels caught in this update are included. With two caught the
    // meter is 2 / 7 * 150, rounded to 43.
    const int32_t left = CountSquirrelsLeft();
    mChallengeScore = kSquirrelCount - left;
    const double width = double(kSquirrelCount - left) / double(kSquirrelCount) * kMeterWidth;
    board.mProgressMeter = std::clamp(int32_t(std::lround(width)), 0, kMeterWidth);
}

// Expects the plant over the item to be gone already. A squirrel picks at random among the four
// neighbouring cells that have a plant and no other hidden item; with no such cell it is caught.
void Challenge::SquirrelExposed(GridItem& squirrel)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    if (squirrel.mState == GRIDITEM_STATE_SQUIRREL_ZOMBIE)
    {
        // A zombie the pool refuses does not rise; the item goes all the same.
        if (Zombie* zombie = board.AddZombieInRow(ZOMBIE, squirrel.mRow, 0))
            zombie->mPosX = float(board.GridToPixelX(squirrel.mColumn, squirrel.mRow));
        squirrel.Die();
        board.DisplayAdvice("[ADVICE_SQUIRREL_ZOMBIE]", kSquirrelAdviceStyle, kNoAdvice);
        return;
    }
    struct Step
    {
        int32_t mCol;
        int32_t mRow;
    };
    constexpr Step kSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    std::array<WeightedEntry, std::size(kSteps)> candidates{};
    int32_t count = 0;
    for (const Step& step : kSteps)
    {
        const int32_t col = squirrel.mColumn + step.mCol;
        const int32_t row = squirrel.mRow + step.mRow;
        // There is no range check, so a step off the lawn, such as to column -1, is dropped by
        // finding no plant there.
        if (HasSquirrelAt(board, col, row) || board.GetTopPlantAt(col, row, TOPPLANT_EATING_ORDER) == nullptr)
            continue;
        candidates[size_t(count++)] = {col, row, 1};
    }
    if (count > 0)
    {
        const WeightedEntry* to = PickWeightedRandomEntry(candidates.data(), count);
        if (to == nullptr)
            return;
        // An unchanged column means a vertical step: from row 2 to row 1 is a run up.
        if (to->mX == squirrel.mColumn)
            squirrel.mState = to->mY < squirrel.mRow ? GRIDITEM_STATE_SQUIRREL_RUN_UP : GRIDITEM_STATE_SQUIRREL_RUN_DOWN;
        else
            squirrel.mState = to->mX < squirrel.mColumn ? GRIDITEM_STATE_SQUIRREL_RUN_LEFT : GRIDITEM_STATE_SQUIRREL_RUN_RIGHT;
        // The squirrel belongs to its new cell at once and the counter only times the run. Its
        // cover is not tested again until it is back in hiding.
        squirrel.mCounter = kSquirrelMoveUpdates;
        squirrel.mColumn = to->mX;
        squirrel.mRow = to->mY;
        squirrel.mRenderOrder = SquirrelRenderOrder(to->mY);
        return;
    }
    // Set before the count below, so this squirrel is no longer among those left.
    squirrel.mState = GRIDITEM_STATE_SQUIRREL_CAUGHT;
    squirrel.mCounter = kCaughtUpdates;
    const int32_t left = CountSquirrelsLeft();
    if (left == 0)
    {
        board.ClearMessage();
        SpawnLevelAward(squirrel.mColumn, squirrel.mRow);
    }
    else if (left == 1)
        board.DisplayAdvice("[ADVICE_SQUIRRELS_ONE_LEFT]", kSquirrelAdviceStyle, kNoAdvice);
    else
        board.DisplayAdvice(TranslateWithInt("[ADVICE_SQUIRRELS_LEFT]", "{COUNT}", left), kSquirrelAdviceStyle,
                            kNoAdvice);
}
