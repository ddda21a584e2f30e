/*
 * Turns triangle lists and strips into calls on the rasteriser functions held in
 * TriangleRasterTable. Both entry points first run PrepareDraw, which limits the clip, fetches the
 * source pixels and works out the table index shared by the draw. Each triangle then goes through
 * DrawClippedTriangle, which clips it against four bounds in turn, converts what is left to fixed
 * point and draws it as a fan. Vertices made by clipping live in one global pool that is reused
 * for each triangle, so two draws must not run at the same time.
 */
#include "framework/graphics/raster/triangle_front_ends.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/graphics/memory_image.h"
#include "framework/graphics/pixel_ops.h"
#include "framework/graphics/raster/triangle_raster.h"

namespace Tavo
{

// Clip lists point into this pool, so resetting gClipVertexCount ends the life of any list that
// holds made vertices.
TriVertex gClipVertexPool[kClipVertexPoolSize];
int gClipVertexCount = 0;

namespace
{

// Float to 16.16 or to a byte, saturating: huge, infinite and NaN values meet the conversions
// after clipping has interpolated across them, and an out-of-range conversion is undefined.
int32_t SaturateToInt32(float value)
{
    if (!(value == value))
        return 0;
    // The limit is 2 to the power 31, which a float holds exactly; the largest int32_t has no
    // exact float, so the test is >= against the next value up.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

uint32_t SaturateToByte(float value)
{
    // The negated test catches NaN along with negative values.
    if (!(value >= 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return uint32_t(value);
}

float Interpolate(float outside, float inside, float t)
{
    return outside + (inside - outside) * t;
}

// The point where the edge from the outside vertex to the inside one crosses the bound.
const TriVertex* NewIntersection(const TriVertex& outside, const TriVertex& inside, float outsideCoord,
                                 float insideCoord, float bound)
{
    if (gClipVertexCount >= kClipVertexPoolSize)
        return nullptr;
    TriVertex& made = gClipVertexPool[gClipVertexCount++];
    // The two ends lie on different sides of the bound, so their coordinates differ and the
    // divisor isn't zero. From x = -10 to x = 30 with bound 0, t is 10 / 40 = 0.25.
    float t = (bound - outsideCoord) / (insideCoord - outsideCoord);
    made.x = Interpolate(outside.x, inside.x, t);
    made.y = Interpolate(outside.y, inside.y, t);
    made.u = Interpolate(outside.u, inside.u, t);
    made.v = Interpolate(outside.v, inside.v, t);
    uint32_t color = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        float from = float((outside.color >> shift) & 0xFF);
        float to = float((inside.color >> shift) & 0xFF);
        color |= SaturateToByte(Interpolate(from, to, t)) << shift;
    }
    made.color = color;
    return &made;
}

// One Sutherland-Hodgman pass over a null-terminated list. A vertex exactly on the bound counts as
// inside. Input and output must be different arrays, as the output is written while the input is
// still being read.
template <bool OnY, bool KeepAbove>
int ClipPolygonEdge(const TriVertex* const* input, const TriVertex** output, float bound)
{
    auto coord = [](const TriVertex* v) { return OnY ? v->y : v->x; };
    auto inside = [&](const TriVertex* v) { return KeepAbove ? coord(v) >= bound : coord(v) <= bound; };
    int inputCount = 0;
    while (inputCount < kClipListCapacity && input[inputCount] != nullptr)
        ++inputCount;

    int count = 0;
    auto emit = [&](const TriVertex* v) {
        // A null vertex means the pool ran out. One slot is held back for the terminating null.
        if (v == nullptr || count >= kClipListCapacity - 1)
            return false;
        output[count++] = v;
        return true;
    };
    for (int i = 0; i < inputCount; ++i)
    {
        const TriVertex* current = input[i];
        const TriVertex* next = input[(i + 1) % inputCount];
        bool currentInside = inside(current);
        bool nextInside = inside(next);
        bool kept = true;
        if (currentInside)
            kept = emit(current);
        if (kept && currentInside != nextInside)
        {
            // Ordering the ends by side rather than by direction of travel gives two triangles
            // that share an edge the same crossing point.
            const TriVertex* out = currentInside ? next : current;
            const TriVertex* in = currentInside ? current : next;
            kept = emit(NewIntersection(*out, *in, coord(out), coord(in), bound));
        }
        if (!kept)
        {
            // When space runs out the whole polygon is dropped rather than drawn with corners
            // missing.
            count = 0;
            break;
        }
    }
    output[count] = nullptr;
    return count;
}

// What stays the same for every triangle of one draw call.
struct DrawSetup
{
    int index = 0;
    RasterTexture texture{nullptr, 0, 0};
    RasterColor color{0, 0, 0, 0};
    int sourceWidth = 0;
    int sourceHeight = 0;
    float left = 0, right = 0, top = 0, bottom = 0;
    int32_t leftFixed = 0, rightFixed = 0, topFixed = 0, bottomFixed = 0;
};

// False when nothing can be drawn. The clip is cut to one pixel beyond the destination: with the
// fill rule a vertex on the clip's right or bottom bound adds no pixel there, so the widest clip
// still writes only inside, and a clip one larger than the image keeps its meaning of "all of it".
bool PrepareDraw(Image* source, const Color& color, const Rect& clipRect, const RasterDestination& destination,
                 bool filtering, DrawSetup& setup)
{
    if (destination.pixels == nullptr || destination.width <= 0 || destination.height <= 0)
        return false;
    // Coordinates are 16.16 fixed point, so nothing beyond 32767 pixels can be addressed.
    Rect clip = LimitRect(clipRect, std::min(destination.width + 1, 32767), std::min(destination.height + 1, 32767));
    if (clip.IsEmpty())
        return false;
    setup.left = float(clip.x);
    // Right and bottom are the last positions included: for an image 100 wide and a wider clip
    // from 0, the clip width is 101 and right is 100.
    setup.right = float(clip.x + clip.width - 1);
    setup.top = float(clip.y);
    setup.bottom = float(clip.y + clip.height - 1);
    // With clip edges limited to 32767, the largest product is 32766 * 65536 = 2147352576, which
    // still fits in 32 bits.
    setup.leftFixed = clip.x * 65536;
    setup.rightFixed = (clip.x + clip.width - 1) * 65536;
    setup.topFixed = clip.y * 65536;
    setup.bottomFixed = (clip.y + clip.height - 1) * 65536;

    int flags = 0;
    // Any other kind of source leaves the texture empty and RASTER_TEXTURED unset.
    if (auto* memory = dynamic_cast<MemoryImage*>(source))
    {
        // Keep this ahead of the reads below, so that they see the image as CommitBits leaves it.
        memory->CommitBits();
        flags |= RASTER_TEXTURED;
        if (memory->hasPartialAlpha || memory->hasTransparency)
            flags |= RASTER_SOURCE_ALPHA;
        setup.sourceWidth = std::max(memory->width, 0);
        setup.sourceHeight = std::max(memory->height, 0);
        uint64_t count = uint64_t(setup.sourceWidth) * uint64_t(setup.sourceHeight);
        setup.texture.bits = memory->GetBits();
        setup.texture.width = setup.sourceWidth;
        // The count is formed in 64 bits and capped: 65536 by 65536 would wrap to 0 in 32 bits.
        setup.texture.pixelCount = int32_t(std::min<uint64_t>(count, std::numeric_limits<int32_t>::max()));
    }
    // Filtering asks for the source alpha variant even when the image is opaque.
    if (filtering)
        flags |= RASTER_SOURCE_ALPHA | RASTER_FILTER;
    if (color != kColorWhite)
        flags |= RASTER_TINT;
    setup.index = flags | RasterRowOffset(destination.targetFormat);
    setup.color = RasterColor{ClampChannel(color.alpha), ClampChannel(color.red), ClampChannel(color.green),
                              ClampChannel(color.blue)};
    return true;
}

// Tested before clipping, since a NaN or infinite corner would spoil each point interpolated from
// it.
bool IsFinite(const TriVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

RasterVertex ToRasterVertex(const TriVertex& v, const DrawSetup& setup)
{
    RasterVertex out{};
    // Clamped again after clipping, because interpolation can round a vertex slightly past the
    // bound and the rasteriser would then step outside the clip.
    out.x = std::clamp(SaturateToInt32(v.x * 65536.0f), setup.leftFixed, setup.rightFixed);
    out.y = std::clamp(SaturateToInt32(v.y * 65536.0f), setup.topFixed, setup.bottomFixed);
    out.a = int32_t(((v.color >> 24) & 0xFF) << 16);
    out.r = int32_t(((v.color >> 16) & 0xFF) << 16);
    out.g = int32_t(((v.color >> 8) & 0xFF) << 16);
    out.b = int32_t((v.color & 0xFF) << 16);
    // Texel positions are 16.16 too: u = 0.5 on a source 200 wide gives 100 * 65536 = 6553600.
    out.u = SaturateToInt32(float(setup.sourceWidth) * v.u * 65536.0f);
    out.v = SaturateToInt32(float(setup.sourceHeight) * v.v * 65536.0f);
    return out;
}

// Clips one triangle, fans what is left and calls the member once per fan triangle.
void DrawClippedTriangle(const TriVertex& a, const TriVertex& b, const TriVertex& c, int index, const DrawSetup& setup,
                         const RasterDestination& destination)
{
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c))
        return;
    RasterTriangleFn member = TriangleRasterTable[size_t(index)];

    // The previous triangle is already drawn from its own converted copies, so its pool vertices
    // can be overwritten.
    gClipVertexCount = 0;
    const TriVertex* first[kClipListCapacity] = {&a, &b, &c, nullptr};
    const TriVertex* second[kClipListCapacity];
    // The two lists swap roles at each pass, which leaves the final polygon in first. Fewer than
    // three vertices means nothing is visible.
    if (ClipPolygonLeft(first, second, setup.left) < 3 || ClipPolygonRight(second, first, setup.right) < 3 ||
        ClipPolygonTop(first, second, setup.top) < 3)
        return;
    int count = ClipPolygonBottom(second, first, setup.bottom);
    if (count < 3 || member == nullptr)
        return;

    RasterVertex polygon[kClipListCapacity];
    for (int i = 0; i < count; ++i)
        polygon[i] = ToRasterVertex(*first[i], setup);
    RasterVertex fan[3] = {polygon[0], polygon[1], polygon[2]};
    member(fan, destination.pixels, destination.pitchBytes, &setup.texture, &setup.color);
    // A polygon of 5 draws (0, 1, 2), (0, 2, 3) and (0, 3, 4). Only the last two corners are
    // refilled, so this relies on the member leaving fan[0] unchanged.
    for (int k = 2; k + 1 < count; ++k)
    {
        fan[1] = polygon[k];
        fan[2] = polygon[k + 1];
        member(fan, destination.pixels, destination.pitchBytes, &setup.texture, &setup.color);
    }
}

} // namespace

int ClipPolygonLeft(const TriVertex* const* input, const TriVertex** output, float bound)
{
    return ClipPolygonEdge<false, true>(input, output, bound);
}

int ClipPolygonRight(const TriVertex* const* input, const TriVertex** output, float bound)
{
    return ClipPolygonEdge<false, false>(input, output, bound);
}

int ClipPolygonTop(const TriVertex* const* input, const TriVertex** output, float bound)
{
    return ClipPolygonEdge<true, true>(input, output, bound);
}

int ClipPolygonBottom(const TriVertex* const* input, const TriVertex** output, float bound)
{
    return ClipPolygonEdge<true, false>(input, output, bound);
}

void RasterizeTriangles(Image* source, const TriVertex (*triangles)[3], int triangleCount, const Rect& clipRect,
                        const Color& color, const RasterDestination& destination, float offsetX, float offsetY,
                        bool filtering)
{
    DrawSetup setup;
    if (triangles == nullptr || triangleCount < 1 ||
        !PrepareDraw(source, color, clipRect, destination, filtering, setup))
        return;
    for (int i = 0; i < triangleCount; ++i)
    {
        TriVertex corners[3];
        bool colored = false;
        for (int k = 0; k < 3; ++k)
        {
            corners[k] = triangles[i][k];
            // The offset goes onto a copy before clipping, so clipRect is in destination
            // coordinates and the caller's triangles stay as they were.
            corners[k].x += offsetX;
            corners[k].y += offsetY;
            // Decided per triangle: three zero colours mean no vertex colours, but one nonzero
            // corner turns them on, and a zero at another corner then counts as transparent black.
            colored = colored || corners[k].color != 0;
        }
        int index = setup.index | (colored ? RASTER_VERTEX_COLORS : 0);
        DrawClippedTriangle(corners[0], corners[1], corners[2], index, setup, destination);
    }
}

void RasterizeTransformedRect(const TriVertex* strip, int vertexCount, Image* source, const Color& color,
                              const Rect& clipRect, const RasterDestination& destination, bool filtering,
                              bool vertexColors)
{
    DrawSetup setup;
    if (strip == nullptr || vertexCount < 3 || !PrepareDraw(source, color, clipRect, destination, filtering, setup))
        return;
    // Here the caller decides on vertex colours; the strip's own colour values aren't examined.
    int index = setup.index | (vertexColors ? RASTER_VERTEX_COLORS : 0);
    for (int i = 0; i + 3 <= vertexCount; ++i)
    {
        // Odd triangles swap their last two corners to keep the winding the same along the strip:
        // four vertices give (0, 1, 2) and (1, 3, 2).
        if (i % 2 == 0)
            DrawClippedTriangle(strip[i], strip[i + 1], strip[i + 2], index, setup, destination);
        else
            DrawClippedTriangle(strip[i], strip[i + 2], strip[i + 1], index, setup, destination);
    }
}

} // namespace Tavo
