/*
 * Checks the byte writer by feeding what it wrote to the matching byte reader, and in two tests by
 * comparing the raw bytes. A table of edge values pairs a write with its read, and one test walks
 * that table twice: once with a fresh writer per value, once with a single writer for the whole
 * table. The remaining tests cover byte order, length prefixes, count limits and in-place filling.
 * Reads must follow the order of the writes, because the bytes carry no type marks.
 */
#include "framework/util/byte_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "framework/util/byte_reader.h"

using Tavo::ByteReader;
using Tavo::ByteWriter;

namespace
{
// One value of one width: how to write it, and how to read it back and say whether it came back
// bit for bit.
struct RoundTrip
{
    std::string name;
    size_t width;
    std::function<void(ByteWriter&)> write;
    std::function<bool(ByteReader&)> readBack;
};

// Callers spell out T, so a plain literal such as 0xFF becomes the wanted width and the two member
// pointers must agree with it. Both lambdas copy the value and the pointers, so an entry stays
// usable after this call returns. The value goes into the label: the second U8 entry traces as "U8
// 255".
template <typename T>
RoundTrip Case(const char* name, T value, void (ByteWriter::*write)(T), bool (ByteReader::*read)(T&))
{
    return {name + std::string(" ") + std::to_string(value), sizeof(T),
            [=](ByteWriter& out) { (out.*write)(value); },
            [=](ByteReader& in) {
                T got{};
                // Compared by bytes so that NaN payloads and the sign of zero count.
                return (in.*read)(got) && std::memcmp(&got, &value, sizeof(T)) == 0;
            }};
}

// The values sit where a wrong width, sign or conversion would show: 0x8001 has its top and bottom
// bits set, -0.0f equals 0.0f under ==, and 0xFFC00001 is a negative NaN with an extra payload bit
// that a reader producing a standard NaN would lose.
std::vector<RoundTrip> EdgeValues()
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    return {
        Case<uint8_t>("U8", 0, &ByteWriter::U8, &ByteReader::U8),
        Case<uint8_t>("U8", 0xFF, &ByteWriter::U8, &ByteReader::U8),
        Case<uint16_t>("U16", 0, &ByteWriter::U16, &ByteReader::U16),
        Case<uint16_t>("U16", 0x8001, &ByteWriter::U16, &ByteReader::U16),
        Case<uint16_t>("U16", 0xFFFF, &ByteWriter::U16, &ByteReader::U16),
        Case<uint32_t>("U32", 0x80000000u, &ByteWriter::U32, &ByteReader::U32),
        Case<uint32_t>("U32", 0xFFFFFFFFu, &ByteWriter::U32, &ByteReader::U32),
        Case<uint64_t>("U64", 0x0102030405060708ull, &ByteWriter::U64, &ByteReader::U64),
        Case<uint64_t>("U64", std::numeric_limits<uint64_t>::max(), &ByteWriter::U64, &ByteReader::U64),
        Case<int8_t>("I8", -128, &ByteWriter::I8, &ByteReader::I8),
        Case<int8_t>("I8", 127, &ByteWriter::I8, &ByteReader::I8),
        Case<int16_t>("I16", -32768, &ByteWriter::I16, &ByteReader::I16),
        Case<int16_t>("I16", -1, &ByteWriter::I16, &ByteReader::I16),
        Case<int32_t>("I32", std::numeric_limits<int32_t>::min(), &ByteWriter::I32, &ByteReader::I32),
        Case<int32_t>("I32", std::numeric_limits<int32_t>::max(), &ByteWriter::I32, &ByteReader::I32),
        Case<int32_t>("I32", -1, &ByteWriter::I32, &ByteReader::I32),
        Case<int64_t>("I64", std::numeric_limits<int64_t>::min(), &ByteWriter::I64, &ByteReader::I64),
        Case<int64_t>("I64", -2, &ByteWriter::I64, &ByteReader::I64),
        Case<float>("F32", -0.0f, &ByteWriter::F32, &ByteReader::F32),
        Case<float>("F32", std::numeric_limits<float>::denorm_min(), &ByteWriter::F32, &ByteReader::F32),
        Case<float>("F32", std::numeric_limits<float>::infinity(), &ByteWriter::F32, &ByteReader::F32),
        Case<float>("F32", nan, &ByteWriter::F32, &ByteReader::F32),
        Case<float>("F32", std::bit_cast<float>(0xFFC00001u), &ByteWriter::F32, &ByteReader::F32),
        Case<double>("F64", std::numeric_limits<double>::lowest(), &ByteWriter::F64, &ByteReader::F64),
        Case<double>("F64", -std::numeric_limits<double>::infinity(), &ByteWriter::F64, &ByteReader::F64),
    };
}
} // namespace

