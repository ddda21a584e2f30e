#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/imagelib/image_files.h"

// The decoders behind the loaders. They take a whole file's bytes, which come from outside: every
// size is checked before anything is allocated. Null when the bytes do not decode; error then
// says why when the reason is the file's form (a size out of range, an unsupported kind), and
// stays empty when the library has already reported it.
namespace ImageLib
{

static_assert(std::endian::native == std::endian::little,
              "the decoders store blue, green, red, alpha bytes as 0xAARRGGBB words");

// No image of the program comes near these; larger ones are refused before any pixel is allocated.
inline constexpr int64_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

// Whether an image of that size may be made.
bool ImageSizeAllowed(int64_t width, int64_t height);
// Why an image of that size is refused, with the limits it breaks.
std::string ImageSizeRefusal(int64_t width, int64_t height);

std::unique_ptr<Image> DecodePNGImage(std::span<const uint8_t> bytes, std::string& error);
std::unique_ptr<Image> DecodeJPEGImage(std::span<const uint8_t> bytes, std::string& error);
std::unique_ptr<Image> DecodeGIFImage(std::span<const uint8_t> bytes, std::string& error);
std::unique_ptr<Image> DecodeTGAImage(std::span<const uint8_t> bytes, std::string& error);

} // namespace ImageLib
