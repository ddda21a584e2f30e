// The widest one-shot plants on a full board: a doom-shroom (radius 250, three rows each way,
// burning) and a jalapeno (a row fire and every zombie of its row burnt) going off among 1023
// zombies, the most the zombies pool holds. Each blast is timed alone, against the 10 ms of one
// update; beside it runs its reference, one whole board update of the same full board, so that a
// blast can be read as a share of the update it happens in. Between blasts, untimed, the dead are
// cleared and the pool filled again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "bench/zombie_pool_fill.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"

namespace
{
constexpr int64_t kBlasts = 200;

class FullBoard : public SampleScene
{
public:
    FullBoard() : SampleScene("tavo_bench_plant_specials")
    {
        board = PlayAdventureLevel(8);
        Refill();
    }
    ~FullBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    // The dying, the burnt and the dead go back to their pools and the zombies pool is filled again, so that
    // every blast meets a full crowd.
    void Refill()
    {
        for (Zombie& zombie : board->mZombies)
        {
            if (!zombie.mDead && zombie.mPhase >= PHASE_DYING && zombie.mPhase <= PHASE_MOWED)
                zombie.DieNoLoot();
        }
        board->RemoveDeadObjects();
        app->mEffectSystem->ProcessDeletes();
        FillZombiePool(*board, *app->mEffectSystem, mAdded);
    }

    // A plant of the type on a cell in the middle of the ziro, which goes off at once.
    void GoOff(int32_t seedType, int64_t tick)
    {
        const int32_t row = int32_t(tick % 5);
        Plant* plant = board->NewPlant(4, row, seedType, SEED_NONE);
        if (plant != nullptr)
            plant->DoSpecial();
    }

    Board* board = nullptr;
    uint32_t mAdded = 0;
};

template <typename Step>
void RunTimed(benchmark::State& state, FullBoard& scene, Step step)
{
    UpdateTimes times = TimeEachUpdate(state, kBlasts, step, [&scene](int64_t) { scene.Refill(); });
    ReportUpdateTimes(state, times);
    state.counters["zombies_in_pool"] = double(scene.board->mZombies.LiveCount());
}

void DoomShroomAmongFullPool(benchmark::State& state)
{
    FullBoard scene;
    RunTimed(state, scene, [&scene](int64_t tick) { scene.GoOff(DOOM_SHROOM, tick); });
}
BENCHMARK(DoomShroomAmongFullPool)->Iterations(kBlasts)->UseManualTime()->Unit(benchmark::kMillisecond);

void JalapenoAmongFullPool(benchmark::State& state)
{
    FullBoard scene;
    RunTimed(state, scene, [&scene](int64_t tick) { scene.GoOff(JALAPENO, tick); });
}
BENCHMARK(JalapenoAmongFullPool)->Iterations(kBlasts)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: one whole update of the same full board, without a blast.
void FullBoardUpdateReference(benchmark::State& state)
{
    FullBoard scene;
    RunTimed(state, scene, [&scene](int64_t) { scene.board->Update(); });
}
BENCHMARK(FullBoardUpdateReference)->Iterations(kBlasts)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
