/*
 * Declares the drawing surface that GLInterface hands out as its screen image, along with the
 * private helpers its draw calls can share. GLInterface::CreateScreenImage builds one with itself
 * as the interface, gives it the logical screen size and owns it from then on. Images passed in as
 * a source reach GL through GLInterface::EnsureTexture, which works on any MemoryImage, so a
 * source need not be a GLImage.
 */
#pragma once

#include "framework/graphics/memory_image.h"

namespace Tavo
{

class GLInterface;

// An image whose drawing operations become vertices in the GL batch; the output always goes to the
// current framebuffer (the window). As a source it is a full MemoryImage and gets textures when drawn.
class GLImage : public MemoryImage
{
public:
    // A null interface makes an image usable as a source only.
    explicit GLImage(GLInterface* glInterface);
    ~GLImage() override;

    bool FillPolygon(const Point* points, int count, const Rect* clipRect, const Color& color, int drawMode,
                     int offsetX, int offsetY) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(ScanSpan* spans, int spanCount, const Color& color, int drawMode,
                                   const uint8_t* coverage, int coverageX, int coverageY, int coverageWidth,
                                   int coverageHeight) override;
    void DrawImage(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                   bool filtering) override;
    void DrawImageF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override;
    void DrawImageRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, double angle, float centerX, float centerY) override;
    void DrawImageStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                            const Color& color, int drawMode, bool fastStretch) override;
    void DrawImageMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                         const Color& color, int drawMode, const Rect& srcRect, bool filtering) override;
    // triangleCount counts triangles, not vertices: a count of 2 means that triangles points to
    // two arrays of three, six TriVertex in all.
    void DrawTrianglesTex(Image* source, const TriVertex (*triangles)[3], int triangleCount, const Rect& clipRect,
                          const Color& color, int drawMode, float offsetX, float offsetY, bool filtering) override;
    void DrawImageMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                         bool filtering) override;
    void DrawImageStretchedMirror(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                  const Color& color, int drawMode, bool fastStretch) override;
    // GLInterface::EnsureTexture makes this call on a source whose purgeWanted is set, after its
    // textures have been brought up to date.
    void PurgeBits() override;

    // A plain pointer that owns nothing. For the screen image the ownership runs the other way:
    // the interface holds the image and destroys it at the start of its own destructor.
    GLInterface* glInterface;

private:
    // Draws at a float position without clipping, one quad per tile.
    void DrawImageAt(MemoryImage* source, float x, float y, const Rect& srcRect, const Color& color, int drawMode);
    // Takes the same values as GLInterface::DrawImageMatrix, with the matrix moved forward and
    // markDrawn added. The clip is a pointer here, while the public matrix, rotated and stretched
    // draws take a reference.
    void DrawThroughMatrix(Image* source, const Matrix3& matrix, const Rect* clipRect, const Color& color,
                           int drawMode, const Rect& srcRect, bool filtering, float offsetX, float offsetY,
                           bool centered, bool markDrawn);
};

bool IsGLImage(const Image* image);

} // namespace Tavo
