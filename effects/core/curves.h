#pragma once

#include <cstdint>

// Curve shapes over 0..1, stored as 32-bit integers in float-track nodes and passed to the
// animators. 0, 8 and any value not listed give the shape 0.
enum CurveType : int32_t
{
    CURVE_CONSTANT = 0,
    CURVE_LINEAR = 1,
    CURVE_EASE_IN = 2,
    CURVE_EASE_OUT = 3,
    CURVE_EASE_IN_OUT = 4,
    CURVE_EASE_IN_OUT_WEAK = 5,
    CURVE_FAST_IN_OUT = 6,
    CURVE_FAST_IN_OUT_WEAK = 7,
    CURVE_BOUNCE = 9,
    CURVE_BOUNCE_FAST_MIDDLE = 10,
    CURVE_BOUNCE_SLOW_MIDDLE = 11,
    CURVE_SIN_WAVE = 12,
    CURVE_EASE_SIN_WAVE = 13,
};

// start + (end - start) x shape(t).
float CurveEvaluate(float t, float startValue, float endValue, int32_t curve);

// Eases a value between two times (usually update counts): the start value up to the start time,
// the curve between the times, the end value from the end time on, except that the curves that
// return to where they began (bounce and sine, 9 to 13) give the start value there. Equal start
// and end times give the start value before that time and the final value from it on.
float CurveAnimateFloat(int32_t timeStart, int32_t timeEnd, int32_t time, float valueStart, float valueEnd,
                        int32_t curve);
// The same, rounded half away from zero (and held inside the int range).
int32_t CurveAnimateInt(int32_t timeStart, int32_t timeEnd, int32_t time, int32_t valueStart, int32_t valueEnd,
                        int32_t curve);
