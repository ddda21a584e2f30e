#pragma once

#include <cmath>
#include <cstdint>

// Conversions shared by particles, emitters, cross-fades and trails.

// age / (duration - 1): where a life of one update or less leaves no interval, the life is at its
// end (1) rather than 0 / 0.
inline float LifeFraction(int32_t age, int32_t duration)
{
    if (duration <= 1)
        return 1.0f;
    return static_cast<float>(age) / static_cast<float>(duration - 1);
}

// A track value made into a count, a duration or a frame: truncated, NaN as 0, clamped to 32 bits.
inline int32_t TrackValueToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    if (value >= 2147483520.0f)
        return 2147483520;
    return static_cast<int32_t>(value);
}

// Rounded half away from zero and clamped to 0..255; NaN as 0.
inline int32_t ClampColorComponent(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<int32_t>(std::round(value));
}

inline constexpr float kFloatEpsilon = 0.00000012f;
inline constexpr float kPi = 3.14159265358979323846f;
