/*
 * Eases a value from a start to an end along a numbered curve. The animators turn a time into a
 * fraction of the interval, and CurveEvaluate blends the two values by what Shape gives for it.
 * The animators settle times at or beyond either end first, so they pass on only fractions between
 * 0 and 1; a direct call to CurveEvaluate uses its t unchecked.
 */
#include "effects/core/curves.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
float SmoothStep(float x)
{
    return 3 * x * x - 2 * x * x * x;
}

// Two parabolas meeting at 0.5, steep at the ends and flat in the middle: 0.25 gives 0.375 and
// 0.75 gives 0.625.
float FastInOut(float x)
{
    if (x <= 0.5f)
        return 2 * x - 2 * x * x;
    const float d = 2 * x - 1;
    return 0.5f + d * d / 2;
}

// The sine takes its angle in single precision, made from a double-precision product.
float SineOfTurns(float t)
{
    return std::sin(static_cast<float>(static_cast<double>(t) * 2.0 * std::numbers::pi));
}

float Shape(float t, int32_t curve)
{
    // A triangle, 0 at both ends and 1 at the middle. At t = 0.25 it is 0.5, which the fast-middle
    // curve turns into 0.25 and the slow-middle one into 0.75.
    const float bounce = 1 - std::fabs(2 * t - 1);
    switch (curve)
    {
    case CURVE_LINEAR:
        return t;
    case CURVE_EASE_IN:
        return t * t;
    case CURVE_EASE_OUT:
        return 2 * t - t * t;
    case CURVE_EASE_IN_OUT:
        return SmoothStep(SmoothStep(t));
    case CURVE_EASE_IN_OUT_WEAK:
        return SmoothStep(t);
    case CURVE_FAST_IN_OUT:
        return FastInOut(FastInOut(t));
    case CURVE_FAST_IN_OUT_WEAK:
        return FastInOut(t);
    case CURVE_BOUNCE:
        return bounce;
    case CURVE_BOUNCE_FAST_MIDDLE:
        return bounce * bounce;
    case CURVE_BOUNCE_SLOW_MIDDLE:
        return 2 * bounce - bounce * bounce;
    case CURVE_SIN_WAVE:
        // One full turn, negative in the second half, so the value swings to the far side of the
        // start.
        return SineOfTurns(t);
    case CURVE_EASE_SIN_WAVE:
        return SineOfTurns(SmoothStep(t));
    default:
        return 0;
    }
}

bool ReturnsToStart(int32_t curve)
{
    // Relies on these curves having consecutive numbers, 9 to 13.
    return curve >= CURVE_BOUNCE && curve <= CURVE_EASE_SIN_WAVE;
}
} // namespace

float CurveEvaluate(float t, float startValue, float endValue, int32_t curve)
{
    return startValue + (endValue - startValue) * Shape(t, curve);
}

float CurveAnimateFloat(int32_t timeStart, int32_t timeEnd, int32_t time, float valueStart, float valueEnd,
                        int32_t curve)
{
    // A constant curve from 10 to 20 stays at 10 until the end time, then jumps to 20.
    const float finalValue = ReturnsToStart(curve) ? valueStart : valueEnd;
    // Equal times would divide 0 by 0 at that time.
    if (timeStart == timeEnd)
        return time < timeStart ? valueStart : finalValue;
    // Widened to 64 bits because the difference of two int32 times can overflow.
    const float u = static_cast<float>(static_cast<int64_t>(time) - timeStart) /
                    static_cast<float>(static_cast<int64_t>(timeEnd) - timeStart);
    if (u <= 0)
        return valueStart;
    if (u < 1)
        return CurveEvaluate(u, valueStart, valueEnd, curve);
    return finalValue;
}

int32_t CurveAnimateInt(int32_t timeStart, int32_t timeEnd, int32_t time, int32_t valueStart, int32_t valueEnd,
                        int32_t curve)
{
    const float x = CurveAnimateFloat(timeStart, timeEnd, time, static_cast<float>(valueStart),
                                      static_cast<float>(valueEnd), curve);
    // Adding half away from zero and truncating turns 2.5 into 3 and -2.5 into -3. A NaN fails the
    // negated test that follows and becomes the minimum instead of reaching the cast.
    const double rounded = std::trunc(x > 0 ? x + 0.5f : x - 0.5f);
    // A float of two large ints can land just outside the int range.
    if (!(rounded > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (!(rounded < std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}
