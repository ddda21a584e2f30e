/*
 * Checks the drawing context by giving it a target that records calls, so the tests compare the
 * rectangles, colours and modes handed on, not pixels. The usual path is to build a target, put a
 * Graphics on it, set its state, draw, and read target.calls; the text tests also put a TestFont
 * into the context and read font.calls. Coordinates are translated, truncated to whole pixels and
 * cut to clipRect on the way, so the expected values are worked out after those steps. The
 * table-driven tests build new objects for each case, so neither recorded calls nor context state
 * carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "tests/support/recording_draw_observer.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

using namespace Tavo;
using TestSupport::RecordingImage;
using TestSupport::TestFont;

namespace
{

// A source image that is never drawn into.
class SourceImage : public Image
{
public:
    // Writes the size and cel counts straight into the inherited fields and creates no pixels.
    // That is enough here because the tests look at the recorded source and destination
    // rectangles, which follow from these four numbers.
    SourceImage(int w, int h, int columns = 1, int rows = 1)
    {
        width = w;
        height = h;
        celColumns = columns;
        celRows = rows;
    }
};

} // namespace

// Fixes the defaults that later tests lean on without setting them: black with full alpha, normal
// mode, tags on, no tinting and no font. A changed default would shift expectations in other tests
// too.
TEST(Graphics, NewContextClipsToItsImageAndDrawsPlainBlack)
{
    RecordingImage target(100, 50);
    Graphics g(&target);
    EXPECT_EQ(g.clipRect, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(g.color, (Color{0, 0, 0, 255}));
    EXPECT_EQ(g.drawMode, DRAWMODE_NORMAL);
    EXPECT_FALSE(g.colorizeImages);
    EXPECT_TRUE(g.writeColoredString);
    EXPECT_TRUE(g.linearFilter);
    EXPECT_FALSE(g.destinationIsGL);
    EXPECT_EQ(g.font, nullptr);
}

// With no target there are no recorded calls to read, so the draws pass by returning normally. The
// clip rectangle does the rest of the checking: it starts empty and must stay empty.
TEST(Graphics, WithoutDestinationDrawsNothing)
{
    Graphics g;
    EXPECT_EQ(g.clipRect, (Rect{0, 0, 0, 0}));
    SourceImage image(10, 10);
    g.FillRect(0, 0, 10, 10);
    g.DrawImage(&image, 0, 0);
    // A clip is limited to the destination's area. Without a destination that area is empty, so
    // asking for 5 by 5 still leaves zeros.
    g.SetClipRect(0, 0, 5, 5);
    EXPECT_EQ(g.clipRect, (Rect{0, 0, 0, 0}));
}

TEST(Graphics, PopStateRestoresEveryFieldAndIgnoresAnEmptyStack)
{
    RecordingImage target(100, 100);
    TestFont font;
    Graphics g(&target);
    g.PopState(); // empty: nothing happens
    // Saves the untouched state. Everything changed below must return to these values, so a field
    // added to the context but left out of the saved state would show up here once it is checked.
    g.PushState();
    g.translateX = 5;
    g.translateY = 6;
    g.scaleX = 2;
    g.color = Color{1, 2, 3, 4};
    g.font = &font;
    g.drawMode = DRAWMODE_ADDITIVE;
    g.colorizeImages = true;
    g.fastStretch = true;
    g.writeColoredString = false;
    g.linearFilter = false;
    g.ClipRect(10, 10, 20, 20);
    {
        // The guard takes no snapshot of its own: it pops on leaving the scope and relies on the
        // PushState above. Had it pushed on entry, its pop would bring back the changed values and
        // the checks below would fail.
        GraphicsStateGuard guard(&g);
    }
    EXPECT_EQ(g.translateX, 0);
    EXPECT_EQ(g.translateY, 0);
    EXPECT_EQ(g.scaleX, 1);
    EXPECT_EQ(g.color, (Color{0, 0, 0, 255}));
    EXPECT_EQ(g.font, nullptr);
    EXPECT_EQ(g.drawMode, DRAWMODE_NORMAL);
    EXPECT_FALSE(g.colorizeImages);
    EXPECT_FALSE(g.fastStretch);
    EXPECT_TRUE(g.writeColoredString);
    EXPECT_TRUE(g.linearFilter);
    EXPECT_EQ(g.clipRect, (Rect{0, 0, 100, 100}));
}

// The colour is changed after the push, so the saved state and the current one differ. Had the
// copy inherited the stack, its PopState would turn the colour back to black instead of leaving 9,
// 9, 9, 9.
TEST(Graphics, ACopyTakesTheStateButNotTheStack)
{
    RecordingImage target(100, 100);
    Graphics g(&target);
    g.PushState();
    g.color = Color{9, 9, 9, 9};
    Graphics copy(g);
    EXPECT_EQ(copy.color, g.color);
    copy.PopState(); // its stack is empty
    EXPECT_EQ(copy.color, (Color{9, 9, 9, 9}));
}

// SetClipRect replaces the clip and limits it to the image, while ClipRect cuts the clip already
// in force. Both add the translation first, so the order of the two calls matters in every case.
TEST(Graphics, ClipOperationsTranslateAndIntersect)
{
    struct Case
    {
        const char* name;
        float tx, ty;
        Rect set;
        Rect narrow;
        Rect expectedAfterSet;
        Rect expectedAfterNarrow;
    };
    // In "translated", 10 + 5.9 is cut to 15, and the narrowing rectangle covers 5 to 15, which
    // just touches the clip: the result keeps position 15, 15 with no size. In "past the edge" the
    // two rectangles are apart, and the result is all zeros. In "negative translation", -0.7 goes
    // to 0; rounding down would give -1 and lose a row and a column.
    const Case cases[] = {
        {"inside", 0, 0, {10, 10, 50, 50}, {20, 0, 100, 30}, {10, 10, 50, 50}, {20, 10, 40, 20}},
        {"translated", 5.9f, 5.9f, {10, 10, 50, 50}, {0, 0, 10, 10}, {15, 15, 50, 50}, {15, 15, 0, 0}},
        {"past the edge", 0, 0, {150, 150, 100, 100}, {0, 0, 10, 10}, {150, 150, 50, 50}, {0, 0, 0, 0}},
        {"outside the image", 0, 0, {250, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"negative translation", -0.7f, -0.7f, {0, 0, 10, 10}, {0, 0, 5, 5}, {0, 0, 10, 10}, {0, 0, 5, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingImage target(200, 200);
        Graphics g(&target);
        g.translateX = c.tx;
        g.translateY = c.ty;
        g.SetClipRect(c.set);
        EXPECT_EQ(g.clipRect, c.expectedAfterSet);
        g.ClipRect(c.narrow);
        EXPECT_EQ(g.clipRect, c.expectedAfterNarrow);
    }
}

// Two kinds of nothing are treated differently: colour alpha 0 ends the fill before the target is
// called, while a rectangle cut to nothing is still passed on, as zeros. Counting calls therefore
// does not count visible fills.
TEST(Graphics, FillRectSkipsInvisibleColourAndPassesEmptyRectangles)
{
    RecordingImage target(100, 100);
    Graphics g(&target);
    g.color = Color{255, 0, 0, 0};
    g.FillRect(0, 0, 10, 10);
    EXPECT_TRUE(target.calls.empty());

    g.color = Color{255, 0, 0, 255};
    g.drawMode = DRAWMODE_ADDITIVE;
    // The fraction is dropped after adding: 95 + 10.5 = 105.5 becomes 105, which is past the 100
    // wide target.
    g.translateX = 10.5f;
    g.FillRect(95, 5, 10, 10);
    g.FillRect(200, 200, 10, 10);
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].rect, (Rect{0, 0, 0, 0})); // 105..115 lies outside
    EXPECT_EQ(target.calls[0].drawMode, DRAWMODE_ADDITIVE);
    EXPECT_EQ(target.calls[1].rect, (Rect{0, 0, 0, 0}));

    target.calls.clear();
    g.translateX = 0;
    g.FillRect(95, 5, 10, 10);
    // Without the translation the fill covers 95 to 105 and is cut at 100, leaving 5 columns.
    EXPECT_EQ(target.calls[0].rect, (Rect{95, 5, 5, 10}));
}

// The outline reaches x + width and y + height inclusive, so a 10 by 10 rectangle touches 11
// columns and 11 rows. If it all lies inside the clip, one call passes it on; otherwise four
// clipped fills stand in for its sides.
TEST(Graphics, DrawRectUsesTheOutlineWhenInsideAndFourFillsOtherwise)
{
    RecordingImage target(100, 100);
    Graphics g(&target);
    g.DrawRect(0, 0, 10, 10);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].op, "DrawRect");
    EXPECT_EQ(target.calls[0].rect, (Rect{0, 0, 10, 10}));

    target.calls.clear();
    // The outline covers x -1 to 9. The top and bottom sides are 11 wide and lose one column to
    // the clip, leaving 10. The vertical sides start at y 1 and are 9 high, so the corners are not
    // filled twice, which would show with a translucent colour.
    g.DrawRect(-1, 0, 10, 10);
    ASSERT_EQ(target.calls.size(), 4u);
    EXPECT_EQ(target.calls[0].rect, (Rect{0, 0, 10, 1}));
    EXPECT_EQ(target.calls[1].rect, (Rect{0, 10, 10, 1}));
    EXPECT_EQ(target.calls[2].rect, (Rect{0, 1, 0, 9})); // the left side lies outside: no width
    EXPECT_EQ(target.calls[3].rect, (Rect{9, 1, 1, 9}));
}

// Ends are moved along the line to the clip's edge, keeping its slope, and the last usable
// coordinate is 99, not 100. A line wholly outside makes no call at all, unlike a fill.
TEST(Graphics, DrawLineIsClippedToTheClipRectangle)
{
    struct Case
    {
        const char* name;
        int x1, y1, x2, y2;
        bool drawn;
        double ex1, ey1, ex2, ey2;
    };
    // In "crosses right" the line rises one row per column, so cutting x from 110 to 99 takes y
    // from 40 to 29. In "reversed" the ends arrive swapped, left end first, so a target cannot
    // tell in which direction the line was asked for.
    const Case cases[] = {
        {"inside", 10, 10, 20, 30, true, 10, 10, 20, 30},
        {"reversed", 20, 30, 10, 10, true, 10, 10, 20, 30},
        {"crosses left", -10, 10, 10, 10, true, 0, 10, 10, 10},
        {"crosses right", 90, 20, 110, 40, true, 90, 20, 99, 29},
        {"crosses top and bottom", 50, -50, 50, 150, true, 50, 0, 50, 99},
        {"wholly left", -20, 0, -10, 50, false, 0, 0, 0, 0},
        {"wholly below", 0, 120, 50, 130, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingImage target(100, 100);
        Graphics g(&target);
        g.DrawLine(c.x1, c.y1, c.x2, c.y2);
        if (!c.drawn)
        {
            EXPECT_TRUE(target.calls.empty());
            continue;
        }
        ASSERT_EQ(target.calls.size(), 1u);
        EXPECT_DOUBLE_EQ(target.calls[0].x1, c.ex1);
        EXPECT_DOUBLE_EQ(target.calls[0].y1, c.ey1);
        EXPECT_DOUBLE_EQ(target.calls[0].x2, c.ex2);
        EXPECT_DOUBLE_EQ(target.calls[0].y2, c.ey2);
    }
}

// Cutting the destination must shift the source by the same amount, or the visible part would show
// the wrong pixels. A draw with nothing left makes no call.
TEST(Graphics, DrawImageTruncatesTranslationAndClipsTheSource)
{
    struct Case
    {
        const char* name;
        float tx, ty;
        int x, y;
        bool drawn;
        Rect dest;
        Rect src;
    };
    // At -10, -5 the 30 by 20 image loses 10 columns and 5 rows: the source starts at 10, 5 and 20
    // by 15 remain. A translation of -0.7 is cut to 0; rounding down to -1 would lose the first
    // row and column.
    const Case cases[] = {
        {"positive fraction", 0.7f, 0.7f, 0, 0, true, {0, 0, 30, 20}, {0, 0, 30, 20}},
        {"negative fraction", -0.7f, -0.7f, 0, 0, true, {0, 0, 30, 20}, {0, 0, 30, 20}},
        {"cut on the left and top", 0, 0, -10, -5, true, {0, 0, 20, 15}, {10, 5, 20, 15}},
        {"cut on the right", 0, 0, 90, 0, true, {90, 0, 10, 20}, {0, 0, 10, 20}},
        {"outside", 0, 0, 100, 0, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingImage target(100, 100);
        SourceImage image(30, 20);
        Graphics g(&target);
        g.translateX = c.tx;
        g.translateY = c.ty;
        g.DrawImage(&image, c.x, c.y);
        if (!c.drawn)
        {
            EXPECT_TRUE(target.calls.empty());
            continue;
        }
        ASSERT_EQ(target.calls.size(), 1u);
        EXPECT_EQ(target.calls[0].rect, c.dest);
        EXPECT_EQ(target.calls[0].srcRect, c.src);
        EXPECT_EQ(target.calls[0].color, kColorWhite);
    }
}

// The context's colour reaches the target only when colorizeImages is set; otherwise white is
// passed, even though g.color has alpha 40. So a colour left over from fills or text does not tint
// later images.
TEST(Graphics, ImagesAreTintedOnlyWhileColourising)
{
    RecordingImage target(100, 100);
    SourceImage image(10, 10);
    Graphics g(&target);
    g.color = Color{10, 20, 30, 40};
    g.DrawImage(&image, 0, 0);
    g.colorizeImages = true;
    g.DrawImage(&image, 0, 0);
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].color, kColorWhite);
    EXPECT_EQ(target.calls[1].color, (Color{10, 20, 30, 40}));
}

// A source rectangle that leaves the image is refused whole, not cut to fit. Two cases pass the
// far edge by one pixel: 20 + 11 = 31 in a width of 30, and 15 + 6 = 21 in a height of 20. The
// other two start at -1.
TEST(Graphics, DrawImageSrcRefusesSourceRectanglesOutsideTheImage)
{
    const Rect refused[] = {{20, 0, 11, 10}, {0, 15, 5, 6}, {-1, 0, 5, 5}, {0, -1, 5, 5}};
    for (const Rect& src : refused)
    {
        SCOPED_TRACE(::testing::Message() << src.x << "," << src.y << "," << src.width << "," << src.height);
        RecordingImage target(100, 100);
        SourceImage image(30, 20);
        Graphics g(&target);
        g.DrawImageSrc(&image, 0, 0, src);
        // With a scale set the draw goes through the stretched path, so the refusal has to hold
        // there as well as in the plain path and in the direct stretched call.
        g.scaleX = 2;
        g.DrawImageSrc(&image, 0, 0, src);
        g.DrawImageStretched(&image, Rect{0, 0, 50, 50}, src);
        EXPECT_TRUE(target.calls.empty());
    }
}

// The position is scaled by its distance from the origin: x is 10 + (20 - 10) * 1.5 = 25 and y is
// 10 + (30 - 10) * 0.5 = 20. The size is scaled on its own, 30 * 1.5 = 45 by 20 * 0.5 = 10. The
// source stays whole, and the clip travels with the call.
TEST(Graphics, ScaledDrawsBecomeStretchedDrawsAboutTheOrigin)
{
    RecordingImage target(200, 200);
    SourceImage image(30, 20);
    Graphics g(&target);
    g.scaleX = 1.5f;
    g.scaleY = 0.5f;
    g.scaleOriginX = 10;
    g.scaleOriginY = 10;
    g.fastStretch = true;
    g.DrawImage(&image, 20, 30);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].op, "DrawImageStretched");
    EXPECT_EQ(target.calls[0].rect, (Rect{25, 20, 45, 10}));
    EXPECT_EQ(target.calls[0].srcRect, (Rect{0, 0, 30, 20}));
    EXPECT_EQ(target.calls[0].clipRect, (Rect{0, 0, 200, 200}));
    EXPECT_TRUE(target.calls[0].flag);
}

TEST(Graphics, DrawImageCelPicksItsCellAndRefusesOutOfRange)
{
    struct Case
    {
        int column, row;
        bool drawn;
        Rect src;
    };
    // The sheet below is 31 by 41 with 3 columns and 2 rows, so cells are 10 by 20 by whole
    // division and the odd pixel on each axis belongs to no cell. Cell 2, 1 thus starts at 20, 20.
    // Column 3 and row 2 are one past the end.
    const Case cases[] = {
        {0, 0, true, {0, 0, 10, 20}}, {2, 1, true, {20, 20, 10, 20}}, {3, 0, false, {}},
        {0, 2, false, {}},            {-1, 0, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
        RecordingImage target(100, 100);
        SourceImage image(31, 41, 3, 2);
        Graphics g(&target);
        g.DrawImageCel(&image, 5, 5, c.column, c.row);
        ASSERT_EQ(target.calls.size(), c.drawn ? 1u : 0u);
        if (c.drawn)
        {
            EXPECT_EQ(target.calls[0].srcRect, c.src);
        }
    }
}

TEST(Graphics, DrawImageBoxTilesEdgesAndCentreInsideTheBox)
{
    RecordingImage target(200, 200);
    SourceImage image(30, 30);
    Graphics g(&target);
    // Corners 10 by 10, middle strips 10 wide: 25 pixels of edge need 3 tiles, the last cut to 5.
    g.DrawImageBox(Rect{0, 0, 30, 30}, Rect{50, 50, 45, 30}, &image);
    // The tiles may come in any order, so they are sorted by the part of the source they were read
    // from and then counted.
    int corners = 0, edges = 0, centre = 0;
    int coveredTop = 0;
    for (const RecordingImage::Call& call : target.calls)
    {
        ASSERT_GE(call.rect.x, 50);
        ASSERT_LE(call.rect.x + call.rect.width, 95);
        // The last tile is cut on its right, so its source still starts at 10 and the start alone
        // identifies the centre. Corners must be full 10 by 10 pieces that start at 10 on neither
        // axis.
        if (call.srcRect.width == 10 && call.srcRect.height == 10 && call.srcRect.x != 10 && call.srcRect.y != 10)
            ++corners;
        else if (call.srcRect.x == 10 && call.srcRect.y == 10)
            ++centre;
        else
            ++edges;
        // Adds up the top edge's width, 10 + 10 + 5 = 25. The number of tiles alone would not
        // reveal a gap or an overlap.
        if (call.srcRect.y == 0 && call.srcRect.x >= 10 && call.srcRect.x < 20)
            coveredTop += call.rect.width;
    }
    EXPECT_EQ(corners, 4);
    // Top and bottom take 3 tiles each for 25 pixels. Left and right take 1 each, since 30 - 2 *
    // 10 leaves 10 pixels of height.
    EXPECT_EQ(edges, 3 * 2 + 1 * 2);
    EXPECT_EQ(centre, 3);
    EXPECT_EQ(coveredTop, 25);
}

// A tag takes up no width and splits the text into separate font calls: "b" is drawn at 20, right
// after the 10 pixel "a". The oldclr tag brings back the colour in force when the call began.
TEST(Graphics, WriteStringAppliesColourTags)
{
    RecordingImage target(200, 100);
    TestFont font;
    Graphics g(&target);
    g.font = &font;
    g.color = Color{1, 2, 3, 255};
    int width = g.WriteString("a^FF0000^b^oldclr^c", 10, 20);
    EXPECT_EQ(width, 30);
    ASSERT_EQ(font.calls.size(), 3u);
    EXPECT_EQ(font.calls[0].text, "a");
    EXPECT_EQ(font.calls[0].color, (Color{1, 2, 3, 255}));
    EXPECT_EQ(font.calls[1].text, "b");
    EXPECT_EQ(font.calls[1].x, 20);
    EXPECT_EQ(font.calls[1].color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(font.calls[2].text, "c");
    EXPECT_EQ(font.calls[2].x, 30);
    EXPECT_EQ(font.calls[2].color, (Color{1, 2, 3, 255}));
}

TEST(Graphics, WriteStringMeasuresTagsCaretsAndCutTags)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool tags;
        int width;
        const char* drawn;
    };
    // With tags on, a doubled caret yields one caret and a tag cut off by the end of the text
    // vanishes, so "ab^12" measures 20. With tags off every character counts, so the nine of
    // "a^FF0000^" measure 90.
    const Case cases[] = {
        {"double caret", "a^^b", true, 30, "a^b"},
        {"caret and two digits at the end", "ab^12", true, 20, "ab"},
        {"tags off", "a^FF0000^", false, 90, "a^FF0000^"},
        {"bad digits count as zero", "^zz00GG^x", true, 10, "x"},
        {"other tag starting with o is black", "^oxxxxx^x", true, 10, "x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingImage target(200, 100);
        TestFont font;
        Graphics g(&target);
        g.font = &font;
        g.color = Color{9, 9, 9, 255};
        g.writeColoredString = c.tags;
        EXPECT_EQ(g.WriteString(c.text, 0, 0), c.width);
        // The pieces are joined before comparing, so a case may reach the font in several calls,
        // as long as the characters and their order are right.
        std::string drawn;
        for (const auto& call : font.calls)
            drawn += call.text;
        EXPECT_EQ(drawn, c.drawn);
    }
}

// Measuring leaves the context's colour alone, but drawing leaves the last tag's colour in it. A
// caller that draws tagged text and goes on to draw other things must save and restore the colour
// itself.
TEST(Graphics, WriteStringTagColoursDoNotChangeTheContextWhenOnlyMeasuring)
{
    RecordingImage target(200, 100);
    TestFont font;
    Graphics g(&target);
    g.font = &font;
    g.color = Color{9, 9, 9, 100};
    g.WriteString("a^102030^b", 0, 0, -1, -1, false);
    EXPECT_EQ(g.color, (Color{9, 9, 9, 100}));
    g.WriteString("a^102030^b", 0, 0);
    EXPECT_EQ(g.color, (Color{16, 32, 48, 100})); // alpha stays
}

TEST(Graphics, WriteStringJustifiesWithinTheWidth)
{
    struct Case
    {
        int justification;
        int firstX;
    };
    // "abcd" is 40 wide in a width of 100, so 60 pixels are spare: -1 adds none of them, 0 adds
    // half and starts at 40, 1 adds all and starts at 70.
    for (Case c : {Case{-1, 10}, Case{0, 40}, Case{1, 70}})
    {
        SCOPED_TRACE(c.justification);
        RecordingImage target(200, 100);
        TestFont font;
        Graphics g(&target);
        g.font = &font;
        g.WriteString("abcd", 10, 20, 100, c.justification);
        ASSERT_FALSE(font.calls.empty());
        EXPECT_EQ(font.calls[0].x, c.firstX);
    }
}

TEST(Graphics, WriteStringUsesTheGivenRange)
{
    RecordingImage target(200, 100);
    TestFont font;
    Graphics g(&target);
    g.font = &font;
    EXPECT_EQ(g.WriteString("hello world", 0, 0, -1, -1, true, 6, 3), 30);
    EXPECT_EQ(font.calls.back().text, "wor");
    // The length is cut to what is left: from offset 2, "hello" still has 3 characters, or 30
    // pixels. An offset past the end gives width 0 rather than an error.
    EXPECT_EQ(g.WriteString("hello", 0, 0, -1, -1, true, 2, 100), 30);
    EXPECT_EQ(g.WriteString("hello", 0, 0, -1, -1, true, 9, 3), 0);
}

namespace
{

// The two vectors run in parallel, one entry per font call, so lines that make no call are missing
// from both. The height comes from the wrapper's return value and does count such lines.
struct WrapResult
{
    std::vector<std::string> lines;
    std::vector<int> baselines;
    int height;
};

// Wraps text in a box whose top is at y 100, so with an ascent of 8 the first baseline is 108. The
// default clip covers the whole target, so no line is dropped unless a test passes a smaller one.
WrapResult Wrap(std::string_view text, int width, Rect clip = Rect{0, 0, 1000, 1000})
{
    RecordingImage target(1000, 1000);
    TestFont font; // 10 wide, ascent 8, height 12, spacing 14
    Graphics g(&target);
    g.font = &font;
    g.SetClipRect(clip);
    WrapResult result;
    result.height = g.WriteWordWrapped(Rect{0, 100, width, 500}, text);
    for (const auto& call : font.calls)
    {
        result.lines.push_back(call.text);
        result.baselines.push_back(call.y);
    }
    return result;
}

} // namespace

TEST(Graphics, WriteWordWrappedBreaksLines)
{
    struct Case
    {
        const char* name;
        const char* text;
        int width;
        std::vector<std::string> lines;
        int height;
    };
    // Heights: first baseline 8, each line adds 14, descent 4, minus one spacing.
    const Case cases[] = {
        {"fits", "ab cd", 100, {"ab cd"}, 8 + 14 + 4 - 14},
        {"breaks at the space", "abc def", 50, {"abc", "def"}, 8 + 28 + 4 - 14},
        {"spaces before the break stay on the line", "abc   def", 50, {"abc  ", "def"}, 8 + 28 + 4 - 14},
        {"spaces after the break are skipped", "abcd   ef", 40, {"abcd", "ef"}, 8 + 28 + 4 - 14},
        {"a word wider than the box stands alone", "abcdefgh", 30, {"abc", "def", "gh"}, 8 + 42 + 4 - 14},
        {"line feeds", "ab\n\ncd", 100, {"ab", "", "cd"}, 8 + 42 + 4 - 14},
        {"ends with a line feed", "ab\n", 100, {"ab"}, 8 + 28 + 4 - 14},
        {"empty", "", 100, {}, 8 + 4 - 14},
        {"ideographs break anywhere", "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80", 20,
         {"\xE4\xB8\x80\xE4\xB8\x80", "\xE4\xB8\x80"}, 8 + 28 + 4 - 14},
        {"no break after an opening mark", "a\xE2\x80\x9C\xE4\xB8\x80", 20, {"a", "\xE2\x80\x9C\xE4\xB8\x80"},
         8 + 28 + 4 - 14},
        // A carriage return is not measured; it stays in the text handed to the font.
        {"carriage returns are not measured", "abcd\r\nef", 40, {"abcd\r", "ef"}, 8 + 28 + 4 - 14},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WrapResult result = Wrap(c.text, c.width);
        // Takes the recorded lines unfiltered. Empty lines are removed from the expected list
        // alone, so a font call made for an empty line would fail the comparison.
        std::vector<std::string> visible;
        for (const std::string& line : result.lines)
            visible.push_back(line);
        // Empty lines make no draw call; compare the drawn ones and check the height.
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            if (!line.empty())
                expected.push_back(line);
        EXPECT_EQ(visible, expected);
        EXPECT_EQ(result.height, c.height);
    }
}

// Baselines start at 100 + 8 and step by the line spacing of 14.
TEST(Graphics, WriteWordWrappedPlacesBaselinesAndSkipsLinesOutsideTheClip)
{
    WrapResult all = Wrap("aa bb cc", 20);
    EXPECT_EQ(all.lines, (std::vector<std::string>{"aa", "bb", "cc"}));
    EXPECT_EQ(all.baselines, (std::vector<int>{108, 122, 136}));

    // Lines ending at a break are drawn only within the clip band; the last line always is.
    WrapResult clipped = Wrap("aa bb cc", 20, Rect{0, 120, 1000, 1});
    // With ascent 8 and descent 4 the lines cover 100 to 112, 114 to 126 and 128 to 140. The clip
    // is the single row 120, which only "bb" crosses; "cc" is there because it is the last line.
    EXPECT_EQ(clipped.lines, (std::vector<std::string>{"bb", "cc"}));
}

// At 30 wide each of the three words gets its own line, and the tags are not measured. The colour
// set on the first line has to survive the break to reach "cd". At the end the context has its old
// colour back, which WriteString does not do.
TEST(Graphics, WriteWordWrappedCarriesColourTagsAndRestoresTheColour)
{
    RecordingImage target(1000, 1000);
    TestFont font;
    Graphics g(&target);
    g.font = &font;
    g.color = Color{255, 255, 255, 255};
    g.WriteWordWrapped(Rect{0, 0, 30, 100}, "^00FF00^ab cd ^oldclr^ef");
    ASSERT_EQ(font.calls.size(), 3u);
    EXPECT_EQ(font.calls[0].color, (Color{0, 255, 0, 255}));
    EXPECT_EQ(font.calls[1].color, (Color{0, 255, 0, 255}));
    EXPECT_EQ(font.calls[2].color, (Color{255, 255, 255, 255}));
    EXPECT_EQ(g.color, (Color{255, 255, 255, 255}));
}

// The widget tree draws each widget through a copy of the screen's context, and a widget through
// copies and saved states of its own: the observer a check set on the screen must reach them all.
TEST(Graphics, CopiesAndRestoredStatesCarryTheDrawObserver)
{
    struct Case
    {
        const char* name;
        // Returns the pointer read from the copied or restored context, so one comparison in the
        // loop serves all three ways of passing state on.
        std::function<DrawObserver*(Graphics&)> observerSeen;
    };
    const Case cases[] = {
        {"a copy", [](Graphics& g) { return Graphics(g).observer; }},
        {"an assigned context",
         [](Graphics& g) {
             // Default-built first, so its observer can come only from the assignment, not from
             // copy construction.
             Graphics other;
             other = g;
             return other.observer;
         }},
        {"a state pushed, changed and popped",
         [](Graphics& g) {
             g.PushState();
             // Clears the pointer between push and pop; without this change the case would pass
             // even if the saved state left the observer out.
             g.observer = nullptr;
             g.PopState();
             return g.observer;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingImage target(100, 50);
        TestSupport::RecordingDrawObserver observer;
        Graphics g(&target);
        g.observer = &observer;
        EXPECT_EQ(c.observerSeen(g), &observer);
    }
}

// A check that a wrapped text breaks only between words reads the breaks from the observer: the
// byte where each line ends and the one where the next begins.
TEST(Graphics, WriteWordWrappedTellsTheObserverWhereEachLineBreaks)
{
    struct Case
    {
        const char* name;
        const char* text;
        int width;
        // Each entry is "end next", two byte offsets counted from the start of the whole text, not
        // of the line. Equal numbers mean nothing was skipped: "abcdefgh" at 30 breaks at "3 3"
        // and "6 6".
        std::vector<std::string> breaks;
    };
    // In "abcd   ef" the line ends at byte 4 and the three spaces at 4, 5 and 6 are skipped, so
    // the next begins at 7. A line feed is skipped in the same way, as in "2 3". The end of the
    // text is not reported as a break.
    const Case cases[] = {
        {"a text that fits breaks nowhere", "ab cd", 100, {}},
        {"at a space, which is skipped", "abc def", 50, {"3 4"}},
        {"after a run of spaces, all skipped", "abcd   ef", 40, {"4 7"}},
        {"a word wider than the box is cut inside it", "abcdefgh", 30, {"3 3", "6 6"}},
        {"at a line feed", "ab\ncd", 100, {"2 3"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingImage target(1000, 1000);
        TestFont font;
        TestSupport::RecordingDrawObserver observer;
        Graphics g(&target);
        g.font = &font;
        g.observer = &observer;
        g.WriteWordWrapped(Rect{0, 100, c.width, 500}, c.text);
        std::vector<std::string> expected;
        for (const std::string& at : c.breaks)
            expected.push_back("break '" + std::string(c.text) + "' " + at);
        EXPECT_EQ(observer.lines, expected);
    }
}
