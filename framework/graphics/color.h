#pragma once

#include <cstdint>

namespace Tavo
{

// Four channels 0..255, not premultiplied. Kept as ints because callers compute with them freely
// before drawing.
struct Color
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;

    constexpr Color() = default;
    constexpr Color(int r, int g, int b, int a = 255) : red(r), green(g), blue(b), alpha(a) {}

    // 0xAARRGGBB, each channel taken modulo 256.
    constexpr uint32_t ToInt() const
    {
        return (uint32_t(alpha & 0xFF) << 24) | (uint32_t(red & 0xFF) << 16) | (uint32_t(green & 0xFF) << 8) |
               uint32_t(blue & 0xFF);
    }

    constexpr bool operator==(const Color&) const = default;
};

// A draw colour equal to this means "no tint".
inline constexpr Color kColorWhite{255, 255, 255, 255};
inline constexpr Color kColorBlack{0, 0, 0, 255};

// 0 normal (source-alpha blending), 1 additive.
enum DrawMode : int
{
    DRAWMODE_NORMAL = 0,
    DRAWMODE_ADDITIVE = 1,
};

} // namespace Tavo
