/*
 * Turns fills, lines and image draws into vertices for the shared batch, without writing this
 * image's own pixels. Solid shapes set the blend and texture state, then open, fill and close a
 * run. Images drawn at plain size go straight to the source's texture data, while rotated,
 * stretched, mirrored or partly clipped ones become a matrix that DrawThroughMatrix passes to
 * glInterface. Antialiased spans are first rasterised in memory and then drawn as an image. The
 * state is global and is captured when a run closes, so it has to be set before that.
 */
#include "framework/graphics/gl_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_clip.h"
#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/image_registry.h"

namespace Tavo
{

namespace
{

// The offsets sit in the last column, so points are column vectors and a product of matrices
// applies its rightmost factor first. The chains below are to be read from right to left.
Matrix3 Translation(float x, float y)
{
    Matrix3 m;
    m.m[0][2] = x;
    m.m[1][2] = y;
    return m;
}

Matrix3 Scaling(float x, float y)
{
    Matrix3 m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    return m;
}

// A positive angle turns counter-clockwise on screen, where y grows downwards.
Matrix3 Rotation(float angle)
{
    Matrix3 m;
    float c = std::cos(angle), s = std::sin(angle);
    // A quarter turn has c = 0 and s = 1 and takes (1, 0) to (0, -1), which is up on screen.
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

// A part that ends exactly on the image's edge passes, and so does an empty one; the sizes are not
// checked here.
bool InsideImage(const Rect& src, const Image& image)
{
    return src.x >= 0 && src.y >= 0 && src.x + src.width <= image.width && src.y + src.height <= image.height;
}

// For untextured shapes: the additive flag and the texture coordinates are zero.
GLVertex FlatVertex(float x, float y, uint32_t color)
{
    return GLVertex{x, y, 0, color, 0, 0};
}

} // namespace

// A null pointer gives false, since dynamic_cast passes null through.
bool IsGLImage(const Image* image)
{
    return dynamic_cast<const GLImage*>(image) != nullptr;
}

GLImage::GLImage(GLInterface* gl) : MemoryImage(gl != nullptr ? gl->registry : gImageRegistry), glInterface(gl)
{
    // An image made without an interface falls back to the global registry but is not entered in
    // its set of GL images.
    if (glInterface != nullptr && registry != nullptr)
    {
        std::lock_guard guard(registry->lock);
        registry->glImages.insert(this);
    }
}

// Takes the image out of the set so that no dangling pointer stays there. The registry therefore
// has to outlive its images.
GLImage::~GLImage()
{
    if (registry != nullptr)
    {
        std::lock_guard guard(registry->lock);
        registry->glImages.erase(this);
    }
}

// The points become a fan around the first one, which fills correctly when the outline is convex.
// Too few points or a null array draw nothing, and the result is true in that case too.
bool GLImage::FillPolygon(const Point* points, int count, const Rect* clipRect, const Color& color, int drawMode,
                          int offsetX, int offsetY)
{
    if (count < 3 || points == nullptr)
        return true;
    GLSetBlendForDrawMode(drawMode);
    GLCurrentDrawState.useTexture = 0;
    uint32_t packed = GLPackColor(color);
    GLVertexList polygon;
    // Sizes the list once for polygons larger than its inline room.
    polygon.Reserve(count);
    // Point and offset are converted before they are added, so the sum cannot overflow an int.
    for (int i = 0; i < count; ++i)
        polygon.PushBack(FlatVertex(float(points[i].x) + float(offsetX), float(points[i].y) + float(offsetY), packed));
    if (clipRect != nullptr)
        GLClipPolygonToRect(*clipRect, polygon);
    else
    {
        GLOpenRun(GL_TRIANGLE_FAN);
        GLAppendVertices(polygon.Data(), polygon.Size());
        GLCloseRun();
    }
    return true;
}

void GLImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    GLSetBlendForDrawMode(drawMode);
    GLCurrentDrawState.useTexture = 0;
    uint32_t packed = GLPackColor(color);
    float x = float(rect.x), y = float(rect.y), r = float(rect.x + rect.width), b = float(rect.y + rect.height);
    // Top left, bottom left, top right, bottom right: in this order the strip's two triangles
    // share a diagonal and cover the rectangle.
    const GLVertex quad[4] = {FlatVertex(x, y, packed), FlatVertex(x, b, packed), FlatVertex(r, y, packed),
                              FlatVertex(r, b, packed)};
    GLOpenRun(GL_TRIANGLE_STRIP);
    GLAppendVertices(quad, 4);
    GLCloseRun();
}

void GLImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    GLSetBlendForDrawMode(drawMode);
    GLCurrentDrawState.useTexture = 0;
    uint32_t packed = GLPackColor(color);
    // The extra half-pixel step makes the last pixel of the line light up.
    const GLVertex line[3] = {FlatVertex(float(x1), float(y1), packed), FlatVertex(float(x2), float(y2), packed),
                              FlatVertex(float(x2 + 0.5), float(y2 + 0.5), packed)};
    GLOpenRun(GL_LINE_STRIP);
    GLAppendVertices(line, 3);
    GLCloseRun();
}

void GLImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    DrawLine(x1, y1, x2, y2, color, drawMode);
}

// Works in three steps: clip the spans and find their bounding box, rasterise them into a scratch
// image of that size, then draw the scratch image at the box's place.
void GLImage::FillScanLinesWithCoverage(ScanSpan* spans, int spanCount, const Color& color, int drawMode,
                                        const uint8_t* coverage, int coverageX, int coverageY, int coverageWidth,
                                        int coverageHeight)
{
    if (spanCount <= 0 || spans == nullptr || coverage == nullptr)
        return;
    // Only what lies inside this image and the coverage block can show. Clipping before sizing the
    // scratch image keeps far-off spans from making it huge or overflowing its size; the spans are
    // then moved into its corner, in a copy of their own.
    const int64_t clipLeft = std::max<int64_t>(0, coverageX);
    const int64_t clipTop = std::max<int64_t>(0, coverageY);
    // The sums are made in 64 bits, so a coverage block near the int limit does not wrap around.
    const int64_t clipRight = std::min<int64_t>(width, int64_t(coverageX) + std::max(coverageWidth, 0));
    const int64_t clipBottom = std::min<int64_t>(height, int64_t(coverageY) + std::max(coverageHeight, 0));
    std::vector<ScanSpan> clipped;
    // The box starts inside out, so the first surviving span sets all four sides.
    int64_t left = clipRight, top = clipBottom, right = clipLeft, bottom = clipTop;
    for (int i = 0; i < spanCount; ++i)
    {
        const ScanSpan& span = spans[i];
        const int64_t first = std::max<int64_t>(span.x, clipLeft);
        // With an image 100 wide and a coverage block at x 90 of width 20, the limits are 90 and
        // 100. A span at x 80 of width 40 is cut to start 90, end 100, width 10.
        const int64_t end = std::min<int64_t>(int64_t(span.x) + span.width, clipRight);
        if (span.y < clipTop || span.y >= clipBottom || first >= end)
            continue;
        clipped.push_back(ScanSpan{span.y, int(first), int(end - first)});
        left = std::min(left, first);
        right = std::max(right, end);
        top = std::min<int64_t>(top, span.y);
        bottom = std::max<int64_t>(bottom, int64_t(span.y) + 1);
    }
    if (clipped.empty())
        return;
    for (ScanSpan& span : clipped)
    {
        // Subtracting the box's corner makes the spans relative to the scratch image. They are
        // copies, so the caller's array keeps its values.
        span.x -= int(left);
        span.y -= int(top);
    }
    MemoryImage scratch(registry);
    scratch.Create(int(right - left), int(bottom - top));
    // The qualified name selects the in-memory rasteriser rather than an override. The coverage
    // origin moves by the same corner as the spans: with coverageX 10 and left 12 it becomes -2,
    // so scratch column 0 reads coverage column 2.
    scratch.MemoryImage::FillScanLinesWithCoverage(clipped.data(), int(clipped.size()), color, drawMode, coverage,
                                                   int(coverageX - left), int(coverageY - top), coverageWidth,
                                                   coverageHeight);
    // The scratch pixels already carry the colour, so white is passed to avoid tinting them twice.
    DrawImage(&scratch, int(left), int(top), Rect{0, 0, scratch.width, scratch.height}, kColorWhite, drawMode, true);
}

