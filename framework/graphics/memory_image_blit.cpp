// The normal and additive blits of a source rect into a memory image's pixels.
#include <algorithm>

#include "framework/graphics/memory_image.h"
#include "framework/graphics/pixel_ops.h"

namespace Tavo
{

namespace
{

// The part of a blit that lands inside the destination, with its source rect moved to match; empty
// when the source rect is not wholly inside its source.
struct BlitArea
{
    int x = 0;
    int y = 0;
    Rect source;
    bool IsEmpty() const { return source.IsEmpty(); }
};

// Also marks the source drawn, as every blit does before anything else.
BlitArea LimitBlit(const MemoryImage& dest, MemoryImage& source, int x, int y, const Rect& srcRect)
{
    source.drawn = true;
    if (!RectInsideImage(srcRect, source))
        return BlitArea{};
    Rect visible = LimitRect(Rect{x, y, srcRect.width, srcRect.height}, dest.width, dest.height);
    if (visible.IsEmpty())
        return BlitArea{};
    // x + width did not overflow in LimitRect's 64-bit sums, so these differences are in range.
    Rect moved{int(int64_t(srcRect.x) + visible.x - x), int(int64_t(srcRect.y) + visible.y - y), visible.width,
               visible.height};
    return BlitArea{visible.x, visible.y, moved};
}

// Opaque runs are copied, transparent runs skipped and partial ones blended onto the opaque
// destination, each run classed by its first pixel and its length read once from the table.
template <class Pixels>
void BlitRuns(uint32_t* dest, int destWidth, const Pixels& source, const uint8_t* runs, int sourceWidth,
              const BlitArea& area)
{
    const Rect& src = area.source;
    for (int row = 0; row < src.height; ++row)
    {
        size_t from = size_t(src.y + row) * size_t(sourceWidth) + size_t(src.x);
        uint32_t* to = dest + size_t(area.y + row) * size_t(destWidth) + size_t(area.x);
        for (int i = 0; i < src.width;)
        {
            int length = std::clamp(int(runs[from + size_t(i)]), 1, src.width - i);
            uint32_t alpha = Alpha(source[from + size_t(i)]);
            if (alpha == 255)
            {
                for (int k = i; k < i + length; ++k)
                    to[k] = source[from + size_t(k)];
            }
            else if (alpha != 0)
            {
                for (int k = i; k < i + length; ++k)
                {
                    uint32_t s = source[from + size_t(k)], d = to[k];
                    uint32_t a = Alpha(s);
                    uint32_t red = (Red(s) * a + Red(d) * (256 - a)) >> 8;
                    uint32_t green = (Green(s) * a + Green(d) * (256 - a)) >> 8;
                    uint32_t blue = ((Blue(s) * a) >> 8) + ((Blue(d) * (256 - a)) >> 8);
                    to[k] = MakePixel(255, red, green, blue);
                }
            }
            i += length;
        }
    }
}

// Calls blend(source pixel, destination pixel reference) over the area.
template <class Pixels, class Blend>
void ForEachBlitPixel(uint32_t* dest, int destWidth, const Pixels& source, int sourceWidth, const BlitArea& area,
                      Blend&& blend)
{
    const Rect& src = area.source;
    for (int row = 0; row < src.height; ++row)
    {
        size_t from = size_t(src.y + row) * size_t(sourceWidth) + size_t(src.x);
        uint32_t* to = dest + size_t(area.y + row) * size_t(destWidth) + size_t(area.x);
        for (int k = 0; k < src.width; ++k)
            blend(source[from + size_t(k)], to[k]);
    }
}

// A tinted pixel: the effective alpha is the colour's alpha times the source's.
uint32_t BlendTinted(uint32_t s, uint32_t d, const Color& tint)
{
    uint32_t effective = (uint32_t(tint.alpha) * Alpha(s)) / 255;
    if (effective == 0)
        return d;
    uint32_t outAlpha = CombinedAlpha(Alpha(d), effective);
    uint32_t m = (effective * 255) / outAlpha;
    uint32_t keep = 256 - m;
    uint32_t red, green, blue;
    if (tint.red == tint.green && tint.green == tint.blue)
    {
        uint32_t level = uint32_t(tint.red);
        red = (((Red(s) * level) >> 8) * m + Red(d) * keep) >> 8;
        green = (((Green(s) * m * level) >> 8) + Green(d) * keep) >> 8;
        blue = (((((Blue(s) * level) >> 8) * m) >> 8) + ((Blue(d) * keep) >> 8));
    }
    else
    {
        red = (Red(s) * m * uint32_t(tint.red) + Red(d) * keep * 256) >> 16;
        green = (((Green(s) * m * uint32_t(tint.green)) >> 8) + Green(d) * keep) >> 8;
        blue = ((((Blue(s) * m * uint32_t(tint.blue)) >> 16) + ((Blue(d) * keep) >> 8))) & 0xFF;
    }
    return MakePixel(outAlpha, red, green, blue);
}

} // namespace

void MemoryImage::DrawImage(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode, bool)
{
    if (source == nullptr)
        return;
    source->drawn = true;
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (memory == nullptr)
        return;
    if (drawMode == DRAWMODE_NORMAL)
        BlitNormal(memory, x, y, srcRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        BlitAdditive(memory, x, y, srcRect, color);
}

void MemoryImage::BlitNormal(MemoryImage* source, int x, int y, const Rect& srcRect, const Color& color)
{
    if (source == nullptr)
        return;
    BlitArea area = LimitBlit(*this, *source, x, y, srcRect);
    uint32_t* dest = GetBits();
    if (!area.IsEmpty())
    {
        const bool white = color == kColorWhite;
        const int sourceWidth = source->width;
        if (white && !hasTransparency && !hasPartialAlpha)
        {
            const uint8_t* runs = source->GetAlphaRunLengths();
            WithSourcePixels(*source,
                             [&](const auto& pixels) { BlitRuns(dest, width, pixels, runs, sourceWidth, area); });
        }
        else if (white)
        {
            WithSourcePixels(*source, [&](const auto& pixels) {
                ForEachBlitPixel(dest, width, pixels, sourceWidth, area,
                                 [](uint32_t s, uint32_t& d) { d = BlendPixelOver(d, s); });
            });
        }
        else
        {
            Color tint = ClampColor(color);
            WithSourcePixels(*source, [&](const auto& pixels) {
                ForEachBlitPixel(dest, width, pixels, sourceWidth, area,
                                 [&](uint32_t s, uint32_t& d) { d = BlendTinted(s, d, tint); });
            });
        }
    }
    BitsChanged();
}

void MemoryImage::BlitAdditive(MemoryImage* source, int x, int y, const Rect& srcRect, const Color& color)
{
    if (source == nullptr)
        return;
    BlitArea area = LimitBlit(*this, *source, x, y, srcRect);
    uint32_t* dest = GetBits();
    if (!area.IsEmpty())
    {
        const auto& clamp = kAdditiveClampTable;
        const bool partial = source->hasPartialAlpha;
        const bool white = color == kColorWhite;
        const AdditiveFactors k(ClampColor(color));
        // The destination's alpha is kept; a source without partial alpha adds its colour whatever
        // its alpha, so transparent pixels add their colour bits too.
        auto add = [&](uint32_t s, uint32_t& d) {
            uint32_t a = Alpha(s), red, green, blue;
            if (white && partial)
            {
                red = (Red(s) * a) >> 8;
                green = (Green(s) * a) >> 8;
                blue = (Blue(s) * a) >> 8;
            }
            else if (white)
            {
                red = Red(s);
                green = Green(s);
                blue = Blue(s);
            }
            else if (partial)
            {
                red = (Red(s) * k.red * a) >> 16;
                green = (Green(s) * k.green * a) >> 16;
                blue = (((Blue(s) * k.blue) >> 8) * a) >> 8;
            }
            else
            {
                red = (Red(s) * k.red) >> 8;
                green = (Green(s) * k.green) >> 8;
                blue = (Blue(s) * k.blue) >> 8;
            }
            d = MakePixel(Alpha(d), clamp[Red(d) + red], clamp[Green(d) + green], clamp[Blue(d) + blue]);
        };
        WithSourcePixels(*source,
                         [&](const auto& pixels) { ForEachBlitPixel(dest, width, pixels, source->width, area, add); });
    }
    BitsChanged();
}

} // namespace Tavo
