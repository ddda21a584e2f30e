// The board in its level intro and in the zombies-won sequence on the sample set, with the zombie
// pool and every effect pool full: one update (the cut-scene's timeline held mid-way, where the pan,
// the sod roll, the bank and the mowers all move) and one frame's draw, against the 10 ms of an
// update, with the allocations counted. Beside them runs their reference: the same board's update
// and draw in play, where the cut-scene does nothing, so the intro's own cost shows as the
// difference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/allocation_counter.h"
#include "bench/bench_sample_scene.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"

namespace
{
constexpr double kUpdateBudgetMs = 10.0;
constexpr int32_t kZombieReanim = 21;
constexpr int32_t kSparkleParticle = 27;
// Mid-way through the second level's intro: the ziro pans back, the sod rolls, the mowers wait.
constexpr int32_t kIntroTime = 7000;
constexpr int32_t kZombiesWonTime = 7000;

// The second adventure level of a first play-through, its intro begun (street zombies placed, the
// mowers made), then every pool filled through the board's own adder and the effect pools.
class IntroBoard : public SampleScene
{
public:
    explicit IntroBoard(GameScene scene) : SampleScene("tavo_bench_cut_scene")
    {
        app->mProfile = app->mProfileMgr->AddProfile("Bench");
        app->mProfile->mLevel = 2;
        app->StartGame(GAMEMODE_ADVENTURE, false);
        board = app->mBoard;
        if (board == nullptr)
            std::abort();
        board->Update();
        board->Update();
        if (!board->mCutScene->mPlacedZombies || !board->mCutScene->mPlacedFixtures)
            std::abort();
        app->mGameScene = scene;
        while (board->AddZombieInRow(ZOMBIE, int32_t(board->mZombies.LiveCount() % 5), 0) != nullptr)
        {
        }
        EffectSystem& effects = *app->mEffectSystem;
        while (AllocReanimation(effects.mReanimationHolder.get(), 100, 100, 0, ReanimType(kZombieReanim)) != nullptr)
        {
        }
        while (CreateParticleSystem(kSparkleParticle, 300, 300, 0) != nullptr)
        {
        }
    }
    ~IntroBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Report(benchmark::State& state, int64_t allocations)
    {
        state.counters["allocations_per_iteration"] =
            state.iterations() > 0 ? double(allocations) / double(state.iterations()) : 0.0;
        state.counters["budget_ms"] = kUpdateBudgetMs;
        state.counters["zombies"] = double(board->mZombies.LiveCount());
        state.counters["reanimations"] = double(app->mEffectSystem->mReanimationHolder->LiveCount());
    }

    Board* board = nullptr;
};

// One update at the held time; the time is put back each update so that the intro never ends.
void UpdateAt(IntroBoard& scene, int32_t time)
{
    scene.board->mCutScene->mCutsceneTime = time;
    scene.board->RemoveDeadObjects();
    scene.board->Update();
}

void IntroUpdateFullPools(benchmark::State& state)
{
    IntroBoard scene(SCENE_LEVEL_INTRO);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
        UpdateAt(scene, kIntroTime);
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(IntroUpdateFullPools)->Unit(benchmark::kMillisecond);

void ZombiesWonUpdateFullPools(benchmark::State& state)
{
    IntroBoard scene(SCENE_ZOMBIES_WON);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
        UpdateAt(scene, kZombiesWonTime);
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(ZombiesWonUpdateFullPools)->Unit(benchmark::kMillisecond);

// The reference: the same board's update in play.
void PlayUpdateFullPools(benchmark::State& state)
{
    IntroBoard scene(SCENE_PLAYING);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
        UpdateAt(scene, kIntroTime);
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(PlayUpdateFullPools)->Unit(benchmark::kMillisecond);

void DrawAt(benchmark::State& state, GameScene gameScene)
{
    IntroBoard scene(gameScene);
    scene.board->mCutScene->mCutsceneTime = kIntroTime;
    Tavo::Graphics g(&scene.screen);
    scene.board->Draw(&g);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
        scene.board->Draw(&g);
    scene.Report(state, gAllocations.load() - before);
    scene.CheckDrawn(state);
}

void IntroDrawFullPools(benchmark::State& state)
{
    DrawAt(state, SCENE_LEVEL_INTRO);
}
BENCHMARK(IntroDrawFullPools)->Unit(benchmark::kMillisecond);

// The reference: the same board's frame in play.
void PlayDrawFullPools(benchmark::State& state)
{
    DrawAt(state, SCENE_PLAYING);
}
BENCHMARK(PlayDrawFullPools)->Unit(benchmark::kMillisecond);
} // namespace
