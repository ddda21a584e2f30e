/*
 * Checks Buffer as a bit stream with separate read and write positions, where values are packed
 * from the lowest bit of each byte upwards and need not start on a byte boundary. Table-driven
 * cases fix the exact bytes for writes and the values and positions for reads, including reads
 * past the end. Further tests cover round trips, the size and string limits, where a write is
 * refused whole, and the conversion of marked or unmarked text to UTF-8.
 */
#include "framework/util/buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/byte_builder.h"
#include "tests/support/log_capture.h"

using Tavo::Buffer;
using TestSupport::ByteBuilder;
using TestSupport::LogCapture;

namespace
{

// A partly filled last byte is included, since GetDataLen rounds up: 11 bits give two bytes. A
// null data pointer becomes an empty vector.
std::vector<uint8_t> BytesOf(const Buffer& buffer)
{
    const uint8_t* data = buffer.GetData();
    return data ? std::vector<uint8_t>(data, data + buffer.GetDataLen()) : std::vector<uint8_t>();
}

struct WriteCase
{
    const char* name;
    std::function<void(Buffer&)> write;
    std::vector<uint8_t> bytes;
    // Kept apart from the byte count because several bit lengths share one: 11 and 16 bits both
    // take two bytes.
    int bitLength;
};

TEST(Buffer, WritesLayBitsAndBytesInStreamOrder)
{
    // In the unaligned case, 5 fills bits 0 to 2 and 0xAB moves up by three: 0xAB << 3 | 5 is
    // 0x55D, stored as 0x5D, 0x05. After a single 1 bit, the bytes 0x80, 0x01 become 0x0301 and
    // the 17th bit opens a third byte. Strings carry a 16-bit little-endian length in front and no
    // terminator.
    const WriteCase cases[] = {
        {"empty", [](Buffer&) {}, {}, 0},
        {"bits then unaligned byte", [](Buffer& b) { b.WriteNumBits(5, 3); b.WriteByte(0xAB); }, {0x5D, 0x05}, 11},
        {"zero bits write nothing", [](Buffer& b) { b.WriteNumBits(0xFFFFFFFF, 0); }, {}, 0},
        {"single bit", [](Buffer& b) { b.WriteNumBits(1, 1); }, {0x01}, 1},
        {"32 bits", [](Buffer& b) { b.WriteNumBits(0x89ABCDEF, 32); }, {0xEF, 0xCD, 0xAB, 0x89}, 32},
        {"long little-endian", [](Buffer& b) { b.WriteLong(0x42BEEF78); }, {0x78, 0xEF, 0xBE, 0x42}, 32},
        {"negative long", [](Buffer& b) { b.WriteLong(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}, 32},
        {"string", [](Buffer& b) { b.WriteString("ab"); }, {0x02, 0x00, 'a', 'b'}, 32},
        {"empty string", [](Buffer& b) { b.WriteString(""); }, {0x00, 0x00}, 16},
        {"bytes", [](Buffer& b) { const uint8_t d[] = {1, 2, 3}; b.WriteBytes(d, 3); }, {1, 2, 3}, 24},
        {"bytes after one bit", [](Buffer& b) { const uint8_t d[] = {0x80, 0x01}; b.WriteNumBits(1, 1); b.WriteBytes(d, 2); },
         {0x01, 0x03, 0x00}, 17},
        {"negative byte count", [](Buffer& b) { const uint8_t d[] = {1}; b.WriteBytes(d, -1); }, {}, 0},
    };
    for (const WriteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Buffer buffer;
        c.write(buffer);
        EXPECT_EQ(BytesOf(buffer), c.bytes);
        EXPECT_EQ(buffer.GetBitLength(), c.bitLength);
        EXPECT_EQ(buffer.GetDataLen(), static_cast<int>(c.bytes.size()));
    }
}

struct ReadCase
{
    const char* name;
    std::vector<uint8_t> data;
    // Lets a case begin in the middle of a byte without a read that would itself be under test.
    int startBit;
    std::function<void(Buffer&)> check;
};

TEST(Buffer, ReadsFollowBitOrderAndGiveZerosPastTheEnd)
{
    // Sign extension copies the top bit upwards: binary 101 read as three signed bits is -3, or
    // 0xFFFFFFFD, while 011 stays 3.
    const ReadCase cases[] = {
        {"bits then unaligned byte", {0x5D, 0x05}, 0, [](Buffer& b) {
             EXPECT_EQ(b.ReadNumBits(3, false), 5u);
             EXPECT_EQ(b.ReadByte(), 0xAB);
             EXPECT_EQ(b.GetReadPos(), 11);
         }},
        {"sign extension over 1 0 1", {0x05}, 0, [](Buffer& b) { EXPECT_EQ(b.ReadNumBits(3, true), 0xFFFFFFFDu); }},
        {"no extension when top bit clear", {0x03}, 0, [](Buffer& b) { EXPECT_EQ(b.ReadNumBits(3, true), 3u); }},
        {"extension follows last bit actually read", {0x80}, 7, [](Buffer& b) {
             // One bit is left and it is 1, so the sign is taken from it, yet filling starts above
             // the four requested bits. Bits 1 to 3 stay zero, which gives 0xFFFFFFF1 and not
             // 0xFFFFFFFF.
             EXPECT_EQ(b.ReadNumBits(4, true), 0xFFFFFFF1u);
             EXPECT_EQ(b.GetReadPos(), 8);
         }},
        {"full 32 bits with extension", {0xFF, 0xFF, 0xFF, 0xFF}, 0, [](Buffer& b) {
             // At full width no bits are left to fill, and shifting a 32-bit value by 32 would be
             // undefined in C++.
             EXPECT_EQ(b.ReadNumBits(32, true), 0xFFFFFFFFu);
         }},
        {"byte past the end stays", {0x7F}, 3, [](Buffer& b) {
             // Five bits remain, too few for a byte. ReadByte then gives zero and doesn't move,
             // unlike ReadNumBits, which takes the bits that are there.
             EXPECT_EQ(b.ReadByte(), 0);
             EXPECT_EQ(b.GetReadPos(), 3);
         }},
        {"empty buffer byte", {}, 0, [](Buffer& b) { EXPECT_EQ(b.ReadByte(), 0); }},
        {"long with missing bytes", {0x78, 0xEF}, 0, [](Buffer& b) { EXPECT_EQ(b.ReadLong(), 0xEF78); }},
        {"long little-endian", {0x78, 0xEF, 0xBE, 0x42}, 0, [](Buffer& b) { EXPECT_EQ(b.ReadLong(), 0x42BEEF78); }},
        {"string", {0x02, 0x00, 'h', 'i', 'x'}, 0, [](Buffer& b) {
             EXPECT_EQ(b.ReadString(), "hi");
             EXPECT_EQ(b.GetReadPos(), 32);
         }},
        {"empty string consumes 16 bits", {0x00, 0x00}, 0, [](Buffer& b) {
             EXPECT_EQ(b.ReadString(), "");
             EXPECT_EQ(b.GetReadPos(), 16);
         }},
        {"length 0x8000 reads as empty", {0x00, 0x80, 'a'}, 0, [](Buffer& b) {
             // 0x8000 is one above the longest string allowed. The length is consumed, but the 'a'
             // after it is not.
             EXPECT_EQ(b.ReadString(), "");
             EXPECT_EQ(b.GetReadPos(), 16);
         }},
        {"string past the end padded with zeros", {0x03, 0x00, 'a'}, 0, [](Buffer& b) {
             EXPECT_EQ(b.ReadString(), std::string("a\0\0", 3));
         }},
        {"bytes past the end are zero", {0x11, 0x22}, 0, [](Buffer& b) {
             // The nines show that the missing bytes are written as zeros and not just left alone.
             uint8_t out[4] = {9, 9, 9, 9};
             b.ReadBytes(out, 4);
             EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0x11, 0x22, 0, 0}));
             EXPECT_TRUE(b.AtEnd());
         }},
        {"bits stop at the last byte", {0xFF}, 6, [](Buffer& b) {
             // From bit 6 only two set bits remain, so eight requested bits give binary 11, which
             // is 3.
             EXPECT_EQ(b.ReadNumBits(8, false), 3u);
             EXPECT_EQ(b.GetReadPos(), 8);
         }},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Buffer buffer;
        buffer.SetData(c.data.data(), static_cast<int64_t>(c.data.size()));
        EXPECT_EQ(buffer.GetBitLength(), static_cast<int>(c.data.size() * 8));
        buffer.SetReadPos(c.startBit);
        c.check(buffer);
        EXPECT_EQ(BytesOf(buffer), c.data) << "reading changed the data";
    }
}

