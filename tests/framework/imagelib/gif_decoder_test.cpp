/*
 * Checks the GIF decoder by round trip: a GifDescription is encoded to bytes by the test writer,
 * decoded, and compared pixel by pixel with what Expected works out from the same description.
 * Picture supplies repeatable index data, and tests change single fields of the description before
 * encoding. Pixels are 32-bit with alpha on top, and 0 stands for transparent black. Other cases
 * cut, patch or assemble the bytes by hand to cover truncated data, odd extension blocks and files
 * that have to be refused with an error message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "framework/imagelib/image_decoders.h"
#include "tests/support/image_bytes.h"
#include "tests/support/gif_writer.h"

using namespace TestSupport;

namespace
{

// Entries are red, green, blue without alpha. Index 0 is black, which decodes to 0xFF000000 and so
// stays distinct from a transparent 0.
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                        0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};

std::unique_ptr<ImageLib::Image> Decode(const std::string& bytes, std::string* error = nullptr)
{
    return DecodeBytes(ImageLib::DecodeGIFImage, bytes, error);
}

GifDescription Picture(int width, int height, int colours = 8, uint32_t seed = 1)
{
    GifDescription d;
    d.width = width;
    d.height = height;
    d.palette = kPalette;
    // The code size has to be wide enough for the largest index: 8 colours need 3 bits, 256 need
    // 8.
    while ((1 << d.minimumCodeSize) < colours)
        ++d.minimumCodeSize;
    uint32_t state = seed;
    for (int i = 0; i < width * height; ++i)
    {
        // Runs and repeats, so that the codes grow past single characters.
        state = state * 1103515245u + 12345u;
        // About one pixel in three takes i / 3, which stays the same for three positions in a row;
        // the others take generator bits. The remainder keeps indices below the colour count, and
        // the fixed seed gives the same picture on every run.
        d.indices.push_back(uint8_t(((state >> 16) % 3 == 0 ? (i / 3) : (state >> 20)) % uint32_t(colours)));
    }
    return d;
}

std::vector<uint32_t> Expected(const GifDescription& d, const std::vector<uint32_t>& palette)
{
    std::vector<uint32_t> pixels;
    for (uint8_t index : d.indices)
    {
        // The comparison is made as int so that -1, meaning no transparent index, matches no
        // pixel; an index byte is 0 to 255.
        const bool transparent = int(index) == d.transparentIndex;
        pixels.push_back(transparent || index >= palette.size() ? 0 : 0xFF000000u | palette[index]);
    }
    return pixels;
}

TEST(GifDecoder, Decode_GivesPaletteColours)
{
    const GifDescription d = Picture(13, 7);
    auto image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 13);
    EXPECT_EQ(image->height, 7);
    EXPECT_EQ(PixelsOf(*image), Expected(d, kPalette));
}

TEST(GifDecoder, Decode_TransparentIndexBecomesTransparentBlack)
{
    GifDescription d = Picture(16, 16);
    d.transparentIndex = 5;
    auto image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(d, kPalette));
    // 256 is 16 * 16, the whole picture. The count makes sure that index 5 really occurs, since
    // otherwise the comparison above would pass without any transparent pixel.
    EXPECT_NE(std::count(image->pixels.get(), image->pixels.get() + 256, 0u), 0);

    // Without a graphic control extension no pixel is transparent.
    d.transparentIndex = -1;
    image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(d, kPalette));
    EXPECT_EQ(std::count(image->pixels.get(), image->pixels.get() + 256, 0u), 0);
}

TEST(GifDecoder, Decode_TransparencyComesOnlyFromAFourByteControlBlock)
{
    GifDescription d = Picture(8, 8);
    // A three-byte control block with the transparency bit: its "fourth byte" does not exist.
    d.extraBlocks = std::string("\x21\xF9\x03\x01\x00\x00\x00", 7);
    // The byte where the transparent index would stand is the block's terminator, 0. A decoder
    // that read it regardless would make every pixel of index 0 transparent. The explicit string
    // lengths are needed because the blocks contain zero bytes.
    auto image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(d, kPalette));
    // Comment and application extensions around a good control block are skipped.
    d.extraBlocks = std::string("\x21\xFE\x05hello\x00", 9) + std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19) +
                    std::string("\x21\xF9\x04\x01\x00\x00\x03\x00", 8);
    image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    // Set only after encoding: the file's transparency has to come from the hand-made block, and
    // this field now only tells Expected about index 3.
    d.transparentIndex = 3;
    EXPECT_EQ(PixelsOf(*image), Expected(d, kPalette));
}

TEST(GifDecoder, Decode_InterlacedRowsLandInPlace)
{
    // Interlacing stores rows 0, 8, 16, then 4, 12, then 2, 6, 10, then the odd ones. Height 1 has
    // only the first pass, 3 has no row for the second, 5 is the first height with one, and 9 and
    // 17 each add another row to the first pass.
    for (int height : {1, 3, 5, 9, 17})
    {
        SCOPED_TRACE(height);
        GifDescription d = Picture(4, height, 8, uint32_t(height));
        d.interlaced = true;
        auto image = Decode(EncodeGif(d));
        ASSERT_TRUE(image);
        EXPECT_EQ(PixelsOf(*image), Expected(d, kPalette));
    }
}

TEST(GifDecoder, Decode_ThreeRowInterlaceFillsRowsZeroTwoOne)
{
    // Each row one colour; the file stores them as rows 0, 2, 1.
    GifDescription d;
    d.width = 1;
    d.height = 3;
    d.palette = kPalette;
    d.indices = {1, 2, 3};
    d.interlaced = true;
    auto image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    // The expected pixels are written out here so that the row order does not rest on Expected.
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
}

TEST(GifDecoder, Decode_MinimumCodeSizesOutsideTwoToElevenAreRefused)
{
    struct CodeSize
    {
        int coded;
        int declared;
        bool loads;
    };
    // A declared size of -1 leaves the coded size in the file; other values go into the file while
    // the data keeps its real coding. The first codes are one bit wider than the minimum size, so
    // 11 starts at 12 bits, the widest GIF allows, and 12 would need 13.
    for (CodeSize c : {CodeSize{2, -1, true}, CodeSize{11, -1, true}, CodeSize{8, -1, true}, CodeSize{2, 1, false},
                       CodeSize{11, 12, false}})
    {
        SCOPED_TRACE(testing::Message() << c.coded << " declared " << c.declared);
        // Two-bit codes can only carry indices 0 to 3, hence four colours for that size.
        GifDescription d = Picture(40, 30, c.coded == 2 ? 4 : 8);
        d.minimumCodeSize = c.coded;
        d.declaredCodeSize = c.declared;
        std::string error;
        auto image = Decode(EncodeGif(d), &error);
        ASSERT_EQ(image != nullptr, c.loads) << error;
        if (image)
            EXPECT_EQ(PixelsOf(*image), Expected(d, kPalette));
        else
            EXPECT_NE(error.find("code size"), std::string::npos) << error;
    }
}

TEST(GifDecoder, Decode_FullCodeTablesAndClearCodesDecode)
{
    // 256 colours of noise fill the 4096-entry table several times over.
    GifDescription d = Picture(300, 200, 256, 7);
    d.minimumCodeSize = 8;
    std::vector<uint32_t> palette;
    // For i = 255 the product carries into bit 24, but the 0xFF alpha that Expected adds covers
    // that bit, so only the low 24 bits matter.
    for (uint32_t i = 0; i < 256; ++i)
        palette.push_back(i * 0x010203u);
    d.palette = palette;
    auto image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(d, palette));
}

TEST(GifDecoder, Decode_DataEndingEarlyGivesTheRowsDecodedSoFar)
{
    GifDescription d = Picture(64, 64, 8, 3);
    const std::string whole = EncodeGif(d);
    const std::string data = EncodeGifImageData(d.indices, d.minimumCodeSize);
    // Keep the first data sub-block only, with its size, then end the file.
    const size_t dataStart = whole.size() - 1 - data.size();
    // The image data begins with the code size byte and the length of the first sub-block, hence 2
    // plus that length. The length goes through uint8_t because a plain char may be signed, and
    // 255 would turn into -1. The 1 subtracted for dataStart is the trailer byte.
    const std::string cut = whole.substr(0, dataStart + 2 + size_t(uint8_t(data[1])));
    auto image = Decode(cut);
    ASSERT_TRUE(image);
    const std::vector<uint32_t> expected = Expected(d, kPalette);
    const std::vector<uint32_t> pixels = PixelsOf(*image);
    // A prefix is decoded; everything after it is transparent black.
    size_t decoded = 0;
    // No index is transparent here, so expected pixels are never 0 and the run ends at the first
    // pixel that was not decoded. It has to pass one full row of 64 and stop short of 4096, or the
    // cut would have tested nothing.
    while (decoded < pixels.size() && pixels[decoded] == expected[decoded])
        ++decoded;
    EXPECT_GT(decoded, 64u);
    EXPECT_LT(decoded, pixels.size());
    for (size_t i = decoded; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i], 0u) << i;
}

TEST(GifDecoder, Decode_IndicesBeyondThePaletteAreTransparentBlack)
{
    GifDescription d;
    d.width = 4;
    d.height = 1;
    d.palette = {0x102030, 0x405060};
    d.indices = {0, 1, 2, 3};
    auto image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0, 0}));

    // A local table replaces the global one: the global colours must not show through. The table
    // is padded to two entries, the second black.
    d.localPalette = true;
    d.palette = {0xAAAAAA};
    image = Decode(EncodeGif(d));
    ASSERT_TRUE(image);
    // Index 1 falls on the padding entry and is opaque black; indices 2 and 3 lie past the table
    // and give 0.
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0xFFAAAAAA, 0xFF000000, 0, 0}));
}

TEST(GifDecoder, Decode_RefusesFilesWithoutAnImage)
{
    const std::string good = EncodeGif(Picture(4, 4));
    struct Refused
    {
        const char* name;
        std::string bytes;
    };
    GifDescription zeroWidth = Picture(4, 4);
    zeroWidth.width = 0;
    zeroWidth.indices.clear();
    // 13 + 3 * 8 is the 6-byte signature, the 7-byte screen descriptor and a table of 8 three-byte
    // colours, so these files stop just where the image would begin.
    const Refused cases[] = {
        {"empty", ""},
        {"wrong signature", "GIF90a" + good.substr(6)},
        {"trailer first", good.substr(0, 13 + 3 * 8) + "\x3B"},
        {"ends before the image", good.substr(0, 13 + 3 * 8)},
        {"zero width", EncodeGif(zeroWidth)},
    };
    for (const Refused& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
