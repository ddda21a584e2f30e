#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Decodes the UTF-8 sequence at position: the lead byte gives its length (one to four bytes) and
// every following byte must be a continuation byte inside the text. Overlong forms and surrogates
// are accepted. On success stores the code point and moves position past the sequence; at or past
// the end, or on a malformed sequence, returns false and changes neither output.
bool Utf8Decode(const char* text, size_t length, size_t& position, uint32_t& codePoint);

namespace Tavo
{

// Appends the UTF-8 bytes of a code point below 0x200000 (one to four bytes).
void Utf8Append(std::string& out, uint32_t codePoint);

} // namespace Tavo
