#pragma once

#include <cstdint>
#include <functional>

// The seed type of a packet falling from the sky: a type below owned that the player owns and that
// may fall (no sun makers, no plants that only help others, no upgrades), redrawn until one fits;
// then, by a chance that falls from 30 to 1 percent as the ziro holds 0 to 18 lily pads, a lily pad
// instead. -1, drawing nothing, when no type below owned fits.
// Whether any type below owned may fall and is owned.
bool AnyRainingSeedFits(int32_t owned, const std::function<bool(int32_t)>& ownsType);
int32_t PickRainingSeedType(int32_t owned, const std::function<bool(int32_t)>& ownsType, int32_t lilyPads);
