// Matrix and triangle drawing of a memory image through the triangle rasteriser's front ends.
#include "framework/graphics/memory_image.h"
#include "framework/graphics/pixel_ops.h"
#include "framework/graphics/raster/triangle_front_ends.h"
#include "framework/graphics/raster/triangle_raster.h"

namespace Tavo
{

// Only forced flags with both alpha flags false give the 888 layout; unforced flags give 8888 even
// when both are false.
int MemoryImage::TargetFormat() const
{
    return alphaFlagsForced && !hasPartialAlpha && !hasTransparency ? RASTER_FORMAT_888 : RASTER_FORMAT_8888;
}

void MemoryImage::DrawTrianglesTex(Image* source, const TriVertex (*triangles)[3], int triangleCount,
                                   const Rect& clipRect, const Color& color, int, float offsetX, float offsetY,
                                   bool filtering)
{
    if (source == nullptr)
        return;
    // Marked before any clipping, so the source counts as drawn even if no pixel is written.
    source->drawn = true;
    uint32_t* bits = GetBits();
    RasterDestination destination{bits, uint32_t(width) * 4, width, height, TargetFormat()};
    RasterizeTriangles(source, triangles, triangleCount, clipRect, color, destination, offsetX, offsetY, filtering);
    BitsChanged();
}

void MemoryImage::DrawImageMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                                  const Color& color, int, const Rect& srcRect, bool filtering)
{
    if (source == nullptr)
        return;
    source->drawn = true;
    uint32_t* bits = GetBits();
    // A rect that reaches outside the source draws nothing, but BitsChanged still runs below.
    if (RectInsideImage(srcRect, *source))
    {
        const float w = float(srcRect.width), h = float(srcRect.height);
        const float sourceWidth = float(source->width), sourceHeight = float(source->height);
        const auto& m = matrix.m;
        // Corners top-left, top-right, bottom-left, bottom-right: the strip draws (top-left,
        // top-right, bottom-left) and (top-right, bottom-right, bottom-left).
        TriVertex strip[4];
        for (int corner = 0; corner < 4; ++corner)
        {
            // Bit 0 of corner selects right and bit 1 bottom: corner 2 with w = 10 and h = 4 gives
            // lx = -5, ly = 2.
            const bool right = (corner & 1) != 0, bottom = (corner & 2) != 0;
            const float lx = right ? w / 2 : -w / 2;
            const float ly = bottom ? h / 2 : -h / 2;
            // Since lx and ly are measured from the rect's centre, the matrix turns and scales
            // about that centre. With an identity matrix, w = 10 and x = 20, the left edge lies at
            // 20 - 5 - 0.5 = 14.5.
            strip[corner].x = m[0][0] * lx + m[0][1] * ly + m[0][2] + x - 0.5f;
            strip[corner].y = m[1][0] * lx + m[1][1] * ly + m[1][2] + y - 0.5f;
            // Texture coordinates are fractions of the whole source image; ToRasterVertex scales
            // them back to texels.
            strip[corner].u = (float(srcRect.x) + (right ? w : 0)) / sourceWidth;
            strip[corner].v = (float(srcRect.y) + (bottom ? h : 0)) / sourceHeight;
            strip[corner].color = 0xFFFFFFFF;
        }
        RasterDestination destination{bits, uint32_t(width) * 4, width, height, TargetFormat()};
        RasterizeTransformedRect(strip, 4, source, color, clipRect, destination, filtering, false);
    }
    BitsChanged();
}

} // namespace Tavo
