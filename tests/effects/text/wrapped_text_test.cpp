/*
 * Lays out styled texts with a font of fixed metrics that records its draw calls, and compares the
 * position, text and colour of the drawn segments and the returned height. The fixture installs
 * gRows as the global style table and takes it out again. Most tests go through Draw, which leaves
 * the calls in mFont and the height in mHeight until the next Draw. The last test reads the line
 * breaks from an observer instead of the font.
 */
#include "effects/text/wrapped_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "tests/effects/text/text_test_host.h"
#include "tests/support/recording_draw_observer.h"
#include "tests/support/test_font.h"

using TestSupport::TestFont;

namespace
{
const Tavo::Color kInk{1, 2, 3, 255};
const Tavo::Color kNormal{40, 50, 90, 255};
const Tavo::Color kStat{204, 36, 29, 255};

TextStyle gRows[] = {
    {"NORMAL", nullptr, kNormal, 0, 0},
    {"FLAVOR", nullptr, {143, 67, 27, 255}, 0, kTextStyleLineFeedIsSpace},
    {"STAT", nullptr, kStat, 0, 0},
    {"METAL", nullptr, {204, 36, 29, 0}, 0, kTextStyleMetal},
    {"SHORTLINE", nullptr, {0, 0, 0, 0}, -9, 0},
};

// Lays texts out with a font 10 wide per character, ascent 8, height 12 and line spacing 14, so
// that one line is 12 high and each further line adds 14.
class WrappedTextTest : public testing::Test
{
protected:
    WrappedTextTest()
    {
        gTextFormatTable = gRows;
        gTextFormatCount = static_cast<int>(std::size(gRows));
        // The clip has to cover the lines a test expects, because lines outside it are skipped.
        mGraphics.clipRect = {0, 0, 800, 600};
    }
    // The table is global, so it is reset here for the tests that follow.
    ~WrappedTextTest() override
    {
        gTextFormatTable = nullptr;
        gTextFormatCount = 0;
    }

    // Each drawn segment as "x,y:text".
    std::vector<std::string> Draw(const std::string& text, int width, int justification = TEXT_JUSTIFY_LEFT)
    {
        // The font only adds to its list, so the calls of an earlier Draw have to go first.
        mFont.calls.clear();
        mHeight = DrawWrappedTextLines(&mGraphics, text, {0, 0, width, 100}, &mFont, kInk, justification, true);
        std::vector<std::string> drawn;
        for (const TestFont::DrawCall& call : mFont.calls)
            drawn.push_back(std::to_string(call.x) + "," + std::to_string(call.y) + ":" + call.text);
        return drawn;
    }

