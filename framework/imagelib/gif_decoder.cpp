#include <array>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "framework/imagelib/image_decoders.h"
#include "framework/util/byte_reader.h"

namespace ImageLib
{

namespace
{

constexpr int kMaxCodes = 4096;
constexpr size_t kStackSize = 4097;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kExtension = 0x21;
constexpr uint8_t kImageDescriptor = 0x2C;
constexpr uint8_t kGraphicControl = 0xF9;
constexpr uint8_t kColourTableFlag = 0x80;
constexpr uint8_t kInterlaceFlag = 0x40;

// Fills palette entries from a colour table of 2^(size bits + 1) entries. Entries a short file
// leaves out stay transparent black.
void ReadColourTable(Tavo::ByteReader& reader, uint8_t flags, std::array<uint32_t, 256>& palette)
{
    const int count = 1 << ((flags & 7) + 1);
    for (int i = 0; i < count; ++i)
    {
        uint8_t rgb[3] = {};
        if (!reader.Bytes(3, rgb))
            return;
        palette[size_t(i)] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
}

// Reads data sub-blocks up to the terminating empty one, or the end of the input. Returns the
// length of the last non-empty sub-block and copies it into last.
size_t SkipSubBlocks(Tavo::ByteReader& reader, std::array<uint8_t, 256>& last)
{
    size_t lastLength = 0;
    for (;;)
    {
        uint8_t size = 0;
        if (!reader.U8(size) || size == 0)
            return lastLength;
        const size_t length = std::min<size_t>(size, reader.Left());
        reader.Bytes(length, last.data());
        lastLength = length;
    }
}

// The LZW code stream of one image, read from its data sub-blocks.
class LzwDecoder
{
public:
    LzwDecoder(Tavo::ByteReader& reader, int minimumCodeSize)
        : mReader(reader),
          mClearCode(1 << minimumCodeSize),
          mEndCode(mClearCode + 1),
          mMinimumCodeSize(minimumCodeSize)
    {
        for (int i = 0; i < mClearCode; ++i)
        {
            mPrefix[size_t(i)] = 0;
            mSuffix[size_t(i)] = static_cast<uint8_t>(i);
        }
        Reset();
    }

    // The next palette index; false once the stream has ended or turned out corrupt.
    bool Next(uint8_t& index)
    {
        while (mStackTop == 0)
        {
            if (!DecodeCode())
                return false;
        }
        index = mStack[--mStackTop];
        return true;
    }

private:
    void Reset()
    {
        mCodeSize = mMinimumCodeSize + 1;
        mCodeMask = (1 << mCodeSize) - 1;
        mNextFree = mClearCode + 2;
        mOldCode = -1;
    }

    bool Push(uint8_t value)
    {
        if (mStackTop >= kStackSize)
            return false;
        mStack[mStackTop++] = value;
        return true;
    }

    bool FillBits()
    {
        while (mBitCount < mCodeSize)
        {
            if (mBlockPosition == mBlockLength)
            {
                uint8_t size = 0;
                if (!mReader.U8(size) || size == 0)
                    return false;
                mBlockLength = std::min<size_t>(size, mReader.Left());
                mBlockPosition = 0;
                mReader.Bytes(mBlockLength, mBlock.data());
                if (mBlockLength == 0)
                    return false;
            }
            mBits |= uint32_t{mBlock[mBlockPosition++]} << mBitCount;
            mBitCount += 8;
        }
        return true;
    }

    // Decodes one code onto the stack; false when decoding ends.
    bool DecodeCode()
    {
        if (!FillBits())
            return false;
        int code = static_cast<int>(mBits & uint32_t(mCodeMask));
        mBits >>= mCodeSize;
        mBitCount -= mCodeSize;

        if (code > mNextFree || code == mEndCode)
            return false;
        if (code == mClearCode)
        {
            Reset();
            return true;
        }
        if (mOldCode < 0)
        {
            mOldCode = code;
            mFirstCharacter = mSuffix[size_t(code)];
            return Push(mFirstCharacter);
        }

        const int in = code;
        if (code == mNextFree)
        {
            if (!Push(mFirstCharacter))
                return false;
            code = mOldCode;
        }
        while (code >= mClearCode)
        {
            if (!Push(mSuffix[size_t(code)]))
                return false;
            code = mPrefix[size_t(code)];
        }
        mFirstCharacter = mSuffix[size_t(code)];
        if (mNextFree >= kMaxCodes)
            return false;
        if (!Push(mFirstCharacter))
            return false;
        mPrefix[size_t(mNextFree)] = static_cast<uint16_t>(mOldCode);
        mSuffix[size_t(mNextFree)] = mFirstCharacter;
        ++mNextFree;
        if ((mNextFree & mCodeMask) == 0 && mNextFree < kMaxCodes)
        {
            ++mCodeSize;
            mCodeMask = 2 * mCodeMask + 1;
        }
        mOldCode = in;
        return true;
    }

    Tavo::ByteReader& mReader;
    const int mClearCode;
    const int mEndCode;
    const int mMinimumCodeSize;
    int mCodeSize = 0;
    int mCodeMask = 0;
    int mNextFree = 0;
    int mOldCode = -1;
    uint8_t mFirstCharacter = 0;
    uint32_t mBits = 0;
    int mBitCount = 0;
    std::array<uint8_t, 256> mBlock{};
    size_t mBlockLength = 0;
    size_t mBlockPosition = 0;
    std::array<uint16_t, kMaxCodes> mPrefix{};
    std::array<uint8_t, kMaxCodes> mSuffix{};
    std::array<uint8_t, kStackSize> mStack{};
    size_t mStackTop = 0;
};

// Rows in the order the file stores them: four interlace passes, or top to bottom.
class RowOrder
{
public:
    RowOrder(int height, bool interlaced) : mHeight(height), mInterlaced(interlaced) {}

    // The next row to fill; false after the last.
    bool Next(int& row)
    {
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        if (!mInterlaced)
        {
            if (mRow >= mHeight)
                return false;
            row = mRow++;
            return true;
        }
        while (mPass < 4)
        {
            if (mRow < 0)
                mRow = kStart[mPass];
            if (mRow < mHeight)
            {
                row = mRow;
                mRow += kStep[mPass];
                return true;
            }
            ++mPass;
            mRow = -1;
        }
        return false;
    }

private:
    int mHeight;
    bool mInterlaced;
    int mPass = 0;
    int mRow = 0;
};

} // namespace

std::unique_ptr<Image> DecodeGIFImage(std::span<const uint8_t> bytes, std::string& error)
{
    Tavo::ByteReader reader(bytes);
    uint8_t signature[6] = {};
    if (!reader.Bytes(6, signature) ||
        (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
    {
        error = "not a GIF file";
        return nullptr;
    }

    // Unset entries stay transparent black, so every byte is a valid index, with or without a
    // colour table.
    std::array<uint32_t, 256> palette{};
    // Screen descriptor: width and height (not used), flags, background index, aspect (not used).
    // A file too short for it leaves them all 0.
    uint8_t screen[7] = {};
    reader.Bytes(sizeof screen, screen);
    const uint8_t screenFlags = screen[4];
    if (screenFlags & kColourTableFlag)
        ReadColourTable(reader, screenFlags, palette);

    int transparentIndex = -1;
    for (;;)
    {
        uint8_t introducer = 0;
        if (!reader.U8(introducer) || introducer == kTrailer)
        {
            error = "no image in the file";
            return nullptr;
        }
        if (introducer == kImageDescriptor)
            break;
        if (introducer != kExtension)
            continue;
        uint8_t label = 0;
        reader.U8(label);
        std::array<uint8_t, 256> last{};
        const size_t lastLength = SkipSubBlocks(reader, last);
        // Only a well-formed graphic control block (4 bytes) names a transparent index; a shorter
        // one would take it from a byte the file never set.
        if (label == kGraphicControl && lastLength == 4 && (last[0] & 1) != 0)
            transparentIndex = last[3];
    }

    // Image descriptor: left and top (not used), width, height, flags.
    uint8_t descriptor[9] = {};
    reader.Bytes(sizeof descriptor, descriptor);
    const uint16_t width = uint16_t(descriptor[4] | descriptor[5] << 8);
    const uint16_t height = uint16_t(descriptor[6] | descriptor[7] << 8);
    const uint8_t flags = descriptor[8];
    if (!ImageSizeAllowed(width, height))
    {
        error = ImageSizeRefusal(width, height);
        return nullptr;
    }
    if (flags & kColourTableFlag)
    {
        palette.fill(0);
        ReadColourTable(reader, flags, palette);
    }
    const bool interlaced = (flags & kInterlaceFlag) != 0;

    uint8_t minimumCodeSize = 0;
    reader.U8(minimumCodeSize);
    if (minimumCodeSize < 2 || minimumCodeSize > 11)
    {
        error = fmt::format("LZW minimum code size {} is outside 2 to 11", minimumCodeSize);
        return nullptr;
    }

    // Pixels that the data does not reach stay transparent black.
    auto image = std::make_unique<Image>(width, height);
    auto decoder = std::make_unique<LzwDecoder>(reader, minimumCodeSize);
    RowOrder rows(height, interlaced);
    int row = 0;
    while (rows.Next(row))
    {
        uint32_t* out = image->pixels.get() + size_t(row) * width;
        for (int x = 0; x < width; ++x)
        {
            uint8_t index = 0;
            if (!decoder->Next(index))
                return image;
            out[x] = index == transparentIndex ? 0 : palette[index];
        }
    }
    return image;
}

} // namespace ImageLib
