#pragma once

// The two front ends of the triangle rasteriser: they clip triangles to the clip rect, fan the
// clipped polygons and call the table member that the drawing state picks.

#include <cstdint>

#include "framework/graphics/color.h"
#include "framework/graphics/image.h"
#include "framework/graphics/rect.h"

namespace Tavo
{

// Receives the vertices that clipping makes; reset for every triangle. Process-wide and unguarded:
// one software triangle draw runs at a time.
inline constexpr int kClipVertexPoolSize = 64;
extern TriVertex gClipVertexPool[kClipVertexPoolSize];
extern int gClipVertexCount;

// Room in a clipped polygon's pointer list, the null terminator included. A triangle clipped
// against four edges keeps at most 13 vertices, even with degenerate or non-finite input.
inline constexpr int kClipListCapacity = 32;

// Each clips a polygon, given as a null-terminated list of vertex pointers, against one edge
// (x >= bound, x <= bound, y >= bound, y <= bound; a vertex on the edge is inside) into output,
// which holds kClipListCapacity pointers, and returns the number of vertices written.
int ClipPolygonLeft(const TriVertex* const* input, const TriVertex** output, float bound);
int ClipPolygonRight(const TriVertex* const* input, const TriVertex** output, float bound);
int ClipPolygonTop(const TriVertex* const* input, const TriVertex** output, float bound);
int ClipPolygonBottom(const TriVertex* const* input, const TriVertex** output, float bound);

// Where the members write: destWidth by destHeight pixels of the target format, rows pitchBytes
// apart. The size bounds every clip rect, so no argument makes a member write outside it.
struct RasterDestination
{
    uint32_t* pixels = nullptr;
    uint32_t pitchBytes = 0;
    int width = 0;
    int height = 0;
    int targetFormat = 0x8888;
};

// Draws triangles (three vertices each, offset by offsetX, offsetY) from source.
void RasterizeTriangles(Image* source, const TriVertex (*triangles)[3], int triangleCount, const Rect& clipRect,
                        const Color& color, const RasterDestination& destination, float offsetX, float offsetY,
                        bool filtering);

// Draws the strip of vertexCount vertices from source, triangle i being (i, i + 1, i + 2) for even i
// and (i, i + 2, i + 1) for odd i.
void RasterizeTransformedRect(const TriVertex* strip, int vertexCount, Image* source, const Color& color,
                              const Rect& clipRect, const RasterDestination& destination, bool filtering,
                              bool vertexColors);

} // namespace Tavo
