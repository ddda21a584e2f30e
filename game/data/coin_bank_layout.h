#pragma once

#include <cstdint>

#include "framework/graphics/color.h"

// Where the coin bank's money is written on its picture, wherever the bank stands (in a level, in
// the garden, in the store): right-aligned to this x from the picture's left edge, on this baseline
// from its top, in light green.
inline constexpr int32_t kCoinBankMoneyRight = 116;
inline constexpr int32_t kCoinBankMoneyBaseline = 24;
inline constexpr Tavo::Color kCoinBankMoneyColour{180, 255, 90, 255};
