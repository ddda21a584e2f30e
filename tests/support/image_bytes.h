#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/imagelib/image_decoders.h"

namespace TestSupport
{

using ImageDecoder = std::unique_ptr<ImageLib::Image> (*)(std::span<const uint8_t>, std::string&);

// Runs a decoder on the bytes of a fixture; the refusal reason goes to error when one is given.
std::unique_ptr<ImageLib::Image> DecodeBytes(ImageDecoder decode, const std::string& bytes,
                                             std::string* error = nullptr);

// A PNG signature, an IHDR chunk (8-bit RGBA) and an empty IDAT: enough for the header checks,
// which come before any pixel data is read.
std::string PngHeaderOnly(uint32_t width, uint32_t height);

// The decoded pixels, width * height of them.
std::vector<uint32_t> PixelsOf(const ImageLib::Image& image);

} // namespace TestSupport
