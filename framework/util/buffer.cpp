/*
 * Keeps a stream of bits in a byte vector, reads it back through a separate cursor and can hand
 * out the whole content as text. Longer values are built on the single-byte write and read, which
 * work at any bit offset, so whole values can follow odd-sized bit fields without padding. Reads
 * must repeat the order and widths of the writes, since nothing in the stream marks a type. A
 * write asks for room before it touches the data, while a read past the end gives zeros instead of
 * an error.
 */
#include "framework/util/buffer.h"

#include <SDL3/SDL_stdinc.h>

#include <algorithm>
#include <cstring>

#include "framework/util/log.h"
#include "framework/util/utf8.h"

namespace Tavo
{

void Buffer::Clear()
{
    mData.clear();
    mBitLength = 0;
    mReadPos = 0;
    mWritePos = 0;
}

void Buffer::SetData(const uint8_t* data, int64_t count)
{
    Clear();
    if (count <= 0 || data == nullptr)
        return;
    if (count > kMaxBytes)
    {
        LogFormatted("Buffer: refused {} bytes, more than the limit of {}", count, kMaxBytes);
        return;
    }
    mData.assign(data, data + count);
    // The limit checked above keeps the cast in range: 268435455 * 8 is 2147483640, just below
    // 2^31.
    mBitLength = static_cast<int32_t>(count * 8);
}

const uint8_t* Buffer::GetData() const
{
    return mData.empty() ? nullptr : mData.data();
}

int Buffer::GetDataLen() const
{
    // Rounds up, so a partly filled last byte counts: 9 bits give (9 + 7) / 8 = 2 bytes.
    return static_cast<int>((static_cast<int64_t>(mBitLength) + 7) / 8);
}

bool Buffer::CanGrowBy(int64_t bits)
{
    // Added in 64 bits, because a position near the limit plus a large request would overflow the
    // 32-bit position. Once this passes, the callers can advance mWritePos in 32 bits.
    if (static_cast<int64_t>(mWritePos) + bits <= kMaxBytes * 8)
        return true;
    LogFormatted("Buffer: refused a write of {} bits past the limit of {} bytes", bits, kMaxBytes);
    return false;
}

void Buffer::WriteByte(uint8_t value)
{
    if (!CanGrowBy(8))
        return;
    const int offset = mWritePos % 8;
    if (offset == 0)
        mData.push_back(value);
    else
    {
        // The value is split over two bytes. At offset 3, 0xFF puts its low five bits into the
        // free top of the last byte (0xF8) and its other three into a new byte (0x07).
        mData[mWritePos / 8] |= static_cast<uint8_t>(value << offset);
        mData.push_back(static_cast<uint8_t>(value >> (8 - offset)));
    }
    mWritePos += 8;
    mBitLength = std::max(mBitLength, mWritePos);
}

void Buffer::WriteNumBits(uint32_t value, int count)
{
    if (count <= 0)
        return;
    count = std::min(count, 32);
    if (!CanGrowBy(count))
        return;
    // Lowest bit first: value 6 with count 3 writes 0, 1, 1. Bits of value at count and above are
    // ignored.
    for (int i = 0; i < count; ++i)
    {
        // Each new byte starts as zero, so the loop only has to set the one bits and can skip the
        // others.
        if (mWritePos % 8 == 0)
            mData.push_back(0);
        if ((value >> i) & 1u)
            mData[mWritePos / 8] |= static_cast<uint8_t>(1u << (mWritePos % 8));
        ++mWritePos;
    }
    mBitLength = std::max(mBitLength, mWritePos);
}

void Buffer::WriteLong(int32_t value)
{
    // Room for all four bytes is asked for at once. Left to WriteByte alone, a refusal halfway
    // would leave part of the value in the stream.
    if (!CanGrowBy(32))
        return;
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>(bits >> shift));
}

void Buffer::WriteString(const std::string& text)
{
    // A longer string would be read back with a cut or empty length and the bytes after it taken as
    // the values that follow, so the rest of the stream would be misread.
    if (text.size() > kMaxStringBytes)
    {
        LogFormatted("Buffer: refused a string of {} bytes, more than the limit of {}", text.size(),
                     kMaxStringBytes);
        return;
    }
    // The two extra bytes are the length field; checking them together with the text keeps a
    // length from being written without its characters.
    if (!CanGrowBy((static_cast<int64_t>(text.size()) + 2) * 8))
        return;
    const size_t length = text.size();
    WriteByte(static_cast<uint8_t>(length & 0xFF));
    WriteByte(static_cast<uint8_t>((length >> 8) & 0xFF));
    for (char c : text)
        WriteByte(static_cast<uint8_t>(c));
}

