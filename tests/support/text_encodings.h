#pragma once

#include <string>

namespace TestSupport
{

enum class TextEncoding
{
    Plain,      // the UTF-8 bytes as they are
    Utf8Bom,    // EF BB BF, then the UTF-8 bytes
    Utf16LeBom, // FF FE, then UTF-16 little-endian
    Utf16BeBom, // FE FF, then UTF-16 big-endian
};

const char* EncodingName(TextEncoding encoding);
// The bytes of a valid UTF-8 text in another encoding.
std::string EncodeText(const std::string& utf8, TextEncoding encoding);

} // namespace TestSupport
