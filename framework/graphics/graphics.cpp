/*
 * Turns drawing requests in local coordinates into operations on the destination image.
 * Coordinates are first moved by the translation; fills, lines and unscaled copies are then cut to
 * the clip here, while stretched and fractional draws hand the clip on with the request. The whole
 * state sits in the GraphicsState base, so saving, restoring and copying a context are plain
 * copies of that part. DrawImageBox relies on this, narrowing the clip on temporary copies and
 * leaving the caller's alone.
 */
#include "framework/graphics/graphics.h"

#include <cmath>
#include <utility>

#include "framework/graphics/gl_image.h"
#include "framework/graphics/image.h"
#include "framework/graphics/line_clip.h"

namespace Tavo
{

namespace
{

// The destination of a Graphics made without one: 0 by 0, so every clip is empty.
Image& SharedEmptyImage()
{
    static Image empty;
    return empty;
}

} // namespace

Graphics::Graphics(Image* target)
{
    destination = target != nullptr ? target : &SharedEmptyImage();
    // The clip and the GL flag are worked out from the destination here; assigning destination
    // later changes neither.
    clipRect = Rect{0, 0, destination->width, destination->height};
    destinationIsGL = IsGLImage(destination);
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics& Graphics::operator=(const Graphics& other)
{
    // Without this test, self-assignment would drop the saved states.
    if (this != &other)
    {
        GraphicsState::operator=(other);
        mStateStack.clear();
    }
    return *this;
}

Graphics::~Graphics() = default;

void Graphics::PushState()
{
    mStateStack.push_back(static_cast<const GraphicsState&>(*this));
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    GraphicsState::operator=(mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::SetClipRect(int x, int y, int width, int height)
{
    // Only the position is translated; the size is taken as given, and no scale applies.
    Rect wanted{TranslatedX(x), TranslatedY(y), width, height};
    clipRect = wanted.Intersection(Rect{0, 0, destination->width, destination->height});
    if (clipRect.IsEmpty())
        clipRect = Rect{};
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    clipRect = clipRect.Intersection(Rect{TranslatedX(x), TranslatedY(y), width, height});
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (color.alpha == 0)
        return;
    Rect rect = Rect{TranslatedX(x), TranslatedY(y), width, height}.Intersection(clipRect);
    destination->FillRect(rect, color, drawMode);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (color.alpha == 0)
        return;
    // The outline reaches one pixel past the given size: 10 by 5 covers 11 by 6. If the clip holds
    // all of it, the destination draws it in one call.
    Rect outline{TranslatedX(x), TranslatedY(y), width + 1, height + 1};
    if (outline.Intersection(clipRect) == outline)
    {
        destination->DrawRect(Rect{outline.x, outline.y, width, height}, color, drawMode);
        return;
    }
    // FillRect translates, so it is given untranslated coordinates. The sides skip the top and
    // bottom rows, so that a translucent colour does not blend twice at the corners: with height 5
    // they cover rows 1 to 4.
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // The fractional part of the translation is kept, unlike in TranslatedX and TranslatedY, which
    // truncate.
    double ax = double(float(x1) + translateX);
    double ay = double(float(y1) + translateY);
    double bx = double(float(x2) + translateX);
    double by = double(float(y2) + translateY);
    const double left = clipRect.x;
    const double top = clipRect.y;
    const double right = clipRect.x + clipRect.width;
    const double bottom = clipRect.y + clipRect.height;

    // Swapping the coordinate pairs lets one helper cut along both axes; the second call works on
    // what the first left, and a false from either drops the line.
    if (!ClipLineAxis(ax, ay, bx, by, left, right) || !ClipLineAxis(ay, ax, by, bx, top, bottom))
        return;
    destination->DrawLine(ax, ay, bx, by, color, drawMode);
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    if (image == nullptr)
        return;
    if (scaleX != 1 || scaleY != 1)
    {
        DrawImageSrc(image, x, y, Rect{0, 0, image->width, image->height});
        return;
    }
    int left = TranslatedX(x);
    int top = TranslatedY(y);
    Rect visible = Rect{left, top, image->width, image->height}.Intersection(clipRect);
    if (visible.width < 1 || visible.height < 1)
        return;
    // The source moves by as much as the clip cut off: an image 20 wide at left -5, under a wide
    // clip starting at 0, draws 15 columns from source x 5.
    Rect src{visible.x - left, visible.y - top, visible.width, visible.height};
    destination->DrawImage(image, visible.x, visible.y, src, ImageTint(), drawMode, linearFilter);
}

void Graphics::DrawImageSrc(Image* image, int x, int y, const Rect& srcRect)
{
    if (image == nullptr)
        return;
    // A source rectangle outside the image would address texture tiles that do not exist.
    if (srcRect.x < 0 || srcRect.y < 0 || srcRect.x + srcRect.width > image->width ||
        srcRect.y + srcRect.height > image->height)
        return;
    int left = TranslatedX(x);
    int top = TranslatedY(y);
    if (scaleX == 1 && scaleY == 1)
    {
        Rect visible = Rect{left, top, srcRect.width, srcRect.height}.Intersection(clipRect);
        if (visible.width < 1 || visible.height < 1)
            return;
        Rect src{srcRect.x + visible.x - left, srcRect.y + visible.y - top, visible.width, visible.height};
        destination->DrawImage(image, visible.x, visible.y, src, ImageTint(), drawMode, linearFilter);
        return;
    }
    // Scales about the scale origin, with the position rounded down and the size rounded up: left
    // 30, origin 10 and scale 1.5 give 40, and a width of 15 becomes 23.
    Rect dest{int(std::floor((float(left) - scaleOriginX) * scaleX) + scaleOriginX),
              int(std::floor((float(top) - scaleOriginY) * scaleY) + scaleOriginY),
              int(std::ceil(float(srcRect.width) * scaleX)), int(std::ceil(float(srcRect.height) * scaleY))};
    destination->DrawImageStretched(image, dest, srcRect, clipRect, ImageTint(), drawMode, fastStretch);
}

void Graphics::DrawImageSized(Image* image, int x, int y, int width, int height)
{
    if (image == nullptr)
        return;
    Rect dest{TranslatedX(x), TranslatedY(y), width, height};
    destination->DrawImageStretched(image, dest, Rect{0, 0, image->width, image->height}, clipRect, ImageTint(),
                                    drawMode, fastStretch);
}

void Graphics::DrawImageStretched(Image* image, const Rect& destRect, const Rect& srcRect)
{
    if (image == nullptr)
        return;
    if (srcRect.x < 0 || srcRect.y < 0 || srcRect.x + srcRect.width > image->width ||
        srcRect.y + srcRect.height > image->height)
        return;
    // Only the destination is translated; the source stays in image pixels.
    Rect dest{TranslatedX(destRect.x), TranslatedY(destRect.y), destRect.width, destRect.height};
    destination->DrawImageStretched(image, dest, srcRect, clipRect, ImageTint(), drawMode, fastStretch);
}

void Graphics::DrawImageF(Image* image, float x, float y)
{
    if (image == nullptr)
        return;
    destination->DrawImageF(image, x + translateX, y + translateY, Rect{0, 0, image->width, image->height},
                            clipRect, ImageTint(), drawMode);
}

void Graphics::DrawImageCel(Image* image, int x, int y, int column, int row)
{
    // The range tests also guarantee at least one column and row, so the divisions below cannot be
    // by zero.
    if (image == nullptr || column < 0 || row < 0 || column >= image->celColumns || row >= image->celRows)
        return;
    // Integer division: 103 pixels in 4 columns give cels of 25, and the last 3 pixels are not
    // used.
    int celWidth = image->width / image->celColumns;
    int celHeight = image->height / image->celRows;
    DrawImageSrc(image, x, y, Rect{column * celWidth, row * celHeight, celWidth, celHeight});
}

void Graphics::DrawImageBox(const Rect& src, const Rect& dest, Image* image)
{
    if (image == nullptr || src.width <= 0 || src.height <= 0)
        return;
    // Corners take a third rounded down and the middle the rest: 32 gives 10, 12 and 10. The
    // middle is at least 1 for a positive size, so it can serve as a divisor below.
    const int cw = src.width / 3;
    const int ch = src.height / 3;
    const int mw = src.width - 2 * cw;
    const int mh = src.height - 2 * ch;
    // Rounds up so that the tiles cover the span: 30 pixels at 12 need 3, the last one cut by the
    // clip. A destination narrower than two corners gives none.
    auto tiles = [](int span, int step) { return span > 0 ? (span + step - 1) / step : 0; };
    const int columns = tiles(dest.width - 2 * cw, mw);
    const int rows = tiles(dest.height - 2 * ch, mh);

    DrawImageSrc(image, dest.x, dest.y, Rect{src.x, src.y, cw, ch});
    DrawImageSrc(image, dest.x + dest.width - cw, dest.y, Rect{src.x + cw + mw, src.y, cw, ch});
    DrawImageSrc(image, dest.x, dest.y + dest.height - ch, Rect{src.x, src.y + ch + mh, cw, ch});
    DrawImageSrc(image, dest.x + dest.width - cw, dest.y + dest.height - ch,
                 Rect{src.x + cw + mw, src.y + ch + mh, cw, ch});

    // ClipRect on the copy only narrows the clip, so the caller's limit still holds, and the
    // overhanging last tile is trimmed where the right-hand corner begins.
    Graphics edges(*this);
    edges.ClipRect(dest.x + cw, dest.y, dest.width - 2 * cw, dest.height);
    for (int i = 0; i < columns; ++i)
    {
        edges.DrawImageSrc(image, dest.x + cw + mw * i, dest.y, Rect{src.x + cw, src.y, mw, ch});
        edges.DrawImageSrc(image, dest.x + cw + mw * i, dest.y + dest.height - ch,
                           Rect{src.x + cw, src.y + ch + mh, mw, ch});
    }

    // The side strips repeat downwards, with the clip kept between the corner rows.
    Graphics sides(*this);
    sides.ClipRect(dest.x, dest.y + ch, dest.width, dest.height - 2 * ch);
    for (int j = 0; j < rows; ++j)
    {
        sides.DrawImageSrc(image, dest.x, dest.y + ch + mh * j, Rect{src.x, src.y + ch, cw, mh});
        sides.DrawImageSrc(image, dest.x + dest.width - cw, dest.y + ch + mh * j,
                           Rect{src.x + cw + mw, src.y + ch, cw, mh});
    }

    // Repeats both ways; with no columns or no rows the centre stays undrawn, though the corners
    // above are still drawn.
    Graphics centre(*this);
    centre.ClipRect(dest.x + cw, dest.y + ch, dest.width - 2 * cw, dest.height - 2 * ch);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            centre.DrawImageSrc(image, dest.x + cw + mw * i, dest.y + ch + mh * j,
                                Rect{src.x + cw, src.y + ch, mw, mh});
}

} // namespace Tavo
