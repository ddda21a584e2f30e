#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace TestSupport
{

// A group whose assigner meets a missing id, and how far it gets.
struct ResourceStopCase
{
    const char* group;
    const char* missing;
    // The missing id's fetch position: the number of globals assigned before the stop.
    int assignedCount;
    std::vector<const char*> assigned;
    std::vector<const char*> kept;
};

const std::vector<ResourceStopCase>& ResourceStopCases();

// The value every global held before the run.
uint64_t PreviousResourceValue(int id);

// After the run: the globals fetched before the missing id hold newValue (id); every other global of
// the whole table still holds PreviousResourceValue.
void ExpectStoppedAt(const ResourceStopCase& c, const std::function<uint64_t(int id)>& newValue);

} // namespace TestSupport
