#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Letter case of ASCII text, whatever the C locale: only 'A'..'Z' and 'a'..'z' change, every other
// byte (UTF-8 included) stays as it is. Names from data files, file extensions, modes and typed keys
// are folded and compared with these, so a locale set by a library cannot change what matches.
//
// Everything is inline: the sample data generator folds names without linking the framework.
namespace Tavo
{

constexpr bool IsAsciiUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool IsAsciiLower(char c)
{
    return c >= 'a' && c <= 'z';
}

constexpr char AsciiToLower(char c)
{
    return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiToUpper(char c)
{
    return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AsciiToLower(c);
    return result;
}

inline std::string AsciiUppered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AsciiToUpper(c);
    return result;
}

// Orders the texts with their letters lowered, bytes compared unsigned, a prefix before the longer
// text: below 0, 0 or above 0.
constexpr int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        const auto x = static_cast<unsigned char>(AsciiToLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiToLower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

constexpr bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace Tavo
