#include "framework/files/property_maps.h"

namespace Tavo
{
namespace
{
template <typename Map, typename Value>
Value Find(const Map& map, const std::string& id, const Value& fallback)
{
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}
} // namespace

std::string PropertyMaps::GetString(const std::string& id, const std::string& defaultText) const
{
    return Find(strings, id, defaultText);
}

bool PropertyMaps::FindString(const std::string& id, std::string& out) const
{
    auto it = strings.find(id);
    if (it == strings.end())
        return false;
    out = it->second;
    return true;
}

int32_t PropertyMaps::GetInteger(const std::string& id, int32_t defaultValue) const
{
    return Find(integers, id, defaultValue);
}

bool PropertyMaps::GetBoolean(const std::string& id, bool defaultValue) const
{
    return Find(booleans, id, defaultValue);
}

double PropertyMaps::GetDouble(const std::string& id, double defaultValue) const
{
    return Find(reals, id, defaultValue);
}

std::vector<std::string> PropertyMaps::GetStringVector(const std::string& id) const
{
    return Find(stringLists, id, std::vector<std::string>{});
}

} // namespace Tavo
