// Reads arbitrary bytes as the resource manifest, as a text and as "properties/resources.xml" of the
// virtual file system, then loads every group it declared (without an application nothing loads
// from a file, so this walks the records, the references between fonts and the error paths).
#include <string>
#include <vector>

#include "framework/files/pak_interface.h"
#include "framework/resources/resource_manager.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/scoped_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

namespace
{
void LoadEveryGroup(Tavo::ResourceManager& manager)
{
    std::vector<std::string> names;
    for (const auto& [name, records] : manager.groupMap)
        names.push_back(name);
    for (const std::string& name : names)
    {
        manager.LoadGroup(name);
        for (const Tavo::ResourceManager::BaseRes* record : manager.groupMap[name])
        {
            try
            {
                manager.GetFontOrThrow(record->id);
            }
            catch (const Tavo::ResourceManagerException&)
            {
            }
        }
    }
    manager.UnloadGroup(std::string());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        Tavo::ResourceManager manager(nullptr);
        manager.ParseManifestText(std::string(reinterpret_cast<const char*>(data), size));
        LoadEveryGroup(manager);
    }
    TestSupport::ScopedPakInterface pak;
    if (pak.Get().MountPakBytes(FuzzArchiveWithEntry("properties/resources.xml", data, size), "fuzz.pak"))
    {
        Tavo::ResourceManager manager(nullptr);
        manager.ParseManifestFile("properties/resources.xml");
    }
    return 0;
}
