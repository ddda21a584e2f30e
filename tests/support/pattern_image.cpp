#include "tests/support/pattern_image.h"

#include <vector>

namespace TestSupport
{

std::unique_ptr<Tavo::MemoryImage> PatternImage(Tavo::ImageRegistry* registry, int width, int height,
                                                const std::function<uint32_t(int x, int y)>& pattern, int columns)
{
    auto image = std::make_unique<Tavo::MemoryImage>(registry);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = pattern(x, y);
    image->SetBits(pixels.data(), width, height, true);
    image->celColumns = columns;
    return image;
}

} // namespace TestSupport
