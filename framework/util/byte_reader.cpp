/*
 * Steps through a borrowed block of bytes and decodes little-endian numbers, raw runs and
 * length-prefixed text from it. Every advance is preceded by a check against the bytes left, and
 * results are stored only once that check has passed. The position therefore never exceeds the
 * size, which is what lets the remaining count be a plain subtraction. Reads made of two steps
 * remember where they began and go back there if the second step fails.
 */
#include "framework/util/byte_reader.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace Tavo
{

bool ByteReader::Seek(uint64_t position)
{
    // Compared in 64 bits before the cast, so a large position is refused, not shortened to a
    // valid one. The size itself is allowed and means the end.
    if (position > mSize)
        return false;
    mPosition = static_cast<size_t>(position);
    return true;
}

bool ByteReader::Skip(uint64_t count)
{
    if (!Fits(count))
        return false;
    mPosition += static_cast<size_t>(count);
    return true;
}

bool ByteReader::Fits(uint64_t count, uint64_t itemSize) const
{
    // Items of no size take no room, and returning here also avoids dividing by zero below.
    if (itemSize == 0)
        return true;
    // count * itemSize <= Left() without forming a product that could wrap.
    return count <= Left() / itemSize;
}

template <typename T>
bool ByteReader::ReadLittle(T& value)
{
    using Unsigned = std::make_unsigned_t<T>;
    if (!Fits(sizeof(T)))
        return false;
    Unsigned bits = 0;
    // Builds the value byte by byte, so neither the machine's byte order nor the alignment of the
    // data matters: 34 12 gives 0x1234. Each byte is widened before the shift, since a promoted
    // int could not be shifted by up to 56 for the 64-bit types.
    for (size_t i = 0; i < sizeof(T); ++i)
        bits = static_cast<Unsigned>(bits | static_cast<Unsigned>(static_cast<Unsigned>(mData[mPosition + i]) << (8 * i)));
    mPosition += sizeof(T);
    value = static_cast<T>(bits);
    return true;
}

bool ByteReader::U8(uint8_t& value) { return ReadLittle(value); }
bool ByteReader::U16(uint16_t& value) { return ReadLittle(value); }
bool ByteReader::U32(uint32_t& value) { return ReadLittle(value); }
bool ByteReader::U64(uint64_t& value) { return ReadLittle(value); }
bool ByteReader::I8(int8_t& value) { return ReadLittle(value); }
bool ByteReader::I16(int16_t& value) { return ReadLittle(value); }
bool ByteReader::I32(int32_t& value) { return ReadLittle(value); }
bool ByteReader::I64(int64_t& value) { return ReadLittle(value); }

bool ByteReader::F32(float& value)
{
    uint32_t bits = 0;
    if (!U32(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool ByteReader::F64(double& value)
{
    uint64_t bits = 0;
    if (!U64(bits))
        return false;
    value = std::bit_cast<double>(bits);
    return true;
}

bool ByteReader::View(uint64_t count, std::span<const uint8_t>& out)
{
    if (!Fits(count))
        return false;
    // The view points into the input and owns nothing, so it must not be used after the underlying
    // bytes are gone.
    out = std::span<const uint8_t>(mData + mPosition, static_cast<size_t>(count));
    mPosition += static_cast<size_t>(count);
    return true;
}

bool ByteReader::Bytes(uint64_t count, std::vector<uint8_t>& out)
{
    std::span<const uint8_t> view;
    if (!View(count, view))
        return false;
    out.assign(view.begin(), view.end());
    return true;
}

bool ByteReader::Bytes(uint64_t count, void* out)
{
    std::span<const uint8_t> view;
    if (!View(count, view))
        return false;
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    // Otherwise out must have room for count bytes.
    if (!view.empty())
        std::memcpy(out, view.data(), view.size());
    return true;
}

bool ByteReader::String(uint64_t length, std::string& out)
{
    std::span<const uint8_t> view;
    if (!View(length, view))
        return false;
    out.assign(reinterpret_cast<const char*>(view.data()), view.size());
    return true;
}

bool ByteReader::LengthPrefixed(int prefixBytes, std::string& out)
{
    const size_t start = mPosition;
    uint64_t length = 0;
    bool ok = false;
    if (prefixBytes == 1)
    {
        uint8_t n = 0;
        ok = U8(n);
        length = n;
    }
    else if (prefixBytes == 2)
    {
        uint16_t n = 0;
        ok = U16(n);
        length = n;
    }
    else
    {
        // Any prefix size other than 1 or 2 is read as four bytes.
        uint32_t n = 0;
        ok = U32(n);
        length = n;
    }
    if (ok && String(length, out))
        return true;
    // The length may already have been consumed. With 05 61 62, U8 moves to 1, String finds two
    // bytes where five are announced, and the position returns to 0.
    mPosition = start;
    return false;
}

bool ByteReader::String8(std::string& out) { return LengthPrefixed(1, out); }
bool ByteReader::String16(std::string& out) { return LengthPrefixed(2, out); }
bool ByteReader::String32(std::string& out) { return LengthPrefixed(4, out); }

bool ByteReader::Count32(uint32_t& count, uint64_t minItemBytes)
{
    const size_t start = mPosition;
    uint32_t n = 0;
    if (!U32(n))
        return false;
    // The fit is measured after the count has been read: with 100 bytes left and items of at least
    // 12, a count of 8 passes and 9 is refused. With minItemBytes 0 only the signed limit applies.
    if (n > 0x7FFFFFFFu || !Fits(n, minItemBytes))
    {
        mPosition = start;
        return false;
    }
    count = n;
    return true;
}

} // namespace Tavo
