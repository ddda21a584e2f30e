#pragma once

// Boards in play with test-made plants and grid items: records written straight into the pools, so
// that the planting rule can be asked about any layout without the plants' own set-up.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/board/board.h"
#include "tests/game/board/board_play_fixture.h"

namespace TestSupport
{

// A plant on a cell; health -1 keeps the type's usual full health.
struct CellPlant
{
    int32_t seedType;
    int32_t col;
    int32_t row;
    bool asleep = false;
    int32_t wakeCountdown = 0;
    int32_t health = -1;
};

struct CellItem
{
    int32_t type;
    int32_t col;
    int32_t row;
};

class BoardPlantingFixture : public BoardPlayFixture
{
protected:
    static constexpr int32_t kRepairUpgradeItem = 29;
    static constexpr int32_t kNutMaxHealth = 4000;

    Plant& PutPlant(Board& board, const CellPlant& cell)
    {
        Plant* plant = board.mPlants.Alloc();
        EXPECT_NE(plant, nullptr);
        plant->mSeedType = cell.seedType;
        plant->mImitaterType = SEED_NONE;
        plant->mColumn = cell.col;
        plant->mRow = cell.row;
        plant->mX = board.GridToPixelX(cell.col, cell.row);
        plant->mY = board.GridToPixelY(cell.col, cell.row);
        plant->mMaxHealth = kNutMaxHealth;
        plant->mHealth = cell.health >= 0 ? cell.health : kNutMaxHealth;
        plant->mAsleep = cell.asleep;
        plant->mWakeCountdown = cell.wakeCountdown;
        plant->mPottedPlantIndex = -1;
        plant->mOnBoard = true;
        return *plant;
    }

    GridItem& PutGridItem(Board& board, const CellItem& cell)
    {
        GridItem* item = board.mGridItems.Alloc();
        EXPECT_NE(item, nullptr);
        item->mType = cell.type;
        item->mColumn = cell.col;
        item->mRow = cell.row;
        return *item;
    }

    // Fills the plants pool with records outside every row, leaving room for the given number.
    void FillPlantPool(Board& board, uint32_t room)
    {
        while (board.mPlants.LiveCount() + room < Board::kPlantCapacity)
            PutPlant(board, {PEASHOOTER, -5, -5});
    }

    // The point of the cell's middle, where a click plants on it.
    static int32_t CellX(const Board& board, int32_t col, int32_t row) { return board.GridToPixelX(col, row) + 40; }
    static int32_t CellY(const Board& board, int32_t col, int32_t row) { return board.GridToPixelY(col, row) + 40; }
};

} // namespace TestSupport
