#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tavo
{

// Appends little-endian values to a growing block of bytes: the writing half of ByteReader, with
// the same names, so a record's reader and writer read alike and a format cannot drift between
// them. Fixed-width writes cannot fail. A length or count that the matching ByteReader read would
// refuse (a text too long for its length prefix, a count past the signed 32-bit range) is refused
// here too: the write returns false and appends nothing, so nothing is ever written that reads
// back as something else.
//
// Everything is inline: the writers of fixtures and of the sample data set use it without linking
// the framework.
class ByteWriter
{
public:
    ByteWriter() = default;
    explicit ByteWriter(size_t reserve) { mBytes.reserve(reserve); }

    size_t Size() const { return mBytes.size(); }
    const std::vector<uint8_t>& Data() const { return mBytes; }
    // Hands the bytes over and leaves the writer empty.
    std::vector<uint8_t> Take() { return std::exchange(mBytes, {}); }

    void U8(uint8_t value) { mBytes.push_back(value); }
    void U16(uint16_t value) { WriteLittle(value); }
    void U32(uint32_t value) { WriteLittle(value); }
    void U64(uint64_t value) { WriteLittle(value); }
    void I8(int8_t value) { WriteLittle(value); }
    void I16(int16_t value) { WriteLittle(value); }
    void I32(int32_t value) { WriteLittle(value); }
    void I64(int64_t value) { WriteLittle(value); }
    // Bit for bit, NaN payloads included.
    void F32(float value) { U32(std::bit_cast<uint32_t>(value)); }
    void F64(double value) { U64(std::bit_cast<uint64_t>(value)); }

    void Bytes(const void* data, size_t count)
    {
        if (count == 0)
            return;
        const auto* bytes = static_cast<const uint8_t*>(data);
        mBytes.insert(mBytes.end(), bytes, bytes + count);
    }
    void Bytes(std::span<const uint8_t> bytes) { Bytes(bytes.data(), bytes.size()); }
    // The text's bytes as they stand: no length, no terminator.
    void String(std::string_view text) { Bytes(text.data(), text.size()); }
    // count zero bytes, returned for filling in place (valid until the next write).
    std::span<uint8_t> Zeros(size_t count)
    {
        const size_t start = mBytes.size();
        mBytes.resize(start + count, 0);
        return std::span<uint8_t>(mBytes.data() + start, count);
    }

    // A length of 1, 2 or 4 bytes (unsigned), then the text; false (nothing written) when the
    // length does not fit its prefix.
    [[nodiscard]] bool String8(std::string_view text) { return LengthPrefixed(text, 0xFFu, 1); }
    [[nodiscard]] bool String16(std::string_view text) { return LengthPrefixed(text, 0xFFFFu, 2); }
    [[nodiscard]] bool String32(std::string_view text) { return LengthPrefixed(text, 0xFFFFFFFFu, 4); }
    // A 32-bit count as ByteReader::Count32 reads it; false (nothing written) past 0x7FFFFFFF.
    [[nodiscard]] bool Count32(uint64_t count)
    {
        if (count > 0x7FFFFFFFu)
            return false;
        U32(static_cast<uint32_t>(count));
        return true;
    }

private:
    template <typename T>
    void WriteLittle(T value)
    {
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            mBytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }

    bool LengthPrefixed(std::string_view text, uint64_t largest, int prefixBytes)
    {
        if (text.size() > largest)
            return false;
        if (prefixBytes == 1)
            U8(static_cast<uint8_t>(text.size()));
        else if (prefixBytes == 2)
            U16(static_cast<uint16_t>(text.size()));
        else
            U32(static_cast<uint32_t>(text.size()));
        String(text);
        return true;
    }

    std::vector<uint8_t> mBytes;
};

} // namespace Tavo
