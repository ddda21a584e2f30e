/*
 * Checks how a tooltip breaks its label into lines, sizes its box, places it on the screen and
 * draws it. The fixture puts two test fonts of fixed character width into the font globals, so the
 * expected sizes and positions can be worked out by hand. Layout and size tests read the ToolTip's
 * fields, while drawing tests use a recording image, the fonts' call lists or real pixels.
 * CalculateSize has to run before Draw wherever text is placed, because Draw centres text across
 * the computed width. The last test covers handing over and deleting the owned tooltip.
 */
#include "game/services/tool_tip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

using TestSupport::RecordingImage;
using TestSupport::TestFont;

namespace
{

// The title font is 8 per character with ascent 9, the body font 10 with ascent 8.
class ToolTipTest : public ::testing::Test
{
protected:
    ToolTipTest()
    {
        FONT_TINYBOLD = &titleFont;
        FONT_TIKO129 = &bodyFont;
    }

    // Declared before the fonts, so it is destroyed after them; it is also built before the
    // constructor body changes the font globals.
    TestSupport::ScopedResourceGlobals globals;
    TestFont titleFont{8, 9, 12};
    TestFont bodyFont{10, 8, 12};
};

struct LayoutCase
{
    const char* name;
    std::string label;
    int lineWidth;
    // An empty list means no line at all, while an empty string in it stands for a blank line.
    std::vector<std::string> lines;
};

TEST_F(ToolTipTest, LayoutLines_BreaksAtSpacesAndBetweenWideCharacters)
{
    // A space breaks the line once the width up to and including it reaches the limit: "abcd " is
    // 50, so it breaks at 50 but not at 51, where the line then runs to 90. A wide character
    // breaks in front of itself: at 30, two of them take 20 and the third would make 30, so it
    // starts a new line. Where a break is forbidden, the next allowed place is used, even if the
    // line gets longer than the limit.
    const LayoutCase cases[] = {
        {"Empty", "", 100, {}},
        {"FitsOnOneLine", "ab cd", 100, {"ab cd"}},
        // The first word and its space reach the width: one word a line.
        {"FirstWordAndSpaceReachTheWidth", "abcd efgh", 50, {"abcd", "efgh"}},
        {"JustBelowTheWidthTheLineRunsOn", "abcd efgh", 51, {"abcd efgh"}},
        {"SpacesAtABreakAreDropped", "abcd    efgh", 50, {"abcd", "efgh"}},
        {"SpacesInsideALineStay", "a  b  c", 100, {"a  b  c"}},
        {"AWordIsNeverSplit", "abcdefghijkl", 30, {"abcdefghijkl"}},
        {"LineFeedAlwaysBreaks", "ab\ncd", 100, {"ab", "cd"}},
        {"EmptyLinesBetweenLineFeeds", "ab\n\ncd", 100, {"ab", "", "cd"}},
        {"TrailingLineFeedAddsNoLine", "ab\n", 100, {"ab"}},
        {"LineFeedResetsTheWidth", "abcd\nefg hij", 50, {"abcd", "efg hij"}},
        // Carriage returns take no width: the space reaches 50 only with them left out.
        {"CarriageReturnsTakeNoWidth", "ab\r\r\rc d", 50, {"ab\r\r\rc d"}},
        {"ChineseBreaksBetweenCharacters", "一二三四五六", 30, {"一二", "三四", "五六"}},
        // U+3002 never starts a line, so the line runs on to the next character.
        {"NeverBeforeAFullStop", "一二。三四", 30, {"一二。", "三四"}},
        // U+300C never ends a line.
        {"NeverAfterAnOpeningBracket", "一「二三", 30, {"一「二", "三"}},
        {"NeverAfterAnOpeningQuote", "一“二三", 30, {"一“二", "三"}},
        {"LatinThenWide", "ab一二", 30, {"ab", "一二"}},
        {"WideAfterALineFeedStartsTheLine", "一\n二三", 20, {"一", "二", "三"}},
        {"FourByteCharactersAreWide", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 20,
         {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}},
        {"LatinNeverBreaksOnWidth", "abcdef", 10, {"abcdef"}},
        // Malformed bytes are skipped without width: with them the space would reach 60.
        {"MalformedBytesTakeNoWidth", "abcd\xFF\x80\xC3 e", 60, {"abcd\xFF\x80\xC3 e"}},
        {"TruncatedSequencesAreSkipped", "\xE4\x41\xE4\xB8", 100, {"\xE4\x41\xE4\xB8"}},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ToolTip tip;
        tip.mLabel = c.label;
        // Set by hand to test the layout alone; CalculateSize works this value out itself.
        tip.mLineWidth = c.lineWidth;
        const std::vector<std::string_view> views = tip.LayoutLines();
        // The views own no text, so they are copied into strings while the tooltip is still alive.
        const std::vector<std::string> lines(views.begin(), views.end());
        EXPECT_EQ(lines, c.lines);
    }
}

struct SizeCase
{
    const char* name;
    std::string title;
    std::string warning;
    std::string label;
    // 0 means no limit.
    int maxWidth;
    // From here on the fields are expected results, not input.
    int lineWidth;
    int width;
    int height;
};

TEST_F(ToolTipTest, CalculateSize_SizesTheBoxAroundTitleWarningAndLines)
{
    // The width is the widest text plus 10: a title of 20 characters is 160, giving 170. The line
    // width starts at 100 and rises to the title or warning width less 30, so 160 gives 130 and
    // 150 gives 120. One body line makes a height of 14 and each further line adds 10; a title and
    // a warning add 11 each, so both with two lines give 24 + 22 = 46.
    const SizeCase cases[] = {
        {"NothingAtAll", "", "", "", 0, 100, 10, 4},
        {"BodyOnly", "", "", "abc", 0, 100, 40, 14},
        {"TitleAndBody", "Hi", "", "abc", 0, 100, 40, 25},
        // A title of 160 raises the line width to 130, so the label stays on one line.
        {"WideTitleRaisesTheLineWidth", std::string(20, 'T'), "", "aaaaaaaaaa bbb", 0, 130, 170, 25},
        {"WithoutItTheSameLabelBreaks", "", "", "aaaaaaaaaa bbb", 0, 100, 110, 24},
        {"WideWarningRaisesTheLineWidth", "", std::string(15, 'W'), "aaaaaaaaaa bbb", 0, 120, 160, 25},
        {"MaximumWidthLowersTheLineWidth", "", "", "abcd efgh", 50, 50, 50, 24},
        {"MaximumWidthAboveIsNoLimit", "", "", "abcd efgh", 500, 100, 100, 14},
        {"TitleWarningAndTwoLines", "Hi", "No", "ab\ncd", 0, 100, 30, 46},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ToolTip tip;
        tip.mTitle = c.title;
        tip.mWarningText = c.warning;
        tip.mLabel = c.label;
        tip.mMaxWidth = c.maxWidth;
        tip.CalculateSize();
        EXPECT_EQ(tip.mLineWidth, c.lineWidth);
        EXPECT_EQ(tip.mWidth, c.width);
        EXPECT_EQ(tip.mHeight, c.height);
    }
}

TEST_F(ToolTipTest, MakeToolTip_GivesAnEmptyHiddenTooltipThatDrawsNothing)
{
    std::unique_ptr<ToolTip> tip = MakeToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->mVisible);
    EXPECT_TRUE(tip->mTitle.empty() && tip->mLabel.empty() && tip->mWarningText.empty());
    EXPECT_EQ(tip->mMinLeft, 0);
    EXPECT_EQ(tip->mMaxBottom, 600);
    EXPECT_EQ(tip->mMaxWidth, 0);
    EXPECT_FALSE(tip->mCenter);
    tip->mLabel = "ab";
    // With text and a size in place, only mVisible can be the reason that the first Draw does
    // nothing.
    tip->CalculateSize();
    RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    tip->Draw(&g);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(bodyFont.calls.empty());
    tip->mVisible = true;
    tip->Draw(&g);
    EXPECT_FALSE(target.calls.empty());
    // The label is a single line, so it takes one text call.
    EXPECT_EQ(bodyFont.calls.size(), 1u);
}

