/*
 * Turns UTF-8 text into the bytes of each encoding. The UTF-16 forms decode one sequence at a time
 * to a code point and write it as one or two 16-bit units, low or high byte first.
 */
#include "tests/support/text_encodings.h"

#include <cstdint>

namespace TestSupport
{
namespace
{
void AppendUnit(std::string& out, uint16_t unit, bool bigEndian)
{
    char low = static_cast<char>(unit & 0xFF);
    char high = static_cast<char>(unit >> 8);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

std::string ToUtf16(const std::string& utf8, bool bigEndian)
{
    std::string out;
    // The mark is U+FEFF written like any other unit, so its byte order follows bigEndian.
    AppendUnit(out, 0xFEFF, bigEndian);
    for (size_t i = 0; i < utf8.size();)
    {
        uint8_t lead = static_cast<uint8_t>(utf8[i]);
        // The lead byte tells how many bytes follow, and the shifted mask keeps its payload: E2 82
        // AC has extra 2, E2 & 0x0F is 2, and two six-bit steps make 0x20AC.
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        // The size test keeps a sequence cut off at the end from reading past the text.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000)
        {
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give D83D and lower ten 0x200 give DE00.
            cp -= 0x10000;
            AppendUnit(out, static_cast<uint16_t>(0xD800 | (cp >> 10)), bigEndian);
            AppendUnit(out, static_cast<uint16_t>(0xDC00 | (cp & 0x3FF)), bigEndian);
        }
        else
        {
            AppendUnit(out, static_cast<uint16_t>(cp), bigEndian);
        }
    }
    return out;
}
} // namespace

const char* EncodingName(TextEncoding encoding)
{
    switch (encoding)
    {
    case TextEncoding::Plain: return "plain";
    case TextEncoding::Utf8Bom: return "utf8-bom";
    case TextEncoding::Utf16LeBom: return "utf16le";
    case TextEncoding::Utf16BeBom: return "utf16be";
    }
    return "?";
}

std::string EncodeText(const std::string& utf8, TextEncoding encoding)
{
    switch (encoding)
    {
    case TextEncoding::Plain: return utf8;
    case TextEncoding::Utf8Bom: return "\xEF\xBB\xBF" + utf8;
    case TextEncoding::Utf16LeBom: return ToUtf16(utf8, false);
    case TextEncoding::Utf16BeBom: return ToUtf16(utf8, true);
    }
    return utf8;
}

} // namespace TestSupport
