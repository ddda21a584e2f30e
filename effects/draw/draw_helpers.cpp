/*
 * Draws whole images, single cels and matrix-placed rectangles on a graphics context, and builds
 * the matrices and colour products such draws need. The cel helpers first turn a grid position
 * into a source rectangle and draw nothing when there is no such cel. At a scale of exactly 1 by 1
 * the float helpers take the direct float-position draw; other scales become a matrix that goes
 * through DrawImageMatrix. That function applies pending sanding and chooses between the GL
 * interface and the destination's own matrix draw.
 */
#include "effects/draw/draw_helpers.h"

#include <algorithm>
#include <cmath>

#include "effects/draw/image_sanding.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/screen_size.h"

namespace
{
constexpr Tavo::Rect kScreenClip = Tavo::kScreenRect;
// Off the GL screen a clip of exactly the screen gets a pixel more each way, matching the GL path,
// which clips nothing there.
constexpr Tavo::Rect kWidenedScreenClip{0, 0, Tavo::kScreenWidth + 1, Tavo::kScreenHeight + 1};
constexpr float kDrawOffset = -0.5f;

// The source rectangle of cel (column, row); false when the image has no such cel.
bool CelRect(const Tavo::Image* image, int column, int row, Tavo::Rect& cel)
{
    // The grid counts are tested before the divisions below, which a count of zero would break.
    if (image == nullptr || image->celColumns <= 0 || image->celRows <= 0 || column < 0 || row < 0 ||
        column >= image->celColumns || row >= image->celRows)
        return false;
    // Integer division drops a remainder: an image 100 wide with 3 columns has cels 33 wide at 0,
    // 33 and 66, and its last pixel column belongs to no cel.
    const int width = image->width / image->celColumns;
    const int height = image->height / image->celRows;
    cel = Tavo::Rect{column * width, row * height, width, height};
    return true;
}

Tavo::Matrix3 ScaleAt(float scaleX, float scaleY, float originX, float originY)
{
    // Only the scales and the origin are written, so this relies on a new Matrix3 being the
    // identity.
    Tavo::Matrix3 m;
    m.m[0][0] = scaleX;
    m.m[0][2] = originX;
    m.m[1][1] = scaleY;
    m.m[1][2] = originY;
    return m;
}

// The float-position draw of a source rectangle, unscaled.
void DrawSourceF(Tavo::Graphics* g, Tavo::Image* image, float x, float y, const Tavo::Rect& src)
{
    g->destination->DrawImageF(image, x + g->translateX, y + g->translateY, src, g->clipRect, g->ImageTint(),
                               g->drawMode);
}

// A source rectangle scaled about a point of it: the matrix origin goes where the rectangle's
// centre lands, (x, y) + pivot, in destination coordinates.
void DrawSourceScaled(Tavo::Graphics* g, Tavo::Image* image, float x, float y, float pivotX, float pivotY,
                      float scaleX, float scaleY, const Tavo::Rect& src)
{
    // A 40 x 20 cel at (100, 50) with scale 2 and pivot (20, 10) has its origin at (120, 60) and
    // covers 80..160 across, growing about its centre. With pivot (40, 20) the origin is (140, 70)
    // and it covers 100..180, its corner staying in place.
    const Tavo::Matrix3 m = ScaleAt(scaleX, scaleY, x + pivotX + g->translateX, y + pivotY + g->translateY);
    DrawImageMatrix(g, image, m, g->clipRect, g->ImageTint(), g->drawMode, src);
}

// The whole image: at the float position when unscaled, else scaled with the matrix origin at pivot.
void DrawWholeImage(Tavo::Graphics* g, Tavo::Image* image, float x, float y, float scaleX, float scaleY,
                    float pivotX, float pivotY)
{
    // The pivot can be ignored here: at scale 1 both kinds of pivot are half the image's size,
    // which puts its corner at (x, y).
    if (scaleX == 1 && scaleY == 1)
        g->DrawImageF(image, x, y);
    else
        DrawSourceScaled(g, image, x, y, pivotX, pivotY, scaleX, scaleY, Tavo::Rect{0, 0, image->width, image->height});
}

int RoundHalfAway(float value)
{
    // Rounding is symmetric about zero, so a mirrored cel is as large as a plain one: 12.5 gives
    // 13 and -12.5 gives -13.
    return int(std::lround(value));
}
} // namespace

void DrawImageCel(Tavo::Graphics* g, Tavo::Image* image, int x, int y, int column, int row, float scaleX,
                  float scaleY)
{
    Tavo::Rect src;
    if (!CelRect(image, column, row, src))
        return;
    // The position is truncated toward zero after the translation is added, while the size is
    // rounded.
    const Tavo::Rect dest{int(float(x) + g->translateX), int(float(y) + g->translateY),
                          RoundHalfAway(float(src.width) * scaleX), RoundHalfAway(float(src.height) * scaleY)};
    g->destination->DrawImageStretched(image, dest, src, g->clipRect, g->ImageTint(), g->drawMode, g->fastStretch);
}

