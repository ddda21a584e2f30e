#include "framework/util/strings.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <locale.h>

#include "framework/util/utf8.h"

std::string StringToUpper(const std::string& text)
{
    return Tavo::AsciiUppered(text);
}

namespace
{
bool IsAsciiSpace(uint32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsWhitespace(uint32_t c)
{
    return IsAsciiSpace(c) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
} // namespace

std::string TrimWhitespace(const std::string& text)
{
    const char* data = text.data();
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t next = begin;
        uint32_t c = 0;
        if (!Utf8Decode(data, text.size(), next, c) || !IsWhitespace(c))
            break;
        begin = next;
    }
    if (begin == text.size())
        return std::string();

    size_t end = text.size();
    while (end > begin)
    {
        size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(data[start]) & 0xC0) == 0x80)
            --start;
        size_t next = start;
        uint32_t c = 0;
        if (!Utf8Decode(data, end, next, c) || next != end || !IsWhitespace(c))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

namespace
{
// Skips the leading white space and one sign; false when nothing but a second sign follows, which
// from_chars would otherwise take or refuse inconsistently.
bool SkipSpaceAndSign(const char*& p, const char* end, bool& negative)
{
    while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    negative = false;
    if (p < end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    return p != end && *p != '+' && *p != '-';
}
} // namespace

bool Tavo::ParseIntegerMagnitude(const std::string& text, bool& negative, uint64_t& magnitude)
{
    const char* p = text.data();
    const char* end = p + text.size();
    if (!SkipSpaceAndSign(p, end, negative))
        return false;
    int base = 10;
    if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        base = 16;
        p += 2;
    }
    else if (*p == '0')
        base = 8;
    // A lone "0x" is refused here as strtol would leave the "x" unread.
    if (p == end || *p == '+' || *p == '-')
        return false;
    magnitude = 0;
    const auto [stop, error] = std::from_chars(p, end, magnitude, base);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    if (error == std::errc::result_out_of_range)
        magnitude = std::numeric_limits<uint64_t>::max();
    return true;
}

bool StringToInt(const std::string& text, int* out)
{
    if (out == nullptr)
        return false;
    *out = 0;
    bool negative = false;
    uint64_t magnitude = 0;
    if (!Tavo::ParseIntegerMagnitude(text, negative, magnitude))
        return false;
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
    if (magnitude > static_cast<uint64_t>(limit))
        return false;
    *out = static_cast<int>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

size_t Tavo::ScanDecimal(std::string_view text, double& out)
{
    const char* begin = text.data();
    const char* p = begin;
    const char* end = p + text.size();
    bool negative = false;
    if (!SkipSpaceAndSign(p, end, negative))
        return 0;
    double value = 0;
    const auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
    if (stop == p || (error != std::errc() && error != std::errc::result_out_of_range))
        return 0;
    // from_chars leaves the value alone when it is out of range; strtod gives infinity for an
    // overflow and zero or the nearest tiny value for an underflow.
    if (error == std::errc::result_out_of_range)
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
        value = strtod_l(std::string(p, stop).c_str(), nullptr, cLocale);
    }
    out = negative ? -value : value;
    return static_cast<size_t>(stop - begin);
}

bool Tavo::StringToDouble(const std::string& text, double& out)
{
    double value = 0;
    const size_t length = ScanDecimal(text, value);
    if (length == 0 || length != text.size())
        return false;
    out = value;
    return true;
}

