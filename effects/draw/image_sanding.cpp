/*
 * Gives fully transparent pixels a colour from the visible pixels above and below them, in place
 * and in one pass. SandImageIfMarked runs the pass for a marked image and clears the mark, so
 * later draws cost one flag test. NeighbourMean computes the colour both for the pass and for
 * SandedPixelColor, which changes no pixel.
 */
#include "effects/draw/image_sanding.h"

#include <algorithm>
#include <string>

#include "effects/core/effects_host.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"

namespace
{
constexpr int64_t kSlowSandingMs = 20;

bool IsTransparent(uint32_t pixel)
{
    // Only alpha 0 counts: a pixel of alpha 1 is kept as it is and feeds its neighbours.
    return (pixel >> 24) == 0;
}

uint32_t NeighbourMean(const uint32_t* bits, int width, int height, int x, int y)
{
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t count = 0;
    for (int row : {y - 1, y + 1})
    {
        if (row < 0 || row >= height)
            continue;
        for (int column = x - 1; column <= x + 1; ++column)
        {
            if (column < 0 || column >= width)
                continue;
            const uint32_t pixel = bits[size_t(row) * size_t(width) + size_t(column)];
            if (IsTransparent(pixel))
                continue;
            // Neighbours weigh the same whatever their alpha: reds of 200 and 100 give 150.
            red += (pixel >> 16) & 0xFF;
            green += (pixel >> 8) & 0xFF;
            blue += pixel & 0xFF;
            ++count;
        }
    }
    // Without visible neighbours the pixel becomes 0, which also erases a colour it held under its
    // zero alpha.
    if (count == 0)
        return 0;
    return (std::min(red / count, 255u) << 16) | (std::min(green / count, 255u) << 8) | std::min(blue / count, 255u);
}
} // namespace

uint32_t SandedPixelColor(Tavo::MemoryImage* image, int x, int y)
{
    if (image == nullptr || x < 0 || y < 0 || x >= image->width || y >= image->height)
        return 0;
    // The pixel's own alpha is not tested, so a visible pixel also yields the mean of its
    // neighbours.
    return NeighbourMean(image->GetBits(), image->width, image->height, x, y);
}

void SandImage(Tavo::MemoryImage* image)
{
    if (image == nullptr)
        return;
    image->CommitBits();
    if (!image->hasTransparency || image->width <= 0 || image->height <= 0)
        return;
    uint32_t* bits = image->GetBits();

    EffectsHost& host = GetEffectsHost();
    const uint64_t start = host.GetCounter();
    const int width = image->width;
    const int height = image->height;
    for (int y = 0; y < height; ++y)
    {
        uint32_t* row = bits + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            // A sanded pixel keeps alpha 0, so it never feeds the pixels below it.
            if (IsTransparent(row[x]))
                row[x] = NeighbourMean(bits, width, height, x, y);
        }
    }
    // Counting the change empties the path, which the slow-pass line still names.
    const std::string path = image->filePath;
    image->BitsChanged();
    const int64_t elapsed = std::max<int64_t>(0, host.ElapsedMilliseconds(start));
    if (elapsed > kSlowSandingMs)
        LogFormatted("LOADING:Long sanding '{}' {} ms on {}", path, elapsed, host.GetAppStateString());
    image->filePath.clear();
}

void SandImageIfMarked(Tavo::MemoryImage* image)
{
    if (image == nullptr || (image->storageFlags & Tavo::IMAGEFLAG_SANDING) == 0)
        return;
    SandImage(image);
    // SandImage leaves the mark set, so it is cleared here, even when the image had nothing to
    // sand.
    image->storageFlags &= ~uint32_t(Tavo::IMAGEFLAG_SANDING);
}
