// The software triangle rasteriser: transformed rectangles drawn through the matrix operation of a
// memory image, nearest and bilinear, each beside pixman compositing the same affine-transformed
// source with OVER (pixman's pixels are premultiplied, and it walks the whole bounding box of the
// transformed rectangle, where the rasteriser walks only the rectangle); and a small picture of a
// few hundred textured triangles, which must stay well under one 10 ms update.
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "framework/graphics/memory_image.h"

namespace
{

constexpr int kDestWidth = 800;
constexpr int kDestHeight = 600;
constexpr int kSourceSize = 256;
constexpr float kAngle = 0.5f;
constexpr float kScale = 1.5f;

// Opaque texels with a band of partial alpha and a few transparent ones, so the source-alpha
// members blend.
std::vector<uint32_t> SourcePixels()
{
    std::vector<uint32_t> pixels(size_t(kSourceSize) * kSourceSize);
    for (int y = 0; y < kSourceSize; ++y)
        for (int x = 0; x < kSourceSize; ++x)
        {
            uint32_t alpha = y < 64 ? 255 : (y < 192 ? uint32_t(64 + x % 192) : (x % 16 == 0 ? 0 : 255));
            uint32_t rgb = uint32_t(x * 0x010300 + y * 0x000105) & 0xFFFFFF;
            pixels[size_t(y) * kSourceSize + size_t(x)] = (alpha << 24) | rgb;
        }
    return pixels;
}

// Destination pixels covered by the transformed source.
double CoveredPixels()
{
    return double(kScale) * kScale * kSourceSize * kSourceSize;
}

void RasteriserMatrixDraw(benchmark::State& state, bool filtering)
{
    auto source = std::make_unique<Tavo::MemoryImage>(nullptr);
    std::vector<uint32_t> pixels = SourcePixels();
    source->SetBits(pixels.data(), kSourceSize, kSourceSize, true);
    auto dest = std::make_unique<Tavo::MemoryImage>(nullptr);
    std::vector<uint32_t> background(size_t(kDestWidth) * kDestHeight, 0xFF406080);
    dest->SetBits(background.data(), kDestWidth, kDestHeight, true);

    Tavo::Matrix3 matrix;
    matrix.m[0][0] = kScale * std::cos(kAngle);
    matrix.m[0][1] = -kScale * std::sin(kAngle);
    matrix.m[1][0] = kScale * std::sin(kAngle);
    matrix.m[1][1] = kScale * std::cos(kAngle);
    const Tavo::Rect clip{0, 0, kDestWidth, kDestHeight};
    for (auto _ : state)
    {
        dest->DrawImageMatrix(source.get(), kDestWidth / 2.0f, kDestHeight / 2.0f, matrix, clip, Tavo::kColorWhite, 0,
                              Tavo::Rect{0, 0, kSourceSize, kSourceSize}, filtering);
        benchmark::DoNotOptimize(dest->GetBits());
    }
    state.SetItemsProcessed(int64_t(double(state.iterations()) * CoveredPixels()));
}

void PixmanCompositeOver(benchmark::State& state, pixman_filter_t filter)
{
    std::vector<uint32_t> pixels = SourcePixels();
    for (uint32_t& p : pixels)
    {
        uint32_t a = p >> 24;
        auto premultiply = [&](int shift) { return (((p >> shift) & 0xFF) * a / 255) << shift; };
        p = (a << 24) | premultiply(16) | premultiply(8) | premultiply(0);
    }
    std::vector<uint32_t> background(size_t(kDestWidth) * kDestHeight, 0xFF406080);
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSourceSize, kSourceSize, pixels.data(), kSourceSize * 4);
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kDestWidth, kDestHeight, background.data(), kDestWidth * 4);

    // Destination to source: undo the translation to the centre, the rotation and the scale.
    const double c = std::cos(double(kAngle)) / kScale, s = std::sin(double(kAngle)) / kScale;
    const double cx = kDestWidth / 2.0, cy = kDestHeight / 2.0, half = kSourceSize / 2.0;
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(c);
    transform.matrix[0][1] = pixman_double_to_fixed(s);
    transform.matrix[0][2] = pixman_double_to_fixed(-c * cx - s * cy + half);
    transform.matrix[1][0] = pixman_double_to_fixed(-s);
    transform.matrix[1][1] = pixman_double_to_fixed(c);
    transform.matrix[1][2] = pixman_double_to_fixed(s * cx - c * cy + half);
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, filter, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);

    // The transformed rectangle's bounding box.
    const double extent = half * kScale * (std::abs(std::cos(double(kAngle))) + std::abs(std::sin(double(kAngle))));
    const int left = int(cx - extent), top = int(cy - extent), size = int(2 * extent) + 1;
    for (auto _ : state)
    {
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dest, left, top, 0, 0, left, top, size, size);
        benchmark::DoNotOptimize(background.data());
    }
    state.SetItemsProcessed(int64_t(double(state.iterations()) * CoveredPixels()));
    pixman_image_unref(source);
    pixman_image_unref(dest);
}

