#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene.h"
#include "game/player/player_profile.h"
#include "tests/game/board/cut_scene_fixture.h"

namespace
{

using TestSupport::CutSceneFixture;

class CutScenePlantingTest : public CutSceneFixture
{
protected:
    static int CountLivePlants(const Board& board, int32_t seedType)
    {
        int count = 0;
        for (const Plant& plant : board.mPlants)
            count += !plant.mDead && plant.mSeedType == seedType ? 1 : 0;
        return count;
    }

    // The cells of the type's live plants, columns first.
    static std::vector<std::pair<int32_t, int32_t>> CellsOf(const Board& board, int32_t seedType)
    {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mSeedType == seedType)
                cells.emplace_back(plant.mColumn, plant.mRow);
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }
};

// The roof's first columns start with a pot on every row; the first roof levels of the adventure
// get more columns of them.
TEST_F(CutScenePlantingTest, RoofLevelsStartWithFlowerPotsInTheirFirstColumns)
{
    struct Case
    {
        int32_t level;
        int32_t columns;
    };
    for (const Case& c : {Case{41, 5}, Case{42, 4}, Case{45, 3}, Case{8, 0}})
    {
        SCOPED_TRACE(c.level);
        Board& board = NewAdventureBoard(c.level, 1);
        board.mCutScene->PlaceLevelFixtures();
        const std::vector<std::pair<int32_t, int32_t>> pots = CellsOf(board, FLOWER_POT);
        ASSERT_EQ(int32_t(pots.size()), c.columns * 5);
        for (const auto& [col, row] : pots)
        {
            EXPECT_LT(col, c.columns);
            EXPECT_LT(row, 5);
        }
        // A second placing adds none.
        board.mCutScene->PlaceLevelFixtures();
        EXPECT_EQ(CountLivePlants(board, FLOWER_POT), c.columns * 5);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// A survival repick keeps the mowers and the rake of the stage before but lays the roof's pots
// again where there are none.
TEST_F(CutScenePlantingTest, ASurvivalRepickLaysThePotsButNoMowers)
{
    struct Case
    {
        int32_t stage;
        int mowers;
    };
    profile->mPurchases[23] = 1;
    for (const Case& c : {Case{0, 5}, Case{1, 0}})
    {
        SCOPED_TRACE(c.stage);
        Board& board = NewBoard(GAMEMODE_SURVIVAL_ROOF_NORMAL);
        board.mChallenge->mSurvivalStage = c.stage;
        ASSERT_EQ(board.mCutScene->IsSurvivalRepick(), c.stage > 0);
        ASSERT_EQ(CountLivePlants(board, FLOWER_POT), 0);
        board.mCutScene->PlaceLevelFixtures();
        EXPECT_EQ(CountLivePlants(board, FLOWER_POT), 15);
        EXPECT_EQ(int(board.mZiroMowers.LiveCount()), c.mowers);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
