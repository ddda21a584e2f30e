/*
 * Fills one placeholder in a text, either with a given string, a looked-up text or a number.
 */
#include <string>

#include "effects/text/text_table.h"

std::string ReplaceFirstPlaceholder(std::string text, std::string_view placeholder, std::string_view value)
{
    // An empty placeholder would be found at position 0 and put the value in front of the text.
    if (placeholder.empty() || text.size() < placeholder.size())
        return text;
    const size_t at = text.find(placeholder);
    if (at == std::string::npos)
        return text;
    text.replace(at, placeholder.size(), value);
    return text;
}

std::string TranslateWithText(std::string_view key, std::string_view placeholder, std::string_view valueKey)
{
    return ReplaceFirstPlaceholder(LookupText(key), placeholder, LookupText(valueKey));
}

std::string TranslateWithInt(std::string_view key, std::string_view placeholder, int number)
{
    return ReplaceFirstPlaceholder(LookupText(key), placeholder, std::to_string(number));
}
