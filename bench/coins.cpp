// One update of the board in play on the sample set with its coin pool full (1024 suns, silver,
// gold and diamonds falling, lying, fading and flying, each with its spinning animation), against
// the 10 ms of one update. Coins that die are replaced before the next update, so that the pool stays
// full. Beside it runs its reference: the effect system's update alone on the same pools, so that
// the coins' own work shows as the difference. The allocations of each update are counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/allocation_counter.h"
#include "bench/bench_sample_scene.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"

namespace
{
constexpr double kUpdateBudgetMs = 10.0;
constexpr int32_t kCoinTypes[] = {COIN_SUN, COIN_SILVER, COIN_GOLD, COIN_DIAMOND, COIN_SMALLSUN};

class CoinBoard : public SampleScene
{
public:
    CoinBoard() : SampleScene("tavo_bench_coins")
    {
        app->mProfile = app->mProfileMgr->AddProfile("Bench");
        app->mProfile->mLevel = 8;
        app->mProfile->FinishedAdventure() = 1;
        app->StartGame(GAMEMODE_ADVENTURE, false);
        board = app->mBoard;
        if (board == nullptr)
            std::abort();
        app->mGameScene = SCENE_PLAYING;
        Refill();
        // Every fourth coin is already on its way to the counter.
        int32_t i = 0;
        for (Coin& coin : board->mCoins)
        {
            if (i++ % 4 == 0)
                coin.Collect();
        }
    }
    ~CoinBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Refill()
    {
        board->RemoveDeadObjects();
        while (board->mCoins.LiveCount() < Board::kCoinCapacity)
        {
            const int32_t n = int32_t(next++);
            const int32_t type = kCoinTypes[n % 5];
            if (board->AddCoin(50 + n * 37 % 700, 100 + n * 53 % 400, type, n % 3 == 0 ? 0 : 2) == nullptr)
                break;
        }
    }

    void Report(benchmark::State& state, int64_t allocations)
    {
        state.counters["allocations_per_iteration"] =
            state.iterations() > 0 ? double(allocations) / double(state.iterations()) : 0.0;
        state.counters["budget_ms"] = kUpdateBudgetMs;
        state.counters["coins"] = double(board->mCoins.LiveCount());
        state.counters["reanimations"] = double(app->mEffectSystem->mReanimationHolder->LiveCount());
    }

    Board* board = nullptr;
    uint32_t next = 0;
};

void BoardUpdateFullCoinPool(benchmark::State& state)
{
    CoinBoard scene;
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        scene.Refill();
        scene.board->Update();
    }
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(BoardUpdateFullCoinPool)->Unit(benchmark::kMillisecond);

// The reference: the effect system's update on the same pools, without the board.
void EffectUpdateCoinPools(benchmark::State& state)
{
    CoinBoard scene;
    const int64_t before = gAllocations.load();
    for (auto _ : state)
        scene.app->mEffectSystem->Update();
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(EffectUpdateCoinPools)->Unit(benchmark::kMillisecond);
} // namespace
