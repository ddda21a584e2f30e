/*
 * Checks the arithmetic that keeps a 4:3 picture centred in a window of another shape, and the way
 * back from a window position to the picture's own coordinates. The fit yields one rectangle in
 * pixels and one in window units; the mapping tests use the 1920 by 1080 fit as their source.
 */
#include <gtest/gtest.h>

#include "framework/app/letterbox.h"

using Tavo::ViewRect;

TEST(Letterbox, FitViewport_CentresTheLargestFourByThreeArea)
{
    struct Case
    {
        // Window size in pixels, then in window units; the two differ on dense displays, and each
        // gets its own rectangle. For 1920 by 1080 the height limits: 1080 * 4 / 3 = 1440 wide,
        // leaving (1920 - 1440) / 2 = 240 on each side.
        int pw, ph, uw, uh;
        ViewRect pixels;
        ViewRect units;
    };
    const Case cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {1920, 1080, 1920, 1080, {240, 0, 1440, 1080}, {240, 0, 1440, 1080}},   // bars left and right
        {800, 1000, 800, 1000, {0, 200, 800, 600}, {0, 200, 800, 600}},         // bars above and below
        {3840, 2160, 1920, 1080, {480, 0, 2880, 2160}, {240, 0, 1440, 1080}},   // high pixel density
        {1, 1, 1, 1, {0, 0, 1, 0}, {0, 0, 1, 0}},                               // a window of one pixel
        {1001, 750, 1001, 750, {0, 0, 1000, 750}, {0, 0, 1000, 750}},           // odd width: truncated
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.pw << "x" << c.ph);
        Tavo::ViewportFit fit;
        ASSERT_TRUE(Tavo::FitViewport(c.pw, c.ph, c.uw, c.uh, fit));
        EXPECT_EQ(fit.pixels, c.pixels);
        EXPECT_EQ(fit.windowUnits, c.units);
    }
}

TEST(Letterbox, FitViewport_RefusesEmptyWindow)
{
    const int sizes[][4] = {{0, 600, 800, 600}, {800, 0, 800, 600}, {800, 600, 0, 600}, {800, 600, 800, -1}};
    for (const auto& s : sizes)
    {
        Tavo::ViewportFit fit;
        // Marker values, to show that a refused call leaves the caller's rectangle as it was.
        fit.pixels = {1, 2, 3, 4};
        EXPECT_FALSE(Tavo::FitViewport(s[0], s[1], s[2], s[3], fit));
        EXPECT_EQ(fit.pixels, (ViewRect{1, 2, 3, 4}));
    }
}

TEST(Letterbox, MapWindowToLogical_MapsThroughOffsetAndScale)
{
    const ViewRect screen{0, 0, 800, 600};
    const ViewRect wide{240, 0, 1440, 1080};
    struct Case
    {
        ViewRect source;
        float x, y;
        int lx, ly;
    };
    // Subtract the source's offset, then scale: (960 - 240) * 800 / 1440 = 400. In the left bar,
    // -240 * 800 / 1440 = -133.3 becomes -133, cut toward zero.
    const Case cases[] = {
        {wide, 240.0f, 0.0f, 0, 0},
        {wide, 1680.0f, 1080.0f, 800, 600},
        {wide, 960.9f, 540.0f, 400, 300}, // truncated to whole window units first
        {wide, 0.0f, 10.0f, -133, 5},     // in the left bar: outside the screen, not clipped
        {screen, 799.0f, 599.0f, 799, 599},
        {ViewRect{0, 0, 0, 0}, 50.0f, 50.0f, 0, 0}, // nothing drawn: no division by zero
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        int lx = -1;
        int ly = -1;
        Tavo::MapWindowToLogical(screen, c.source, c.x, c.y, lx, ly);
        EXPECT_EQ(lx, c.lx);
        EXPECT_EQ(ly, c.ly);
    }
}
