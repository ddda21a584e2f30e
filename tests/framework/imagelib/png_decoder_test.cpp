/*
 * Runs the PNG decoder over small images built in memory and compares its ARGB pixels with values
 * worked out by hand. A table covers the colour types, bit depths, palettes and interlacing; small
 * helper functions build each description, EncodePng turns it into bytes, and one parameterised
 * test decodes and compares. Separate tests send arbitrary ARGB values through the writer and
 * back, and check which refusals come with a reason.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include <zlib.h>

#include "framework/imagelib/image_decoders.h"
#include "tests/support/byte_builder.h"
#include "tests/support/image_bytes.h"
#include "tests/support/png_writer.h"

using namespace TestSupport;

namespace
{

std::unique_ptr<ImageLib::Image> Decode(const std::string& bytes, std::string* error = nullptr)
{
    return DecodeBytes(ImageLib::DecodePNGImage, bytes, error);
}

// A description for the writer and the pixels the decoder should make of it, row by row from the
// top as 0xAARRGGBB.
struct PngCase
{
    const char* name;
    PngDescription description;
    std::vector<uint32_t> expected;
};

class PngForms : public ::testing::TestWithParam<PngCase>
{
};

TEST_P(PngForms, Decode_GivesArgbPixels)
{
    const PngCase& c = GetParam();
    const std::string bytes = EncodePng(c.description);
    // Stops here if the writer could not encode the description, so that this is not taken for a
    // decoder failure.
    ASSERT_FALSE(bytes.empty());
    auto image = Decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.description.width);
    EXPECT_EQ(image->height, c.description.height);
    EXPECT_EQ(PixelsOf(*image), c.expected);
}

// The rows are packed as the bit depth demands: four 2-bit pixels share one byte, and a 16-bit
// sample takes two bytes, high byte first.
PngDescription Form(int width, int height, int colourType, int bitDepth, std::vector<uint8_t> rows)
{
    PngDescription d;
    d.width = width;
    d.height = height;
    d.colourType = colourType;
    d.bitDepth = bitDepth;
    d.rows = std::move(rows);
    return d;
}

// Works on a copy and leaves the rows in plain top-to-bottom order, so the same rows and expected
// pixels serve with and without interlacing.
PngDescription Interlaced(PngDescription d)
{
    d.interlaced = true;
    return d;
}

// The palette is a run of red, green, blue triples. The transparency list has one alpha per entry
// and may be shorter than the palette, or empty.
PngDescription WithPalette(PngDescription d, std::vector<uint8_t> palette, std::vector<uint8_t> transparency)
{
    d.palette = std::move(palette);
    d.transparency = std::move(transparency);
    return d;
}

// An interlaced image must land every pass's pixels in place: 9 by 9 covers all seven passes.
std::vector<uint8_t> GreyRamp9x9()
{
    std::vector<uint8_t> rows;
    // Steps of 3 end at 240 for pixel 80, so no value wraps and all 81 pixels differ. A pixel put
    // in the wrong place cannot go unnoticed.
    for (int i = 0; i < 81; ++i)
        rows.push_back(uint8_t(i * 3));
    return rows;
}

std::vector<uint32_t> GreyRamp9x9Argb()
{
    std::vector<uint32_t> pixels;
    // Multiplying by 0x010101 copies the level into red, green and blue: pixel 80 becomes
    // 0xFFF0F0F0.
    for (int i = 0; i < 81; ++i)
        pixels.push_back(0xFF000000u | uint32_t(i * 3) * 0x010101u);
    return pixels;
}

// PNG stores alpha last, so the bytes 1, 2, 3, 4 become 0x04010203. In Palette4Bit the byte 0x10
// holds index 1 and then index 0, since the high half comes first, so the second palette entry
// appears first. InterlacedRgba16 is 2 by 1, which leaves five of the seven passes without pixels.
const PngCase kPngCases[] = {
    {"Grey8", Form(3, 1, 0, 8, {0x00, 0x80, 0xFF}), {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
    // Two bits per sample, expanded to the full range: 0, 1, 2, 3 become 0x00, 0x55, 0xAA, 0xFF.
    {"Grey2", Form(4, 1, 0, 2, {0b00011011}), {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
    {"GreyAlpha", Form(2, 1, 4, 8, {0x40, 0x80, 0xC0, 0x00}), {0x80404040, 0x00C0C0C0}},
    {"Rgb", Form(2, 1, 2, 8, {0x11, 0x22, 0x33, 0xAA, 0xBB, 0xCC}), {0xFF112233, 0xFFAABBCC}},
    {"Rgba", Form(2, 2, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
     {0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F}},
    // The chunk's alphas for the first entries, opaque for the entries it does not reach.
    {"PaletteWithTransparency",
     WithPalette(Form(3, 1, 3, 8, {0, 1, 2}), {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}, {0x00, 0x7F}),
     {0x00FF0000, 0x7F00FF00, 0xFF0000FF}},
    {"Palette4Bit", WithPalette(Form(2, 1, 3, 4, {0x10}), {9, 8, 7, 6, 5, 4}, {}), {0xFF060504, 0xFF090807}},
    // 16-bit samples come out as their high byte when the low byte repeats it (exact in any rounding).
    {"Rgba16",
     Form(1, 1, 6, 16, {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0xFF, 0xFF}), {0xFF123456}},
    {"Grey16", Form(2, 1, 0, 16, {0x80, 0x80, 0xFF, 0xFF}), {0xFF808080, 0xFFFFFFFF}},
    {"InterlacedGrey", Interlaced(Form(9, 9, 0, 8, GreyRamp9x9())), GreyRamp9x9Argb()},
    {"InterlacedRgba16",
     Interlaced(Form(2, 1, 6, 16, {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x04, 0xF0, 0xF0, 0xE0, 0xE0, 0xD0,
                                   0xD0, 0xC0, 0xC0})),
     {0x04010203, 0xC0F0E0D0}},
};

INSTANTIATE_TEST_SUITE_P(Png, PngForms, ::testing::ValuesIn(kPngCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngDecoder, Decode_ArgbRoundTripsThroughTheWriter)
{
    std::vector<uint32_t> pixels;
    // Alpha varies along with the colours, from pixel 0 at 0x00000000 to pixel 1 at 0x11020304.
    // Colours under a low alpha must come back unchanged, so any premultiplying would fail. Later
    // sums may wrap, which is well defined for unsigned values.
    for (uint32_t i = 0; i < 7 * 5; ++i)
        pixels.push_back(i * 0x01020304u + 0x10000000u * (i % 16));
    auto image = Decode(EncodeArgbPng(7, 5, pixels));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), pixels);
}

TEST(PngDecoder, Decode_RefusesDamagedAndOversizedFiles)
{
    const std::string good = EncodeArgbPng(4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    struct Refused
    {
        const char* name;
        std::string bytes;
        bool reasonGiven;
    };
    // A reason is expected just for sizes above the limits; damaged data and a zero width fail
    // with an empty message. 16385 is one over the side limit, and 16384 by 4097 is one row more
    // than 67108864 pixels. The 20 bytes cut off are the 12-byte end chunk and the 8 bytes before
    // it.
    const Refused cases[] = {
        {"empty", "", false},
        {"signature only", good.substr(0, 8), false},
        {"cut in the data", good.substr(0, good.size() - 20), false},
        {"not a PNG", "GIF89a and more bytes than a signature", false},
        {"too wide", PngHeaderOnly(16385, 1), true},
        {"too many pixels", PngHeaderOnly(16384, 4097), true},
        {"zero width", PngHeaderOnly(0, 4), false},
    };
    for (const Refused& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a message from one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, &error));
        EXPECT_EQ(!error.empty(), c.reasonGiven) << error;
    }
}

} // namespace
