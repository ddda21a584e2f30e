/*
 * Checks the byte format and the failure rules of saved data. DataWriter collects bytes and
 * DataReader hands them out from a block while checking its end. DataSync is built on one or the
 * other, and that choice decides whether the same Sync calls, made in the same order, store the
 * variables or overwrite them. ByteBuilder spells out the expected bytes independently of the
 * writer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/player/data_sync.h"
#include "tests/support/byte_builder.h"

using TestSupport::ByteBuilder;

namespace
{

TEST(DataReader, EmptyBlockFailsFirstReadButZeroBytesAtTheEndSucceed)
{
    DataReader empty(nullptr, 0);
    uint8_t byte = 7;
    EXPECT_THROW(empty.ReadBytes(&byte, 1), DataReaderException);
    // The 7 is a marker: a failed read must leave the caller's variable as it was.
    EXPECT_EQ(byte, 7);

    const uint8_t two[] = {1, 2};
    DataReader reader(two, sizeof two);
    uint8_t out[2] = {};
    reader.ReadBytes(out, 2);
    EXPECT_NO_THROW(reader.ReadBytes(out, 0));
    EXPECT_EQ(reader.Position(), 2u);
}

// Failure is permanent. ReadInt32 needs four bytes and finds three, and from then on even a read
// of zero bytes throws, so a caller cannot pick up values from a position that no longer matches
// the fields. TryReadByte reports the same state by returning false.
TEST(DataReader, AfterOneFailedReadEveryLaterReadFails)
{
    const uint8_t bytes[] = {1, 2, 3};
    DataReader reader(bytes, sizeof bytes);
    EXPECT_THROW(reader.ReadInt32(), DataReaderException);
    // One byte would have fitted, and so would nothing at all.
    EXPECT_THROW(reader.ReadByte(), DataReaderException);
    uint8_t none = 0;
    EXPECT_THROW(reader.ReadBytes(&none, 0), DataReaderException);
    EXPECT_FALSE(reader.TryReadByte(none));
}

TEST(DataReader, HugeCountDoesNotWrapPastTheEnd)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    DataReader reader(bytes, sizeof bytes);
    // Moves the position to 1, which the test depends on: 1 + SIZE_MAX wraps to 0, and a check
    // that adds position and count would let the read pass. Comparing the count with the 3 bytes
    // left does not wrap.
    reader.ReadByte();
    uint8_t sink = 0;
    EXPECT_FALSE(reader.TryReadBytes(&sink, SIZE_MAX));
}

// A string is a 16-bit length followed by its characters with no terminator, so the empty one
// takes two bytes. The signed -2 is stored as FE FF FF FF, and the whole block is 4 + 4 + 2 + 1 +
// 4 + 2 + 3 = 20 bytes.
TEST(DataSync, WritesFieldsLittleEndianWithoutPadding)
{
    DataWriter writer;
    DataSync sync(writer);
    EXPECT_FALSE(sync.IsLoading());
    int32_t number = -2;
    uint32_t id = 0x80000001u;
    uint16_t shortValue = 0xBEEF;
    bool flag = true;
    std::string name = "Ab";
    std::string empty;
    uint8_t raw[3] = {9, 8, 7};
    sync.SyncInt32(number);
    sync.SyncInt32(id);
    sync.SyncUInt16(shortValue);
    sync.SyncBool(flag);
    sync.SyncString(name);
    sync.SyncString(empty);
    sync.SyncBytes(raw, sizeof raw);
    const std::vector<uint8_t> expected = ByteBuilder()
                                              .U32Le(0xFFFFFFFEu)
                                              .U32Le(0x80000001u)
                                              .U16Le(0xBEEF)
                                              .U8(1)
                                              .U16Le(2)
                                              .Str("Ab")
                                              .U16Le(0)
                                              .Raw({9, 8, 7})
                                              .Bytes();
    EXPECT_EQ(writer.Bytes(), expected);
}

TEST(DataSync, ReadsBackWhatItWroteAndTakesAnyNonZeroByteAsTrue)
{
    const std::vector<uint8_t> bytes =
        ByteBuilder().U32Le(0xFFFFFFFEu).U16Le(0xBEEF).U8(2).U16Le(3).Str("xyz").Raw({5, 6}).Bytes();
    DataReader reader(bytes);
    DataSync sync(reader);
    EXPECT_TRUE(sync.IsLoading());
    int32_t number = 0;
    uint16_t shortValue = 0;
    bool flag = false;
    std::string text;
    uint8_t raw[2] = {};
    sync.SyncInt32(number);
    sync.SyncUInt16(shortValue);
    sync.SyncBool(flag);
    sync.SyncString(text);
    sync.SyncBytes(raw, sizeof raw);
    EXPECT_EQ(number, -2);
    EXPECT_EQ(shortValue, 0xBEEF);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "xyz");
    EXPECT_EQ(raw[0], 5);
    EXPECT_EQ(raw[1], 6);

    // Saving the flag read from byte 2 writes 1.
    DataWriter writer;
    DataSync save(writer);
    save.SyncBool(flag);
    // The braces make a vector holding one byte of value 1; with parentheses it would be one byte
    // of value 0.
    EXPECT_EQ(writer.Bytes(), std::vector<uint8_t>{1});
}

// The length says 5 but only 3 characters follow. The target string may change only once all its
// bytes are there, so it keeps its old text.
TEST(DataSync, StringLongerThanItsBytesThrows)
{
    const std::vector<uint8_t> bytes = ByteBuilder().U16Le(5).Str("abc").Bytes();
    DataReader reader(bytes);
    DataSync sync(reader);
    std::string text = "kept";
    EXPECT_THROW(sync.SyncString(text), DataReaderException);
    EXPECT_EQ(text, "kept");
}

// The length field holds at most 65535. Cutting only the length would store 70000 - 65536 = 4464
// ahead of 70000 characters, and later fields would be read from the middle of the text.
TEST(DataSync, StringBeyondTheLengthFieldIsStoredCutWithAMatchingLength)
{
    DataWriter writer;
    DataSync sync(writer);
    std::string text(70000, 'n');
    sync.SyncString(text);
    // An ASSERT, because the next lines index into the bytes.
    ASSERT_EQ(writer.Bytes().size(), 2u + 65535u);
    EXPECT_EQ(writer.Bytes()[0], 0xFF);
    EXPECT_EQ(writer.Bytes()[1], 0xFF);
}

} // namespace
