#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "framework/util/matrix.h"

namespace Tavo
{
class Graphics;
class Image;
class ImageFont;
}

// Drawing helpers over the drawing context. Positions are in the context's coordinates before its
// translation; each helper adds the translation and draws within the context's clip. Images are
// drawn with the context's colour while it colourises, else opaque white, in its draw mode.
// Matrix draws put the centre of the source rectangle at the matrix's origin, so the helpers that
// scale about a corner move the origin by half the scaled size, those that scale about the centre
// by half the unscaled size. Main thread only.

// Cel (column, row) stretched by the scales (each size rounded half away from zero) with its
// top-left corner at (x, y); a negative scale draws the cel mirrored, extending left of or above
// the point, where the destination's stretched draw supports it (the GL screen does).
void DrawImageCel(Tavo::Graphics* g, Tavo::Image* image, int x, int y, int column, int row, float scaleX,
                  float scaleY);
// Cel (n, 0) of a strip, unscaled at a float position.
void DrawImageCelF(Tavo::Graphics* g, Tavo::Image* image, float x, float y, int n);
// Cel (n, 0) of a strip scaled about its centre.
void DrawImageCelScaledF(Tavo::Graphics* g, Tavo::Image* image, float x, float y, int n, float scaleX,
                         float scaleY);
// Cel (column, row) scaled about its top-left corner.
void DrawImageCelGridScaled(Tavo::Graphics* g, Tavo::Image* image, float x, float y, int column, int row,
                            float scaleX, float scaleY);
// The whole image scaled about its top-left corner.
void DrawImageScaled(Tavo::Graphics* g, Tavo::Image* image, float x, float y, float scaleX, float scaleY);
// The whole image scaled about its centre.
void DrawImageCentredScaled(Tavo::Graphics* g, Tavo::Image* image, float x, float y, float scaleX, float scaleY);

// Draws the source rectangle of the image through the matrix (destination coordinates; the
// context's translation is not added). An image still marked for sanding is sanded first. On the
// GL screen a clip of exactly the 800 x 600 screen skips clipping altogether; elsewhere that clip
// is widened by one pixel each way, so that the rasteriser's half-pixel offsets lose no edge.
void DrawImageMatrix(Tavo::Graphics* g, Tavo::Image* image, const Tavo::Matrix3& matrix, const Tavo::Rect& clip,
                     const Tavo::Color& color, int drawMode, const Tavo::Rect& srcRect);

// Draws a text (a key is looked up first) in an image font through the matrix, the pen starting
// at the origin on the baseline. Glyphs are drawn in the order of their layer's base order plus
// their own, then in text order. Lays out in the image font's glyph table under its lock, so it
// may not be called from inside another text drawing.
void DrawStringTransformed(Tavo::Graphics* g, Tavo::ImageFont* font, const Tavo::Matrix3& matrix,
                           std::string_view text, const Tavo::Color& color);

// Scale, then rotation by angle radians (counter-clockwise on screen for a positive angle), then
// translation to (x, y).
void MakeScaleRotateMatrix(Tavo::Matrix3& out, float x, float y, float angle, float scaleX, float scaleY);
// out = a × b; out may be a or b.
void MultiplyMatrix3(Tavo::Matrix3& out, const Tavo::Matrix3& a, const Tavo::Matrix3& b);
// Each channel a × b ÷ 255, clamped to 0..255.
void MultiplyColors(Tavo::Color& out, const Tavo::Color& a, const Tavo::Color& b);

// Deletes the owned object through its virtual destructor, then releases the name.
template <typename T>
void DestroyNamedOwnedPair(std::pair<std::string, T*>& pair)
{
    static_assert(std::has_virtual_destructor_v<T>, "the object is deleted through its base");
    delete pair.second;
    pair.second = nullptr;
    std::string().swap(pair.first);
}
