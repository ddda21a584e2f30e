#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/graphics/memory_image.h"

namespace TestSupport
{

// A memory image of the given size whose pixel (x, y) is pattern(x, y) (0xAARRGGBB), in columns
// cels across, listed with the registry (none when null).
std::unique_ptr<Tavo::MemoryImage> PatternImage(Tavo::ImageRegistry* registry, int width, int height,
                                                const std::function<uint32_t(int x, int y)>& pattern, int columns = 1);

// True when each colour channel of two 0xAARRGGBB pixels differs by at most tolerance levels;
// alpha too when withAlpha is set. Drawing paths may round a level or a few off.
bool ChannelsWithin(uint32_t actual, uint32_t expected, int tolerance, bool withAlpha = false);

} // namespace TestSupport