    using Lines = std::vector<std::string>;
    // Width 10, ascent 8, height 12 and 2 extra between lines: 12 + 2 gives the spacing of 14.
    TestFont mFont{10, 8, 12, 2};
    Tavo::Graphics mGraphics;
    int mHeight = 0;
};

TEST_F(WrappedTextTest, WrapsAtSpacesAndBreaksUnbreakableWordsByWidth)
{
    struct Case
    {
        const char* text;
        int width;
        Lines lines;
        int height;
    };
    // Heights are 12 plus 14 for each further line, so four lines give 12 + 3 * 14 = 54. A line
    // feed at the end counts an empty line (26), and "ab" in width 5 returns 40, one line more
    // than the two it draws.
    const Case cases[] = {
        {"aaa bbb ccc", 75, {"0,8:aaa bbb", "0,22:ccc"}, 26},
        {"aaa    bbb", 45, {"0,8:aaa ", "0,22:bbb"}, 26}, // the spaces after the break are skipped
        {"aaa bbb", 400, {"0,8:aaa bbb"}, 12},
        {"abcdefghij", 35, {"0,8:abc", "0,22:def", "0,36:ghi", "0,50:j"}, 54},
        {"ab", 5, {"0,8:a", "0,22:b"}, 40}, // wider than the line: one character a line, the last one too
        {"one\ntwo", 400, {"0,8:one", "0,22:two"}, 26},
        {"one\n  two", 400, {"0,8:one", "0,22:  two"}, 26}, // a forced break keeps the spaces
        {"one\n", 400, {"0,8:one"}, 26},
        {"a\r\nb", 400, {"0,8:a\r", "0,22:b"}, 26}, // a carriage return has no width
        {"", 400, {}, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Draw(c.text, c.width), c.lines);
        EXPECT_EQ(mHeight, c.height);
        // Without a graphics context and with drawing off the call only measures, and must agree
        // with the drawn height.
        EXPECT_EQ(DrawWrappedTextLines(nullptr, c.text, {0, 0, c.width, 100}, &mFont, kInk, 0, false), c.height);
    }
}

TEST_F(WrappedTextTest, TagsChangeTheColourWhereTheyStandAndTakeNoWidth)
{
    // "Hello " is six characters, so 10 starts at 60 and the rest at 80; the tags add nothing.
    EXPECT_EQ(Draw("{NORMAL}Hello {STAT}10{NORMAL} sun", 400), (Lines{"0,8:Hello ", "60,8:10", "80,8: sun"}));
    ASSERT_EQ(mFont.calls.size(), 3u);
    EXPECT_EQ(mFont.calls[0].color, kNormal);
    EXPECT_EQ(mFont.calls[1].color, kStat);
    EXPECT_EQ(mFont.calls[2].color, kNormal);

    // A colour carries into the following lines; an unknown tag is dropped, a lone "{" too.
    EXPECT_EQ(Draw("{STAT}aaa bbb {NOPE}c{d", 45), (Lines{"0,8:aaa", "0,22:bbb", "0,36:cd"}));
    ASSERT_EQ(mFont.calls.size(), 3u);
    EXPECT_EQ(mFont.calls[1].color, kStat);
    EXPECT_EQ(mFont.calls[2].color, kStat);
    // A row with alpha 0 hands its invisible colour to the font.
    Draw("{METAL}hidden", 400);
    ASSERT_EQ(mFont.calls.size(), 1u);
    EXPECT_EQ(mFont.calls[0].color.alpha, 0);
}

TEST_F(WrappedTextTest, ShortLineBringsEveryLaterLineNinePixelsCloser)
{
    EXPECT_EQ(Draw("a\nb\nc", 400), (Lines{"0,8:a", "0,22:b", "0,36:c"}));
    // The row's -9 shortens the spacing from 14 to 5, which gives the baselines 8, 13 and 18.
    EXPECT_EQ(Draw("{SHORTLINE}a\nb\nc", 400), (Lines{"0,8:a", "0,13:b", "0,18:c"}));
    // The last baseline plus the descent, 12 - 8 = 4.
    EXPECT_EQ(mHeight, 18 + 4);
}

TEST_F(WrappedTextTest, FlavorTreatsLineFeedsAsSpaces)
{
    EXPECT_EQ(Draw("{FLAVOR}one\ntwo", 400), (Lines{"0,8:one two"}));
    // "one two" would be 70 wide, so the line feed now serves as the space to break at.
    EXPECT_EQ(Draw("{FLAVOR}one\ntwo", 45), (Lines{"0,8:one", "0,22:two"}));
    // The style in force at the line feed decides: NORMAL has no such flag, so the line ends
    // there.
    EXPECT_EQ(Draw("{FLAVOR}one{NORMAL}\ntwo", 400), (Lines{"0,8:one", "0,22:two"}));
}

TEST_F(WrappedTextTest, EastAsianTextBreaksBetweenCharactersButNotAtItsMarks)
{
    // Kana are three bytes each in UTF-8.
    const std::string a = "\xE3\x81\x82", i = "\xE3\x81\x84", u = "\xE3\x81\x86", e = "\xE3\x81\x88",
                      o = "\xE3\x81\x8A";
    const std::string fullStop = "\xE3\x80\x82", comma = "\xE3\x80\x81", open = "\xE3\x80\x8C";
    struct Case
    {
        const char* name;
        std::string text;
        int width;
        Lines lines;
    };
    // Width 45 holds four characters and 35 holds three. A full stop in fifth place would start
    // the next line, so the character before it moves down with it. In the last case "ab" and the
    // kana would fit in 30, but the break comes before the kana, which stays with "cd".
    const Case cases[] = {
        {"between any two kana", a + i + u + e + o, 45, {"0,8:" + a + i + u + e, "0,22:" + o}},
        {"never before a full stop", a + i + u + e + fullStop + o, 45,
         {"0,8:" + a + i + u, "0,22:" + e + fullStop + o}},
        {"never before a comma", a + i + u + e + comma, 45, {"0,8:" + a + i + u, "0,22:" + e + comma}},
        {"never after an opening bracket", a + i + open + u + e, 35,
         {"0,8:" + a + i, "0,22:" + open + u + e}},
        {"latin words keep together", "ab" + a + "cd", 35, {"0,8:ab", "0,22:" + a + "cd"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Draw(c.text, c.width), c.lines);
    }
}

TEST_F(WrappedTextTest, JustifiedLinesAndVerticallyCentredTexts)
{
    EXPECT_EQ(Draw("ab cd", 100, TEXT_JUSTIFY_RIGHT), (Lines{"50,8:ab cd"}));
    EXPECT_EQ(Draw("ab cd", 100, TEXT_JUSTIFY_CENTRE), (Lines{"25,8:ab cd"}));
    // Each line is centred by itself, without the space at the break: (45 - 40) / 2 is 2 and (45 -
    // 20) / 2 is 12.
    EXPECT_EQ(Draw("abcd ef", 45, TEXT_JUSTIFY_CENTRE), (Lines{"2,8:abcd", "12,22:ef"}));

    struct Case
    {
        int justification;
        int ascent;
        int height;
        int rectHeight;
        int y; // where the baseline ends up
    };
    // The room left over is halved and added to the ascent: (100 - 40) / 2 + 30 = 60. It may be
    // negative, and -31 / 2 becomes -15, not -16. The last row has no vertical centring and keeps
    // the plain ascent.
    const Case cases[] = {
        {TEXT_JUSTIFY_CENTRE_VCENTRE, 30, 40, 100, 30 + 30}, // 40 high in 100: 30 lower
        {TEXT_JUSTIFY_CENTRE_VCENTRE, 31, 41, 10, -15 + 31}, // 41 high in 10: 15 higher
        {TEXT_JUSTIFY_LEFT_VCENTRE, 30, 40, 100, 60},
        {TEXT_JUSTIFY_RIGHT_VCENTRE, 30, 40, 100, 60},
        {TEXT_JUSTIFY_CENTRE, 30, 40, 100, 30},
    };
    // The text is drawn by its key [LINE], so a string table has to be in place.
    TextTest::StringHost host;
    host.mStrings.SetString("LINE", "ab");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.justification);
        TestFont font(10, c.ascent, c.height, 0);
        DrawTextInRect(&mGraphics, "[LINE]", {0, 0, 100, c.rectHeight}, &font, kInk, c.justification);
        ASSERT_EQ(font.calls.size(), 1u);
        EXPECT_EQ(font.calls[0].text, "ab");
        EXPECT_EQ(font.calls[0].y, c.y);
    }
}

