#pragma once

// Memory images for the software drawing tests, made without a registry.

#include <memory>
#include <vector>

#include "framework/graphics/memory_image.h"

namespace SoftwareTest
{

// width by height pixels of one value, alpha flags computed.
inline std::unique_ptr<Tavo::MemoryImage> Solid(int width, int height, uint32_t argb)
{
    auto image = std::make_unique<Tavo::MemoryImage>(nullptr);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), argb);
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

inline std::unique_ptr<Tavo::MemoryImage> FromPixels(int width, int height, const std::vector<uint32_t>& pixels)
{
    auto image = std::make_unique<Tavo::MemoryImage>(nullptr);
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

inline uint32_t At(Tavo::MemoryImage& image, int x, int y)
{
    return image.GetBits()[size_t(y) * size_t(image.width) + size_t(x)];
}

// The number of pixels that differ from value.
inline int CountOther(Tavo::MemoryImage& image, uint32_t value)
{
    int count = 0;
    const uint32_t* bits = image.GetBits();
    for (int i = 0; i < image.width * image.height; ++i)
        count += bits[i] != value ? 1 : 0;
    return count;
}

} // namespace SoftwareTest
