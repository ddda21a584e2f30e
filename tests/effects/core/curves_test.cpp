/*
 * Checks the curve shapes at hand-computed points, then the animate functions that turn a time
 * into a fraction of a span, shape it and blend between two values. The integer form also rounds
 * and has to stay in range at the extremes.
 */
#include "effects/core/curves.h"

#include <gtest/gtest.h>

#include <string>

TEST(CurveEvaluate, EachCurveHasItsShape)
{
    struct Case
    {
        int32_t curve;
        float t;
        float shape;
    };
    // The plain ease-in-out is the weak one applied twice: 3t^2 - 2t^3 takes 0.25 to 0.15625, and
    // that to 0.06561279296875.
    const Case cases[] = {
        {CURVE_LINEAR, 0.25f, 0.25f},
        {CURVE_EASE_IN, 0.5f, 0.25f},
        {CURVE_EASE_OUT, 0.5f, 0.75f},
        {CURVE_EASE_IN_OUT_WEAK, 0.25f, 0.15625f},
        {CURVE_EASE_IN_OUT, 0.25f, 0.06561279296875f},
        {CURVE_FAST_IN_OUT_WEAK, 0.25f, 0.375f},
        {CURVE_FAST_IN_OUT_WEAK, 0.75f, 0.625f},
        {CURVE_FAST_IN_OUT, 0.25f, 0.46875f},
        {CURVE_BOUNCE, 0.25f, 0.5f},
        {CURVE_BOUNCE, 1.0f, 0.0f},
        {CURVE_BOUNCE_FAST_MIDDLE, 0.25f, 0.25f},
        {CURVE_BOUNCE_SLOW_MIDDLE, 0.25f, 0.75f},
        {CURVE_SIN_WAVE, 0.25f, 1.0f},
        {CURVE_SIN_WAVE, 0.75f, -1.0f},
        {CURVE_EASE_SIN_WAVE, 0.5f, 0.0f},
        {CURVE_CONSTANT, 0.5f, 0.0f},
        {8, 0.5f, 0.0f},
        {99, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("curve " + std::to_string(c.curve) + " at " + std::to_string(c.t));
        // Shape 0 reads 10 and shape 1 reads 20; the sine's -1 gives 0, so results may leave the
        // range between the ends.
        EXPECT_NEAR(CurveEvaluate(c.t, 10, 20, c.curve), 10 + 10 * c.shape, 1e-5f);
    }
}

TEST(CurveAnimate, EasesBetweenTheTimesAndHoldsOutsideThem)
{
    struct Case
    {
        int32_t time;
        int32_t curve;
        int32_t value;
    };
    // Ease-in at 25 gives 0.0625 * 255 = 15.94, which rounds to 16.
    const Case cases[] = {
        {50, CURVE_LINEAR, 128},        // 127.5 rounds away from zero
        {100, CURVE_LINEAR, 255},       {150, CURVE_LINEAR, 255},  {-5, CURVE_LINEAR, 0},
        {0, CURVE_LINEAR, 0},           {100, CURVE_BOUNCE, 0},    {100, CURVE_EASE_SIN_WAVE, 0},
        {50, CURVE_BOUNCE, 255},        {25, CURVE_EASE_IN, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("time " + std::to_string(c.time) + " curve " + std::to_string(c.curve));
        EXPECT_EQ(CurveAnimateInt(0, 100, c.time, 0, 255, c.curve), c.value);
    }
    EXPECT_EQ(CurveAnimateInt(0, 100, 50, 0, -255, CURVE_LINEAR), -128);
    EXPECT_FLOAT_EQ(CurveAnimateFloat(10, 20, 15, 1, 2, CURVE_LINEAR), 1.5f);
}

TEST(CurveAnimate, EqualTimesGiveTheStartBeforeAndTheFinalValueFromThen)
{
    EXPECT_EQ(CurveAnimateInt(30, 30, 29, 1, 9, CURVE_LINEAR), 1);
    EXPECT_EQ(CurveAnimateInt(30, 30, 30, 1, 9, CURVE_LINEAR), 9);
    EXPECT_EQ(CurveAnimateInt(30, 30, 31, 1, 9, CURVE_LINEAR), 9);
    // From the shared time on the curve stands at its end, where bounce and sine have shape 0, so
    // the result is the start value.
    EXPECT_EQ(CurveAnimateInt(30, 30, 30, 1, 9, CURVE_BOUNCE), 1);
    EXPECT_EQ(CurveAnimateInt(30, 30, 30, 1, 9, CURVE_SIN_WAVE), 1);
}

TEST(CurveAnimate, ExtremeValuesStayInsideTheIntRange)
{
    // The nearest float to INT32_MAX is 2147483648, one too many for an int32_t, so a float result
    // has to be limited before conversion.
    EXPECT_EQ(CurveAnimateInt(0, 1, 5, 0, INT32_MAX, CURVE_LINEAR), INT32_MAX);
    EXPECT_EQ(CurveAnimateInt(0, 1, 5, 0, INT32_MIN, CURVE_LINEAR), INT32_MIN);
    // The span is 4294967295, too long for a 32-bit signed subtraction.
    EXPECT_EQ(CurveAnimateInt(INT32_MIN, INT32_MAX, 0, 0, 100, CURVE_LINEAR), 50);
}