TEST_F(WrappedTextTest, LinesOutsideTheClipAreSkippedButTheirColoursCarryOn)
{
    // Baselines 8, 22, 36, 50; the clip shows 20..30, extended by one line below.
    mGraphics.clipRect = {0, 20, 800, 10};
    // The lines at 8 and 50 are skipped. The last one, at 64, is drawn although it lies outside
    // the clip.
    EXPECT_EQ(Draw("{STAT}aa bb cc dd ee", 25), (Lines{"0,22:bb", "0,36:cc", "0,64:ee"}));
    // The STAT tag stands on the skipped first line and still colours the second.
    EXPECT_EQ(mFont.calls[0].color, kStat);
    // Skipped lines count towards the height: 12 + 4 * 14.
    EXPECT_EQ(mHeight, 68);
    // The context's translation moves the test.
    mGraphics.translateY = 14;
    // Moved down by 14, the baselines 8 and 22 appear at 22 and 36, so the first two lines now
    // show. The recorded positions do not include the translation.
    EXPECT_EQ(Draw("aa bb cc dd ee", 25), (Lines{"0,8:aa", "0,22:bb", "0,64:ee"}));
}

TEST_F(WrappedTextTest, AForcedBreakInTheWidestRectangleEndsTheLine)
{
    mFont.calls.clear();
    // With the largest int as width only the line feed can end the line.
    DrawWrappedTextLines(&mGraphics, "a\nb", {0, 0, INT_MAX, 100}, &mFont, kInk, 0, true);
    ASSERT_EQ(mFont.calls.size(), 2u);
    EXPECT_EQ(mFont.calls[1].text, "b");
}

