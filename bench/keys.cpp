// The developer's fill-up key on a roof level: every cell potted and planted with a threepeater, up
// to twenty waves released at once, and the zombie letters typed again every 250 updates, so that the
// board runs full of plants, zombies and peas. 10,000 updates, each timed alone: its p50 and p99
// against the 10 ms of one update, the allocations an update makes, the live counts at the end and
// the board's state hash after 2,000 updates (the label), which the same play gives in every build.
// Beside it runs its reference: the animations alone (the bodies and the effect system) on the same
// scene, so that the board's own work shows as the difference.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <fmt/format.h>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "framework/util/random.h"

namespace
{
constexpr int64_t kUpdates = 10000;
constexpr int64_t kHashAt = 2000;
constexpr int64_t kLettersEvery = 250;
constexpr int32_t kRoofLevel = 41;
constexpr uint32_t kSeed = 20261215;
constexpr int32_t kLevelSeed = 777;
// The zombie letters of the developer keys that walk on the roof.
constexpr const char* kLetters = "achjmopswDFLP";

class FillUpBoard : public SampleScene
{
public:
    FillUpBoard() : SampleScene("tavo_bench_keys")
    {
        // A fixed seed, so that every run and every build plays the same.
        SeedRandom(kSeed);
        app->mLevelSeed = kLevelSeed;
        board = PlayAdventureLevel(kRoofLevel);
        app->mCheatKeysEnabled = true;
        board->KeyChar('q');
        TypeLetters();
    }
    ~FillUpBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void TypeLetters()
    {
        for (const char* c = kLetters; *c != '\0'; ++c)
            board->KeyChar(*c);
    }

    // Outside the timed update: the hash once, more zombies from time to time, and those near the
    // house go back to the right so that none ends the level.
    void AfterUpdate(int64_t tick)
    {
        if (tick + 1 == kHashAt)
            mHash = BoardStateHash(*board);
        if ((tick + 1) % kLettersEvery == 0)
            TypeLetters();
        for (Zombie& zombie : board->mZombies)
        {
            if (!zombie.mDead && zombie.mPosX < 60.0f)
                zombie.mPosX = 760.0f;
        }
    }

    void Report(benchmark::State& state)
    {
        state.SetLabel(fmt::format("hash at {}: {:016x}", kHashAt, mHash));
        state.counters["zombies"] = double(board->mZombies.LiveCount());
        state.counters["plants"] = double(board->mPlants.LiveCount());
        state.counters["projectiles"] = double(board->mProjectiles.LiveCount());
        state.counters["current_wave"] = double(board->mCurrentWave);
        state.counters["reanimations"] = double(app->mEffectSystem->mReanimationHolder->LiveCount());
        if (board->mLevelEndCountdown >= 0 || app->mGameScene.load() != SCENE_PLAYING)
            state.SkipWithError("the level ended during the run");
    }

    Board* board = nullptr;

private:
    uint64_t mHash = 0;
};

template <typename Step>
void RunTimed(benchmark::State& state, FillUpBoard& scene, Step step)
{
    UpdateTimes times = TimeEachUpdate(state, kUpdates, step, [&scene](int64_t tick) { scene.AfterUpdate(tick); });
    ReportUpdateTimes(state, times);
    scene.Report(state);
}

void FillUpKeyUpdate(benchmark::State& state)
{
    FillUpBoard scene;
    RunTimed(state, scene, [&scene](int64_t) {
        // As the application's update: the records and effects that died go back to their pools
        // first.
        scene.board->RemoveDeadObjects();
        scene.app->mEffectSystem->ProcessDeletes();
        scene.board->Update();
    });
}
BENCHMARK(FillUpKeyUpdate)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the animations alone on the same scene, without the board's rules.
void FillUpAnimationsReference(benchmark::State& state)
{
    FillUpBoard scene;
    RunTimed(state, scene,
             [&scene](int64_t) { UpdateAnimationsOnly(*scene.board, *scene.app->mEffectSystem); });
}
BENCHMARK(FillUpAnimationsReference)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
