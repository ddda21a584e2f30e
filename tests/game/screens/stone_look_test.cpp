/*
 * Checks how a stone button is put together: the row of left cap, repeated middle and right cap,
 * and the white label centred on it. Both tables of cases run the same way: each pass sets up its
 * own resource globals and recording target, makes one draw call, then compares what was recorded
 * with hand-worked positions. Two further tests cover drawing when the globals have not been given
 * pieces or fonts, where the calls must leave no trace on the target.
 */
#include "game/services/stone_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "game/data/resource_globals.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/game/screens/button_draw_log.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

namespace
{

struct TilingCase
{
    const char* name;
    int middleWidth;
    int middleHeight;
    int width;
    bool pressed;
    // Compared as a whole, so order, count and position of the draws all matter.
    std::vector<std::string> expected;
};

// Caps 12 and 14 wide, drawn from (30, 40).
TEST(StoneLook, DrawStonePieces_RepeatsTheMiddleAsOftenAsItFitsBetweenTheCaps)
{
    // The middle count is (width - 12 - 14) / middleWidth, rounded down and never below zero.
    // Width 100 leaves 74, so three middles of 20 fit and the right cap lands at 42 + 60 = 102.
    // Width 105 leaves 79, one short of a fourth, and the draws stay the same.
    const TilingCase cases[] = {
        {"ThreeFit", 20, 33, 100, false, {"LEFT 30,40", "MIDDLE 42,40", "MIDDLE 62,40", "MIDDLE 82,40", "RIGHT 102,40"}},
        {"PartOfAFourthIsLeftOut", 20, 33, 105, false,
         {"LEFT 30,40", "MIDDLE 42,40", "MIDDLE 62,40", "MIDDLE 82,40", "RIGHT 102,40"}},
        {"PressedUsesTheDownPieces", 20, 33, 46, true, {"DOWN_LEFT 30,40", "DOWN_MIDDLE 42,40", "DOWN_RIGHT 62,40"}},
        {"ExactlyTheCaps", 20, 33, 26, false, {"LEFT 30,40", "RIGHT 42,40"}},
        // Narrower than its caps: the right cap follows the left one and the look is wider than the button.
        {"NarrowerThanTheCaps", 20, 33, 10, false, {"LEFT 30,40", "RIGHT 42,40"}},
        {"NegativeWidth", 20, 33, -200, false, {"LEFT 30,40", "RIGHT 42,40"}},
        {"MiddleOfWidthZero", 0, 33, 100, false, {"LEFT 30,40", "RIGHT 42,40"}},
        {"MiddleOfHeightZero", 20, 0, 100, false, {"LEFT 30,40", "RIGHT 42,40"}},
    };
    for (const TilingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::ScopedResourceGlobals globals;
        // Built anew for each case because the middle's size varies, including the zero sizes that
        // must yield no middles.
        ButtonTest::StonePieces pieces(12, c.middleWidth, 14, c.middleHeight);
        TestSupport::RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        DrawStonePieces(&g, 30, 40, c.width, c.pressed);
        EXPECT_EQ(ButtonTest::ImageDraws(target, pieces.names), c.expected);
    }
}

TEST(StoneLook, DrawStonePieces_DrawsNothingWithoutItsPieces)
{
    TestSupport::ScopedResourceGlobals globals;
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    DrawStonePieces(&g, 0, 0, 100, false);
    DrawStonePieces(&g, 0, 0, 100, true);
    EXPECT_TRUE(target.calls.empty());
}

struct LabelCase
{
    const char* name;
    bool highlighted;
    int x;
    int y;
    int width;
    int height;
    int expectedX;
    int expectedY;
};

// The plain font is 10 per character and the bright one 7, both with ascent 12: the label is
// always placed by the plain font's width.
TEST(StoneLook, DrawStoneLabel_CentresTheWhiteLabelMeasuredWithThePlainFont)
{
    // Four characters at 10 each make the 40 in the sums. Measuring with the bright font would
    // give 28 and put the highlighted label at x 37 instead of 31. In the tallest case, (50 + 12 -
    // 2 - 1) / 2 is 29 after rounding down, hence y 25.
    const LabelCase cases[] = {
        // x + 1 + (100 - 40) / 2; y - 4 + (33 + 12 - 2 - 1) / 2
        {"Plain", false, 0, 0, 100, 33, 31, 17},
        {"BrightKeepsThePlace", true, 0, 0, 100, 33, 31, 17},
        {"MovedCorner", false, 1, 1, 100, 33, 32, 18},
        // (35 - 40) / 2 truncates toward zero to -2.
        {"NarrowerThanTheLabel", false, 0, 0, 35, 33, -1, 17},
        {"Taller", false, 0, 0, 60, 50, 11, 25},
    };
    for (const LabelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::ScopedResourceGlobals globals;
        TestSupport::TestFont plain(10, 12, 16);
        TestSupport::TestFont bright(7, 12, 16);
        // The globals point at locals of this pass, so these pointers are good only until it ends.
        FONT_DERADAVOZIRIDIZ18GREENINSET = &plain;
        FONT_DERADAVOZIRIDIZ18BRIGHTGREENINSET = &bright;
        TestSupport::RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        DrawStoneLabel(&g, c.x, c.y, c.width, c.height, "Okay", c.highlighted);

        TestSupport::TestFont& used = c.highlighted ? bright : plain;
        const TestSupport::TestFont& unused = c.highlighted ? plain : bright;
        // ASSERT rather than EXPECT, since calls[0] is read below and must exist.
        ASSERT_EQ(used.calls.size(), 1u);
        EXPECT_TRUE(unused.calls.empty());
        EXPECT_EQ(used.calls[0].x, c.expectedX);
        EXPECT_EQ(used.calls[0].y, c.expectedY);
        EXPECT_EQ(used.calls[0].text, "Okay");
        EXPECT_EQ(used.calls[0].color, Tavo::kColorWhite);
    }
}

TEST(StoneLook, DrawStoneLabel_SkipsTheLabelWithoutItsFonts)
{
    TestSupport::ScopedResourceGlobals globals;
    TestSupport::TestFont plain;
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    DrawStoneLabel(&g, 0, 0, 100, 33, "Okay", false);
    // Now the font to draw with is set but the plain one used for measuring is not, so the
    // highlighted label must still be skipped.
    FONT_DERADAVOZIRIDIZ18BRIGHTGREENINSET = &plain;
    DrawStoneLabel(&g, 0, 0, 100, 33, "Okay", true);
    EXPECT_TRUE(plain.calls.empty());
    EXPECT_TRUE(target.calls.empty());
}

} // namespace