// The stream holds no type marks, so reads must repeat the order and widths of the writes. The
// leading bit pushes the long to bit 1, the six bits to 33, the string to 39 and the last byte to
// 87, ending at 95. No rewind is needed before reading, as writing leaves the read position at the
// start.
TEST(Buffer, UnalignedValuesRoundTrip)
{
    Buffer buffer;
    buffer.WriteNumBits(1, 1);
    buffer.WriteLong(-123456789);
    buffer.WriteNumBits(0x2A, 6);
    buffer.WriteString("tavo");
    buffer.WriteByte(0xC3);
    EXPECT_EQ(buffer.ReadNumBits(1, false), 1u);
    EXPECT_EQ(buffer.ReadLong(), -123456789);
    EXPECT_EQ(buffer.ReadNumBits(6, false), 0x2Au);
    EXPECT_EQ(buffer.ReadString(), "tavo");
    EXPECT_EQ(buffer.ReadByte(), 0xC3);
    EXPECT_EQ(buffer.GetReadPos(), buffer.GetBitLength());
}

TEST(Buffer, ClearEmptiesEverything)
{
    Buffer buffer;
    buffer.WriteLong(7);
    // Moves the read position off zero, so that its reset by Clear can be seen.
    buffer.ReadByte();
    buffer.Clear();
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_EQ(buffer.GetReadPos(), 0);
    EXPECT_EQ(buffer.GetWritePos(), 0);
}

