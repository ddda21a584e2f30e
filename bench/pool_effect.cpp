// The pool water's draw into an 800 x 600 memory image through the software rasteriser, once per
// frame of the board: the three swaying meshes and the caustic texture rewritten from its table.
// Beside it runs its reference: the same three meshes, made once, drawn by the same rasteriser
// calls without the wave tables, the vertex colours or the caustic rewrite, so that the effect's
// own work shows as the difference. The allocations of each iteration are counted; a draw makes none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/pool_effect.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr int kTriangles = 150;

std::unique_ptr<Tavo::MemoryImage> Picture(int width, int height, uint32_t (*pattern)(int, int))
{
    auto image = std::make_unique<Tavo::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = pattern(x, y);
    image->BitsChanged();
    return image;
}

uint32_t Water(int x, int y)
{
    return 0xFF000000u | uint32_t((x * 3 + y) & 0x3F) << 8 | uint32_t(128 + ((x ^ y) & 0x7F));
}

uint32_t Shade(int x, int y)
{
    return uint32_t(0x40 + ((x + y) & 0x3F)) << 24 | 0x00102030u;
}

uint32_t Light(int x, int y)
{
    const double v = 140.0 + 30.0 * std::sin(x / 10.0 + 2.0 * std::sin(y / 20.0)) + 25.0 * std::sin(y / 10.0);
    return 0xFF000000u | uint32_t(std::lround(v)) * 0x010101u;
}

class PoolScene
{
public:
    PoolScene()
    {
        pool = Picture(705, 150, Water);
        base = Picture(256, 128, Water);
        shading = Picture(256, 128, Shade);
        IMAGE_POOL = pool.get();
        IMAGE_POOL_BASE = base.get();
        IMAGE_POOL_SHADING = shading.get();
        IMAGE_POOL_BASE_NIGHT = base.get();
        IMAGE_POOL_SHADING_NIGHT = shading.get();
        const auto caustic = Picture(256, 256, Light);
        effect = MakePoolEffect(nullptr, caustic.get());
        if (effect == nullptr)
            std::abort();
        screen.Create(800, 600);
    }

    // The meshes of step 0, made once: a plain grid over the pool per layer.
    void MakeStillMeshes()
    {
        for (int layer = 0; layer < 3; ++layer)
        {
            const bool caustic = layer == 2;
            const float left = caustic ? 45.0f : 35.0f;
            const float top = caustic ? 288.0f : 279.0f;
            const float stepX = caustic ? 46.933334f : 47.0f;
            const float repeat = caustic ? 2.0f : 1.0f;
            const auto vertex = [&](int j, int i) {
                return Tavo::TriVertex{left + float(j) * stepX, top + float(i) * 30.0f, repeat * float(j) / 15.0f,
                                       repeat * float(i) / 5.0f, 0xFFFFFFFF};
            };
            for (int c = 0; c < 15; ++c)
            {
                for (int r = 0; r < 5; ++r)
                {
                    const int n = c * 5 + r;
                    still[layer][2 * n][0] = vertex(c, r);
                    still[layer][2 * n][1] = vertex(c, r + 1);
                    still[layer][2 * n][2] = vertex(c + 1, r + 1);
                    still[layer][2 * n + 1][0] = vertex(c, r);
                    still[layer][2 * n + 1][1] = vertex(c + 1, r + 1);
                    still[layer][2 * n + 1][2] = vertex(c + 1, r);
                }
            }
        }
    }

    std::unique_ptr<Tavo::MemoryImage> pool;
    std::unique_ptr<Tavo::MemoryImage> base;
    std::unique_ptr<Tavo::MemoryImage> shading;
    std::unique_ptr<PoolEffect> effect;
    Tavo::MemoryImage screen;
    Tavo::TriVertex still[3][kTriangles][3];
};

void Report(benchmark::State& state, int64_t allocations)
{
    state.counters["allocations_per_iteration"] =
        state.iterations() > 0 ? double(allocations) / double(state.iterations()) : 0.0;
}

void PoolEffectDraw(benchmark::State& state)
{
    PoolScene scene;
    Tavo::Graphics g(&scene.screen);
    const bool night = state.range(0) != 0;
    int64_t allocations = 0;
    for (auto _ : state)
    {
        ++scene.effect->mPoolCounter;
        const int64_t before = gAllocations.load();
        scene.effect->Draw(&g, night);
        allocations += gAllocations.load() - before;
        benchmark::DoNotOptimize(scene.screen.GetBits());
    }
    Report(state, allocations);
}
BENCHMARK(PoolEffectDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Reference: the rasteriser's share of the same three meshes, standing still.
void PoolEffectDrawReference_StillMeshes(benchmark::State& state)
{
    PoolScene scene;
    scene.MakeStillMeshes();
    Tavo::Graphics g(&scene.screen);
    Tavo::Image* sources[3] = {scene.base.get(), scene.shading.get(), scene.effect->mCausticImage.get()};
    int64_t allocations = 0;
    for (auto _ : state)
    {
        const int64_t before = gAllocations.load();
        for (int layer = 0; layer < 3; ++layer)
            scene.screen.DrawTrianglesTex(sources[layer], scene.still[layer], kTriangles, g.clipRect,
                                          Tavo::kColorWhite, Tavo::DRAWMODE_NORMAL, 0, 0, true);
        allocations += gAllocations.load() - before;
        benchmark::DoNotOptimize(scene.screen.GetBits());
    }
    Report(state, allocations);
}
BENCHMARK(PoolEffectDrawReference_StillMeshes)->Unit(benchmark::kMicrosecond);

} // namespace
