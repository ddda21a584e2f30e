/*
 * Collects textured quads that share an image and draws them in one call, on a GL destination or
 * through the destination's own triangle routine. AddImage transforms a source rectangle into two
 * triangles, clips them when needed and passes them to Append, which stores them with their draw
 * modes. Flush draws and empties the batch; it runs when the image changes, when the batch is
 * full, or when the draw mode changes away from the GL screen. Triangles still waiting after the
 * last AddImage appear only once Flush is called.
 */
#include "effects/core/triangle_batch.h"

#include "effects/draw/image_sanding.h"
#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/raster/triangle_raster.h"
#include "framework/graphics/screen_size.h"

namespace
{
// Used twice: a quad whose clip equals it skips the cutting in AddImage, and the non-GL draw in
// Flush is clipped to it.
constexpr Tavo::Rect kScreenClip = Tavo::kScreenRect;
// A quad fans into at most five triangles once clipped by four edges.
constexpr int kMaxClipVertices = 9;

// True only if the destination is the very image its GL interface reports as the screen; another
// GL image does not count.
bool IsGLScreen(const Tavo::Graphics* g)
{
    const auto* image = dynamic_cast<const Tavo::GLImage*>(g->destination);
    return image != nullptr && image->glInterface != nullptr && image->glInterface->GetScreenImage() == image;
}

bool Inside(const Tavo::TriVertex& v, const Tavo::Rect& clip)
{
    return float(clip.x) <= v.x && v.x <= float(clip.x + clip.width) && float(clip.y) <= v.y &&
           v.y <= float(clip.y + clip.height);
}

// Blends the four 8-bit channels separately so none carries into its neighbour. Adding 0.5 rounds
// to nearest: halfway from 0 to 255 gives 128.
uint32_t LerpColor(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float from = float((a >> shift) & 0xFF);
        const float to = float((b >> shift) & 0xFF);
        const int channel = int(from + (to - from) * t + 0.5f);
        out |= uint32_t(channel < 0 ? 0 : channel > 255 ? 255 : channel) << shift;
    }
    return out;
}

Tavo::TriVertex LerpVertex(const Tavo::TriVertex& a, const Tavo::TriVertex& b, float t)
{
    return Tavo::TriVertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                           a.v + (b.v - a.v) * t, LerpColor(a.color, b.color, t)};
}

// One Sutherland–Hodgman pass: keeps the part of the polygon where side(v) ≥ 0.
template <typename Side>
int ClipPolygon(const Tavo::TriVertex* in, int count, Tavo::TriVertex* out, Side side)
{
    // Vertices keep their order around the polygon. An empty input skips the loop, so the modulo
    // never divides by zero.
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        const Tavo::TriVertex& current = in[i];
        const Tavo::TriVertex& next = in[(i + 1) % count];
        const float a = side(current);
        const float b = side(next);
        if (a >= 0)
            out[written++] = current;
        // The edge crosses the border where the signed distance reaches zero: distances -2 and 6
        // give t = -2 / -8 = 0.25. The signs differ here, so the divisor is not zero.
        if ((a >= 0) != (b >= 0))
            out[written++] = LerpVertex(current, next, a / (a - b));
    }
    return written;
}

// Cuts by left, right, top and bottom in turn, swapping two buffers because a pass cannot write
// over the polygon it is reading. Each pass adds at most one vertex to a convex polygon, so a
// triangle ends with at most 7; one wholly outside ends with 0.
int ClipTriangle(const Tavo::TriVertex (&triangle)[3], const Tavo::Rect& clip, Tavo::TriVertex* out)
{
    Tavo::TriVertex first[kMaxClipVertices];
    Tavo::TriVertex second[kMaxClipVertices];
    const float left = float(clip.x);
    const float right = float(clip.x + clip.width);
    const float top = float(clip.y);
    const float bottom = float(clip.y + clip.height);
    int count = ClipPolygon(triangle, 3, first, [left](const Tavo::TriVertex& v) { return v.x - left; });
    count = ClipPolygon(first, count, second, [right](const Tavo::TriVertex& v) { return right - v.x; });
    count = ClipPolygon(second, count, first, [top](const Tavo::TriVertex& v) { return v.y - top; });
    return ClipPolygon(first, count, out, [bottom](const Tavo::TriVertex& v) { return bottom - v.y; });
}
} // namespace

