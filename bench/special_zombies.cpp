// Special zombies on a planted board: up to 1000 zombies of the kinds with routines of their own, in
// turn from the table below, spread over the rows and the lawn, with every cell of the first
// columns planted so that catapults aim, gargantuars smash, bungees grab, zombonis crush and the
// plant heads shoot. 5000 updates, each timed alone: the p50 and p99 of the board's update against
// the 10 ms of one update and against 0.5 ms. Outside the timed update the dead are replaced, the
// plants planted again and the zombies near the house sent back to the right. Beside it runs its
// reference: the animations alone on the same scene.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "effects/core/effect_system.h"
#include "game/board/board.h"
#include "game/units/plant.h"

namespace
{
constexpr double kBoardShareMs = 0.5;
constexpr int64_t kUpdates = 5000;
constexpr uint32_t kZombieTarget = 1000;
// Animations kept free for what the zombies start while the update runs (heads, imps, effects).
constexpr uint32_t kFreeAnimations = 16;

// The kinds in turn; a kind whose routine joins the board adds its line.
constexpr int32_t kKinds[] = {
    CATAPULT_ZOMBIE,   GARGANTUAR,        REDEYED_GARGANTUAR, ZOMBONI,       JACK_IN_THE_BOX_ZOMBIE,
    BUNGEE_ZOMBIE,     ZOMBIE_YETI,       IMP,                PEASHOOTER_ZOMBIE, GATLING_PEA_ZOMBIE,
    SQUASH_ZOMBIE,     JALAPENO_ZOMBIE,
};

class SpecialZombiesBoard : public SampleScene
{
public:
    SpecialZombiesBoard() : SampleScene("tavo_bench_special_zombies")
    {
        board = PlayAdventureLevel(8);
        Refill();
    }
    ~SpecialZombiesBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Refill()
    {
        // A cell is planted again once its flattened or stolen plant is gone.
        bool taken[4][5] = {};
        for (const Plant& plant : board->mPlants)
        {
            if (!plant.mDead && plant.mColumn >= 0 && plant.mColumn < 4 && plant.mRow >= 0 && plant.mRow < 5)
                taken[plant.mColumn][plant.mRow] = true;
        }
        for (int32_t row = 0; row < 5; ++row)
        {
            for (int32_t col = 0; col < 4; ++col)
            {
                if (!taken[col][row])
                    board->AddPlant(col, row, col == 0 ? WALL_NUT : PEASHOOTER, SEED_NONE);
            }
        }
        const auto& reanims = *app->mEffectSystem->mReanimationHolder;
        while (board->mZombies.LiveCount() < kZombieTarget && reanims.LiveCount() + kFreeAnimations < reanims.Capacity())
        {
            const uint32_t n = mAdded++;
            Zombie* zombie = board->AddZombieInRow(kKinds[n % std::size(kKinds)], int32_t(n % 5), 0);
            if (zombie == nullptr)
                continue;
            if (zombie->mZombieType != BUNGEE_ZOMBIE)
            {
                zombie->mPosX = float(350 + (n * 53) % 450);
                zombie->mX = int32_t(zombie->mPosX);
            }
        }
        for (Zombie& zombie : board->mZombies)
        {
            if (!zombie.mDead && zombie.mZombieType != BUNGEE_ZOMBIE && zombie.mPosX < 200.0f)
                zombie.mPosX = 780.0f;
        }
    }

    void Report(benchmark::State& state)
    {
        state.counters["zombies_added"] = double(mAdded);
        state.counters["zombies"] = double(board->mZombies.LiveCount());
        state.counters["plants"] = double(board->mPlants.LiveCount());
        int32_t squished = 0;
        for (const Plant& plant : board->mPlants)
            squished += plant.mSquished ? 1 : 0;
        state.counters["plants_squished"] = double(squished);
        state.counters["projectiles"] = double(board->mProjectiles.LiveCount());
        state.counters["reanimations"] = double(app->mEffectSystem->mReanimationHolder->LiveCount());
    }

    Board* board = nullptr;

private:
    uint32_t mAdded = 0;
};

template <typename Step>
void RunTimed(benchmark::State& state, SpecialZombiesBoard& scene, Step step)
{
    UpdateTimes times = TimeEachUpdate(state, kUpdates, step, [&scene](int64_t) { scene.Refill(); });
    ReportUpdateTimes(state, times, kBoardShareMs);
    scene.Report(state);
}

void SpecialZombiesUpdate(benchmark::State& state)
{
    SpecialZombiesBoard scene;
    RunTimed(state, scene, [&scene](int64_t) {
        scene.board->RemoveDeadObjects();
        scene.app->mEffectSystem->ProcessDeletes();
        scene.board->Update();
    });
}
BENCHMARK(SpecialZombiesUpdate)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the animations alone on the same scene, without the kinds' routines.
void SpecialZombiesAnimationsReference(benchmark::State& state)
{
    SpecialZombiesBoard scene;
    RunTimed(state, scene, [&scene](int64_t) { UpdateAnimationsOnly(*scene.board, *scene.app->mEffectSystem); });
}
BENCHMARK(SpecialZombiesAnimationsReference)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
