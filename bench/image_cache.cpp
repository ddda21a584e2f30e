// The plant and zombie picture cache on the sample data set: drawing a zombie from the cache against
// its first request (the animation rendered into a new picture, then drawn), with a plain draw of a
// 200 x 210 image, the least a cached draw can cost, as the floor. The cached draw sits at a float
// position, which a memory image draws through its transformed path; the GL screen draws it as one
// quad.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_sample_scene.h"
#include "framework/graphics/graphics.h"
#include "game/units/reanim_image_cache.h"
#include "game/data/zombie_definitions.h"

namespace
{
class CacheScene : public SampleScene
{
public:
    CacheScene() : SampleScene("tavo_bench_image_cache") {}
};

CacheScene& Scene()
{
    static CacheScene scene;
    return scene;
}

void BM_DrawZombieFromCache(benchmark::State& state)
{
    CacheScene& scene = Scene();
    ReanimImageCache& cache = *scene.app->mReanimImageCache;
    Tavo::Graphics g(&scene.screen);
    cache.DrawZombie(&g, 300, 200, ZOMBIE);
    for (auto _ : state)
    {
        cache.DrawZombie(&g, 300, 200, ZOMBIE);
        benchmark::DoNotOptimize(scene.screen.GetBits());
    }
    scene.CheckDrawn(state);
}
BENCHMARK(BM_DrawZombieFromCache)->Unit(benchmark::kMicrosecond);

// The reference: the first request, which makes the picture in a fresh cache, then draws it.
void BM_DrawZombieFirstTime(benchmark::State& state)
{
    CacheScene& scene = Scene();
    Tavo::Graphics g(&scene.screen);
    for (auto _ : state)
    {
        ReanimImageCache fresh;
        fresh.DrawZombie(&g, 300, 200, ZOMBIE);
        benchmark::DoNotOptimize(scene.screen.GetBits());
    }
    scene.CheckDrawn(state);
}
BENCHMARK(BM_DrawZombieFirstTime)->Unit(benchmark::kMicrosecond);

// The floor: one plain draw of an image of the picture's size.
void BM_PlainDraw200x210(benchmark::State& state)
{
    CacheScene& scene = Scene();
    std::unique_ptr<Tavo::MemoryImage> plain = ReanimImageCache::MakeBlankImage(200, 210);
    uint32_t* bits = plain->GetBits();
    for (int i = 0; i < 200 * 210; ++i)
        bits[i] = 0x80408020u;
    plain->BitsChanged();
    Tavo::Graphics g(&scene.screen);
    for (auto _ : state)
    {
        g.DrawImage(plain.get(), 300, 200);
        benchmark::DoNotOptimize(scene.screen.GetBits());
    }
    scene.CheckDrawn(state);
}
BENCHMARK(BM_PlainDraw200x210)->Unit(benchmark::kMicrosecond);
} // namespace
