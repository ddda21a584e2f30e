#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{

// Writes 0xAARRGGBB pixels as an RGBA PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

} // namespace TestSupport
