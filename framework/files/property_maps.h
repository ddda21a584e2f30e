#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tavo
{

// The values of the typed properties, each map keyed by id (byte-wise order, case-sensitive).
struct PropertyValues
{
    std::map<std::string, std::string> strings;
    std::map<std::string, std::vector<std::string>> stringLists;
    std::map<std::string, bool> booleans;
    std::map<std::string, int32_t> integers;
    std::map<std::string, double> reals;
};

// The application's typed properties. Filled by properties files, by the text table and by defaults
// the program sets itself; never cleared. The loading thread writes the strings (the text table)
// while the main thread reads them, so every access takes the maps' lock and readers get copies.
class PropertyMaps
{
public:
    PropertyMaps() = default;
    PropertyMaps(const PropertyMaps& other);
    PropertyMaps& operator=(const PropertyMaps& other);

    void SetString(const std::string& id, const std::string& text);
    // The first list given for an id stays.
    void AddStringList(const std::string& id, std::vector<std::string> list);
    void SetBoolean(const std::string& id, bool value);
    void SetInteger(const std::string& id, int32_t value);
    void SetDouble(const std::string& id, double value);

    std::string GetString(const std::string& id, const std::string& defaultText) const;
    bool HasString(const std::string& id) const;
    // Copies the text under id to out; false (out untouched) when there is none.
    bool FindString(const std::string& id, std::string& out) const;
    int32_t GetInteger(const std::string& id, int32_t defaultValue) const;
    bool GetBoolean(const std::string& id, bool defaultValue) const;
    double GetDouble(const std::string& id, double defaultValue) const;
    // The list under id, or an empty list.
    std::vector<std::string> GetStringVector(const std::string& id) const;
    // A copy of every map at one moment.
    PropertyValues Values() const;

private:
    mutable std::mutex mMapsLock;
    PropertyValues mValues;
};

} // namespace Tavo
