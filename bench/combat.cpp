// Combat on a full board: every cell planted, the zombies pool filled until the animation pool holds
// no more bodies, and each update peas (20 damage) on one zombie in sixteen, a blast every 500
// updates and a burning row every 1000, so that zombies lose arms and heads, die, drop loot and are
// replaced all the time. 10,000 updates, each timed alone: its p50 and p99 against the 10 ms of one
// update and against the board's own share of 0.5 ms, the allocations an update makes, and the live
// counts at the end. Beside it runs its reference: the animations alone (the bodies and the effect
// system) on the same scene, so that the board's own work shows as the difference. The argument is the number of
// projectiles kept in flight.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "bench/zombie_pool_fill.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"

namespace
{
constexpr double kBoardShareMs = 0.5;
constexpr int64_t kUpdates = 10000;
constexpr int32_t kPeaDamage = 20;
constexpr int32_t kPeaEvery = 16;
constexpr int32_t kBlastEvery = 500;
constexpr int32_t kRowFireEvery = 1000;

// A day level of a player who finished the adventure, in play, with every cell planted and the
// zombies spread over the lawn.
class CombatBoard : public SampleScene
{
public:
    explicit CombatBoard(int32_t projectiles) : SampleScene("tavo_bench_combat"), mProjectiles(projectiles)
    {
        board = PlayAdventureLevel(8);
        Refill();
    }
    ~CombatBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    // Outside the timed update: the dead are replaced as a wave would bring them, and zombies near the
    // house go back to the right so that none ends the level.
    void Refill()
    {
        for (int32_t row = 0; row < 5; ++row)
        {
            for (int32_t col = 0; col < 9; ++col)
            {
                if (board->GetTopPlantAt(col, row, TOPPLANT_ANY) == nullptr)
                    board->AddPlant(col, row, PlantFor(col), SEED_NONE);
            }
        }
        FillZombiePool(*board, *app->mEffectSystem, mAdded);
        while (int32_t(board->mProjectiles.LiveCount()) < mProjectiles)
        {
            const int32_t row = int32_t(board->mProjectiles.LiveCount() % 5);
            const int32_t x = 100 + int32_t(board->mProjectiles.LiveCount() * 7 % 600);
            if (board->AddProjectile(x, board->GridToPixelY(0, row) + 20, row * 10000 + 305000, row, 0) == nullptr)
                break;
        }
    }

    // What the plants and projectiles would do this update, done directly on the zombies.
    void Fight(int64_t tick)
    {
        int64_t index = 0;
        for (Zombie& zombie : board->mZombies)
        {
            if (!zombie.mDead && (tick + index) % kPeaEvery == 0 && zombie.IsHittableBy(TARGETFLAG_GROUND))
                zombie.TakeDamage(kPeaDamage, 0);
            ++index;
        }
        const int32_t row = int32_t(tick / kBlastEvery % 5);
        const int32_t y = board->GridToPixelY(0, row) + 40;
        if (tick % kBlastEvery == kBlastEvery - 1)
            board->KillZombiesInRadius(row, 400, y, 115, 1, false, TARGETFLAG_GROUND);
        if (tick % kRowFireEvery == kRowFireEvery / 4)
        {
            board->StartRowFire(row);
            board->KillZombiesInRadius(row, 5000, y, 5000, 0, true, TARGETFLAG_GROUND);
        }
    }

    // The live counts at the end of the run.
    void Report(benchmark::State& state)
    {
        state.counters["zombies_added"] = double(mAdded);
        state.counters["zombies"] = double(board->mZombies.LiveCount());
        state.counters["plants"] = double(board->mPlants.LiveCount());
        state.counters["projectiles"] = double(board->mProjectiles.LiveCount());
        state.counters["coins"] = double(board->mCoins.LiveCount());
        state.counters["reanimations"] = double(app->mEffectSystem->mReanimationHolder->LiveCount());
        state.counters["particle_systems"] =
            double(app->mEffectSystem->mParticleHolder->mParticleSystemPool.LiveCount());
    }

    Board* board = nullptr;

private:
    static int32_t PlantFor(int32_t col) { return col < 2 ? SUNFLOWER : col < 7 ? PEASHOOTER : WALL_NUT; }

    int32_t mProjectiles = 0;
    uint32_t mAdded = 0;
};

// Runs the scene for kUpdates updates, each timed alone; `step` is the timed work of one update.
template <typename Step>
void RunTimed(benchmark::State& state, CombatBoard& scene, Step step)
{
    UpdateTimes times = TimeEachUpdate(state, kUpdates, step, [&scene](int64_t) { scene.Refill(); });
    ReportUpdateTimes(state, times, kBoardShareMs);
    scene.Report(state);
}

void CombatUpdate(benchmark::State& state)
{
    CombatBoard scene(int32_t(state.range(0)));
    RunTimed(state, scene, [&scene](int64_t tick) {
        // As the application's update: the records and effects that died go back to their pools
        // first.
        scene.board->RemoveDeadObjects();
        scene.app->mEffectSystem->ProcessDeletes();
        scene.Fight(tick);
        scene.board->Update();
    });
}
BENCHMARK(CombatUpdate)->Arg(0)->Arg(256)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the animations alone on the same scene, without the board's rules and without the
// fight: every body of a zombie or plant advanced, then the effect system's own update.
void CombatAnimationsReference(benchmark::State& state)
{
    CombatBoard scene(int32_t(state.range(0)));
    RunTimed(state, scene,
             [&scene](int64_t) { UpdateAnimationsOnly(*scene.board, *scene.app->mEffectSystem); });
}
BENCHMARK(CombatAnimationsReference)->Arg(0)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
