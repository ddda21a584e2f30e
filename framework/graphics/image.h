#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "framework/util/matrix.h"

namespace Tavo
{

// Animation of a strip image; filled by the resource manager from the image's manifest entry.
struct ImageAnimation
{
    int animType = 0;
    int frameDelay = 0;
    int celCount = 0;
    std::vector<int> perFrameDelay;
    std::vector<int> frameMap;
    int totalAnimTime = 0;
};

// One horizontal run of pixels.
struct ScanSpan
{
    int y = 0;
    int x = 0;
    int width = 0;
};

// Caller-supplied vertex of a textured triangle; u and v run 0..1 over the whole source image.
struct TriVertex
{
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint32_t color = 0; // 0xAARRGGBB; 0 means "the colour of the call"
};

// The abstract drawing surface: every draw of a Graphics ends in one of these operations on its
// destination. The base class draws nothing; subclasses decide how pixels are produced.
class Image;

// Called with every image as it is destroyed, on the thread that destroys it, before its address
// can be reused. A cache keyed by image address installs it to drop what it holds for the image.
// One listener; null removes it.
using ImageDestroyedListener = void (*)(Image* image);
void SetImageDestroyedListener(ImageDestroyedListener listener);

class Image
{
public:
    Image() = default;
    Image(const Image& other);
    Image& operator=(const Image& other);
    virtual ~Image();

    virtual bool FillPolygon(const Point* points, int count, const Rect* clipRect, const Color& color,
                             int drawMode, int offsetX, int offsetY);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    // The outline covers width + 1 by height + 1 pixels.
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void FillScanLines(const ScanSpan* spans, int spanCount, const Color& color, int drawMode);
    virtual void FillScanLinesWithCoverage(ScanSpan* spans, int spanCount, const Color& color, int drawMode,
                                           const uint8_t* coverage, int coverageX, int coverageY,
                                           int coverageWidth, int coverageHeight);
    virtual void DrawImage(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                           bool filtering);
    virtual void DrawImageF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                            const Color& color, int drawMode);
    virtual void DrawImageRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                                  const Color& color, int drawMode, double angle, float centerX, float centerY);
    virtual void DrawImageStretched(Image* source, const Rect& destRect, const Rect& srcRect,
                                    const Rect& clipRect, const Color& color, int drawMode, bool fastStretch);
    virtual void DrawImageMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                                 const Color& color, int drawMode, const Rect& srcRect, bool filtering);
    virtual void DrawTrianglesTex(Image* source, const TriVertex (*triangles)[3], int triangleCount,
                                  const Rect& clipRect, const Color& color, int drawMode, float offsetX,
                                  float offsetY, bool filtering);
    virtual void DrawImageMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                                 int drawMode, bool filtering);
    virtual void DrawImageStretchedMirror(Image* source, const Rect& destRect, const Rect& srcRect,
                                          const Rect& clipRect, const Color& color, int drawMode,
                                          bool fastStretch);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetCelWidth() const { return celColumns > 0 ? width / celColumns : width; }
    int GetCelHeight() const { return celRows > 0 ? height / celRows : height; }

    bool drawn = false;
    std::string filePath;
    // The colour (ImageLib::gImageAlphaColour) an image made only from an alpha file was loaded
    // with; a reload from filePath needs it again to give the same pixels.
    uint32_t fileAlphaColour = 0xFFFFFF;
    int width = 0;
    int height = 0;
    int celRows = 1;
    int celColumns = 1;
    std::unique_ptr<ImageAnimation> animation;
};

} // namespace Tavo
