// Animation drawing against its references: 100 instances of a 30-track animation drawn through the
// atlas and the triangle batch against the same tracks drawn one quad at a time with
// DrawImageMatrix, into a memory image; and the atlas packer against stb_rect_pack with the same
// two-pixel gaps (rectangles grown by 2) in the same width.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "effects/core/reanim_atlas.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"

namespace
{
constexpr int kTracks = 30;
constexpr int kInstances = 100;

// The parts refer to each other by raw pointer: keyframes to images, tracks to frames, the
// definition to tracks, the instances to the definition. The arrays must therefore stay as they
// are once the instances are started.
struct Scene
{
    std::vector<std::unique_ptr<Tavo::MemoryImage>> images;
    std::vector<std::vector<ReanimKeyframe>> frames;
    std::vector<ReanimTrack> tracks;
    ReanimDefinition definition{};
    std::vector<Reanimation> instances;

    explicit Scene(bool atlas)
    {
        // The fixed seed gives the atlas run and the single-quad run the same image sizes, colours
        // and positions.
        std::mt19937 random(7);
        for (int i = 0; i < kTracks; ++i)
        {
            auto image = std::make_unique<Tavo::MemoryImage>(nullptr);
            const int width = 8 + int(random() % 24);
            const int height = 8 + int(random() % 24);
            // One flat colour per image with alpha 0xC0 (192 of 255), so the texels are neither
            // opaque nor empty.
            std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xC0000000u | (random() & 0xFFFFFF));
            image->SetBits(pixels.data(), width, height, true);
            ReanimKeyframe frame{float(random() % 60), float(random() % 80), float(random() % 40), float(random() % 40),
                                 1, 1, 0, 1, image.get(), nullptr, ""};
            frames.push_back({frame});
            images.push_back(std::move(image));
        }
        // A second loop, because each track takes the address of its keyframe list and frames has
        // stopped growing by now.
        for (int i = 0; i < kTracks; ++i)
            tracks.push_back(ReanimTrack{"part", {frames[size_t(i)].data(), 1}});
        definition.mTracks = {tracks.data(), kTracks};
        definition.mFps = 12;
        if (atlas)
        {
            definition.mReanimAtlas = new ReanimImageAtlas();
            definition.mReanimAtlas->Build(definition);
        }
        instances.resize(kInstances);
        // Ten columns 70 apart and ten rows 55 apart: instance 37 stands in column 7, row 3, at
        // (490, 165), and the last one at (630, 495).
        for (int i = 0; i < kInstances; ++i)
        {
            instances[size_t(i)].Reset();
            instances[size_t(i)].StartDefinition(float(i % 10) * 70, float(i / 10) * 55, &definition);
        }
    }

    // The track states go first, while the definition, its atlas and the images still exist; the
    // members themselves are destroyed after this body.
    ~Scene()
    {
        for (Reanimation& reanim : instances)
            reanim.FreeTrackStates();
        FreeReanimAtlas(definition);
    }
};

// Building the scene and the screen is outside the timed loop. The screen is not cleared between
// passes, so each pass draws over the last one. One pass counts as 100 * 30 = 3000 items, which
// makes the rate tracks per second.
void DrawScene(benchmark::State& state, bool atlas)
{
    Scene scene(atlas);
    Tavo::MemoryImage screen(nullptr);
    std::vector<uint32_t> black(800 * 600, 0xFF000000);
    screen.SetBits(black.data(), 800, 600, true);
    Tavo::Graphics g(&screen);
    g.linearFilter = false;
    for (auto _ : state)
    {
        for (Reanimation& reanim : scene.instances)
            reanim.Draw(&g);
        benchmark::DoNotOptimize(screen.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kInstances * kTracks);
}

void BM_DrawThroughAtlasBatch(benchmark::State& state)
{
    DrawScene(state, true);
}
BENCHMARK(BM_DrawThroughAtlasBatch)->Unit(benchmark::kMillisecond);

// The reference: every track its own DrawImageMatrix quad.
void BM_DrawSingleQuads(benchmark::State& state)
{
    DrawScene(state, false);
}
BENCHMARK(BM_DrawSingleQuads)->Unit(benchmark::kMillisecond);

// 300 sizes from 4 to 63 on each side, the same on every call, so both packers get identical
// input.
std::vector<ReanimAtlasImage> PackingInput()
{
    std::mt19937 random(11);
    std::vector<ReanimAtlasImage> slots;
    for (int i = 0; i < 300; ++i)
        slots.push_back(ReanimAtlasImage{0, 0, 4 + int(random() % 60), 4 + int(random() % 60), nullptr});
    // Tallest first, and the wider first among equal heights: 30x40 comes before 20x40, and both
    // before 60x25.
    std::sort(slots.begin(), slots.end(), [](const ReanimAtlasImage& a, const ReanimAtlasImage& b) {
        return a.mHeight != b.mHeight ? a.mHeight > b.mHeight : a.mWidth > b.mWidth;
    });
    return slots;
}

void BM_AtlasPacker(benchmark::State& state)
{
    const std::vector<ReanimAtlasImage> input = PackingInput();
    int32_t width = 0;
    int32_t height = 0;
    for (auto _ : state)
    {
        // Each pass packs a fresh copy, so no pass starts from the results of the one before; the
        // copy is part of the measured time.
        std::vector<ReanimAtlasImage> slots = input;
        PackAtlasSlots(slots, width, height);
        benchmark::DoNotOptimize(slots.data());
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
}
BENCHMARK(BM_AtlasPacker)->Unit(benchmark::kMicrosecond);

// The reference: stb's skyline packer in the width the atlas chose, rectangles grown by the gap.
void BM_StbRectPack(benchmark::State& state)
{
    const std::vector<ReanimAtlasImage> input = PackingInput();
    std::vector<ReanimAtlasImage> ours = input;
    int32_t width = 0;
    int32_t ourHeight = 0;
    // An untimed run just to learn the width the atlas packer picks; its height is not used here.
    PackAtlasSlots(ours, width, ourHeight);
    // One node per pixel column, the count stb asks for so that it neither runs out of nodes nor
    // rounds widths up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    std::vector<stbrp_rect> rects(input.size());
    int height = 0;
    for (auto _ : state)
    {
        // Refilled every pass because stb writes positions into the rectangles. A 10x20 image goes
        // in as 12x22.
        for (size_t i = 0; i < input.size(); ++i)
            rects[i] = stbrp_rect{int(i), input[i].mWidth + 2, input[i].mHeight + 2, 0, 0, 0};
        stbrp_context context;
        // The height cannot run out: 300 rectangles of at most 65 would stack to 19500, far below
        // 1 << 20. The context and nodes hold the skyline, so they are set up again for each pass.
        stbrp_init_target(&context, width, 1 << 20, nodes.data(), int(nodes.size()));
        stbrp_pack_rects(&context, rects.data(), int(rects.size()));
        height = 0;
        // The used height is the lowest bottom edge, which includes the two-pixel gap under that
        // rectangle.
        for (const stbrp_rect& rect : rects)
            height = std::max(height, rect.y + rect.h);
        benchmark::DoNotOptimize(rects.data());
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
}
BENCHMARK(BM_StbRectPack)->Unit(benchmark::kMicrosecond);
} // namespace
