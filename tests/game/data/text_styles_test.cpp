/*
 * Checks how a style tag in a text is looked up and applied, and how lines and whole texts are
 * offset by their justification code. The tag tests work through the global table pointer and
 * count, which the fixture sets to the game's table and restores afterwards. The justification
 * tests need no table, so they run without the fixture.
 */
#include "game/data/text_styles.h"

#include <gtest/gtest.h>

namespace
{
// Registers the game's table as main does and puts the previous one back.
class TextStylesTest : public testing::Test
{
protected:
    TextStylesTest()
    {
        gTextFormatTable = gYarvTextStyles;
        gTextFormatCount = kYarvTextStyleCount;
    }
    ~TextStylesTest() override
    {
        gTextFormatTable = mPreviousTable;
        gTextFormatCount = mPreviousCount;
    }

    // Member initialisers run before the constructor's body, so these capture the table that was
    // set before the fixture replaced it.
    TextStyle* mPreviousTable = gTextFormatTable;
    int mPreviousCount = gTextFormatCount;
};

TEST_F(TextStylesTest, TheFirstRowWhoseNameIsAPrefixIsTaken)
{
    struct Case
    {
        const char* afterBrace;
        int row; // -1: none
    };
    // A row matches when its whole name begins the text. "STATS}" and "STAT" both begin with the
    // name of row 5, while "KEY}" is too short for KEYWORD or KEYMETAL. Matching starts at the
    // first character, so "EXTRASHORTLINE}" does not fall to row 8, and case counts.
    const Case cases[] = {
        {"NORMAL}Hello", 0},  {"FLAVOR}", 1},         {"KEYWORD}", 2},    {"KEYMETAL}", 7},
        {"STATS}", 5},        {"STAT", 5},            {"METAL}x", 6},     {"SHORTLINE}", 8},
        {"EXTRASHORTLINE}", 9}, {"CREDITS2}", 11},    {"normal}", -1},    {"KEY}", -1},
        {"}", -1},            {"", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.afterBrace);
        const TextStyle* row = FindTextStyle(c.afterBrace);
        EXPECT_EQ(row, c.row < 0 ? nullptr : &gYarvTextStyles[c.row]);
    }
}

TEST_F(TextStylesTest, ATagReplacesColourOnlyWhenTheRowHasOneAndAlwaysSpacingAndFlags)
{
    // Each start value differs from what the tags set, so a kept field can be told from a replaced
    // one. CREDITS1, for example, keeps the colour 1, 2, 3, 4 but turns spacing 7 into 3 and
    // clears the metal flag.
    const TextStyle start{"", nullptr, {1, 2, 3, 4}, 7, kTextStyleMetal};
    struct Case
    {
        const char* afterBrace;
        TextStyle after;
    };
    const Case cases[] = {
        {"STAT}", {"", nullptr, {204, 36, 29, 255}, 0, 0}},
        {"FLAVOR}", {"", nullptr, {143, 67, 27, 255}, 0, kTextStyleLineFeedIsSpace}},
        {"SHORTLINE}", {"", nullptr, {1, 2, 3, 4}, -9, 0}},
        {"CREDITS1}", {"", nullptr, {1, 2, 3, 4}, 3, 0}},
        {"UNKNOWN}", start},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.afterBrace);
        TextStyle style = start;
        ApplyTextStyleTag(c.afterBrace, style);
        EXPECT_EQ(style.mFont, nullptr);
        EXPECT_EQ(style.mColor, c.after.mColor);
        EXPECT_EQ(style.mLineSpacingOffset, c.after.mLineSpacingOffset);
        EXPECT_EQ(style.mFlags, c.after.mFlags);
    }
}

TEST_F(TextStylesTest, TheTableIsWritableAndRowsWithAFontReplaceIt)
{
    // The almanac hides METAL text by rewriting its row; the change shows in the next tag applied.
    const TextStyle savedMetal = gYarvTextStyles[6];
    // An alpha of 0 does not make the row count as colourless: its red, green and blue still
    // replace the black below.
    gYarvTextStyles[6].mColor.alpha = 0;
    gYarvTextStyles[6].mLineSpacingOffset = -17;
    TextStyle style{"", nullptr, {0, 0, 0, 255}, 0, 0};
    ApplyTextStyleTag("METAL}", style);
    EXPECT_EQ(style.mColor, Tavo::Color(204, 36, 29, 0));
    EXPECT_EQ(style.mLineSpacingOffset, -17);
    // The fixture restores the table pointer and count, not the rows, so the edited row has to be
    // put back here.
    gYarvTextStyles[6] = savedMetal;

    // A style holds the address of a font variable, not the font, so a null font still serves to
    // show the replacement.
    Tavo::_Font* font = nullptr;
    TextStyle withFont[] = {{"BIG", &font, {0, 0, 0, 0}, 0, 0}};
    gTextFormatTable = withFont;
    gTextFormatCount = 1;
    ApplyTextStyleTag("BIG}", style);
    EXPECT_EQ(style.mFont, &font);
}

TEST(TextJustification, LinesAndTextsAreOffsetByTheirCode)
{
    struct Case
    {
        int justification;
        int horizontal; // a 30-wide line in 100
        int vertical40In100;
        int vertical41In10;
    };
    // A 30-wide line in 100 leaves 70, or 35 when centred. A height of 40 in 100 leaves 60, halved
    // to 30, and 41 in 10 leaves -31, halved to -15. Codes outside the six known ones give no
    // offset.
    const Case cases[] = {
        {TEXT_JUSTIFY_LEFT, 0, 0, 0},
        {TEXT_JUSTIFY_RIGHT, 70, 0, 0},
        {TEXT_JUSTIFY_CENTRE, 35, 0, 0},
        {TEXT_JUSTIFY_LEFT_VCENTRE, 0, 30, -15}, // toward zero, not -16
        {TEXT_JUSTIFY_RIGHT_VCENTRE, 70, 30, -15},
        {TEXT_JUSTIFY_CENTRE_VCENTRE, 35, 30, -15},
        {6, 0, 0, 0},
        {-1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.justification);
        EXPECT_EQ(JustifiedLineOffset(c.justification, 100, 30), c.horizontal);
        EXPECT_EQ(JustifiedTextOffset(c.justification, 100, 40), c.vertical40In100);
        EXPECT_EQ(JustifiedTextOffset(c.justification, 10, 41), c.vertical41In10);
    }
    // A line wider than its room moves left; the centring halves toward zero too.
    EXPECT_EQ(JustifiedLineOffset(TEXT_JUSTIFY_CENTRE, 10, 41), -15);
}
} // namespace
