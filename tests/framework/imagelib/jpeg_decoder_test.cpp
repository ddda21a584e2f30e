#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "framework/imagelib/image_decoders.h"
#include "tests/support/image_bytes.h"
#include "tests/support/jpeg_writer.h"

using namespace TestSupport;

namespace
{

std::unique_ptr<ImageLib::Image> Decode(const std::string& bytes, std::string* error = nullptr)
{
    return DecodeBytes(ImageLib::DecodeJPEGImage, bytes, error);
}

// Samples with edges and gradients, so that the decode is not trivially flat.
std::vector<uint8_t> TestSamples(int width, int height, int components)
{
    std::vector<uint8_t> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                samples.push_back(uint8_t((x * 7 + y * 13 + c * 80 + ((x / 4 + y / 4) % 2) * 90) & 0xFF));
    return samples;
}

// The loader's pixels equal libjpeg's own decode of the same bytes, sample for sample.
void ExpectSameAsLibjpeg(const std::string& bytes)
{
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<uint8_t> reference;
    ASSERT_TRUE(DecodeJpegWithLibjpeg(bytes, width, height, components, reference));
    auto image = Decode(bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, width);
    ASSERT_EQ(image->height, height);
    size_t mismatches = 0;
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
    {
        const uint8_t* s = reference.data() + i * size_t(components);
        const uint32_t expected = components == 1 ? 0xFF000000u | s[0] * 0x010101u
                                                  : 0xFF000000u | uint32_t{s[0]} << 16 | uint32_t{s[1]} << 8 | s[2];
        if (image->pixels[i] != expected && mismatches++ < 5)
            ADD_FAILURE() << "pixel " << i << ": " << std::hex << image->pixels[i] << " != " << expected;
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(JpegDecoder, Decode_ColourMatchesLibjpeg)
{
    ExpectSameAsLibjpeg(EncodeJpeg(37, 21, 3, TestSamples(37, 21, 3)));
}

TEST(JpegDecoder, Decode_GreyMatchesLibjpeg)
{
    const std::string bytes = EncodeJpeg(16, 9, 1, TestSamples(16, 9, 1));
    ExpectSameAsLibjpeg(bytes);
    auto image = Decode(bytes);
    ASSERT_TRUE(image);
    // Grey stays grey: the three colour bytes are equal.
    for (size_t i = 0; i < 16 * 9; ++i)
        EXPECT_EQ(image->pixels[i] & 0xFF, (image->pixels[i] >> 16) & 0xFF);
}

TEST(JpegDecoder, Decode_TruncatedFileIsCompletedAsLibjpegCompletesIt)
{
    const std::string whole = EncodeJpeg(64, 64, 3, TestSamples(64, 64, 3));
    // The missing end is supplied as an end-of-image marker: an image still comes out, with the
    // lower part as libjpeg fills it.
    ExpectSameAsLibjpeg(whole.substr(0, whole.size() / 2));
}

TEST(JpegDecoder, Decode_RefusesWhatIsNotAGreyOrColourImage)
{
    const std::string whole = EncodeJpeg(8, 8, 3, TestSamples(8, 8, 3));
    struct Refused
    {
        const char* name;
        std::string bytes;
        bool reasonGiven;
    };
    const Refused cases[] = {
        {"empty", "", false},
        {"header cut", whole.substr(0, 20), false},
        {"not a JPEG", "\x89PNG\r\n\x1a\n and then some", false},
        {"CMYK", EncodeJpeg(8, 8, 4, TestSamples(8, 8, 4)), true},
    };
    for (const Refused& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty() && std::string(c.name) != "empty");
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, &error));
        EXPECT_EQ(!error.empty(), c.reasonGiven) << error;
    }
}

TEST(JpegDecoder, Decode_RefusesOversizedHeaderBeforeDecoding)
{
    // Patch the frame header's height and width (after the SOF0 marker, its length and precision).
    std::string bytes = EncodeJpeg(8, 8, 3, TestSamples(8, 8, 3));
    const size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    bytes[sof + 5] = char(0x10);
    bytes[sof + 6] = char(0x01); // height 4097
    bytes[sof + 7] = char(0x40);
    bytes[sof + 8] = char(0x00); // width 16384
    std::string error;
    EXPECT_FALSE(Decode(bytes, &error));
    EXPECT_NE(error.find("16384 by 4097"), std::string::npos) << error;
}

} // namespace