void BM_RasteriserTransformedRectNearest(benchmark::State& state)
{
    RasteriserMatrixDraw(state, false);
}
BENCHMARK(BM_RasteriserTransformedRectNearest);

void BM_PixmanTransformedRectNearest(benchmark::State& state)
{
    PixmanCompositeOver(state, PIXMAN_FILTER_NEAREST);
}
BENCHMARK(BM_PixmanTransformedRectNearest);

void BM_RasteriserTransformedRectBilinear(benchmark::State& state)
{
    RasteriserMatrixDraw(state, true);
}
BENCHMARK(BM_RasteriserTransformedRectBilinear);

void BM_PixmanTransformedRectBilinear(benchmark::State& state)
{
    PixmanCompositeOver(state, PIXMAN_FILTER_BILINEAR);
}
BENCHMARK(BM_PixmanTransformedRectBilinear);

// A 200 by 210 picture of 300 textured triangles of mixed kinds: some tinted, some with vertex
// colours, half filtered, as an animation frame drawn into a memory image.
void BM_RasteriserTrianglePicture(benchmark::State& state)
{
    auto texture = std::make_unique<Tavo::MemoryImage>(nullptr);
    std::vector<uint32_t> texels(64 * 64);
    std::mt19937 random(11);
    for (uint32_t& t : texels)
        t = uint32_t(random()) | (random() % 4 == 0 ? 0 : 0xFF000000u);
    texture->SetBits(texels.data(), 64, 64, true);
    auto dest = std::make_unique<Tavo::MemoryImage>(nullptr);
    dest->Create(200, 210);

    constexpr int kTriangles = 300;
    std::vector<Tavo::TriVertex> vertices(kTriangles * 3);
    std::uniform_real_distribution<float> position(-10.0f, 215.0f), offset(-30.0f, 30.0f), texel(0.0f, 1.0f);
    for (int i = 0; i < kTriangles; ++i)
    {
        float x = position(random), y = position(random);
        uint32_t color = i % 3 == 0 ? (uint32_t(random()) | 0x80000000u) : 0;
        for (int k = 0; k < 3; ++k)
            vertices[size_t(i * 3 + k)] =
                Tavo::TriVertex{x + offset(random), y + offset(random), texel(random), texel(random), color};
    }
    const auto* triangles = reinterpret_cast<const Tavo::TriVertex(*)[3]>(vertices.data());
    const Tavo::Rect clip{0, 0, 200, 210};
    for (auto _ : state)
    {
        dest->DrawTrianglesTex(texture.get(), triangles, kTriangles / 2, clip, Tavo::kColorWhite, 0, 0, 0, false);
        dest->DrawTrianglesTex(texture.get(), triangles + kTriangles / 2, kTriangles / 2, clip,
                               Tavo::Color{255, 200, 160, 220}, 0, 0, 0, true);
        benchmark::DoNotOptimize(dest->GetBits());
    }
}
BENCHMARK(BM_RasteriserTrianglePicture)->Unit(benchmark::kMillisecond);

} // namespace
