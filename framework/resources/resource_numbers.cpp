/*
 * Turns text into 32-bit integers without consulting the C locale. One shared reader handles
 * blanks, sign and digits and gives back a sign flag with a 64-bit magnitude; the public functions
 * differ in the base and limit they pass and in how they fold the two into a result. The list
 * reader runs the plain integer reader once per item. Text after the last digit is ignored, not
 * treated as an error.
 */
#include "framework/resources/resource_numbers.h"

#include <algorithm>
#include <limits>

namespace Tavo
{

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads blanks, a sign and digits of the base from position; false when no digit follows. The
// magnitude saturates past limit.
bool ReadNumber(std::string_view text, int base, uint64_t limit, bool& negative, uint64_t& magnitude)
{
    size_t position = 0;
    while (position < text.size() && IsBlank(text[position]))
        ++position;
    negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        negative = text[position++] == '-';
    // "0x" counts as a prefix only when a digit follows; "0x" alone reads as 0.
    if (base == 16 && position + 2 < text.size() && text[position] == '0' &&
        (text[position + 1] == 'x' || text[position + 1] == 'X') && HexDigit(text[position + 2]) >= 0)
        position += 2;
    magnitude = 0;
    bool anyDigit = false;
    for (; position < text.size(); ++position)
    {
        // HexDigit also serves base 10: in "12a" the letter gives 10, which is not below the base,
        // so reading stops at 12.
        const int digit = HexDigit(text[position]);
        if (digit < 0 || digit >= base)
            break;
        anyDigit = true;
        // Clamping at each digit keeps the product small: with a limit of 2^32 the largest
        // intermediate is 2^32 * 10 + 9, far inside 64 bits however many digits follow.
        magnitude = std::min<uint64_t>(magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit), limit);
    }
    return anyDigit;
}

int32_t ClampedSigned(bool negative, uint64_t magnitude)
{
    // -2147483648 has no positive int32_t counterpart to negate, so magnitudes from 2^31 up return
    // the minimum directly.
    if (negative)
        return magnitude >= uint64_t{1} << 31 ? std::numeric_limits<int32_t>::min()
                                               : -static_cast<int32_t>(magnitude);
    return magnitude >= uint64_t{1} << 31 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

} // namespace

int32_t ParseLeadingInt(std::string_view text)
{
    int32_t value = 0;
    ScanInt(text, value);
    return value;
}

bool ScanInt(std::string_view text, int32_t& out)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ReadNumber(text, 10, uint64_t{1} << 32, negative, magnitude))
        return false;
    out = ClampedSigned(negative, magnitude);
    return true;
}

bool ScanHexInt(std::string_view text, uint32_t& out)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ReadNumber(text, 16, std::numeric_limits<uint32_t>::max(), negative, magnitude))
        return false;
    const auto value = static_cast<uint32_t>(magnitude);
    // Unsigned subtraction wraps modulo 2^32: "-1" gives 0xFFFFFFFF and "-0x10" gives 0xFFFFFFF0.
    out = negative ? 0u - value : value;
    return true;
}

void ParseIntList(std::string_view text, std::vector<int32_t>& list)
{
    list.clear();
    size_t position = 0;
    for (;;)
    {
        // "5,,7," gives 5, 0, 7, 0: after the last comma position equals the text size, where
        // substr still returns an empty view.
        list.push_back(ParseLeadingInt(text.substr(position)));
        const size_t comma = text.find(',', position);
        if (comma == std::string_view::npos || position >= text.size())
            return;
        position = comma + 1;
    }
}

} // namespace Tavo
