// The board's draw at full pools (every record pool full, fog over the whole ziro, ice in every
// row) on the sample set's pictures, against the frame's budget of 10 ms, with the allocations a
// frame makes counted. Beside it runs its reference: the same frame's pictures drawn directly,
// without building and sorting the render list, so the list's share shows as the difference.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bench_sample_scene.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"

namespace
{
constexpr double kFrameBudgetMs = 10.0;

// A fog level of a player who finished the adventure, on the sample set, every pool full.
class FullBoard : public SampleScene
{
public:
    FullBoard() : SampleScene("tavo_bench_board_draw")
    {
        board = PlayAdventureLevel(33);
        if (board->mBackground != BACKGROUND_FOG)
            std::abort();
        Fill();
    }
    ~FullBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Fill()
    {
        for (uint32_t i = 0; i < Board::kPlantCapacity; ++i)
        {
            Plant* plant = board->mPlants.Alloc();
            plant->mRow = int32_t(i % 6);
            plant->mRenderOrder = plant->mRow * 10000 + 302000 + int32_t(i % 9) * 80;
        }
        for (uint32_t i = 0; i < Board::kZombieCapacity; ++i)
        {
            Zombie* zombie = board->mZombies.Alloc();
            zombie->mZombieType = BUNGEE_ZOMBIE;
            zombie->mRow = int32_t(i % 6);
            zombie->mHasHead = true;
            zombie->mFromWave = 1;
            zombie->mPosX = float(i % 800);
            zombie->mRenderOrder = zombie->mRow * 10000 + 303000 + int32_t(i % 7);
        }
        for (uint32_t i = 0; i < Board::kProjectileCapacity; ++i)
        {
            Projectile* pea = board->mProjectiles.Alloc();
            pea->mRow = int32_t(i % 6);
            pea->mPosX = float(i % 760);
            pea->mX = int32_t(pea->mPosX);
            pea->mShadowY = float(board->GridToPixelY(0, pea->mRow) + 60);
            pea->mRenderOrder = pea->mRow * 10000 + 305000;
        }
        for (uint32_t i = 0; i < Board::kCoinCapacity; ++i)
            board->mCoins.Alloc()->mRenderOrder = 600001;
        for (uint32_t i = 0; i < Board::kZiroMowerCapacity; ++i)
            board->mZiroMowers.Alloc()->mRenderOrder = int32_t(i % 6) * 10000 + 306000;
        for (uint32_t i = 0; i < Board::kGridItemCapacity; ++i)
            board->mGridItems.Alloc()->mRenderOrder = int32_t(i % 6) * 10000 + 301003;
        for (auto& column : board->mFogDensity)
            for (int32_t& density : column)
                density = 255;
        for (int row = 0; row < kMaxGridSizeY; ++row)
        {
            board->mIceX[row] = 100;
            board->mIceCountdown[row] = 5;
        }
    }

    void Report(benchmark::State& state, int64_t allocations)
    {
        state.counters["allocations_per_frame"] =
            state.iterations() > 0 ? double(allocations) / double(state.iterations()) : 0.0;
        state.counters["budget_ms"] = kFrameBudgetMs;
        CheckDrawn(state);
    }

    Board* board = nullptr;
};

void BoardDrawFullPools(benchmark::State& state)
{
    FullBoard scene;
    Tavo::Graphics g(&scene.screen);
    scene.board->Draw(&g);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
        scene.board->Draw(&g);
    scene.Report(state, gAllocations.load() - before);
    state.counters["render_items"] = double(scene.board->BuildRenderList().Count());
}
BENCHMARK(BoardDrawFullPools)->Unit(benchmark::kMillisecond);

// The reference: the layers the full board draws (backdrop, ice rows, fog), drawn directly.
void BoardLayersDrawnDirectly(benchmark::State& state)
{
    FullBoard scene;
    Tavo::Graphics g(&scene.screen);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        scene.board->DrawBackdrop(&g);
        for (int row = 0; row < kMaxGridSizeY; ++row)
            scene.board->DrawIce(&g, row);
        scene.board->DrawFog(&g);
    }
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(BoardLayersDrawnDirectly)->Unit(benchmark::kMillisecond);
} // namespace