struct PlaceCase
{
    const char* name;
    int x;
    int y;
    bool centred;
    int minLeft;
    int maxBottom;
    // The translation is set on the Graphics, not on the tooltip.
    float translateX;
    float translateY;
    Tavo::Rect box; // where it lands in the target
};

// A box of 100 by 40.
TEST_F(ToolTipTest, Draw_KeepsTheBoxOnTheScreenAndInsideItsLimits)
{
    // The limits apply to the position after centring and translation. At x 780 centring gives
    // 730, the box would end at 830, and it moves to 700. At x 750 with a translation of 100 it
    // would start at 850 and also lands at 700. At y 580 it would end at 620, so it moves up to
    // 560.
    const PlaceCase cases[] = {
        {"InPlace", 200, 100, false, 0, 600, 0, 0, {200, 100, 100, 40}},
        {"Centred", 200, 100, true, 0, 600, 0, 0, {150, 100, 100, 40}},
        {"EndsExactlyAtTheRightEdge", 700, 100, false, 0, 600, 0, 0, {700, 100, 100, 40}},
        {"PastTheRightEdge", 750, 100, false, 0, 600, 0, 0, {700, 100, 100, 40}},
        {"CentredPastTheRightEdge", 780, 100, true, 0, 600, 0, 0, {700, 100, 100, 40}},
        {"LeftOfTheLeftLimit", 10, 100, false, 30, 600, 0, 0, {30, 100, 100, 40}},
        // The left limit is checked first; the target clips what runs past its edge.
        {"LeftLimitWinsOverTheRightEdge", 750, 100, false, 760, 600, 0, 0, {760, 100, 40, 40}},
        {"AboveTheTop", 200, -5, false, 0, 600, 0, 0, {200, 0, 100, 40}},
        {"BelowTheBottomLimit", 200, 580, false, 0, 600, 0, 0, {200, 560, 100, 40}},
        {"OwnBottomLimit", 200, 380, false, 0, 400, 0, 0, {200, 360, 100, 40}},
        {"TranslatedPastTheRightEdge", 750, 0, false, 0, 600, 100, 50, {700, 50, 100, 40}},
        {"TranslatedLeftAndAbove", -150, 10, false, 0, 600, 100, -50, {0, 0, 100, 40}},
    };
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ToolTip tip;
        tip.mVisible = true;
        tip.mX = c.x;
        tip.mY = c.y;
        // The size is given directly, so these cases depend on neither fonts nor text.
        tip.mWidth = 100;
        tip.mHeight = 40;
        tip.mCenter = c.centred;
        tip.mMinLeft = c.minLeft;
        tip.mMaxBottom = c.maxBottom;
        RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        g.translateX = c.translateX;
        g.translateY = c.translateY;
        tip.Draw(&g);
        ASSERT_FALSE(target.calls.empty());
        // The background fill has to come first, or it would cover the outline and the text. Its
        // recorded rectangle is in target coordinates, with translation and clipping applied.
        EXPECT_EQ(target.calls[0].op, "FillRect");
        EXPECT_EQ(target.calls[0].rect, c.box);
        EXPECT_EQ(target.calls[0].color, (Tavo::Color{255, 255, 200, 255}));
    }
}

