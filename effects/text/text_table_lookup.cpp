#include "effects/text/text_table.h"

#include "effects/core/effects_host.h"
#include "framework/files/property_maps.h"

namespace
{
bool IsTextKey(std::string_view text)
{
    return text.size() >= 3 && text[0] == '[';
}

// The last byte is dropped whatever it is, so "[AB" names the key "A".
std::string KeyOf(std::string_view text)
{
    return std::string(text.substr(1, text.size() - 2));
}
} // namespace

std::string LookupText(std::string_view text)
{
    if (!IsTextKey(text))
        return std::string(text);
    std::string key = KeyOf(text);
    std::string found;
    if (GetEffectsHost().GetStringProperties().FindString(key, found))
        return found;
    return "<Missing " + key + ">";
}

bool TryLookupText(std::string_view text, std::string& out)
{
    if (!IsTextKey(text))
        return false;
    return GetEffectsHost().GetStringProperties().FindString(KeyOf(text), out);
}
