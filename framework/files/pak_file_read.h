#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/util/file_read.h"

class PakInterfaceBase;

namespace Tavo
{

// Reads a whole data file through the virtual file system (the mounted archives first, then the
// disk under the resource folder). The size is checked against maxBytes before anything is
// allocated; failures other than a missing file are logged once.
FileReadResult ReadPakFile(PakInterfaceBase& pak, const std::string& name, std::vector<uint8_t>& bytes,
                           uint64_t maxBytes = kMaxWholeFileBytes);
// The same through gPakInterface.
FileReadResult ReadPakFile(const std::string& name, std::vector<uint8_t>& bytes,
                           uint64_t maxBytes = kMaxWholeFileBytes);

} // namespace Tavo
