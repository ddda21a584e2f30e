#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/app/app_settings.h"
#include "framework/app/regemu.h"

namespace TestSupport
{

// The number stored under name and registryKey in the settings file at path, as a later start
// would read it; nullopt when it is absent or not a number.
inline std::optional<int32_t> StoredNumber(const std::string& path, const std::string& registryKey,
                                           const std::string& name)
{
    RegEmu store;
    store.Load(path);
    int32_t type = 0;
    uint8_t data[4] = {};
    int32_t length = 0;
    if (!Tavo::RegistryReadValue(store, registryKey, name, type, data, 4, length) || type != kRegEmuTypeNumber ||
        length != 4)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                                static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24);
}

} // namespace TestSupport
