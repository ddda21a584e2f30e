#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The number readings of the resource manifest, independent of the C locale. Integers are clamped
// to 32 bits, so no manifest value overflows.
namespace Tavo
{

// Leading blanks, an optional sign and the digits that follow; 0 when there are no digits.
int32_t ParseLeadingInt(std::string_view text);
// As ParseLeadingInt, but false (out untouched) when no digits follow.
bool ScanInt(std::string_view text, int32_t& out);
// Leading blanks, an optional sign, an optional "0x" and hexadecimal digits; false (out untouched)
// when no digits follow. A negative value wraps as an unsigned one does.
bool ScanHexInt(std::string_view text, uint32_t& out);
// The decimal value at the start of the text, then after every ',' in turn: an empty item gives 0,
// a trailing comma a final 0, an empty text one entry 0.
void ParseIntList(std::string_view text, std::vector<int32_t>& list);

} // namespace Tavo
