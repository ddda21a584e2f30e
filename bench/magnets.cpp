// The magnet-shroom's search at its dearest: a night ziro planted full, 45 magnet-shrooms, all
// ready at once among 1000 zombies that each carry a pail, so that every magnet walks the whole
// pool, asks the hit box of every zombie two rows from it and pulls one pail. One timed step is
// the 45 magnets' update, against the 10 ms of one update; beside it runs its reference, one whole
// board update of the same board. Between steps, untimed, the magnets are made ready again and
// every zombie gets its pail back.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "game/board/board.h"

namespace
{
constexpr int64_t kSteps = 200;
constexpr uint32_t kZombies = 1000;

class MagnetBoard : public SampleScene
{
public:
    MagnetBoard() : SampleScene("tavo_bench_magnets")
    {
        board = PlayAdventureLevel(14);
        for (int32_t row = 0; row < 5; ++row)
        {
            for (int32_t column = 0; column < 9; ++column)
                board->NewPlant(column, row, MAGNET_SHROOM, SEED_NONE);
        }
        const auto& reanims = *app->mEffectSystem->mReanimationHolder;
        for (uint32_t n = 0; n < kZombies && reanims.LiveCount() < reanims.Capacity(); ++n)
        {
            Zombie* zombie = board->AddZombieInRow(BUCKETHEAD_ZOMBIE, int32_t(n % 5), 0);
            if (zombie == nullptr)
                break;
            zombie->mPosX = float(100 + (n * 53) % 680);
            zombie->mX = int32_t(zombie->mPosX);
        }
        Rearm();
    }
    ~MagnetBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Rearm()
    {
        for (Plant& plant : board->mPlants)
        {
            plant.mState = PLANT_STATE_READY;
            plant.mMagnetItems[0].mItemType = MAGNET_ITEM_NONE;
        }
        for (Zombie& zombie : board->mZombies)
        {
            zombie.mHelmType = HELMTYPE_PAIL;
            zombie.mHelmHealth = zombie.mHelmMaxHealth;
            zombie.ShowTracks("anim_bucket", true);
        }
    }

    void UpdateMagnets()
    {
        for (Plant& plant : board->mPlants)
            plant.Update();
    }

    Board* board = nullptr;
};

template <typename Step>
void RunTimed(benchmark::State& state, MagnetBoard& scene, Step step)
{
    UpdateTimes times = TimeEachUpdate(state, kSteps, step, [&scene](int64_t) { scene.Rearm(); });
    ReportUpdateTimes(state, times);
    state.counters["zombies"] = double(scene.board->mZombies.LiveCount());
    state.counters["magnets"] = double(scene.board->mPlants.LiveCount());
}

void FortyFiveMagnetShroomsAmongPails(benchmark::State& state)
{
    MagnetBoard scene;
    RunTimed(state, scene, [&scene](int64_t) { scene.UpdateMagnets(); });
}
BENCHMARK(FortyFiveMagnetShroomsAmongPails)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: one whole update of the same board.
void MagnetBoardUpdateReference(benchmark::State& state)
{
    MagnetBoard scene;
    RunTimed(state, scene, [&scene](int64_t) { scene.board->Update(); });
}
BENCHMARK(MagnetBoardUpdateReference)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
