#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/image.h"
#include "framework/util/pixel_array.h"

namespace Tavo
{

class ImageRegistry;
class NativeDisplay;
class GLTextureData;

// Bits of MemoryImage::storageFlags.
enum ImageStorageFlags : uint32_t
{
    IMAGEFLAG_MINIMIZE_SUBDIVISION = 0x1,
    IMAGEFLAG_TILES_64 = 0x2,
    IMAGEFLAG_USE_4444 = 0x4,
    IMAGEFLAG_USE_8888 = 0x8,
    IMAGEFLAG_REPEAT = 0x10,
    IMAGEFLAG_SANDING = 0x1000,
};

// An image whose content lives in memory: 32-bit ARGB pixels, or a 256-colour palette form, or only
// a premultiplied display copy, or only its texture tiles. GetBits turns any of these back into
// pixels. Derived data (alpha flags, run lengths, display copy) is cached and dropped on change.
class MemoryImage : public Image
{
public:
    MemoryImage();
    explicit MemoryImage(ImageRegistry* registry);
    MemoryImage(const MemoryImage&) = delete;
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    virtual uint32_t* GetNativeData(const NativeDisplay& display);
    virtual uint8_t* GetAlphaRunLengths();
    virtual uint8_t* GetAdditiveRunLengths(const NativeDisplay& display);
    virtual void PurgeBits();
    virtual void DeleteExtraBuffers();
    virtual void DeleteTextureData();
    virtual void DeleteDerivedData();
    virtual void ApplyStorageOptions();
    virtual void BitsChanged();
    virtual void CommitBits();
    virtual void DeleteNativeData();
    virtual void ClearBits();
    virtual void SetBits(const uint32_t* bits, int newWidth, int newHeight, bool commit);
    // As SetBits, but the image takes bits, a block of newWidth * newHeight pixels, instead of
    // copying it: a decoded picture becomes an image without a second block.
    void TakeBits(PixelArray bits, int newWidth, int newHeight, bool commit);
    virtual void Create(int newWidth, int newHeight);
    // Never null: with no content anywhere it gives transparent black.
    virtual uint32_t* GetBits();
    virtual void SetAlphaFlags(bool transparency, bool partialAlpha);
    virtual void SetOptionFlag(bool value);
    // False (pixels kept) when the image has more than 256 distinct colours.
    virtual bool Palettize();

    // Software drawing on the 32-bit pixels. Rects, spans and line pixels are limited to the image
    // whatever the caller passes.
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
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
    void DrawTrianglesTex(Image* source, const TriVertex (*triangles)[3], int triangleCount, const Rect& clipRect,
                          const Color& color, int drawMode, float offsetX, float offsetY, bool filtering) override;

    // The blits of DrawImage; a source rect outside the source draws nothing.
    void BlitNormal(MemoryImage* source, int x, int y, const Rect& srcRect, const Color& color);
    void BlitAdditive(MemoryImage* source, int x, int y, const Rect& srcRect, const Color& color);
    // The lines of DrawLine (modes 0 and 1) and DrawLineAA that are not axis-aligned.
    void PlotLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void PlotLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void PlotLineAntiAliased(double x1, double y1, double x2, double y2, const Color& color);
    // Filtered stretch of the source window (sx, sy, sw, sh) onto destRect; colour and mode unused.
    void ResampleStretched(MemoryImage* source, const Rect& destRect, double sx, double sy, double sw, double sh);
    // The triangle rasteriser's destination format: 0x888 for an image declared opaque through
    // SetAlphaFlags, else 0x8888.
    int TargetFormat() const;

    // Converts and uploads one texture tile into the bound texture.
    void UploadTileRGBA8888(int x, int y, int coveredWidth, int coveredHeight, int textureWidth,
                            int textureHeight, bool padRight, bool padBottom, bool newTexture);
    void UploadTileRGBA4444(int x, int y, int coveredWidth, int coveredHeight, int textureWidth,
                            int textureHeight, bool padRight, bool padBottom, bool newTexture);
    void UploadTileRGB565(int x, int y, int coveredWidth, int coveredHeight, int textureWidth,
                          int textureHeight, bool padRight, bool padBottom, bool newTexture);

    PixelArray pixels;
    int changeCount = 0;
    std::unique_ptr<GLTextureData> textureData;
    uint32_t storageFlags = 0;
    std::unique_ptr<uint32_t[]> palette;
    std::unique_ptr<uint8_t[]> paletteIndices;
    bool alphaFlagsForced = false;
    bool hasTransparency = false;
    bool hasPartialAlpha = false;
    bool optionFlag = false;
    bool purgeWanted = false;
    bool palettized = false;
    std::unique_ptr<uint32_t[]> nativeData;
    std::unique_ptr<uint8_t[]> alphaRunLengths;
    std::unique_ptr<uint8_t[]> additiveRunLengths;
    bool alphaAnalysisPending = false;
    ImageRegistry* registry = nullptr;

protected:
    // Frees the textures (queued for the main thread when called on another) and takes the image
    // off the set of textured images.
    void ReleaseTextures();

private:
    size_t PixelCount() const { return size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0); }
    PixelArray NewPixelArray() const { return Tavo::NewPixelArray(PixelCount()); }
    void Register();
};

} // namespace Tavo
