#include <algorithm>

#include <fmt/format.h>

#include "framework/imagelib/image_decoders.h"
#include "framework/util/byte_reader.h"

namespace ImageLib
{

namespace
{

constexpr uint8_t kUncompressedTrueColour = 2;
constexpr uint8_t kPixelDepth = 32;
// Eight alpha bits, first row at the top.
constexpr uint8_t kTopDownWithAlpha = 0x28;

} // namespace

// Only one narrow form loads: uncompressed 32-bit true colour, top row first, with no identifier
// and no colour map. Any other field would shift or reinterpret the pixels.
std::unique_ptr<Image> DecodeTGAImage(std::span<const uint8_t> bytes, std::string& error)
{
    Tavo::ByteReader reader(bytes);
    uint8_t identifierLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t colourMapFirst = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntrySize = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    // A file that ends after the size keeps these: it reads as the one form that loads, with no
    // pixels, so it gives a cleared image of that size.
    uint8_t pixelDepth = kPixelDepth;
    uint8_t descriptor = kTopDownWithAlpha;
    const bool sized = reader.U8(identifierLength) && reader.U8(colourMapType) && reader.U8(imageType) &&
                       reader.U16(colourMapFirst) && reader.U16(colourMapLength) &&
                       reader.U8(colourMapEntrySize) && reader.U16(xOrigin) && reader.U16(yOrigin) &&
                       reader.U16(width) && reader.U16(height);
    if (!sized)
    {
        error = "the header is cut short";
        return nullptr;
    }
    if (reader.U8(pixelDepth))
        reader.U8(descriptor);
    if (identifierLength != 0 || colourMapType != 0 || imageType != kUncompressedTrueColour ||
        pixelDepth != kPixelDepth || descriptor != kTopDownWithAlpha)
    {
        error = fmt::format("unsupported form (identifier {}, colour map {}, type {}, depth {}, descriptor {:#x}); "
                            "only uncompressed 32-bit images stored top row first load",
                            identifierLength, colourMapType, imageType, pixelDepth, descriptor);
        return nullptr;
    }
    if (!ImageSizeAllowed(width, height))
    {
        error = ImageSizeRefusal(width, height);
        return nullptr;
    }

    // Stored blue, green, red, alpha: on this little-endian machine the words are 0xAARRGGBB. A short
    // file leaves the rest transparent black.
    auto image = std::make_unique<Image>(width, height);
    const uint64_t wanted = uint64_t{width} * height * 4;
    reader.Bytes(std::min<uint64_t>(wanted, reader.Left() / 4 * 4), image->pixels.get());
    return image;
}

} // namespace ImageLib
