#pragma once

#include <array>
#include <cstdint>

#include "game/data/resource_globals.h"

namespace TestSupport
{

// Stores a value of the global's kind; a pointer value is never dereferenced by the code under test.
inline void SetResourceGlobal(int32_t id, uint64_t value)
{
    const ResourceGlobalEntry& entry = gResourceGlobalTable[id];
    switch (entry.kind)
    {
    case ResourceGlobalKind::Image:
        *entry.address.image = reinterpret_cast<Tavo::MemoryImage*>(static_cast<uintptr_t>(value));
        break;
    case ResourceGlobalKind::Font:
        *entry.address.font = reinterpret_cast<Tavo::_Font*>(static_cast<uintptr_t>(value));
        break;
    case ResourceGlobalKind::Sound:
        *entry.address.sound = static_cast<int64_t>(value);
        break;
    }
}

// Zeroes every resource global for the guard's lifetime and puts the previous values back, raising
// gResourceGlobalsChanged both times so that no test sees another's reverse map.
class ScopedResourceGlobals
{
public:
    ScopedResourceGlobals()
    {
        for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
        {
            mSaved[static_cast<size_t>(id)] = ReadResourceGlobal(gResourceGlobalTable[id]);
            SetResourceGlobal(id, 0);
        }
        gResourceGlobalsChanged = 1;
    }
    ~ScopedResourceGlobals()
    {
        for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
            SetResourceGlobal(id, mSaved[static_cast<size_t>(id)]);
        gResourceGlobalsChanged = 1;
    }
    ScopedResourceGlobals(const ScopedResourceGlobals&) = delete;
    ScopedResourceGlobals& operator=(const ScopedResourceGlobals&) = delete;

private:
    std::array<uint64_t, RESOURCE_ID_COUNT> mSaved{};
};

} // namespace TestSupport
