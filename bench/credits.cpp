// The credits on the sample set: the update that catches the movie up by 1000 steps (10 s of the
// song, the most it catches up before it jumps to the next part), with every effect pool full, and
// one frame of the movie, against the 10 ms of an update.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "bench/bench_sample_scene.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "game/app/yarv_credit_host.h"
#include "game/screens/credit_screen.h"

namespace
{
constexpr double kUpdateBudgetMs = 10.0;
constexpr int32_t kCatchUpSteps = 1000;
constexpr int32_t kFillMarginMs = 100;
constexpr int32_t kSunflowerReanim = 7;
constexpr int32_t kStrobeParticle = 100;
// A frame of the second part where the disco lights, the fog machine and the fog grid show.
constexpr float kDiscoFrame = 220.0f;

// The credits begun on the sample set: drawn black once, then started (loaded, the first part
// playing, the song and clock running).
class CreditsScene : public SampleScene
{
public:
    CreditsScene() : SampleScene("tavo_bench_credits")
    {
        host = std::make_unique<YarvCreditHost>(*app);
        credits = std::make_unique<CreditScreen>(*host);
        credits->Resize(0, 0, 800, 600);
        Tavo::Graphics g(&screen);
        credits->Draw(&g);
        credits->Update();
        if (!credits->mPreloaded || credits->MainReanim() == nullptr)
            std::abort();
    }
    ~CreditsScene() { credits.reset(); }

    std::unique_ptr<YarvCreditHost> host;

    // Every pool filled: sunflowers and strobes.
    void FillPools()
    {
        EffectSystem& effects = *app->mEffectSystem;
        while (AllocReanimation(effects.mReanimationHolder.get(), 100, 100, 0, ReanimType(kSunflowerReanim)) !=
               nullptr)
        {
        }
        while (CreateParticleSystem(kStrobeParticle, 400, 300, 0) != nullptr)
        {
        }
    }

    std::unique_ptr<CreditScreen> credits;
};

void CreditsCatchUpFullPools(benchmark::State& state)
{
    CreditsScene scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The jump frees every effect and sets the clock to the part's start; the movie is then
        // put 10 s behind the song.
        scene.credits->JumpToFrame(0, 0.0f);
        scene.FillPools();
        // The song clock runs in real time while the pools fill: 100 ms are left for that, so
        // that the movie stays within the 10 s after which it would jump instead.
        scene.credits->mTimerStart -= uint32_t(kCatchUpSteps * 10 - kFillMarginMs);
        state.ResumeTiming();
        scene.credits->Update();
    }
    state.counters["budget_ms"] = kUpdateBudgetMs;
    state.counters["reanimations"] = double(scene.app->mEffectSystem->mReanimationHolder->LiveCount());
    if (scene.credits->mCreditsStage != 0)
        state.SkipWithError("the catch-up jumped instead");
}
BENCHMARK(CreditsCatchUpFullPools)->Unit(benchmark::kMillisecond);

void CreditsDrawDisco(benchmark::State& state)
{
    CreditsScene scene;
    scene.credits->JumpToFrame(1, kDiscoFrame);
    scene.credits->UpdateMovie();
    Tavo::Graphics g(&scene.screen);
    for (auto _ : state)
        scene.credits->Draw(&g);
    state.counters["budget_ms"] = kUpdateBudgetMs;
    scene.CheckDrawn(state);
}
BENCHMARK(CreditsDrawDisco)->Unit(benchmark::kMillisecond);

// The reference: the whole time one update of the game may take.
void UpdateBudget(benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        while (std::chrono::steady_clock::now() < end)
            benchmark::ClobberMemory();
    }
}
BENCHMARK(UpdateBudget)->Unit(benchmark::kMillisecond);
} // namespace
