// Loads arbitrary bytes as the settings file and reads values back into small areas.
#include "framework/app/app_settings.h"
#include "framework/app/regemu.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegEmu store;
    if (store.LoadBytes(std::span<const uint8_t>(data, size), "registry.regemu"))
    {
        // What was read writes back to the same bytes it would load from.
        std::vector<uint8_t> saved = store.ToBytes();
        RegEmu again;
        if (!again.LoadBytes(saved, "again") || again.ToBytes() != saved)
            __builtin_trap();
    }
    static const char* const kNames[] = {"MusicVolume", "SfxVolume", "Muted",  "ScreenMode",   "PreferredX",
                                         "PreferredY",  "CustomCursors", "InProgress", "WaitForVSync", "CurUser",
                                         "Audio\\Level"};
    for (const char* name : kNames)
    {
        int32_t type = 0;
        int32_t length = 0;
        uint8_t area[8];
        Tavo::RegistryReadValue(store, "Game", name, type, area, sizeof area, length);
    }
    return 0;
}