void Buffer::WriteBytes(const uint8_t* data, int32_t count)
{
    if (count <= 0 || data == nullptr || !CanGrowBy(static_cast<int64_t>(count) * 8))
        return;
    if (mWritePos % 8 == 0)
    {
        // Whole files arrive this way; at a byte boundary the bytes go in as they are.
        mData.insert(mData.end(), data, data + count);
        // count * 8 cannot overflow here: CanGrowBy has already refused anything that would take
        // the position past 2147483640 bits.
        mWritePos += count * 8;
        mBitLength = std::max(mBitLength, mWritePos);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        WriteByte(data[i]);
}

uint8_t Buffer::ReadByte()
{
    // The test counts bytes held, not the bit length: the zero bits after the bit length inside the
    // last byte are readable.
    if ((static_cast<int64_t>(mReadPos) + 7) / 8 >= static_cast<int64_t>(mData.size()))
        return 0;
    const size_t index = static_cast<size_t>(mReadPos / 8);
    const int offset = mReadPos % 8;
    uint8_t result = mData[index];
    // An unaligned read needs the next byte too, and the test above has made sure that it exists.
    // At position 3 with one byte held, (3 + 7) / 8 = 1 reaches the size, so the call returned 0
    // and left the position alone.
    if (offset != 0)
        result = static_cast<uint8_t>((mData[index] >> offset) | (mData[index + 1] << (8 - offset)));
    mReadPos += 8;
    return result;
}

uint32_t Buffer::ReadNumBits(int count, bool signExtend)
{
    count = std::clamp(count, 0, 32);
    uint32_t result = 0;
    bool lastBit = false;
    for (int i = 0; i < count; ++i)
    {
        // A short read keeps the bits gathered so far in their places and leaves the rest zero;
        // the position stops at the end of the data.
        if (static_cast<size_t>(mReadPos / 8) >= mData.size())
            break;
        lastBit = (mData[mReadPos / 8] >> (mReadPos % 8)) & 1u;
        if (lastBit)
            result |= 1u << i;
        ++mReadPos;
    }
    // Extension follows the last bit actually read but always starts at bit count.
    if (signExtend && lastBit && count < 32)
        result |= ~0u << count;
    return result;
}

int32_t Buffer::ReadLong()
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= static_cast<uint32_t>(ReadByte()) << shift;
    return static_cast<int32_t>(result);
}

std::string Buffer::ReadString()
{
    const uint8_t low = ReadByte();
    const uint8_t high = ReadByte();
    // The length is signed: 0x8000 and above read back as an empty string.
    const int16_t length = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    std::string text;
    if (length <= 0)
        return text;
    // The size comes from the length field, not from the bytes left: with 5 announced and 2 whole
    // bytes held, the result is two characters and three zeros. The 16-bit length keeps the
    // allocation to 32767 at most.
    text.resize(static_cast<size_t>(length));
    for (char& c : text)
        c = static_cast<char>(ReadByte());
    return text;
}

void Buffer::ReadBytes(uint8_t* dest, int32_t count)
{
    if (dest == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        dest[i] = ReadByte();
}

namespace
{
// Checks each sequence by its lead byte, which sets the size and the range of the second byte;
// later bytes need only be 0x80 to 0xBF. The narrower second ranges refuse overlong forms (E0,
// F0), surrogates (ED) and values past U+10FFFF (F4). Being strict matters because a failure here
// is what sends text to the Windows-1252 reading.
bool IsStrictUtf8(const uint8_t* data, size_t length)
{
    size_t i = 0;
    while (i < length)
    {
        const uint8_t lead = data[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t size;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            size = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            size = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            size = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return false;
        // Comes before the bytes after the lead are touched, so a sequence cut off by the end of
        // the data is refused without reading past it. i is below length, so the subtraction
        // cannot wrap.
        if (length - i < size)
            return false;
        if (data[i + 1] < low || data[i + 1] > high)
            return false;
        for (size_t k = 2; k < size; ++k)
            if (data[i + k] < 0x80 || data[i + k] > 0xBF)
                return false;
        i += size;
    }
    return true;
}

// Bytes 0x80 to 0x9F of Windows-1252; its five unassigned positions keep their own value.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string FromWindows1252(const uint8_t* data, size_t length)
{
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i)
    {
        uint32_t code = data[i];
        // Only this range needs the table: 0x80 becomes 0x20AC, the euro sign, while 0xE9 already
        // equals its code point U+00E9.
        if (code >= 0x80 && code <= 0x9F)
            code = kWindows1252High[code - 0x80];
        Utf8Append(out, code);
    }
    return out;
}
} // namespace

// The order of the tests decides the result. A UTF-8 mark is itself valid UTF-8 and would stay in
// the text if the strict check came first, and the fallback has to be last because it accepts any
// bytes.
bool Buffer::ToUtf8String(std::string& out) const
{
    const size_t length = static_cast<size_t>(GetDataLen());
    const uint8_t* data = mData.data();
    if (length == 0)
    {
        out.clear();
        return true;
    }
    if (length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
    {
        out.assign(reinterpret_cast<const char*>(data + 3), length - 3);
        return true;
    }
    if (length >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
    {
        // The two mark bytes are not counted: FF FE 41 leaves one byte, half a UTF-16 unit, and is
        // refused before out is changed.
        if ((length - 2) % 2 != 0)
            return false;
        const char* source = data[0] == 0xFF ? "UTF-16LE" : "UTF-16BE";
        char* converted = SDL_iconv_string("UTF-8", source, reinterpret_cast<const char*>(data + 2), length - 2);
        if (converted == nullptr)
            return false;
        // The copy ends at its terminating zero, so a U+0000 in the text ends it there.
        out.assign(converted);
        // SDL allocated the converted text, so it has to go back through SDL_free, after the copy
        // has been made.
        SDL_free(converted);
        return true;
    }
    if (IsStrictUtf8(data, length))
    {
        out.assign(reinterpret_cast<const char*>(data), length);
        return true;
    }
    out = FromWindows1252(data, length);
    return true;
}

} // namespace Tavo
