// One update of the board in play on the sample set with 1023 zombies and every effect pool full,
// against the 10 ms of one update and the board's own share of 0.5 ms, with the allocations an update
// makes counted. Beside it runs its reference: the effect system's update alone on the same pools,
// so that the board's own work shows as the difference. The same for a thousand walking zombies
// against their body animations alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/allocation_counter.h"
#include "bench/bench_sample_scene.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"

namespace
{
constexpr double kUpdateBudgetMs = 10.0;
constexpr double kBoardShareMs = 0.5;
constexpr int32_t kZombieReanim = 21;
constexpr int32_t kSparkleParticle = 27;

// A day level of a player who finished the adventure, in play, with the zombies pool filled to its
// limit through the board's own adder and the effect pools filled after it.
class BusyBoard : public SampleScene
{
public:
    explicit BusyBoard(uint32_t zombies = Board::kZombieCapacity, bool fillEffects = true)
        : SampleScene("tavo_bench_board_update")
    {
        board = PlayAdventureLevel(8);
        while (board->mZombies.LiveCount() < zombies &&
               board->AddZombieInRow(ZOMBIE, int32_t(board->mZombies.LiveCount() % 5), 0) != nullptr)
        {
        }
        if (!fillEffects)
            return;
        EffectSystem& effects = *app->mEffectSystem;
        while (AllocReanimation(effects.mReanimationHolder.get(), 100, 100, 0, ReanimType(kZombieReanim)) != nullptr)
        {
        }
        while (CreateParticleSystem(kSparkleParticle, 300, 300, 0) != nullptr)
        {
        }
    }
    ~BusyBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Report(benchmark::State& state, int64_t allocations)
    {
        state.counters["allocations_per_update"] =
            state.iterations() > 0 ? double(allocations) / double(state.iterations()) : 0.0;
        state.counters["budget_ms"] = kUpdateBudgetMs;
        state.counters["board_share_ms"] = kBoardShareMs;
        state.counters["zombies"] = double(board->mZombies.LiveCount());
        state.counters["reanimations"] = double(app->mEffectSystem->mReanimationHolder->LiveCount());
        state.counters["particle_systems"] =
            double(app->mEffectSystem->mParticleHolder->mParticleSystemPool.LiveCount());
    }

    Board* board = nullptr;
};

void BoardUpdateFullPools(benchmark::State& state)
{
    BusyBoard scene;
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        scene.board->RemoveDeadObjects();
        scene.board->Update();
    }
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(BoardUpdateFullPools)->Unit(benchmark::kMillisecond);

// The reference: the effect system's update on the same full pools, without the board.
void EffectUpdateFullPools(benchmark::State& state)
{
    BusyBoard scene;
    const int64_t before = gAllocations.load();
    for (auto _ : state)
        scene.app->mEffectSystem->Update();
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(EffectUpdateFullPools)->Unit(benchmark::kMillisecond);
constexpr uint32_t kWalkers = 1000;

// Zombies that walk out of the far end are put back at the start, outside the board's rules, so that
// none reaches the house and every update measures walking.
void KeepWalking(Board& board)
{
    for (Zombie& zombie : board.mZombies)
    {
        if (zombie.mPosX < 0.0f)
            zombie.mPosX = 780.0f;
    }
}

// The board's object pass with a thousand zombies walking: their whole update, body animations
// included; drawing is measured apart.
void ZombiesWalkThousand(benchmark::State& state)
{
    BusyBoard scene(kWalkers, false);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        scene.board->UpdateGameObjects();
        KeepWalking(*scene.board);
    }
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(ZombiesWalkThousand)->Unit(benchmark::kMillisecond);

// The reference: the same thousand body animations advanced alone, so that the zombies' own rules
// show as the difference.
void ZombieBodiesThousand(benchmark::State& state)
{
    BusyBoard scene(kWalkers, false);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        for (Zombie& zombie : scene.board->mZombies)
        {
            if (Reanimation* body = zombie.BodyReanim())
                body->Update();
        }
    }
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(ZombieBodiesThousand)->Unit(benchmark::kMillisecond);
constexpr uint32_t kFightZombies = 800;
constexpr uint32_t kFightShots = 1000;

// Outside the timing: the dead go back to their pools, zombies killed are replaced, peas that hit
// or left are fired again over the lawn, and the walkers near the house go back to the right.
void KeepFighting(Board& board)
{
    board.RemoveDeadObjects();
    while (board.mZombies.LiveCount() < kFightZombies &&
           board.AddZombieInRow(ZOMBIE, int32_t(board.mZombies.LiveCount() % 5), 0) != nullptr)
    {
    }
    while (board.mProjectiles.LiveCount() < kFightShots)
    {
        const uint32_t n = board.mProjectiles.LiveCount();
        const int32_t row = int32_t(n % 5);
        if (board.AddProjectile(60 + int32_t(n * 7 % 700), board.GridToPixelY(0, row) + 20, row * 10000 + 305000, row,
                                0) == nullptr)
            break;
    }
    KeepWalking(board);
}

// The object pass of a fight at full size: 800 zombies and 1000 peas, each pea searching for its
// zombie every update.
void FightZombiesAndShots(benchmark::State& state)
{
    BusyBoard scene(kFightZombies, false);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        state.PauseTiming();
        KeepFighting(*scene.board);
        state.ResumeTiming();
        scene.board->UpdateGameObjects();
    }
    scene.Report(state, gAllocations.load() - before);
    state.counters["projectiles"] = double(scene.board->mProjectiles.LiveCount());
}
BENCHMARK(FightZombiesAndShots)->Unit(benchmark::kMillisecond);

// The reference: the same 800 zombies walking without a shot, so that the peas' own cost shows as
// the difference.
void FightZombiesWithoutShots(benchmark::State& state)
{
    BusyBoard scene(kFightZombies, false);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.board->RemoveDeadObjects();
        KeepWalking(*scene.board);
        state.ResumeTiming();
        scene.board->UpdateGameObjects();
    }
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(FightZombiesWithoutShots)->Unit(benchmark::kMillisecond);
} // namespace
