/*
 * Checks how FitViewport places the largest 4:3 picture in a window, worked out once in
 * framebuffer pixels and once in window units. It also checks that impossible sizes are refused
 * without touching the results.
 */
#include <gtest/gtest.h>

#include "framework/graphics/gl_interface.h"

using Tavo::GLInterface;
using Tavo::Rect;

TEST(GLInterfaceViewport, FitViewport_CentresTheLargestFourByThreeArea)
{
    struct Case
    {
        // The window's size in pixels, then in units. They differ on dense displays, as in the
        // 3840 by 2160 case.
        int pw, ph, uw, uh;
        Rect pixels;
        Rect units;
    };
    // A height of 1080 allows a width of 1440, leaving (1920 - 1440) / 2 = 240 on each side.
    // Divisions truncate, so a spare single pixel gives a bar of 0.
    const Case cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {1920, 1080, 1920, 1080, {240, 0, 1440, 1080}, {240, 0, 1440, 1080}},   // bars left and right
        {800, 1000, 800, 1000, {0, 200, 800, 600}, {0, 200, 800, 600}},         // bars above and below
        {3840, 2160, 1920, 1080, {480, 0, 2880, 2160}, {240, 0, 1440, 1080}},   // high pixel density
        {1, 1, 1, 1, {0, 0, 1, 0}, {0, 0, 1, 0}},                               // a window of one pixel
        {1001, 750, 1001, 750, {0, 0, 1000, 750}, {0, 0, 1000, 750}},           // odd width: truncated
        // Products past 32 bits.
        {2000000000, 1000000000, 2000000000, 1000000000, {333333333, 0, 1333333333, 1000000000},
         {333333333, 0, 1333333333, 1000000000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.pw << "x" << c.ph);
        Rect pixels, units;
        ASSERT_TRUE(GLInterface::FitViewport(c.pw, c.ph, c.uw, c.uh, pixels, units));
        EXPECT_EQ(pixels, c.pixels);
        EXPECT_EQ(units, c.units);
    }
}

TEST(GLInterfaceViewport, FitViewport_RefusesEmptyWindow)
{
    const int sizes[][4] = {{0, 600, 800, 600}, {800, 0, 800, 600}, {800, 600, 0, 600}, {800, 600, 800, -1}};
    for (const auto& s : sizes)
    {
        // Recognisable values, so that a write made before the refusal would show.
        Rect pixels{1, 2, 3, 4};
        Rect units{5, 6, 7, 8};
        EXPECT_FALSE(GLInterface::FitViewport(s[0], s[1], s[2], s[3], pixels, units));
        EXPECT_EQ(pixels, (Rect{1, 2, 3, 4}));
        EXPECT_EQ(units, (Rect{5, 6, 7, 8}));
    }
}
