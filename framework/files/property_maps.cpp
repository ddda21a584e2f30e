/*
 * Stores typed property values in one map per type, with a single mutex guarding them all. Setters
 * and getters hold the lock for one map operation and hand values over by copy, so no reference
 * into a map outlives the lock. Copying a whole object goes through Values, which takes the
 * source's lock. An id belongs to its type's map only: an integer stored under an id is not found
 * by GetBoolean.
 */
#include "framework/files/property_maps.h"

namespace Tavo
{
namespace
{
// Runs under the caller's lock and returns by value, so the copy is made before the lock is
// released.
template <typename Map, typename Value>
Value Find(const Map& map, const std::string& id, const Value& fallback)
{
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}
} // namespace

// Values takes the other object's lock while copying; the new object starts with a mutex of its
// own.
PropertyMaps::PropertyMaps(const PropertyMaps& other) : mValues(other.Values())
{
}

PropertyMaps& PropertyMaps::operator=(const PropertyMaps& other)
{
    if (this == &other)
        return *this;
    // The source is copied before this object's lock is taken, so the two locks are never held
    // together and two threads assigning a to b and b to a cannot deadlock.
    PropertyValues copied = other.Values();
    std::lock_guard<std::mutex> lock(mMapsLock);
    mValues = std::move(copied);
    return *this;
}

void PropertyMaps::SetString(const std::string& id, const std::string& text)
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    mValues.strings[id] = text;
}

void PropertyMaps::AddStringList(const std::string& id, std::vector<std::string> list)
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    // emplace does nothing when the id exists, unlike the other setters, where the last value
    // wins.
    mValues.stringLists.emplace(id, std::move(list));
}

void PropertyMaps::SetBoolean(const std::string& id, bool value)
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    mValues.booleans[id] = value;
}

void PropertyMaps::SetInteger(const std::string& id, int32_t value)
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    mValues.integers[id] = value;
}

void PropertyMaps::SetDouble(const std::string& id, double value)
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    mValues.reals[id] = value;
}

std::string PropertyMaps::GetString(const std::string& id, const std::string& defaultText) const
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    return Find(mValues.strings, id, defaultText);
}

bool PropertyMaps::HasString(const std::string& id) const
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    return mValues.strings.count(id) != 0;
}

// Tests and copies under one lock, while HasString followed by GetString takes it twice and
// another thread may write in between.
bool PropertyMaps::FindString(const std::string& id, std::string& out) const
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    auto it = mValues.strings.find(id);
    if (it == mValues.strings.end())
        return false;
    out = it->second;
    return true;
}

int32_t PropertyMaps::GetInteger(const std::string& id, int32_t defaultValue) const
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    return Find(mValues.integers, id, defaultValue);
}

bool PropertyMaps::GetBoolean(const std::string& id, bool defaultValue) const
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    return Find(mValues.booleans, id, defaultValue);
}

double PropertyMaps::GetDouble(const std::string& id, double defaultValue) const
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    return Find(mValues.reals, id, defaultValue);
}

std::vector<std::string> PropertyMaps::GetStringVector(const std::string& id) const
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    return Find(mValues.stringLists, id, std::vector<std::string>{});
}

PropertyValues PropertyMaps::Values() const
{
    std::lock_guard<std::mutex> lock(mMapsLock);
    return mValues;
}

} // namespace Tavo