// Draws an unscaled part without clipping. The source must not be null; DrawImage and DrawImageF
// check that before they call.
void GLImage::DrawImageAt(MemoryImage* source, float x, float y, const Rect& srcRect, const Color& color,
                          int drawMode)
{
    // Normal blending is in force while EnsureTexture runs; the requested mode is set only once
    // the texture is ready.
    GLSetBlendForDrawMode(DRAWMODE_NORMAL);
    if (glInterface == nullptr || !glInterface->EnsureTexture(source))
        return;
    GLSetBlendForDrawMode(drawMode);
    // This test comes after EnsureTexture, so the texture is prepared even when the requested part
    // is empty or out of range.
    if (srcRect.width <= 0 || srcRect.height <= 0 || !InsideImage(srcRect, *source))
        return;
    source->textureData->DrawMatrix(Matrix3{}, srcRect, GLPackColor(color), nullptr, x, y, false);
}

void GLImage::DrawImage(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                        bool filtering)
{
    // The cast gives null both for a null source and for an image that is not a MemoryImage, so
    // one test covers both.
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (memory == nullptr)
        return;
    memory->drawn = true;
    // The filter is a global and not a parameter of DrawImageAt, so it has to be set before that
    // call.
    GLLinearFilter = filtering ? 1 : 0;
    DrawImageAt(memory, float(x), float(y), srcRect, color, drawMode);
}

// The common path for draws that need a matrix. A null clipRect means no clipping, and offsetX,
// offsetY and centered are passed on for the interface to apply.
void GLImage::DrawThroughMatrix(Image* source, const Matrix3& matrix, const Rect* clipRect, const Color& color,
                                int drawMode, const Rect& srcRect, bool filtering, float offsetX, float offsetY,
                                bool centered, bool markDrawn)
{
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (memory == nullptr || glInterface == nullptr)
        return;
    if (markDrawn)
        memory->drawn = true;
    // The part is checked after the drawn mark, so a rejected draw can still mark the source.
    if (!InsideImage(srcRect, *memory))
        return;
    glInterface->DrawImageMatrix(memory, clipRect, color, drawMode, srcRect, matrix, filtering, offsetX, offsetY,
                                 centered);
}

void GLImage::DrawImageF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                         const Color& color, int drawMode)
{
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (memory == nullptr)
        return;
    memory->drawn = true;
    // The overlap of the clip and the image on each axis. With a clip from 0 to 100 and an image
    // at 90 of width 20, it is min(100, 110) - max(0, 90) = 10.
    double visibleWidth = std::min(double(clipRect.x) + clipRect.width, double(x) + srcRect.width) -
                          std::max(double(clipRect.x), double(x));
    double visibleHeight = std::min(double(clipRect.y) + clipRect.height, double(y) + srcRect.height) -
                           std::max(double(clipRect.y), double(y));
    // Apart on either axis means nothing is visible. The negative size becomes zero so that the
    // equality test further down catches it.
    if (visibleWidth < 0 || visibleHeight < 0)
        visibleWidth = visibleHeight = 0;
    // Fully visible, so no clipping is needed and the direct path will do.
    if (visibleWidth == srcRect.width && visibleHeight == srcRect.height)
    {
        GLLinearFilter = 1;
        DrawImageAt(memory, x, y, srcRect, color, drawMode);
        return;
    }
    if (visibleWidth == 0 || visibleHeight == 0)
        return;
    DrawThroughMatrix(source, Translation(x, y), &clipRect, color, drawMode, srcRect, true, 0, 0, false, true);
}

