// Loads arbitrary bytes as the settings file and reads values back into small areas.
#include "framework/app/regemu.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzScratchFolder() + "/registry.regemu";
    if (!FuzzWriteFile(path, data, size))
        return 0;
    RegEmu store;
    store.Load(path);
    for (const auto& [key, values] : store.GetKeys())
    {
        for (const auto& [name, value] : values)
        {
            (void)key;
            (void)value;
            int32_t type = 0;
            int32_t length = 0;
            uint8_t area[8];
            RegistryReadValue(store, "Game", name, type, area, sizeof area, length);
        }
    }
    FrameworkSettings settings;
    ReadFrameworkSettings(
        [&](const std::string& name, int32_t& type, uint8_t* area, int32_t capacity, int32_t& length) {
            return RegistryReadValue(store, "Game", name, type, area, capacity, length);
        },
        settings);
    return 0;
}