TEST(ByteWriter, EveryWidthReadsBackBitForBitAtItsEdges)
{
    const std::vector<RoundTrip> cases = EdgeValues();
    for (const RoundTrip& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteWriter out;
        c.write(out);
        // Checked before reading, so a write of the wrong width stops the test here instead of
        // showing up as a confusing read failure.
        ASSERT_EQ(out.Size(), c.width);
        ByteReader in(out.Data());
        EXPECT_TRUE(c.readBack(in));
        EXPECT_TRUE(in.AtEnd());
    }

    // All of them one after the other: each read starts where its write started.
    ByteWriter all;
    // A read that took a byte too many or too few would pass on its own value and spoil the
    // following ones, which the separate writers above can't show.
    for (const RoundTrip& c : cases)
        c.write(all);
    ByteReader in(all.Data());
    for (const RoundTrip& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.readBack(in));
    }
    EXPECT_TRUE(in.AtEnd());
}

TEST(ByteWriter, WritesLeastSignificantByteFirst)
{
    // The integers are chosen so that the output counts upwards: 0x0201 gives 01 02, then
    // 0x06050403 gives 03 04 05 06. -2 is 0xFFFE in two's complement, hence FE FF, and 1.5f has
    // the bits 0x3FC00000, hence 00 00 C0 3F.
    ByteWriter out;
    out.U16(0x0201);
    out.U32(0x06050403u);
    out.I16(-2);
    out.U64(0x0E0D0C0B0A090807ull);
    out.F32(1.5f);
    const std::vector<uint8_t> expected = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFE, 0xFF, 0x07, 0x08, 0x09,
                                           0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(out.Data(), expected);
}

TEST(ByteWriter, LengthPrefixedTextReadsBackAtTheLongestItsPrefixHolds)
{
    struct Prefixed
    {
        const char* name;
        size_t longest;
        bool (ByteWriter::*write)(std::string_view);
        bool (ByteReader::*read)(std::string&);
    };
    const Prefixed cases[] = {{"String8", 0xFF, &ByteWriter::String8, &ByteReader::String8},
                              {"String16", 0xFFFF, &ByteWriter::String16, &ByteReader::String16}};
    for (const Prefixed& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string longest(c.longest, 'x');
        // A zero byte inside the text proves that the length comes from the prefix: code that
        // stopped at a terminator would bring back one character instead of 255 or 65535.
        longest[1] = '\0';
        ByteWriter out;
        ASSERT_TRUE((out.*c.write)(longest));
        ASSERT_TRUE((out.*c.write)(""));
        // One byte more would read back cut short: refused, and nothing is written.
        const size_t before = out.Size();
        // For String8 this is 256 characters, a length whose low byte is 0.
        EXPECT_FALSE((out.*c.write)(std::string(c.longest + 1, 'y')));
        EXPECT_EQ(out.Size(), before);

        ByteReader in(out.Data());
        std::string first, second;
        ASSERT_TRUE((in.*c.read)(first));
        ASSERT_TRUE((in.*c.read)(second));
        EXPECT_EQ(first, longest);
        EXPECT_EQ(second, "");
        EXPECT_TRUE(in.AtEnd());
    }

    ByteWriter out;
    ASSERT_TRUE(out.String32("abc"));
    ByteReader in(out.Data());
    std::string text;
    ASSERT_TRUE(in.String32(text));
    EXPECT_EQ(text, "abc");
}

TEST(ByteWriter, CountsTheReaderWouldRefuseAreNotWritten)
{
    ByteWriter out;
    ASSERT_TRUE(out.Count32(0x7FFFFFFF));
    // The limit is the largest signed 32-bit value, although the count is written in four unsigned
    // bytes. The size of 4 below belongs to the one accepted count, so both refusals left the
    // output alone.
    EXPECT_FALSE(out.Count32(0x80000000u));
    EXPECT_FALSE(out.Count32(std::numeric_limits<uint64_t>::max()));
    EXPECT_EQ(out.Size(), 4u);

    ByteWriter items;
    ASSERT_TRUE(items.Count32(3));
    items.Bytes(std::vector<uint8_t>{1, 2, 3});
    ByteReader in(items.Data());
    uint32_t count = 0;
    ASSERT_TRUE(in.Count32(count, 1));
    EXPECT_EQ(count, 3u);
}

TEST(ByteWriter, ZerosAreFilledInPlaceAndTakeEmptiesTheWriter)
{
    ByteWriter out(64);
    out.U8(9);
    // The span views the writer's own bytes, so it is filled before the next append, which may
    // need to move them. Zeros start at offset 1, after the 9, so record[2] lands at offset 3 of
    // the result.
    std::span<uint8_t> record = out.Zeros(4);
    record[2] = 7;
    out.Bytes(nullptr, 0);
    // String adds neither prefix nor terminator: just 'a' and 'b' follow the zeros.
    out.String("ab");
    const std::vector<uint8_t> expected = {9, 0, 0, 7, 0, 'a', 'b'};
    EXPECT_EQ(out.Take(), expected);
    EXPECT_EQ(out.Size(), 0u);
}
