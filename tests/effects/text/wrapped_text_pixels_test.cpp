// Wrapped text drawn with an image font into a memory image, checked pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "effects/text/wrapped_text.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/image_font_fixture.h"

namespace
{
const Tavo::Color kNormal{40, 50, 90, 255};
const Tavo::Color kStat{204, 36, 29, 255};
constexpr uint32_t kPaper = 0xFFF0E6D2;

TextStyle gRows[] = {
    {"NORMAL", nullptr, kNormal, 0, 0},
    {"STAT", nullptr, kStat, 0, 0},
    // The almanac's hidden rows: flag 2 and an invisible colour.
    {"METAL", nullptr, {204, 36, 29, 0}, 0, kTextStyleMetal},
    {"SHORTLINE", nullptr, {0, 0, 0, 0}, -9, 0},
};

uint32_t Argb(const Tavo::Color& c)
{
    return c.ToInt();
}

// The blit of a tinted glyph may round a channel down by one.
testing::AssertionResult InkIs(uint32_t pixel, uint32_t expected)
{
    for (int shift : {0, 8, 16, 24})
    {
        const int a = int((pixel >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
        if (a - b > 1 || b - a > 1)
            return testing::AssertionFailure() << std::hex << pixel << " is not " << expected;
    }
    return testing::AssertionSuccess();
}

// Letters and digits 6 wide and 10 high, solid white; the space is 6 wide and empty. Ascent 8,
// line spacing 14.
class WrappedTextPixels : public testing::Test
{
protected:
    WrappedTextPixels()
    {
        gTextFormatTable = gRows;
        gTextFormatCount = static_cast<int>(std::size(gRows));
        std::string chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string list, rects, widths;
        for (size_t i = 0; i < chars.size(); ++i)
        {
            list += std::string("'") + chars[i] + "' ";
            rects += fmt::format("({} 0 6 10) ", i * 6);
            widths += "6 ";
        }
        mFonts.AddSheet("white.png", EffectsTest::WhiteSheet(std::vector<int>(chars.size(), 6), 10));
        mFont = mFonts.Make("CreateLayer Main; LayerSetImage Main white.png; LayerSetAscent Main 8;"
                            "LayerSetHeight Main 10; LayerSetLineSpacingOffset Main 4;"
                            "LayerSetImageMap Main (" + list + ") (" + rects + ");"
                            "LayerSetCharWidths Main (" + list + "' ') (" + widths + "6);");
        mPage.Create(200, 60);
        mGraphics = Tavo::Graphics(&mPage);
        mGraphics.color = Tavo::Color(240, 230, 210, 255);
        mGraphics.FillRect(0, 0, 200, 60);
    }
    ~WrappedTextPixels() override
    {
        gTextFormatTable = nullptr;
        gTextFormatCount = 0;
    }

    uint32_t At(int x, int y) { return mPage.GetBits()[size_t(y) * 200 + size_t(x)]; }
    // The first row from the top in which column x is not paper.
    int FirstInkedRow(int x)
    {
        for (int y = 0; y < 60; ++y)
            if (At(x, y) != kPaper)
                return y;
        return -1;
    }

    EffectsTest::ImageFonts mFonts;
    Tavo::ImageFont* mFont = nullptr;
    Tavo::MemoryImage mPage;
    Tavo::Graphics mGraphics{&mPage};
};

TEST_F(WrappedTextPixels, StyleTagsColourTheirWordsAndTakeNoRoom)
{
    DrawTextInRect(&mGraphics, "{NORMAL}Hello {STAT}10{NORMAL} sun", {10, 5, 180, 40}, mFont, Tavo::kColorWhite,
                   TEXT_JUSTIFY_LEFT);
    // Glyphs stand on the baseline 5 + 8: rows 5 to 14. Hello takes x 10-39, the space 40-45,
    // 10 takes 46-57, then a space and sun from 64.
    struct Probe
    {
        int x;
        uint32_t argb;
    };
    const Probe probes[] = {
        {10, Argb(kNormal)}, {39, Argb(kNormal)}, {42, kPaper},       {46, Argb(kStat)},
        {57, Argb(kStat)},   {60, kPaper},        {64, Argb(kNormal)}, {81, Argb(kNormal)},
        {82, kPaper},
    };
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(p.x);
        EXPECT_TRUE(InkIs(At(p.x, 5), p.argb));
        EXPECT_TRUE(InkIs(At(p.x, 14), p.argb));
        EXPECT_EQ(At(p.x, 4), kPaper);
        EXPECT_EQ(At(p.x, 15), kPaper);
    }
}

TEST_F(WrappedTextPixels, ARowWithAlphaZeroDrawsNothing)
{
    DrawTextInRect(&mGraphics, "{METAL}hidden words", {10, 5, 180, 40}, mFont, Tavo::kColorWhite,
                   TEXT_JUSTIFY_LEFT);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(At(x, y), kPaper) << x << "," << y;
}

TEST_F(WrappedTextPixels, ShortLineBringsTheNextLineNinePixelsCloser)
{
    DrawTextInRect(&mGraphics, "a\nb", {10, 5, 180, 40}, mFont, kNormal, TEXT_JUSTIFY_LEFT);
    DrawTextInRect(&mGraphics, "{SHORTLINE}a\nb", {100, 5, 90, 40}, mFont, kNormal, TEXT_JUSTIFY_LEFT);
    EXPECT_EQ(FirstInkedRow(10), 5);
    EXPECT_EQ(FirstInkedRow(100), 5);
    // Line spacing 10 + 4: the second line starts 14 lower, or 5 with SHORTLINE. Below the first
    // glyph's ten rows and the paper under it, the column inks again where the second line starts.
    auto secondLineTop = [&](int x) {
        for (int y = 15; y < 60; ++y)
            if (At(x, y) != kPaper)
                return y;
        return -1;
    };
    EXPECT_EQ(secondLineTop(10), 19);
    // Only 5 lower: the lines overlap, so the column never clears; look at where the ink ends.
    int last = -1;
    for (int y = 0; y < 60; ++y)
        if (At(100, y) != kPaper)
            last = y;
    EXPECT_EQ(last, 5 + 5 + 9);
}

TEST_F(WrappedTextPixels, VerticallyCentredTextStartsHalfTheRoomLower)
{
    // One line: 10 high (the baseline 8 plus a descent of 2); in a rectangle 40 high it starts 15
    // lower.
    ASSERT_EQ(DrawWrappedTextLines(nullptr, "ab", {0, 0, 100, 40}, mFont, kNormal, 0, false), 10);
    DrawTextInRect(&mGraphics, "ab", {10, 5, 100, 40}, mFont, kNormal, TEXT_JUSTIFY_CENTRE_VCENTRE);
    // Centred in 100: the 12 wide text starts at 10 + 44.
    EXPECT_EQ(FirstInkedRow(54), 5 + 15);
    EXPECT_EQ(At(53, 25), kPaper);
    EXPECT_TRUE(InkIs(At(65, 25), Argb(kNormal)));
    EXPECT_EQ(At(66, 25), kPaper);
}
} // namespace
