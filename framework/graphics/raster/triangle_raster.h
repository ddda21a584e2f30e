#pragma once

// The table-driven textured-triangle rasteriser: one routine per combination of drawing features and
// destination pixel format, chosen once per triangle so that no pixel loop tests a feature.

#include <array>
#include <atomic>
#include <cstdint>

// A vertex as the members take it: everything 16.16 fixed point. a, r, g and b hold the vertex
// colour's channels (0..255 shifted left by 16) and are read only by members with vertex colours;
// u and v are texel positions, already multiplied by the texture's width and height.
struct RasterVertex
{
    int32_t x;
    int32_t y;
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t u;
    int32_t v;
};

// The source texels: 0xAARRGGBB words row after row, width texels per row. A texel index (row times
// width plus column, unsigned 32-bit) at or above pixelCount, compared unsigned, is outside.
struct RasterTexture
{
    const uint32_t* bits;
    int32_t width;
    int32_t pixelCount;
};

// The draw colour, alpha first (unlike Tavo::Color), each 0..255.
struct RasterColor
{
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
};

// Every table entry: draws the one triangle (vertices in any order) into the destination, whose
// first pixel is pixels and whose rows lie pitchBytes apart. A 16-bit member reads the words as
// 16-bit pixels.
using RasterTriangleFn = void (*)(const RasterVertex* vertices, uint32_t* pixels, uint32_t pitchBytes,
                                  const RasterTexture* texture, const RasterColor* color);

// The index of a table entry: feature bits ORed with the row of the destination format.
enum RasterIndexBits : int
{
    RASTER_FILTER = 1,
    RASTER_TINT = 2,
    RASTER_VERTEX_COLORS = 4,
    RASTER_SOURCE_ALPHA = 8,
    RASTER_TEXTURED = 16,
    RASTER_ROW_8888 = 0x00,
    RASTER_ROW_888 = 0x20,
    RASTER_ROW_565 = 0x40,
    RASTER_ROW_555 = 0x60,
};

// The destination format code an image passes to the front ends; any other value counts as 8888.
enum RasterTargetFormat : int
{
    RASTER_FORMAT_8888 = 0x8888,
    RASTER_FORMAT_888 = 0x888,
    RASTER_FORMAT_565 = 0x565,
    RASTER_FORMAT_555 = 0x555,
};

inline constexpr int kRasterTableSize = 128;

// Filled by static initialisation, so images drawn before (or without) an application find their
// members; an entry left null means that combination draws nothing. Read-only afterwards.
extern std::array<RasterTriangleFn, kRasterTableSize> TriangleRasterTable;

// Stores the 64 members into their entries again (the same values the table starts with) and
// writes no other entry.
void BuildRasterTable();

// While not zero every member returns without drawing.
extern std::atomic<uint8_t> TriangleRasterAbort;

// The table row of a destination format code.
constexpr int RasterRowOffset(int targetFormat)
{
    switch (targetFormat)
    {
    case RASTER_FORMAT_555:
        return RASTER_ROW_555;
    case RASTER_FORMAT_565:
        return RASTER_ROW_565;
    case RASTER_FORMAT_888:
        return RASTER_ROW_888;
    default:
        return RASTER_ROW_8888;
    }
}

// One member per table entry; the entry number says which policies it is made of. Instantiated for
// the 64 textured entries of the four rows (entries 48 and 49 share the routines of 16 and 17).
template <int Entry>
void RasterTriangle(const RasterVertex* vertices, uint32_t* pixels, uint32_t pitchBytes, const RasterTexture* texture,
                    const RasterColor* color);
