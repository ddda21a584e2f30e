// The planting rule asked for every plant type on every cell of a crowded pool level (54 cells by
// 53 types, as the preview and the packets' checks may ask in one update), against the 10 ms of one
// update. Beside it runs its reference: the classification of the same cells' plants alone, which
// every answer starts from, so that the rule's own work shows as the difference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/bench_sample_scene.h"
#include "game/board/board.h"

namespace
{
constexpr double kUpdateBudgetMs = 10.0;
constexpr int32_t kCells = kMaxGridSizeX * kMaxGridSizeY;

// A pool level in play with a plant in every land cell, lily pads with plants on the water, a
// pumpkin around every plant of the first column and the plants pool filled with plants beyond the
// rows, so that each cell's classification walks the whole pool.
class CrowdedBoard : public SampleScene
{
public:
    CrowdedBoard() : SampleScene("tavo_bench_planting")
    {
        app->mProfile = app->mProfileMgr->AddProfile("Bench");
        app->mProfile->FinishedAdventure() = 1;
        app->StartGame(GAMEMODE_SURVIVAL_POOL_NORMAL, false);
        board = app->mBoard;
        if (board == nullptr)
            std::abort();
        app->mGameScene = SCENE_PLAYING;
        for (int32_t col = 0; col < kMaxGridSizeX; ++col)
        {
            for (int32_t row = 0; row < kMaxGridSizeY; ++row)
            {
                if (board->mGridSquares[col][row] == GRIDSQUARE_POOL)
                    board->NewPlant(col, row, LILY_PAD, SEED_NONE);
                board->NewPlant(col, row, col % 2 == 0 ? PEASHOOTER : WALL_NUT, SEED_NONE);
                if (col == 0)
                    board->NewPlant(col, row, PUMPKIN, SEED_NONE);
            }
        }
        while (Plant* plant = board->NewPlant(0, 0, SUNFLOWER, SEED_NONE))
            plant->mRow = -1;
    }
    ~CrowdedBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Report(benchmark::State& state)
    {
        state.counters["budget_ms"] = kUpdateBudgetMs;
        state.counters["plants"] = double(board->mPlants.LiveCount());
        state.counters["questions"] = double(kCells * kNumPlantTypes);
    }

    Board* board = nullptr;
};

void CanPlantAtEveryCellAndType(benchmark::State& state)
{
    CrowdedBoard scene;
    for (auto _ : state)
    {
        int32_t allowed = 0;
        for (int32_t seedType = 0; seedType < kNumPlantTypes; ++seedType)
        {
            for (int32_t col = 0; col < kMaxGridSizeX; ++col)
            {
                for (int32_t row = 0; row < kMaxGridSizeY; ++row)
                    allowed += scene.board->CanPlantAt(col, row, seedType) == PLANT_OK ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(allowed);
    }
    scene.Report(state);
}
BENCHMARK(CanPlantAtEveryCellAndType)->Unit(benchmark::kMillisecond);

// The reference: the layers of the same cells, as many times, without the rule.
void PlantsOnSquareEveryCellAndType(benchmark::State& state)
{
    CrowdedBoard scene;
    for (auto _ : state)
    {
        for (int32_t seedType = 0; seedType < kNumPlantTypes; ++seedType)
        {
            for (int32_t col = 0; col < kMaxGridSizeX; ++col)
            {
                for (int32_t row = 0; row < kMaxGridSizeY; ++row)
                {
                    PlantsOnSquare layers = scene.board->GetPlantsOnSquare(col, row);
                    benchmark::DoNotOptimize(layers);
                }
            }
        }
    }
    scene.Report(state);
}
BENCHMARK(PlantsOnSquareEveryCellAndType)->Unit(benchmark::kMillisecond);
} // namespace
