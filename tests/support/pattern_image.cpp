/*
 * Builds test images from a formula and compares pixels channel by channel with a tolerance.
 */
#include "tests/support/pattern_image.h"

#include <cstdlib>
#include <vector>

namespace TestSupport
{

std::unique_ptr<Tavo::MemoryImage> PatternImage(Tavo::ImageRegistry* registry, int width, int height,
                                                const std::function<uint32_t(int x, int y)>& pattern, int columns)
{
    auto image = std::make_unique<Tavo::MemoryImage>(registry);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // Rows lie one after another: at width 4, pixel (2, 1) lands at index 6.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = pattern(x, y);
    image->SetBits(pixels.data(), width, height, true);
    image->celColumns = columns;
    return image;
}

bool ChannelsWithin(uint32_t actual, uint32_t expected, int tolerance, bool withAlpha)
{
    // Runs from blue in the low byte up to red, and on to alpha at shift 24 when asked. Blue 0x30
    // against 0x33 passes with tolerance 3 and fails with 2.
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8)
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace TestSupport