void GLImage::DrawImageRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                               const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    // Moves the centre to the origin, turns by the angle in radians, then moves it to its final
    // place. The centre is relative to the image: with x 100 and centerX 8 the image turns about
    // 108.
    Matrix3 m = Translation(x + centerX, y + centerY)
                    .Multiply(Rotation(float(angle)))
                    .Multiply(Translation(-centerX, -centerY));
    DrawThroughMatrix(source, m, &clipRect, color, drawMode, srcRect, true, 0, 0, false, true);
}

void GLImage::DrawImageStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                 const Color& color, int drawMode, bool fastStretch)
{
    // Keeps the scale factors below from dividing by zero.
    if (srcRect.width <= 0 || srcRect.height <= 0)
        return;
    // Scales first and then moves, so the destination corner is not scaled. A part 32 wide drawn
    // into 64 gets a factor of 2.
    Matrix3 m = Translation(float(destRect.x), float(destRect.y))
                    .Multiply(Scaling(float(destRect.width) / float(srcRect.width),
                                      float(destRect.height) / float(srcRect.height)));
    DrawThroughMatrix(source, m, &clipRect, color, drawMode, srcRect, !fastStretch, 0, 0, false, true);
}

void GLImage::DrawImageMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                              const Color& color, int drawMode, const Rect& srcRect, bool filtering)
{
    // The position travels as an offset beside the matrix, and centered is true, unlike in the
    // other matrix draws here.
    DrawThroughMatrix(source, matrix, &clipRect, color, drawMode, srcRect, filtering, x, y, true, true);
}

void GLImage::DrawTrianglesTex(Image* source, const TriVertex (*triangles)[3], int triangleCount, const Rect&,
                               const Color& color, int drawMode, float offsetX, float offsetY, bool filtering)
{
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (memory == nullptr || glInterface == nullptr || triangles == nullptr)
        return;
    // Set before the triangles are queued, whatever their number.
    memory->drawn = true;
    glInterface->DrawTrianglesTex(triangles, triangleCount, color, drawMode, memory, offsetX, offsetY, filtering);
}

void GLImage::DrawImageMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                              bool filtering)
{
    // Shifts left by the width, flips, then moves into place, so the mirrored image covers the
    // same box. At x 100 and width 32, column 0 goes to -32, 32 and then 132, while column 32 ends
    // at 100.
    Matrix3 m = Translation(float(x), float(y))
                    .Multiply(Scaling(-1, 1))
                    .Multiply(Translation(-float(srcRect.width), 0));
    // No clip rectangle is given, and markDrawn is false, so the source's drawn flag stays as it
    // was.
    DrawThroughMatrix(source, m, nullptr, color, drawMode, srcRect, filtering, 0, 0, false, false);
}

void GLImage::DrawImageStretchedMirror(Image* source, const Rect& destRect, const Rect& srcRect,
                                       const Rect& clipRect, const Color& color, int drawMode, bool fastStretch)
{
    if (srcRect.width <= 0 || srcRect.height <= 0)
        return;
    // The mirror and the stretch share one negative factor. With a destination at x 10 of width 64
    // and a part 32 wide, the factor is -2: column 0 lands at 74 and column 32 at 10.
    Matrix3 m = Translation(float(destRect.x), float(destRect.y))
                    .Multiply(Scaling(-(float(destRect.width) / float(srcRect.width)),
                                      float(destRect.height) / float(srcRect.height)))
                    .Multiply(Translation(-float(srcRect.width), 0));
    DrawThroughMatrix(source, m, &clipRect, color, drawMode, srcRect, !fastStretch, 0, 0, false, true);
}

// Drops the pixel and palette arrays held in memory once texture data exists.
void GLImage::PurgeBits()
{
    purgeWanted = true;
    CommitBits();
    GetBits();
    // Without texture data the arrays are kept, so the image does not lose its contents.
    // CommitBits and GetBits have to run before the arrays are released.
    if (!textureData)
        return;
    pixels.reset();
    paletteIndices.reset();
    palette.reset();
}

} // namespace Tavo
