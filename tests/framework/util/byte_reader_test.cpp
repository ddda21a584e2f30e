/*
 * Checks ByteReader, a cursor over a byte span that reads little-endian numbers, raw bytes and
 * length-prefixed text. The rule behind most of these tests is that a read either succeeds and
 * advances or returns false and leaves both the output and the position as they were. Lengths and
 * counts taken from the data are tried with extreme values, since they must be checked against the
 * remaining bytes before they are used.
 */
#include "framework/util/byte_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Tavo::ByteReader;

namespace
{
const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF, 0xFF};
} // namespace

TEST(ByteReader, ReadsLittleEndianValuesOfEveryWidth)
{
    ByteReader in(kBytes, sizeof kBytes);
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int16_t i16 = 0;
    ASSERT_TRUE(in.U16(u16));
    ASSERT_TRUE(in.U32(u32));
    // Two and four bytes are read so far, so this lands on offset 8, where FF FF is -1 as a signed
    // 16-bit value.
    ASSERT_TRUE(in.Skip(2));
    ASSERT_TRUE(in.I16(i16));
    EXPECT_EQ(u16, 0x0201);
    EXPECT_EQ(u32, 0x06050403u);
    EXPECT_EQ(i16, -1);
    EXPECT_TRUE(in.AtEnd());

    ByteReader whole(kBytes, sizeof kBytes);
    uint64_t u64 = 0;
    ASSERT_TRUE(whole.U64(u64));
    EXPECT_EQ(u64, 0x0807060504030201ull);
}

TEST(ByteReader, ReadsFloatsBitForBit)
{
    // The first four bytes are 0x3FC00000, the pattern of 1.5f, and the other eight are
    // 0x7FF0000000000000, positive infinity. The double starts at offset 4, so it is not aligned
    // to its size.
    const uint8_t bytes[] = {0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F};
    ByteReader in(bytes, sizeof bytes);
    float f = 0;
    double d = 0;
    ASSERT_TRUE(in.F32(f));
    ASSERT_TRUE(in.F64(d));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(std::isinf(d));
}

TEST(ByteReader, AShortReadFailsAndLeavesValueAndPositionAlone)
{
    struct Case
    {
        const char* name;
        // Returns true if the read succeeded or if it changed its output, so one EXPECT_FALSE
        // covers both.
        bool (*read)(ByteReader&);
    };
    const Case cases[] = {
        {"U32", [](ByteReader& in) { uint32_t v = 7; return in.U32(v) || v != 7; }},
        {"U64", [](ByteReader& in) { uint64_t v = 7; return in.U64(v) || v != 7; }},
        {"F64", [](ByteReader& in) { double v = 7; return in.F64(v) || v != 7; }},
        {"Skip", [](ByteReader& in) { return in.Skip(4); }},
        {"Bytes", [](ByteReader& in) { std::vector<uint8_t> v{9}; return in.Bytes(4, v) || v.size() != 1; }},
        {"String", [](ByteReader& in) { std::string s = "x"; return in.String(4, s) || s != "x"; }},
        // The 16-bit length (0x0403) fits, the text does not: the length is given back too.
        {"String16", [](ByteReader& in) { std::string s; return in.String16(s); }},
    };
    const uint8_t bytes[] = {0x03, 0x04, 0x05};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteReader in(bytes, sizeof bytes);
        EXPECT_FALSE(c.read(in));
        EXPECT_EQ(in.Position(), 0u);
    }
}

TEST(ByteReader, HugeLengthsAreRefusedWithoutWrappingOrAllocating)
{
    const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'};
    ByteReader in(bytes, sizeof bytes);
    std::string text;
    // The length claims 4294967295 bytes where two remain. Its own four bytes are given back on
    // failure.
    EXPECT_FALSE(in.String32(text));
    EXPECT_EQ(in.Position(), 0u);
    ASSERT_TRUE(in.Skip(4));
    // From position 4, adding this to the position would wrap round to 3 and look valid.
    EXPECT_FALSE(in.Skip(std::numeric_limits<uint64_t>::max()));
    EXPECT_FALSE(in.Fits(std::numeric_limits<uint64_t>::max(), 2));
    EXPECT_FALSE(in.Fits(2, std::numeric_limits<uint64_t>::max()));
    EXPECT_TRUE(in.Fits(1, 2));
    // Six is the size: seeking to the end is allowed, one past it is not.
    EXPECT_FALSE(in.Seek(7));
    EXPECT_TRUE(in.Seek(6));
    EXPECT_TRUE(in.AtEnd());
}

TEST(ByteReader, CountsMustFitTheirSmallestItems)
{
    struct Case
    {
        uint32_t count;
        uint64_t itemBytes;
        bool fits;
    };
    // Eight bytes follow the count.
    const Case cases[] = {{0, 100, true}, {8, 1, true}, {4, 2, true}, {5, 2, false}, {0x80000000u, 0, false}, {3, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        uint8_t bytes[12] = {};
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(c.count >> (8 * i));
        ByteReader in(bytes, sizeof bytes);
        // The 99 would show a count that was stored although it was refused.
        uint32_t count = 99;
        EXPECT_EQ(in.Count32(count, c.itemBytes), c.fits);
        EXPECT_EQ(count, c.fits ? c.count : 99u);
        EXPECT_EQ(in.Position(), c.fits ? 4u : 0u);
    }
}

TEST(ByteReader, LengthPrefixedTextKeepsEmbeddedZeros)
{
    // The first text has a one-byte length, the second a two-byte one, low byte first.
    const uint8_t bytes[] = {3, 'a', 0, 'b', 2, 0, 'x', 'y'};
    ByteReader in(bytes, sizeof bytes);
    std::string first;
    std::string second;
    ASSERT_TRUE(in.String8(first));
    ASSERT_TRUE(in.String16(second));
    EXPECT_EQ(first, std::string("a\0b", 3));
    EXPECT_EQ(second, "xy");
}

TEST(ByteReader, AnEmptyOrNullSpanReadsNothing)
{
    // A null pointer makes the size zero whatever length is passed, so a read fails before it
    // touches memory. Skipping nothing still succeeds.
    ByteReader empty(nullptr, 5);
    uint8_t v = 0;
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_FALSE(empty.U8(v));
    EXPECT_TRUE(empty.Skip(0));
}
