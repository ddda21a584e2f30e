#include "framework/util/utf8.h"

bool Utf8Decode(const char* text, size_t length, size_t& position, uint32_t& codePoint)
{
    if (text == nullptr || position >= length)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[position];
    size_t size;
    uint32_t value;
    if (lead < 0x80)
    {
        size = 1;
        value = lead;
    }
    else if ((lead & 0xE0) == 0xC0)
    {
        size = 2;
        value = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        size = 3;
        value = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        size = 4;
        value = lead & 0x07;
    }
    else
        return false;
    if (length - position < size)
        return false;
    for (size_t i = 1; i < size; ++i)
    {
        const unsigned char next = bytes[position + i];
        if ((next & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (next & 0x3F);
    }
    codePoint = value;
    position += size;
    return true;
}

namespace Tavo
{

void Utf8Append(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
        return;
    }
    if (codePoint < 0x800)
        out += static_cast<char>(0xC0 | (codePoint >> 6));
    else if (codePoint < 0x10000)
        out += static_cast<char>(0xE0 | (codePoint >> 12));
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    }
    if (codePoint >= 0x800)
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

} // namespace Tavo
