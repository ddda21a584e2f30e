/*
 * Appends integers, text and raw blocks to one growing byte buffer, each call returning the
 * builder so that chained calls land in call order. Big-endian values are built from smaller
 * writes, high part first, and the finished buffer can be saved to a file.
 */
#include "tools/writers/byte_builder.h"

#include <cstdio>

namespace Writers
{

ByteBuilder& ByteBuilder::U8(uint8_t value)
{
    mBytes.U8(value);
    return *this;
}

ByteBuilder& ByteBuilder::U16Le(uint16_t value)
{
    mBytes.U16(value);
    return *this;
}

ByteBuilder& ByteBuilder::U16Be(uint16_t value)
{
    // The second cast keeps just the low eight bits, so 0x1234 goes out as 12 34.
    return U8(static_cast<uint8_t>(value >> 8)).U8(static_cast<uint8_t>(value));
}

ByteBuilder& ByteBuilder::U32Le(uint32_t value)
{
    mBytes.U32(value);
    return *this;
}

ByteBuilder& ByteBuilder::U32Be(uint32_t value)
{
    return U16Be(static_cast<uint16_t>(value >> 16)).U16Be(static_cast<uint16_t>(value));
}

ByteBuilder& ByteBuilder::Str(std::string_view text)
{
    return Raw(text.data(), text.size());
}

ByteBuilder& ByteBuilder::Raw(const void* data, size_t count)
{
    mBytes.Bytes(data, count);
    return *this;
}

ByteBuilder& ByteBuilder::Raw(std::initializer_list<uint8_t> bytes)
{
    mBytes.Bytes(bytes.begin(), bytes.size());
    return *this;
}

ByteBuilder& ByteBuilder::Raw(const std::vector<uint8_t>& bytes)
{
    mBytes.Bytes(bytes);
    return *this;
}

bool ByteBuilder::WriteToFile(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // An empty builder still makes an empty file; fwrite may not be given a null pointer.
    const std::vector<uint8_t>& bytes = Bytes();
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that it also happens after a short write; its result counts because
    // buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

} // namespace Writers
