#pragma once

// Calls table members directly on small pixel arrays, for the member tests of every row.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/graphics/raster/triangle_raster.h"

namespace RasterTest
{

constexpr int32_t Fixed(double value)
{
    return int32_t(value * 65536.0);
}

// A vertex at (x, y) in pixels sampling (u, v) in texels, with an optional vertex colour 0xAARRGGBB.
inline RasterVertex Vertex(double x, double y, double u, double v, uint32_t argb = 0)
{
    return RasterVertex{Fixed(x),
                        Fixed(y),
                        int32_t(((argb >> 24) & 0xFF) << 16),
                        int32_t(((argb >> 16) & 0xFF) << 16),
                        int32_t(((argb >> 8) & 0xFF) << 16),
                        int32_t((argb & 0xFF) << 16),
                        Fixed(u),
                        Fixed(v)};
}

// A texture of width by height texels of one colour.
struct Texture
{
    Texture(int width, int height, uint32_t argb) : texels(size_t(width) * size_t(height), argb), width(width) {}

    RasterTexture Get() const { return RasterTexture{texels.data(), width, int32_t(texels.size())}; }

    std::vector<uint32_t> texels;
    int width;
};

// A 32-bit destination of width by height pixels, all one value.
struct Canvas
{
    Canvas(int width, int height, uint32_t fill) : pixels(size_t(width) * size_t(height), fill), width(width) {}

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

    void Draw(int entry, const RasterVertex (&vertices)[3], const RasterTexture& texture, RasterColor color)
    {
        TriangleRasterTable[size_t(entry)](vertices, pixels.data(), uint32_t(width) * 4, &texture, &color);
    }

    std::vector<uint32_t> pixels;
    int width;
};

// The right triangle (0, 0), (size, 0), (0, size), every vertex sampling (u, v): it covers the
// pixels with column + row < size, each sampling the same point.
inline void FlatTriangle(RasterVertex (&out)[3], double size, double u, double v, uint32_t argb = 0)
{
    out[0] = Vertex(0, 0, u, v, argb);
    out[1] = Vertex(size, 0, u, v, argb);
    out[2] = Vertex(0, size, u, v, argb);
}

inline constexpr RasterColor kWhite{255, 255, 255, 255};

} // namespace RasterTest

namespace RasterTest
{

// One member drawing one sample point: an 8 by 8 canvas of `before`, the flat triangle of size 8
// sampling (u, v) of a square texture of one texel colour; pixel (1, 1) must become `expected`.
struct PixelCase
{
    const char* name;
    int entry;
    int textureSize;
    uint32_t texel;
    double u;
    double v;
    uint32_t vertexColor;
    RasterColor color;
    uint32_t before;
    uint32_t expected;
};

inline uint32_t DrawPixelCase(const PixelCase& c)
{
    Texture texture(c.textureSize, c.textureSize, c.texel);
    Canvas canvas(8, 8, c.before);
    RasterVertex vertices[3];
    FlatTriangle(vertices, 8, c.u, c.v, c.vertexColor);
    canvas.Draw(c.entry, vertices, texture.Get(), c.color);
    return canvas.At(1, 1);
}

inline void ExpectPixelCases(const std::vector<PixelCase>& cases)
{
    for (const PixelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawPixelCase(c), c.expected);
    }
}

// 16-bit pixels in rows pitchBytes apart; an odd pitch loses its last byte.
struct Canvas16
{
    Canvas16(int height, uint32_t pitchBytes, uint16_t fill)
        : pixels(size_t(pitchBytes / 2) * size_t(height) + 1, fill), pitchBytes(pitchBytes)
    {
    }

    uint16_t At(int x, int y) const { return pixels[size_t(y) * (pitchBytes / 2) + size_t(x)]; }

    void Draw(int entry, const RasterVertex (&vertices)[3], const RasterTexture& texture, RasterColor color)
    {
        TriangleRasterTable[size_t(entry)](vertices, reinterpret_cast<uint32_t*>(pixels.data()), pitchBytes,
                                           &texture, &color);
    }

    std::vector<uint16_t> pixels;
    uint32_t pitchBytes;
};

// The cases on a 16-bit canvas of six rows 13 bytes apart (six pixels, and the odd byte lost);
// before and expected are 16-bit pixels.
inline void ExpectPixelCases16(const std::vector<PixelCase>& cases)
{
    for (const PixelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture texture(c.textureSize, c.textureSize, c.texel);
        Canvas16 canvas(6, 13, uint16_t(c.before));
        RasterVertex vertices[3];
        FlatTriangle(vertices, 6, c.u, c.v, c.vertexColor);
        canvas.Draw(c.entry, vertices, texture.Get(), c.color);
        EXPECT_EQ(canvas.At(1, 1), c.expected);
        EXPECT_EQ(canvas.At(5, 5), c.before) << "outside the triangle";
    }
}

} // namespace RasterTest
