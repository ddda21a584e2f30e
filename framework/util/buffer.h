#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tavo
{

// A growable byte stream with bit granularity. Bits are least significant first within a byte and
// multi-byte values are little-endian. Reading past the end yields zeros and never moves the read
// position beyond the bytes held; callers detect the end with AtEnd or their own counts.
class Buffer
{
public:
    // Positions are signed 32-bit bit counts, so no buffer may hold more bytes than this.
    static constexpr int64_t kMaxBytes = 268435455;
    // The length field is 16 bits read back as signed.
    static constexpr size_t kMaxStringBytes = 32767;

    Buffer() = default;
    virtual ~Buffer() = default;

    void Clear();
    // Replaces the contents with a copy of the bytes; both positions start at 0. A count beyond
    // kMaxBytes is refused (logged) and leaves the buffer empty.
    void SetData(const uint8_t* data, int64_t count);
    const uint8_t* GetData() const;
    int GetDataLen() const;

    // Writes append. A write that would grow the buffer past kMaxBytes, or a string longer than
    // kMaxStringBytes, is refused whole and logged.
    void WriteByte(uint8_t value);
    void WriteNumBits(uint32_t value, int count);
    void WriteLong(int32_t value);
    void WriteString(const std::string& text);
    void WriteBytes(const uint8_t* data, int32_t count);

    uint8_t ReadByte();
    uint32_t ReadNumBits(int count, bool signExtend);
    int32_t ReadLong();
    std::string ReadString();
    void ReadBytes(uint8_t* dest, int32_t count);

    // The whole data as UTF-8 text: a UTF-8 mark is skipped, UTF-16 with a byte-order mark is
    // converted, valid UTF-8 is kept and anything else is read as Windows-1252. False (and the
    // output untouched) for UTF-16 of odd length or when the conversion fails.
    bool ToUtf8String(std::string& out) const;

    int GetReadPos() const { return mReadPos; }
    // Negative positions are taken as 0.
    void SetReadPos(int bitPosition) { mReadPos = bitPosition < 0 ? 0 : bitPosition; }
    int GetWritePos() const { return mWritePos; }
    int GetBitLength() const { return mBitLength; }
    bool AtEnd() const { return mReadPos >= mBitLength; }

private:
    bool CanGrowBy(int64_t bits);

    std::vector<uint8_t> mData;
    int32_t mBitLength = 0;
    int32_t mReadPos = 0;
    int32_t mWritePos = 0;
};

} // namespace Tavo
