#include "tests/support/image_bytes.h"

namespace TestSupport
{

std::unique_ptr<ImageLib::Image> DecodeBytes(ImageDecoder decode, const std::string& bytes, std::string* error)
{
    std::string ignored;
    return decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                  error != nullptr ? *error : ignored);
}

std::vector<uint32_t> PixelsOf(const ImageLib::Image& image)
{
    return std::vector<uint32_t>(image.pixels.get(), image.pixels.get() + size_t(image.width) * size_t(image.height));
}

} // namespace TestSupport
