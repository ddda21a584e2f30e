#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/util/ascii_case.h"

// Upper-cases the ASCII letters only; every other byte, UTF-8 included, stays as it is.
std::string StringToUpper(const std::string& text);

// Removes leading and trailing white space: the ASCII space class and the Unicode spaces (U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000). A malformed UTF-8
// sequence counts as text and stops the trimming.
std::string TrimWhitespace(const std::string& text);

// Parses the whole text as a 32-bit integer like strtol in base 0 (0x hexadecimal, leading 0
// octal, leading white space and a sign accepted), independently of the C locale. Sets out to 0
// first; false when out is null, the text is empty, not fully consumed or out of the 32-bit range.
bool StringToInt(const std::string& text, int* out);

namespace Tavo
{

// The same reading as a sign and a magnitude, for callers with their own range rule; a magnitude
// past 64 bits becomes UINT64_MAX. False when the text is not wholly such a number.
bool ParseIntegerMagnitude(const std::string& text, bool& negative, uint64_t& magnitude);

// Reads a decimal number at the start of the text as "%f" does in the C locale: leading white
// space, one sign, then the longest number; the rest is left. Returns the characters read, 0 (out
// untouched) when no number starts there. A magnitude past the double range reads as 0.
size_t ScanDecimal(std::string_view text, double& out);

// Parses the whole text as strtod reads a decimal number, with "." as the decimal point whatever
// the locale; leading white space and a sign accepted. Out stays untouched on failure.
bool StringToDouble(const std::string& text, double& out);

} // namespace Tavo