TEST(Buffer, RefusesDataPastTheSizeLimit)
{
    const uint8_t byte = 0x41;
    Buffer buffer;
    // Only one byte stands behind the pointer, so the length must be refused before anything is
    // copied.
    buffer.SetData(&byte, Buffer::kMaxBytes + 1);
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_EQ(buffer.GetBitLength(), 0);
    // This length needs more than 32 bits, so it must be compared with the limit before any
    // narrowing.
    buffer.SetData(&byte, int64_t{1} << 40);
    EXPECT_EQ(buffer.GetDataLen(), 0);
}

TEST(Buffer, RefusesWritesPastTheSizeLimit)
{
    // Zero pages from calloc cost nothing until touched.
    std::unique_ptr<uint8_t, decltype(&std::free)> zeros(
        static_cast<uint8_t*>(std::calloc(static_cast<size_t>(Buffer::kMaxBytes), 1)), &std::free);
    ASSERT_NE(zeros, nullptr);

    Buffer oversized;
    // The count is one more than the block holds. The write is dropped whole, not cut to the
    // limit.
    oversized.WriteBytes(zeros.get(), static_cast<int32_t>(Buffer::kMaxBytes + 1));
    EXPECT_EQ(oversized.GetDataLen(), 0);

    Buffer full;
    full.WriteBytes(zeros.get(), static_cast<int32_t>(Buffer::kMaxBytes - 1));
    // One bit and then seven fill the last byte exactly: 0x7F << 1 is 0xFE. Reaching the limit is
    // allowed, going past it is not.
    full.WriteNumBits(0, 1);
    full.WriteNumBits(0x7F, 7);
    const int limitBits = static_cast<int>(Buffer::kMaxBytes * 8);
    EXPECT_EQ(full.GetBitLength(), limitBits);
    full.WriteByte(0xFF);
    full.WriteNumBits(1, 1);
    full.WriteLong(-1);
    full.WriteString("x");
    EXPECT_EQ(full.GetBitLength(), limitBits);
    EXPECT_EQ(full.GetWritePos(), limitBits);
    EXPECT_EQ(full.GetDataLen(), Buffer::kMaxBytes);
    // The lowest bit is still clear, so none of the refused writes touched the last byte.
    EXPECT_EQ(full.GetData()[Buffer::kMaxBytes - 1], 0xFE);
}

