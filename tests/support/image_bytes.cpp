/*
 * Helpers for image decoder tests: they run a decoder on string bytes, build a minimal PNG and
 * copy out decoded pixels.
 */
#include "tests/support/image_bytes.h"

#include <zlib.h>

#include "tests/support/byte_builder.h"

namespace TestSupport
{

std::unique_ptr<ImageLib::Image> DecodeBytes(ImageDecoder decode, const std::string& bytes, std::string* error)
{
    std::string ignored;
    return decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                  error != nullptr ? *error : ignored);
}

namespace
{
// A PNG chunk's length leaves out the four type bytes, while its CRC covers type and data. IHDR's
// body of 17 bytes thus gets length 13; the body must hold at least the type.
void PutChunk(ByteBuilder& file, const ByteBuilder& typeAndData)
{
    const std::vector<uint8_t>& body = typeAndData.Bytes();
    file.U32Be(uint32_t(body.size() - 4)).Raw(body).U32Be(uint32_t(crc32(0, body.data(), uInt(body.size()))));
}
} // namespace

std::string PngHeaderOnly(uint32_t width, uint32_t height)
{
    ByteBuilder file;
    file.Raw({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    PutChunk(file, ByteBuilder().Str("IHDR").U32Be(width).U32Be(height).U8(8).U8(6).U8(0).U8(0).U8(0));
    PutChunk(file, ByteBuilder().Str("IDAT"));
    return file.AsString();
}

std::vector<uint32_t> PixelsOf(const ImageLib::Image& image)
{
    return std::vector<uint32_t>(image.pixels.get(), image.pixels.get() + size_t(image.width) * size_t(image.height));
}

} // namespace TestSupport
