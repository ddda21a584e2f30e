#include "effects/text/text_table.h"

#include <mutex>
#include <set>

#include "effects/core/effects_host.h"
#include "framework/files/property_maps.h"
#include "framework/util/log.h"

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

// A missing text shows on the screen only; its one log line lets a scripted run notice it. Screens
// look texts up every frame, so each key is reported once per process.
void ReportMissing(const std::string& missing)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard lock(mutex);
    if (reported.insert(missing).second)
        LogFormatted("Text key without text: {}", missing);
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
    std::string missing = "<Missing " + key + ">";
    ReportMissing(missing);
    return missing;
}

bool TryLookupText(std::string_view text, std::string& out)
{
    if (!IsTextKey(text))
        return false;
    return GetEffectsHost().GetStringProperties().FindString(KeyOf(text), out);
}