// Read back from memory: the pale box ends at the screen's right edge with a one-pixel black
// outline on its own last row and column, and nothing around it changes.
TEST_F(ToolTipTest, Draw_FillsAndOutlinesTheBoxInTheTarget)
{
    Tavo::MemoryImage target;
    target.Create(800, 60);
    Tavo::Graphics g(&target);
    // A blue ground makes stray pixels around the box visible.
    g.color = Tavo::Color{0, 0, 255, 255};
    g.FillRect(0, 0, 800, 60);

    ToolTip tip;
    tip.mVisible = true;
    // 770 + 60 is 830, past the width of 800, so the box is moved left to 740 and covers columns
    // 740 to 799.
    tip.mX = 770;
    tip.mY = 10;
    tip.mWidth = 60;
    tip.mHeight = 20;
    tip.Draw(&g);

    const uint32_t* bits = target.GetBits();
    // Pixels lie row by row, 800 to a row.
    auto pixel = [bits](int x, int y) { return bits[y * 800 + x]; };
    struct Probe
    {
        const char* name;
        int x;
        int y;
        uint32_t expected;
    };
    constexpr uint32_t kBlack = 0xFF000000;
    // Alpha is the highest byte and blue the lowest: C8 is 200, so this is the box colour 255,
    // 255, 200.
    constexpr uint32_t kPale = 0xFFFFFFC8;
    constexpr uint32_t kBlue = 0xFF0000FF;
    // The box starts at row 10 and is 20 high, so its last row is 29. The probes sit on the
    // corners, one pixel inside them, and one pixel outside on the left, above and below.
    const Probe probes[] = {
        {"TopLeft", 740, 10, kBlack},     {"TopRight", 799, 10, kBlack},     {"BottomRight", 799, 29, kBlack},
        {"BottomLeft", 740, 29, kBlack},  {"Inside", 741, 11, kPale},        {"InsideFar", 798, 28, kPale},
        {"LeftOfIt", 739, 15, kBlue},     {"AboveIt", 760, 9, kBlue},        {"BelowIt", 760, 30, kBlue},
        {"Middle", 770, 20, kPale},
    };
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(pixel(p.x, p.y), p.expected);
    }
}

