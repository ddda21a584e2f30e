#pragma once

#include "framework/graphics/rect.h"

namespace Tavo
{

// The logical screen the game lays out and draws on, in its own pixels; the window shows it
// letterboxed at whatever size it has.
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;
inline constexpr Rect kScreenRect{0, 0, kScreenWidth, kScreenHeight};

} // namespace Tavo