TEST_F(WrappedTextTest, AnyBytesAtAnyWidthAreLaidOutToTheEnd)
{
    // The fixed seed makes a failing round repeat on each run.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round)
    {
        std::string text(random() % 40, '\0');
        // Twelve bytes and the literal's closing zero make thirteen choices. The bytes of a kana
        // can come singly or out of order, so broken UTF-8 is part of the test.
        for (char& c : text)
            c = static_cast<char>("ab {}\n\r\xE3\x81\x82\x80\xFF"[random() % 13]);
        // Widths run from -10 to 49, so zero and negative ones occur.
        const int width = static_cast<int>(random() % 60) - 10;
        SCOPED_TRACE(width);
        const int height = DrawWrappedTextLines(&mGraphics, text, {0, 0, width, 100}, &mFont, kInk, 5, true);
        // Even an empty text is one line high.
        EXPECT_GE(height, 12);
    }
}
} // namespace

// A check that a wrapped text breaks only between words reads the breaks from the observer: the
// effects lay their styled texts out themselves and tell it where each line ended and the next
// began. Tags count as bytes of the text, as the check reads it.
TEST_F(WrappedTextTest, TellsTheObserverWhereEachLineBreaks)
{
    struct Case
    {
        const char* name;
        std::string text;
        int width;
        // Each entry holds the byte where a line ends and the byte where the next begins. "7 8"
        // skips the space at 7, "3 3" cuts inside a word, and a tag of six bytes turns 3 into 9.
        std::vector<std::string> breaks;
    };
    const Case cases[] = {
        {"a text that fits breaks nowhere", "ab cd", 100, {}},
        {"at a space, which is skipped", "aaa bbb ccc", 75, {"7 8"}},
        {"after a tag, counted in the text", "{STAT}aaa bbb", 35, {"9 10"}},
        {"a word wider than the box is cut inside it", "abcdefghij", 35, {"3 3", "6 6", "9 9"}},
        {"at a line feed", "one\ntwo", 400, {"3 4"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::RecordingDrawObserver observer;
        mGraphics.observer = &observer;
        Draw(c.text, c.width);
        // The observer lives for one case only while mGraphics outlives it, so the pointer is
        // cleared before the next round.
        mGraphics.observer = nullptr;
        std::vector<std::string> expected;
        for (const std::string& at : c.breaks)
            expected.push_back("break '" + c.text + "' " + at);
        std::vector<std::string> breaks;
        // The observer records other entries as well, and only the breaks matter here.
        for (const std::string& line : observer.lines)
            if (line.rfind("break ", 0) == 0)
                breaks.push_back(line);
        EXPECT_EQ(breaks, expected);
    }
}