TEST(Buffer, StringsRoundTripUpToTheLengthLimitAndLongerOnesAreRefused)
{
    const std::string longest(Buffer::kMaxStringBytes, 'a');
    const std::string tooLong(Buffer::kMaxStringBytes + 1, 'b');
    // Cut to 16 bits, this length would be 3, and a reader would take the rest of the text for
    // other values.
    const std::string wrapsToShort(65536 + 3, 'c');
    Buffer buffer;
    buffer.WriteString(longest);
    {
        LogCapture capture;
        buffer.WriteString(tooLong);
        buffer.WriteString(wrapsToShort);
        EXPECT_EQ(capture.Texts(),
                  (std::vector<std::string>{"Buffer: refused a string of 32768 bytes, more than the limit of 32767",
                                            "Buffer: refused a string of 65539 bytes, more than the limit of 32767"}));
    }
    // Follows the refused strings directly: had either left even its length behind, this value
    // would be read back wrong.
    buffer.WriteLong(0x1234);
    EXPECT_EQ(buffer.GetDataLen(), static_cast<int>(2 + longest.size() + 4));
    EXPECT_EQ(buffer.ReadString(), longest);
    EXPECT_EQ(buffer.ReadLong(), 0x1234);
    EXPECT_TRUE(buffer.AtEnd());
}

struct TextCase
{
    const char* name;
    std::vector<uint8_t> data;
    // When false, the output string must keep what it held before the call.
    bool ok;
    std::string text;
};

TEST(Buffer, ToUtf8StringHandlesMarksUtf16AndFallback)
{
    // Bytes that are not valid UTF-8 are read one by one as windows-1252: C0 80 turns into U+00C0
    // and the euro sign. The surrogates D83D DE00 join to 0x10000 + (0x3D << 10) + 0x200, which is
    // U+1F600. The split literal before "B" keeps that letter out of the hex escape.
    const TextCase cases[] = {
        {"empty", {}, true, ""},
        {"plain ascii", {'a', 'b'}, true, "ab"},
        {"utf-8 mark skipped", {0xEF, 0xBB, 0xBF, 0x41}, true, "A"},
        {"utf-8 mark only", {0xEF, 0xBB, 0xBF}, true, ""},
        {"utf-16le", {0xFF, 0xFE, 0x41, 0x00}, true, "A"},
        {"utf-16le odd length fails", {0xFF, 0xFE, 0x41}, false, "untouched"},
        {"utf-16be euro", {0xFE, 0xFF, 0x20, 0xAC}, true, "\xE2\x82\xAC"},
        {"utf-16le surrogate pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, true, "\xF0\x9F\x98\x80"},
        {"utf-16 stops at U+0000", {0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, true, "A"},
        {"valid utf-8 unchanged", {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, true,
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"stray 0x80 is windows-1252", {0x41, 0x80, 0x42}, true, "A\xE2\x82\xAC" "B"},
        {"overlong C0 80 falls back", {0xC0, 0x80}, true, "\xC3\x80\xE2\x82\xAC"},
        {"surrogate ED A0 80 falls back", {0xED, 0xA0, 0x80}, true, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"overlong E0 9F BF falls back", {0xE0, 0x9F, 0xBF}, true, "\xC3\xA0\xC5\xB8\xC2\xBF"},
        {"F4 90 beyond U+10FFFF falls back", {0xF4, 0x90, 0x80, 0x80}, true,
         "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"truncated sequence falls back", {0x41, 0xC3}, true, "A\xC3\x83"},
        {"unassigned 81 8D 8F 90 9D keep their value", {0x81, 0x8D, 0x8F, 0x90, 0x9D}, true,
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"latin-1 e acute", {0x63, 0x61, 0x66, 0xE9}, true, "caf\xC3\xA9"},
        {"9F maps to Y diaeresis", {0x9F}, true, "\xC5\xB8"},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Buffer buffer;
        buffer.SetData(c.data.data(), static_cast<int64_t>(c.data.size()));
        // Also shows that success on an empty buffer clears the old text.
        std::string out = "untouched";
        EXPECT_EQ(buffer.ToUtf8String(out), c.ok);
        EXPECT_EQ(out, c.text);
    }
}

TEST(Buffer, ToUtf8StringReadsBytesBuiltFromUtf16)
{
    ByteBuilder bytes;
    // The FE FF mark selects big-endian order. The three units need two, three and one bytes in
    // UTF-8.
    bytes.Raw({0xFE, 0xFF}).U16Be(0x00E9).U16Be(0x3000).U16Be('x');
    Buffer buffer;
    buffer.SetData(bytes.Bytes().data(), static_cast<int64_t>(bytes.Size()));
    std::string out;
    ASSERT_TRUE(buffer.ToUtf8String(out));
    EXPECT_EQ(out, "\xC3\xA9\xE3\x80\x80x");
}

} // namespace
