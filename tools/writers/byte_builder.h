#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/byte_writer.h"

namespace Writers
{

// Builds byte fixtures in a few chained calls: ByteBuilder().U32Le(0x42BEEF78).Str("abc").Bytes().
class ByteBuilder
{
public:
    ByteBuilder& U8(uint8_t value);
    ByteBuilder& U16Le(uint16_t value);
    ByteBuilder& U16Be(uint16_t value);
    ByteBuilder& U32Le(uint32_t value);
    ByteBuilder& U32Be(uint32_t value);
    // The string's bytes, no length and no terminator.
    ByteBuilder& Str(std::string_view text);
    ByteBuilder& Raw(const void* data, size_t count);
    ByteBuilder& Raw(std::initializer_list<uint8_t> bytes);
    ByteBuilder& Raw(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& Bytes() const { return mBytes.Data(); }
    std::string AsString() const { return std::string(Bytes().begin(), Bytes().end()); }
    size_t Size() const { return mBytes.Size(); }
    // Writes the bytes to a file, replacing it; false when it cannot be written.
    bool WriteToFile(const std::string& path) const;

private:
    Tavo::ByteWriter mBytes;
};

} // namespace Writers