struct TextCase
{
    const char* name;
    std::string title;
    std::string warning;
    // title x and baseline, warning x and baseline, first and second body baselines
    std::vector<std::string> calls;
};

// Gives "text x,y", the form in which the cases list their expected calls.
std::string Describe(const TestFont::DrawCall& call)
{
    return call.text + " " + std::to_string(call.x) + "," + std::to_string(call.y);
}

// The box at (100, 100); the body is "ab\ncd". Texts are centred across the box.
TEST_F(ToolTipTest, Draw_StacksTitleWarningAndBodyLines)
{
    // The box is 30 wide in every case, so body lines of 20 start at 100 + 5. Body baselines are
    // 10 apart. The first one lies 10 below a warning, but 12 below a title when there is no
    // warning.
    const TextCase cases[] = {
        // Width 30, height 46: title (30 - 16) / 2 at 100 + 9 + 1; warning at 112 + 8; body from 122.
        {"All", "Hi", "No", {"Hi 107,110", "No 105,120", "ab 105,130", "cd 105,140"}},
        {"NoWarning", "Hi", "", {"Hi 107,110", "ab 105,122", "cd 105,132"}},
        {"NoTitle", "", "No", {"No 105,109", "ab 105,119", "cd 105,129"}},
        {"BodyOnly", "", "", {"ab 105,111", "cd 105,121"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fonts belong to the fixture and outlive each case, so earlier calls must be cleared.
        titleFont.calls.clear();
        bodyFont.calls.clear();
        ToolTip tip;
        tip.mVisible = true;
        tip.mX = 100;
        tip.mY = 100;
        tip.mTitle = c.title;
        tip.mWarningText = c.warning;
        tip.mLabel = "ab\ncd";
        tip.CalculateSize();
        RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        tip.Draw(&g);
        std::vector<std::string> calls;
        // The title font's calls are listed before the body font's, so the order between the two
        // fonts is not checked; the warning and the lines share the body font and keep their
        // order.
        for (const TestFont::DrawCall& call : titleFont.calls)
        {
            calls.push_back(Describe(call));
            EXPECT_EQ(call.color, Tavo::kColorBlack);
        }
        for (const TestFont::DrawCall& call : bodyFont.calls)
            calls.push_back(Describe(call));
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(ToolTipTest, Draw_TheWarningBlinksWhileItsCounterRuns)
{
    struct Case
    {
        int counter;
        int red;
    };
    // At 0 and below the warning stays red. A running counter switches every 10: 1 to 9 are black,
    // 10 to 19 red, and 20 starts over with black.
    const Case cases[] = {{0, 255}, {-5, 255}, {1, 0}, {9, 0}, {10, 255}, {19, 255}, {20, 0}, {30, 255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.counter);
        bodyFont.calls.clear();
        ToolTip tip;
        tip.mVisible = true;
        tip.mWarningText = "No";
        tip.mWarningFlashCounter = c.counter;
        tip.CalculateSize();
        RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        tip.Draw(&g);
        // There is no label, so the warning is the only text in the body font.
        ASSERT_EQ(bodyFont.calls.size(), 1u);
        EXPECT_EQ(bodyFont.calls[0].color, (Tavo::Color{c.red, 0, 0, 255}));
    }
}

// Needs no fixture, as nothing is measured or drawn and the fonts are not used.
TEST(ToolTipOwnership, ResetAndDeleteReplaceTheHeldTooltip)
{
    std::unique_ptr<ToolTip> held = MakeToolTip();
    std::unique_ptr<ToolTip> next = MakeToolTip();
    next->mLabel = "next";
    // Ownership moves into held, and the tooltip it had before is replaced.
    ResetToolTip(held, std::move(next));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->mLabel, "next");
    DeleteToolTip(held);
    EXPECT_EQ(held, nullptr);
    // Deleting again with nothing held must be harmless and leave the pointer null.
    DeleteToolTip(held);
    EXPECT_EQ(held, nullptr);
}

} // namespace
