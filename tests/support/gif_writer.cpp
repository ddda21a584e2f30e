/*
 * Turns a description into the bytes of a GIF in memory. Palette indices, reordered first when
 * interlaced, go through a greedy LZW coder, whose codes are packed into bits and cut into
 * length-prefixed blocks. The coder's table and the packer count entries separately: the packer
 * stays one behind, as a decoder does, and both start again at a clear code.
 */
#include "tests/support/gif_writer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "tests/support/byte_builder.h"

namespace TestSupport
{

namespace
{

constexpr int kMaxCodes = 4096;

// Packs codes least significant bit first, growing the code size exactly when a decoder does: after
// it has added an entry that fills the current size.
class CodeWriter
{
public:
    explicit CodeWriter(int minimumCodeSize) : mMinimumCodeSize(minimumCodeSize) { Reset(); }

    void Reset()
    {
        mCodeSize = mMinimumCodeSize + 1;
        // The clear and end codes take the two numbers before the first entry: a minimum size of 2
        // gives clear 4, end 5, entries from 6 and codes of 3 bits.
        mDecoderNext = (1 << mMinimumCodeSize) + 2;
        mFirst = true;
    }

    void Put(int code, bool clearing)
    {
        mBits |= uint64_t(code) << mBitCount;
        mBitCount += mCodeSize;
        while (mBitCount >= 8)
        {
            mBytes.push_back(uint8_t(mBits & 0xFF));
            mBits >>= 8;
            mBitCount -= 8;
        }
        // The clear code itself has been packed at the old size; only the codes after it start
        // small again.
        if (clearing)
        {
            Reset();
            return;
        }
        // Every code but the first after a clear makes the decoder add one entry.
        if (!mFirst && mDecoderNext < kMaxCodes)
        {
            ++mDecoderNext;
            // With a minimum size of 2 the count starts at 6; the second and third codes raise it
            // to 8, so the fourth is written in 4 bits. At 4096 the size stays at 12 bits.
            if ((mDecoderNext & ((1 << mCodeSize) - 1)) == 0 && mDecoderNext < kMaxCodes)
                ++mCodeSize;
        }
        mFirst = false;
    }

    std::vector<uint8_t> Finish()
    {
        // The last byte's unused high bits are zero.
        if (mBitCount > 0)
            mBytes.push_back(uint8_t(mBits & 0xFF));
        mBits = 0;
        mBitCount = 0;
        return mBytes;
    }

private:
    int mMinimumCodeSize;
    int mCodeSize = 0;
    int mDecoderNext = 0;
    bool mFirst = true;
    uint64_t mBits = 0;
    int mBitCount = 0;
    std::vector<uint8_t> mBytes;
};

// Eight rows come out as 0, 4, 2, 6, 1, 3, 5, 7. The indices must hold width * height values, as
// whole rows are copied by position.
std::vector<uint8_t> InterlaceOrder(const GifDescription& d)
{
    std::vector<uint8_t> ordered;
    ordered.reserve(d.indices.size());
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
    {
        for (int y = starts[pass]; y < d.height; y += steps[pass])
        {
            auto row = d.indices.begin() + std::ptrdiff_t(y) * d.width;
            ordered.insert(ordered.end(), row, row + d.width);
        }
    }
    return ordered;
}

void PutColourTable(ByteBuilder& out, const std::vector<uint32_t>& palette, int sizeBits)
{
    for (int i = 0; i < (1 << (sizeBits + 1)); ++i)
    {
        const uint32_t colour = size_t(i) < palette.size() ? palette[size_t(i)] : 0;
        out.U8(uint8_t(colour >> 16)).U8(uint8_t(colour >> 8)).U8(uint8_t(colour));
    }
}

} // namespace

// Extends prefix while the table knows the longer run, then writes it and enters that run. Indices
// 1, 1, 1 at size 2 give the codes 4 (clear), 1, 6 (the run 1, 1) and 5 (end). Each index must be
// below the clear code, or it would read as a control code or a table entry.
std::string EncodeGifImageData(const std::vector<uint8_t>& indices, int minimumCodeSize)
{
    const int clearCode = 1 << minimumCodeSize;
    CodeWriter codes(minimumCodeSize);
    codes.Put(clearCode, true);
    std::map<std::pair<int, uint8_t>, int> table;
    int next = clearCode + 2;
    if (!indices.empty())
    {
        int prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i)
        {
            const uint8_t c = indices[i];
            auto found = table.find({prefix, c});
            if (found != table.end())
            {
                prefix = found->second;
                continue;
            }
            codes.Put(prefix, false);
            table[{prefix, c}] = next++;
            prefix = c;
            // The index held in prefix is not yet written, so it becomes the first code after the
            // clear and nothing is lost.
            if (next == kMaxCodes)
            {
                codes.Put(clearCode, true);
                table.clear();
                next = clearCode + 2;
            }
        }
        codes.Put(prefix, false);
    }
    codes.Put(clearCode + 1, false);
    const std::vector<uint8_t> data = codes.Finish();

    ByteBuilder out;
    out.U8(uint8_t(minimumCodeSize));
    // A block's length is one byte: 300 bytes become blocks of 255 and 45.
    for (size_t at = 0; at < data.size(); at += 255)
    {
        const size_t length = std::min<size_t>(255, data.size() - at);
        out.U8(uint8_t(length)).Raw(data.data() + at, length);
    }
    out.U8(0);
    return out.AsString();
}

std::string EncodeGif(const GifDescription& d)
{
    int sizeBits = 0;
    // Finds the smallest table of 2 << sizeBits entries that holds the palette: 3 colours give
    // sizeBits 1 and 4 entries. It stops at 256 entries, and colours beyond those are not written.
    while ((2 << sizeBits) < int(d.palette.size()) && sizeBits < 7)
        ++sizeBits;

    ByteBuilder out;
    out.Str("GIF89a").U16Le(uint16_t(d.width)).U16Le(uint16_t(d.height));
    out.U8(d.localPalette ? 0 : uint8_t(0x80 | sizeBits)).U8(0).U8(0);
    if (!d.localPalette)
        PutColourTable(out, d.palette, sizeBits);
    if (d.transparentIndex >= 0)
        out.Raw({0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, uint8_t(d.transparentIndex), 0x00});
    out.Str(d.extraBlocks);

    uint8_t flags = d.interlaced ? 0x40 : 0;
    if (d.localPalette)
        flags |= uint8_t(0x80 | sizeBits);
    out.U8(0x2C).U16Le(0).U16Le(0).U16Le(uint16_t(d.width)).U16Le(uint16_t(d.height)).U8(flags);
    if (d.localPalette)
        PutColourTable(out, d.palette, sizeBits);

    std::string data = EncodeGifImageData(d.interlaced ? InterlaceOrder(d) : d.indices, d.minimumCodeSize);
    // Only the leading size byte changes, after coding, so the codes keep the widths of
    // minimumCodeSize.
    if (d.declaredCodeSize >= 0)
        data[0] = char(d.declaredCodeSize);
    out.Str(data).U8(0x3B);
    return out.AsString();
}

} // namespace TestSupport
