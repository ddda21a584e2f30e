#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tavo
{

// The application's typed properties, each map keyed by id (byte-wise order, case-sensitive).
// Filled by properties files and by defaults the program sets itself; never cleared.
struct PropertyMaps
{
    std::map<std::string, std::string> strings;
    std::map<std::string, std::vector<std::string>> stringLists;
    std::map<std::string, bool> booleans;
    std::map<std::string, int32_t> integers;
    std::map<std::string, double> reals;

    void SetString(const std::string& id, const std::string& text) { strings[id] = text; }
    std::string GetString(const std::string& id, const std::string& defaultText) const;
    bool HasString(const std::string& id) const { return strings.count(id) != 0; }
    // Copies the text under id to out; false (out untouched) when there is none.
    bool FindString(const std::string& id, std::string& out) const;
    int32_t GetInteger(const std::string& id, int32_t defaultValue) const;
    bool GetBoolean(const std::string& id, bool defaultValue) const;
    double GetDouble(const std::string& id, double defaultValue) const;
    // The list under id, or an empty list.
    std::vector<std::string> GetStringVector(const std::string& id) const;
};

} // namespace Tavo