void TriangleBatch::AddImage(Tavo::Graphics* g, Tavo::MemoryImage* image, const Tavo::Matrix3& matrix,
                             const Tavo::Rect& clip, const Tavo::Color& color, int drawMode, const Tavo::Rect& srcRect)
{
    // A packed 0 would read as "the colour of the call", which is white: a faded quad would light up.
    if (image == nullptr || image->width <= 0 || image->height <= 0 || (color.alpha & 0xFF) == 0)
        return;
    // Must run before mImage is replaced, since Flush draws the waiting triangles with the stored
    // image.
    if (mCount > 0 && mImage != image)
        Flush(g);
    // Away from the GL screen a batch is drawn with a single mode, so a change of mode has to end
    // it. On the GL screen the modes may mix.
    if (mCount > 0 && mDrawMode != drawMode && !IsGLScreen(g))
        Flush(g);
    mImage = image;

    // The corners lie around the origin, so the matrix rotates and scales the quad about its
    // centre and its translation places that centre.
    const float w = float(srcRect.width);
    const float h = float(srcRect.height);
    const float corners[4][2] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}};
    // Texture coordinates are fractions of the whole image: a source rectangle at x 32, 32 wide,
    // in an image 128 wide runs from 0.25 to 0.5.
    const float leftU = float(srcRect.x) / float(image->width);
    const float topV = float(srcRect.y) / float(image->height);
    const float rightU = float(srcRect.x + srcRect.width) / float(image->width);
    const float bottomV = float(srcRect.y + srcRect.height) / float(image->height);
    const float uv[4][2] = {{leftU, topV}, {leftU, bottomV}, {rightU, topV}, {rightU, bottomV}};
    const uint32_t packed = color.ToInt();
    Tavo::TriVertex v[4];
    for (int i = 0; i < 4; ++i)
    {
        const float x = corners[i][0];
        const float y = corners[i][1];
        // The half-pixel shift comes after the matrix, so scaling does not change it, and the clip
        // test below sees the shifted position.
        v[i] = Tavo::TriVertex{matrix.m[0][0] * x + matrix.m[0][1] * y + matrix.m[0][2] - 0.5f,
                               matrix.m[1][0] * x + matrix.m[1][1] * y + matrix.m[1][2] - 0.5f, uv[i][0], uv[i][1],
                               packed};
    }
    const Tavo::TriVertex triangles[2][3] = {{v[0], v[1], v[2]}, {v[2], v[1], v[3]}};

    const bool inside = clip == kScreenClip || (Inside(v[0], clip) && Inside(v[1], clip) && Inside(v[2], clip) &&
                                                Inside(v[3], clip));
    // The short path needs room for both triangles. With one slot left the quad takes the path
    // below, where Append can flush between triangles.
    if (mCount + 2 <= kTriangleBatchSize && inside)
    {
        Append(g, triangles[0], drawMode);
        Append(g, triangles[1], drawMode);
        return;
    }
    for (const auto& triangle : triangles)
    {
        Tavo::TriVertex polygon[kMaxClipVertices];
        const int count = ClipTriangle(triangle, clip, polygon);
        // Fans the convex polygon out from its first vertex: 7 vertices give 5 triangles, and
        // fewer than 3 give none.
        for (int i = 1; i + 1 < count; ++i)
        {
            const Tavo::TriVertex fan[3] = {polygon[0], polygon[i], polygon[i + 1]};
            Append(g, fan, drawMode);
        }
    }
}

void TriangleBatch::Append(Tavo::Graphics* g, const Tavo::TriVertex (&triangle)[3], int drawMode)
{
    if (mCount >= kTriangleBatchSize)
        Flush(g);
    // Compares with the last triangle only, but the flag stays set until Flush, so a return to the
    // earlier mode does not clear it.
    if (mCount > 0 && drawMode != mDrawMode)
        mMixed = true;
    mVertices[mCount][0] = triangle[0];
    mVertices[mCount][1] = triangle[1];
    mVertices[mCount][2] = triangle[2];
    mTriangleDrawModes[mCount] = uint8_t(drawMode);
    mDrawMode = drawMode;
    ++mCount;
    // Flushing as soon as the last slot fills leaves room for the next triangle.
    if (mCount == kTriangleBatchSize)
        Flush(g);
}

void TriangleBatch::Flush(Tavo::Graphics* g)
{
    // With nothing waiting the call has no effect, so a second Flush in a row does nothing.
    if (mImage == nullptr || mCount == 0)
        return;
    SandImageIfMarked(mImage);
    auto* screen = dynamic_cast<Tavo::GLImage*>(g->destination);
    if (screen != nullptr)
    {
        mImage->drawn = true;
        Tavo::GLInterface* gl = screen->glInterface;
        if (gl != nullptr && mMixed)
        {
            // Normal blending is set first because the factors below overwrite part of that state.
            // If the texture cannot be made ready, the batch is emptied undrawn.
            Tavo::GLSetBlendForDrawMode(Tavo::DRAWMODE_NORMAL);
            if (gl->EnsureTexture(mImage))
            {
                // Mixed runs blend premultiplied: one pair of factors serves both modes.
                Tavo::GLCurrentDrawState.blendSource = Tavo::GL_ONE;
                Tavo::GLCurrentDrawState.blendDestination = Tavo::GL_ONE_MINUS_SRC_ALPHA;
                Tavo::GLCurrentDrawState.mixedBlend = 1;
                Tavo::GLLinearFilter = g->linearFilter ? 1 : 0;
                // The call's colour is white because each vertex carries its own; the mode array
                // tells the draw which mode each triangle has.
                mImage->textureData->DrawTriangles(mVertices, mCount, Tavo::GLPackColor(Tavo::kColorWhite), 0, 0,
                                                   (mImage->storageFlags & Tavo::IMAGEFLAG_REPEAT) == 0,
                                                   mTriangleDrawModes);
                // Later draws would otherwise inherit the factors set for the mixed run.
                Tavo::GLSetBlendForDrawMode(Tavo::DRAWMODE_NORMAL);
            }
        }
        else if (gl != nullptr)
        {
            // Without mixing, all the waiting triangles share mDrawMode, so one mode describes the
            // whole call.
            gl->DrawTrianglesTex(mVertices, mCount, Tavo::kColorWhite, mDrawMode, mImage, 0, 0, g->linearFilter);
        }
    }
    else
    {
        // Each quad's own clip was already applied in AddImage, so only the screen rectangle is
        // passed, with no further translation.
        g->destination->DrawTrianglesTex(mImage, mVertices, mCount, kScreenClip, Tavo::kColorWhite, mDrawMode, 0, 0,
                                         g->linearFilter);
    }
    // Runs even if no draw took place, so triangles are not carried into the next batch. The image
    // stays set, and more quads of it can follow.
    mCount = 0;
    mMixed = false;
    TriangleRasterAbort.store(0, std::memory_order_relaxed);
}
