#include <map>

#include "game/data/resource_globals.h"

std::atomic<uint8_t> gResourceGlobalsChanged{0};

uint64_t ReadResourceGlobal(const ResourceGlobalEntry& entry)
{
    switch (entry.kind)
    {
    case ResourceGlobalKind::Image:
        return reinterpret_cast<uintptr_t>(*entry.address.image);
    case ResourceGlobalKind::Font:
        return reinterpret_cast<uintptr_t>(*entry.address.font);
    case ResourceGlobalKind::Sound:
        return static_cast<uint64_t>(*entry.address.sound);
    }
    return 0;
}

int32_t FindResourceId(uint64_t value)
{
    // Created once even when first calls race; destroyed at exit.
    static std::map<uint64_t, int32_t> gResourceIdMap;
    // Cleared before the reads: an assignment that starts later raises it again for the next call.
    if (gResourceGlobalsChanged.exchange(0) != 0)
    {
        gResourceIdMap.clear();
        // Ascending, replacing: two ids whose resources share one cached image keep the higher id.
        for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
            gResourceIdMap[ReadResourceGlobal(gResourceGlobalTable[id])] = id;
    }
    const auto found = gResourceIdMap.find(value);
    return found == gResourceIdMap.end() ? RESOURCE_ID_COUNT : found->second;
}