void DrawImageCelF(Tavo::Graphics* g, Tavo::Image* image, float x, float y, int n)
{
    Tavo::Rect src;
    if (CelRect(image, n, 0, src))
        DrawSourceF(g, image, x, y, src);
}

void DrawImageCelScaledF(Tavo::Graphics* g, Tavo::Image* image, float x, float y, int n, float scaleX,
                         float scaleY)
{
    Tavo::Rect src;
    if (!CelRect(image, n, 0, src))
        return;
    if (scaleX == 1 && scaleY == 1)
        DrawSourceF(g, image, x, y, src);
    else
        DrawSourceScaled(g, image, x, y, float(src.width) / 2, float(src.height) / 2, scaleX, scaleY, src);
}

void DrawImageCelGridScaled(Tavo::Graphics* g, Tavo::Image* image, float x, float y, int column, int row,
                            float scaleX, float scaleY)
{
    Tavo::Rect src;
    if (!CelRect(image, column, row, src))
        return;
    // Half the scaled size keeps the left and top edges fixed: at scale 0.5 a cel 40 wide has its
    // centre 10 right of x.
    if (scaleX == 1 && scaleY == 1)
        DrawSourceF(g, image, x, y, src);
    else
        DrawSourceScaled(g, image, x, y, float(src.width) * scaleX / 2, float(src.height) * scaleY / 2, scaleX,
                         scaleY, src);
}

void DrawImageScaled(Tavo::Graphics* g, Tavo::Image* image, float x, float y, float scaleX, float scaleY)
{
    if (image != nullptr)
        DrawWholeImage(g, image, x, y, scaleX, scaleY, float(image->width) * scaleX / 2,
                       float(image->height) * scaleY / 2);
}

void DrawImageCentredScaled(Tavo::Graphics* g, Tavo::Image* image, float x, float y, float scaleX, float scaleY)
{
    if (image != nullptr)
        DrawWholeImage(g, image, x, y, scaleX, scaleY, float(image->width) / 2, float(image->height) / 2);
}

void DrawImageMatrix(Tavo::Graphics* g, Tavo::Image* image, const Tavo::Matrix3& matrix, const Tavo::Rect& clip,
                     const Tavo::Color& color, int drawMode, const Tavo::Rect& srcRect)
{
    if (image == nullptr)
        return;
    auto* memory = dynamic_cast<Tavo::MemoryImage*>(image);
    // Done before either route reads the pixels. The cast gives null for an image that is no
    // MemoryImage, which the sanding accepts.
    SandImageIfMarked(memory);
    const bool screenClip = clip == kScreenClip;
    auto* screen = dynamic_cast<Tavo::GLImage*>(g->destination);
    if (screenClip && screen != nullptr && screen->glInterface != nullptr && memory != nullptr)
    {
        // This route bypasses the destination's own draw, so the image is marked as drawn here.
        memory->drawn = true;
        screen->glInterface->DrawImageMatrix(memory, nullptr, color, drawMode, srcRect, matrix, g->linearFilter,
                                             kDrawOffset, kDrawOffset, true);
        return;
    }
    // A GL destination that missed the direct route keeps the caller's clip; only other
    // destinations get the wider one.
    const Tavo::Rect& used = screenClip && screen == nullptr ? kWidenedScreenClip : clip;
    g->destination->DrawImageMatrix(image, kDrawOffset, kDrawOffset, matrix, used, color, drawMode, srcRect,
                                    g->linearFilter);
}

void MakeScaleRotateMatrix(Tavo::Matrix3& out, float x, float y, float angle, float scaleX, float scaleY)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Each scale multiplies a whole column, so scaling comes before rotation. With a quarter turn
    // and scale 1 the point (1, 0) goes to (0, -1), which is up on a screen whose y grows
    // downward.
    out.m[0][0] = c * scaleX;
    out.m[0][1] = s * scaleY;
    out.m[0][2] = x;
    out.m[1][0] = -s * scaleX;
    out.m[1][1] = c * scaleY;
    out.m[1][2] = y;
    out.m[2][0] = 0;
    out.m[2][1] = 0;
    out.m[2][2] = 1;
}

void MultiplyMatrix3(Tavo::Matrix3& out, const Tavo::Matrix3& a, const Tavo::Matrix3& b)
{
    out = a.Multiply(b);
}

void MultiplyColors(Tavo::Color& out, const Tavo::Color& a, const Tavo::Color& b)
{
    // The 64-bit product cannot overflow even for channels far outside 0..255. The division
    // truncates, so 200 x 128 gives 100, and 255 leaves the other channel unchanged.
    auto channel = [](int x, int y) { return int(std::clamp<int64_t>(int64_t(x) * y / 255, 0, 255)); };
    out = Tavo::Color{channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue),
                      channel(a.alpha, b.alpha)};
}
