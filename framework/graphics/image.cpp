/*
 * Supplies the default behaviour of a drawing surface: operations do nothing, except that outlines
 * and scan lines are broken down into FillRect calls, so a subclass that overrides FillRect gets
 * both. Copies duplicate the animation, which each image owns. Destruction reports the image to a
 * single listener, held in an atomic because images may die on different threads.
 */
#include "framework/graphics/image.h"

#include <atomic>

namespace Tavo
{

namespace
{
std::atomic<ImageDestroyedListener> gImageDestroyedListener{nullptr};
}

void SetImageDestroyedListener(ImageDestroyedListener listener)
{
    gImageDestroyedListener.store(listener);
}

// The animation is cloned, so changing one image's frames leaves the other alone; a missing
// animation stays missing.
Image::Image(const Image& other)
    : drawn(other.drawn), filePath(other.filePath), fileAlphaColour(other.fileAlphaColour), width(other.width),
      height(other.height),
      celRows(other.celRows), celColumns(other.celColumns),
      animation(other.animation ? std::make_unique<ImageAnimation>(*other.animation) : nullptr)
{
}

Image& Image::operator=(const Image& other)
{
    if (this == &other)
        return *this;
    drawn = other.drawn;
    filePath = other.filePath;
    fileAlphaColour = other.fileAlphaColour;
    width = other.width;
    height = other.height;
    celRows = other.celRows;
    celColumns = other.celColumns;
    animation = other.animation ? std::make_unique<ImageAnimation>(*other.animation) : nullptr;
    return *this;
}

Image::~Image()
{
    // The subclass part is already destroyed here, so the listener may use the address and the
    // base members only. Loading once into a local keeps a listener removed between test and call
    // from turning into a null call.
    if (ImageDestroyedListener listener = gImageDestroyedListener.load())
        listener(this);
}

bool Image::FillPolygon(const Point*, int, const Rect*, const Color&, int, int, int)
{
    return false;
}

void Image::FillRect(const Rect&, const Color&, int) {}

void Image::DrawRect(const Rect& rect, const Color& color, int drawMode)
{
    // The rows take the corners and the sides fill only what lies between, so with width and
    // height of at least 1 no pixel is painted twice. Rect{10, 20, 4, 3} covers x 10 to 14 and y
    // 20 to 23.
    FillRect(Rect{rect.x, rect.y, rect.width + 1, 1}, color, drawMode);
    FillRect(Rect{rect.x, rect.y + rect.height, rect.width + 1, 1}, color, drawMode);
    FillRect(Rect{rect.x, rect.y + 1, 1, rect.height - 1}, color, drawMode);
    FillRect(Rect{rect.x + rect.width, rect.y + 1, 1, rect.height - 1}, color, drawMode);
}

void Image::ClearRect(const Rect&) {}
void Image::DrawLine(double, double, double, double, const Color&, int) {}
void Image::DrawLineAA(double, double, double, double, const Color&, int) {}

void Image::FillScanLines(const ScanSpan* spans, int spanCount, const Color& color, int drawMode)
{
    for (int i = 0; i < spanCount; ++i)
        FillRect(Rect{spans[i].x, spans[i].y, spans[i].width, 1}, color, drawMode);
}

void Image::FillScanLinesWithCoverage(ScanSpan*, int, const Color&, int, const uint8_t*, int, int, int, int) {}
void Image::DrawImage(Image*, int, int, const Rect&, const Color&, int, bool) {}
void Image::DrawImageF(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}
void Image::DrawImageRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float)
{
}
void Image::DrawImageStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}
void Image::DrawImageMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool)
{
}
void Image::DrawTrianglesTex(Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int, float, float, bool)
{
}
void Image::DrawImageMirror(Image*, int, int, const Rect&, const Color&, int, bool) {}
void Image::DrawImageStretchedMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

} // namespace Tavo
