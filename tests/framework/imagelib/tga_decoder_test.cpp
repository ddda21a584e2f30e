/*
 * Checks the TGA decoder against the single form it loads, uncompressed 32-bit colour with the top
 * row first, and against headers that depart from it. Every test starts from a default header that
 * describes a loadable 3 by 2 image, changes or cuts it, adds raw pixel bytes and decodes the
 * result. Missing pixel data is tolerated and left zero, while a header of another form is refused
 * with a reason.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "framework/imagelib/image_decoders.h"
#include "tests/support/byte_builder.h"
#include "tests/support/image_bytes.h"

using namespace TestSupport;

namespace
{

// The defaults load as they are, so a test that changes one field knows that this field caused the
// refusal.
struct TgaHeader
{
    uint8_t identifierLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 2;
    uint16_t width = 3;
    uint16_t height = 2;
    uint8_t pixelDepth = 32;
    // The low four bits give 8 alpha bits, and bit 0x20 means top row first. Clearing it gives the
    // 0x08 of the refused bottom-up case.
    uint8_t descriptor = 0x28;
};

// Writes 18 bytes: the width at offsets 12 and 13, the height at 14 and 15, the depth at 16 and
// the descriptor at 17. The tests that cut the header rely on these offsets.
ByteBuilder Tga(const TgaHeader& h)
{
    ByteBuilder out;
    out.U8(h.identifierLength).U8(h.colourMapType).U8(h.imageType).U16Le(0).U16Le(0).U8(0);
    out.U16Le(0).U16Le(0).U16Le(h.width).U16Le(h.height).U8(h.pixelDepth).U8(h.descriptor);
    return out;
}

std::unique_ptr<ImageLib::Image> Decode(const ByteBuilder& bytes, std::string* error = nullptr)
{
    return DecodeBytes(ImageLib::DecodeTGAImage, bytes.AsString(), error);
}

TEST(TgaDecoder, Decode_ReadsBlueGreenRedAlphaTopRowFirst)
{
    ByteBuilder bytes = Tga(TgaHeader{});
    // Six different pixels, so swapped rows or mirrored columns would show. The first is written
    // as 0x33, 0x22, 0x11, 0x80.
    for (uint32_t argb : {0x80112233u, 0xFF445566u, 0x00778899u, 0x01AABBCCu, 0x02DDEEFFu, 0x03000000u})
        bytes.U8(uint8_t(argb)).U8(uint8_t(argb >> 8)).U8(uint8_t(argb >> 16)).U8(uint8_t(argb >> 24));
    auto image = Decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(PixelsOf(*image),
              (std::vector<uint32_t>{0x80112233, 0xFF445566, 0x00778899, 0x01AABBCC, 0x02DDEEFF, 0x03000000}));
}

TEST(TgaDecoder, Decode_ShortPixelDataLeavesTheRestTransparentBlack)
{
    // One whole pixel and half of the next.
    ByteBuilder bytes = Tga(TgaHeader{});
    bytes.Raw({0x33, 0x22, 0x11, 0xFF, 0x66, 0x55});
    auto image = Decode(bytes);
    ASSERT_TRUE(image);
    // The half pixel is dropped whole: its blue and green bytes do not appear as 0x00005566.
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0xFF112233, 0, 0, 0, 0, 0}));
}

TEST(TgaDecoder, Decode_RefusesEveryOtherForm)
{
    struct Refused
    {
        const char* name;
        TgaHeader header;
    };
    // Applies one change to a fresh default header and returns the copy, so no case inherits a
    // change from another.
    auto with = [](auto change) {
        TgaHeader h;
        change(h);
        return h;
    };
    const Refused cases[] = {
        {"identifier field", with([](TgaHeader& h) { h.identifierLength = 4; })},
        {"colour map", with([](TgaHeader& h) { h.colourMapType = 1; })},
        {"run-length coded", with([](TgaHeader& h) { h.imageType = 10; })},
        {"grey", with([](TgaHeader& h) { h.imageType = 3; })},
        {"24-bit", with([](TgaHeader& h) { h.pixelDepth = 24; })},
        {"bottom row first", with([](TgaHeader& h) { h.descriptor = 0x08; })},
        {"zero width", with([](TgaHeader& h) { h.width = 0; })},
        {"zero height", with([](TgaHeader& h) { h.height = 0; })},
        {"too many pixels", with([](TgaHeader& h) {
             h.width = 16384;
             h.height = 4097;
         })},
    };
    for (const Refused& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteBuilder bytes = Tga(c.header);
        // 64 bytes are more than the 24 that a 3 by 2 image needs, so those cases are not refused
        // for want of data.
        bytes.Raw(std::vector<uint8_t>(64, 0xAB));
        std::string error;
        EXPECT_FALSE(Decode(bytes, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    const ByteBuilder header = Tga(TgaHeader{});
    ByteBuilder cut;
    // Bytes 0 to 14 include the low byte of the height but not the high one, so the size is
    // incomplete and the file is refused.
    cut.Raw(header.Bytes().data(), 15); // inside the height
    EXPECT_FALSE(Decode(cut, &error));
    EXPECT_FALSE(error.empty());
}

TEST(TgaDecoder, Decode_HeaderCutAfterTheSizeGivesAClearedImage)
{
    // The depth and descriptor a file does not hold are those of the form that loads.
    const ByteBuilder header = Tga(TgaHeader{});
    // 16 bytes end just after the height, and 17 also include the depth.
    for (size_t length : {16u, 17u})
    {
        SCOPED_TRACE(length);
        ByteBuilder cut;
        cut.Raw(header.Bytes().data(), length);
        auto image = Decode(cut);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(PixelsOf(*image), std::vector<uint32_t>(6, 0u));
    }
    // A depth that is there still has to be 32.
    TgaHeader grey;
    // Only the depth changes and the image type stays 2, so the depth is what gets this header
    // refused.
    grey.pixelDepth = 24;
    ByteBuilder cut;
    // The 17th byte is the depth, so the decoder sees 24 here and does not fall back on the
    // default.
    cut.Raw(Tga(grey).Bytes().data(), 17);
    EXPECT_FALSE(Decode(cut));
}

} // namespace
