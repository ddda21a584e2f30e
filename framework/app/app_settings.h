#pragma once

#include <cstdint>
#include <string>

#include "framework/app/regemu.h"

namespace Tavo
{

// The key path ("SOFTWARE\" and the registry key, normalised like a file path with "\" separators)
// and the value name of a value. A name holding "\" moves its part before the last one into the
// key path.
void MakeRegistryPath(const std::string& registryKey, const std::string& name, std::string& keyPath,
                      std::string& valueName);

// Stores one value under the registry key and saves. False when the key is empty or the save fails.
bool RegistryWriteValue(RegEmu& store, const std::string& registryKey, const std::string& name, int32_t type,
                        const uint8_t* data, int32_t length);
// Fetches one value into the caller's area of capacity bytes. False, leaving the outputs alone,
// when the key is empty, the key or value is missing, or the value does not fit the area.
bool RegistryReadValue(const RegEmu& store, const std::string& registryKey, const std::string& name, int32_t& type,
                       uint8_t* data, int32_t capacity, int32_t& length);

} // namespace Tavo
