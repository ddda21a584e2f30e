#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/imagelib/image_decoders.h"

using FuzzImageDecoder = std::unique_ptr<ImageLib::Image> (*)(std::span<const uint8_t>, std::string&);

// Decodes the bytes and reads the last pixel, so that a result smaller than its size claims shows.
inline int FuzzDecodeImage(FuzzImageDecoder decode, const uint8_t* data, size_t size)
{
    std::string error;
    std::unique_ptr<ImageLib::Image> image = decode(std::span<const uint8_t>(data, size), error);
    if (image)
    {
        volatile uint32_t last = image->pixels[size_t(image->width) * size_t(image->height) - 1];
        (void)last;
    }
    return 0;
}
