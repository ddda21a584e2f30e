#pragma once

// Pixel arithmetic and bounds shared by the software drawing of memory images. Pixels are
// 0xAARRGGBB words, not premultiplied; a 255-division truncates.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/graphics/color.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/rect.h"

namespace Tavo
{

// A channel plus an added amount (at most 511 together) looked up instead of clamped: entry i is
// min(i, 255). One constant table, since images know a registry, not an application.
inline constexpr std::array<uint8_t, 512> kAdditiveClampTable = [] {
    std::array<uint8_t, 512> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint8_t(std::min<size_t>(i, 255));
    return table;
}();

// The amounts an additive draw in this colour adds per unit of source channel: (alpha times
// channel) 255-divided, for red, green and blue.
struct AdditiveFactors
{
    explicit AdditiveFactors(const Color& color)
        : red(uint32_t(color.alpha * color.red) / 255), green(uint32_t(color.alpha * color.green) / 255),
          blue(uint32_t(color.alpha * color.blue) / 255)
    {
    }

    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

// rect within (0, 0, width, height), in 64-bit arithmetic so that no caller's values overflow;
// an empty result is {0, 0, 0, 0}.
inline Rect LimitRect(const Rect& rect, int width, int height)
{
    int64_t left = std::max<int64_t>(rect.x, 0);
    int64_t top = std::max<int64_t>(rect.y, 0);
    int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, width);
    int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, height);
    if (right <= left || bottom <= top)
        return Rect{};
    return Rect{int(left), int(top), int(right - left), int(bottom - top)};
}

// Truncation toward zero that saturates; NaN gives 0.
inline int SaturateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

inline int ClampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

// The colour's channels limited to 0..255.
inline Color ClampColor(const Color& color)
{
    return Color{ClampChannel(color.red), ClampChannel(color.green), ClampChannel(color.blue),
                 ClampChannel(color.alpha)};
}

inline uint32_t Alpha(uint32_t pixel)
{
    return pixel >> 24;
}
inline uint32_t Red(uint32_t pixel)
{
    return (pixel >> 16) & 0xFF;
}
inline uint32_t Green(uint32_t pixel)
{
    return (pixel >> 8) & 0xFF;
}
inline uint32_t Blue(uint32_t pixel)
{
    return pixel & 0xFF;
}
inline uint32_t MakePixel(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// The alpha of source alpha over destination alpha.
inline uint32_t CombinedAlpha(uint32_t destAlpha, uint32_t sourceAlpha)
{
    return destAlpha + ((255 - destAlpha) * sourceAlpha) / 255;
}

// A colour (its low 24 bits) of the given alpha over the pixel, each channel rounded once: red and
// blue blended as one packed pair, green on its own. An alpha of 0 leaves the value as it was.
inline uint32_t BlendColorOver(uint32_t dest, uint32_t sourceColor, uint32_t sourceAlpha)
{
    uint32_t outAlpha = CombinedAlpha(Alpha(dest), sourceAlpha);
    uint32_t m = outAlpha == 0 ? 0 : (sourceAlpha * 255) / outAlpha;
    uint32_t rb = (((sourceColor & 0xFF00FF) * m + (dest & 0xFF00FF) * (256 - m)) >> 8) & 0xFF00FF;
    uint32_t g = (((sourceColor & 0xFF00) * m + (dest & 0xFF00) * (256 - m)) >> 8) & 0xFF00;
    return (outAlpha << 24) | rb | g;
}

// A source pixel over the destination by its own alpha, as an untinted blit onto a destination
// that may be transparent draws it; alpha 0 leaves the pixel.
inline uint32_t BlendPixelOver(uint32_t dest, uint32_t source)
{
    uint32_t sourceAlpha = Alpha(source);
    if (sourceAlpha == 0)
        return dest;
    uint32_t outAlpha = CombinedAlpha(Alpha(dest), sourceAlpha);
    uint32_t m = (sourceAlpha * 255) / outAlpha;
    uint32_t red = (Red(source) * m + Red(dest) * (256 - m)) >> 8;
    uint32_t green = (Green(source) * m + Green(dest) * (256 - m)) >> 8;
    uint32_t blue = ((Blue(source) * m) >> 8) + ((Blue(dest) * (256 - m)) >> 8);
    return MakePixel(outAlpha, red, green, blue);
}

// Pixels of a source image by index (row times width plus column): its palette entries when it is
// in the palette form, else its 32-bit pixels.
struct PalettePixels
{
    const uint32_t* palette;
    const uint8_t* indices;
    uint32_t operator[](size_t i) const { return palette[indices[i]]; }
};

struct DirectPixels
{
    const uint32_t* bits;
    uint32_t operator[](size_t i) const { return bits[i]; }
};

// Calls draw with the reader that fits the source, so that each inner loop is made for one form.
template <class Draw>
void WithSourcePixels(MemoryImage& source, Draw&& draw)
{
    if (source.palette && source.paletteIndices)
        draw(PalettePixels{source.palette.get(), source.paletteIndices.get()});
    else
        draw(DirectPixels{source.GetBits()});
}

// A source rect that lies wholly inside its image.
inline bool RectInsideImage(const Rect& rect, const Image& image)
{
    return rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
           int64_t(rect.x) + rect.width <= image.width && int64_t(rect.y) + rect.height <= image.height;
}

} // namespace Tavo
