#pragma once

#include <atomic>
#include <cstdint>
#include <span>

namespace Tavo
{
class MemoryImage;
class _Font;
class ResourceManager;
} // namespace Tavo

// The resource id of a resource is the index of its global in gResourceGlobalTable. Saved games
// store these numbers, so the table's order never changes. RESOURCE_ID_COUNT is the id of no resource.
inline constexpr int32_t RESOURCE_ID_COUNT = 879;

// The kind follows the getter that fills the global, not the prefix of its name.
enum class ResourceGlobalKind : uint8_t
{
    Image,
    Font,
    Sound,
};

struct ResourceGlobalEntry
{
    ResourceGlobalKind kind;
    // The member that kind names is the one set.
    union
    {
        Tavo::MemoryImage** image;
        Tavo::_Font** font;
        int64_t* sound;
    } address;
};

extern const ResourceGlobalEntry gResourceGlobalTable[RESOURCE_ID_COUNT];

// The global's current value as 64 bits: the pointer, or the sound id.
uint64_t ReadResourceGlobal(const ResourceGlobalEntry& entry);

// Raised by every assigner before its first lookup; FindResourceId clears it when it rebuilds its map.
// Assigners run on the loading thread as well as the main thread.
extern std::atomic<uint8_t> gResourceGlobalsChanged;

// One id of a group, in the order its assigner fetches them.
struct ResourceFetch
{
    int16_t id;
    const char* text;
};

// Sets gResourceGlobalsChanged, then fetches each id from the manager with the getter of its kind
// and stores the result in its global. The first lookup that throws Tavo::ResourceManagerException
// ends the run with false: the globals fetched before it hold their new values, the rest keep theirs.
// Any other exception passes through.
bool AssignResourceGroupGlobals(Tavo::ResourceManager* manager, std::span<const ResourceFetch> fetches);

struct ResourceGroupAssigner
{
    const char* name;
    bool (*assign)(Tavo::ResourceManager* manager);
};

inline constexpr int kResourceGroupCount = 29;
extern const ResourceGroupAssigner gResourceGroupAssigners[kResourceGroupCount];

// Runs the assigner of the group whose name equals groupName byte for byte. A name of no group
// (other letter case included) assigns nothing: it logs one line and returns false.
bool AssignResourceGlobals(Tavo::ResourceManager* manager, const char* groupName);

// The resource id of the global that holds value (a pointer or a sound id), the highest such id when
// several do, or RESOURCE_ID_COUNT when none does. The map is rebuilt from the globals at the first
// call after an assigner ran. Main thread only, and never while an assigner runs.
int32_t FindResourceId(uint64_t value);
