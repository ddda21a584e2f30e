#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"
#include "game/screens/credit_screen.h"
#include "tests/support/board_fixture.h"
#include "tests/support/test_font.h"

namespace
{

using TestSupport::BoardFixture;
using TestSupport::TestFont;

// Title lines 30 pixels apart, body lines 18; every glyph 10 wide.
class CreditsRollTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        FONT_GRIMHALL28 = &title;
        FONT_GRIMHALL16 = &body;
        target.Create(800, 600);
    }

    void TearDown() override
    {
        FONT_GRIMHALL28 = nullptr;
        FONT_GRIMHALL16 = nullptr;
        BoardFixture::TearDown();
    }

    std::vector<std::string> Drawn(const TestFont& font) const
    {
        std::vector<std::string> texts;
        for (const TestFont::DrawCall& call : font.calls)
            texts.push_back(call.text + " " + std::to_string(call.x) + "," + std::to_string(call.y));
        return texts;
    }

    TestFont title{10, 20, 28};
    TestFont body{10, 12, 16};
    Tavo::MemoryImage target;
};

// Roles end at x 385 and names start at 415, line by line until both are used up; a "^" section is
// a centred heading; a missing section takes no room.
TEST_F(CreditsRollTest, RollsRolesNamesAndHeadingsAndSkipsMissingSections)
{
    ASSERT_TRUE(ParseStringFile("[CREDITS_GAMENAME]\nYarv\n"
                                "[CREDITS_ROLES3]\nArt\nCode\n[CREDITS_NAMES3]\nAnn\nBo\nCy\n"
                                "[CREDITS_ROLES5]\n^Thanks\n"
                                "[CREDITS_ROLES6]\n^\n"
                                "[CREDITS_ROLES7]\nSound\n"));
    // 30 + 20 for the title, three lines and 10 for section 3, a heading line and 10 for each of
    // sections 5 and 6, a line and 10 for section 7 (no names).
    const int32_t height = 50 + (3 * 18 + 10) + 2 * (18 + 10) + (18 + 10);
    EXPECT_EQ(DrawCreditsRoll(nullptr, 0, false), height);
    EXPECT_TRUE(title.calls.empty());

    Tavo::Graphics g(&target);
    EXPECT_EQ(DrawCreditsRoll(&g, 100, true), height);
    EXPECT_EQ(Drawn(title), std::vector<std::string>{"Yarv 380,100"});
    const std::vector<std::string> lines = {"Art 355,150",     "Ann 415,150", "Code 345,168", "Bo 415,168",
                                            "Cy 415,186",      "Thanks 370,214", "Sound 335,270"};
    EXPECT_EQ(Drawn(body), lines);
}

// Only lines near the screen are drawn; the height is the same wherever the roll stands.
TEST_F(CreditsRollTest, DrawsOnlyTheLinesNearTheScreen)
{
    ASSERT_TRUE(ParseStringFile("[CREDITS_GAMENAME]\nYarv\n[CREDITS_ROLES3]\nA\nB\n[CREDITS_NAMES3]\nX\nY\n"));
    Tavo::Graphics g(&target);
    const int32_t height = DrawCreditsRoll(nullptr, 0, false);
    struct Case
    {
        int32_t y;
        size_t titles;
        size_t bodies;
    };
    // The title is drawn within 30 pixels of the screen, body lines within 18.
    const Case cases[] = {{700, 0, 0}, {629, 1, 0}, {-29, 1, 4}, {-30, 0, 4}, {-50 - 18, 0, 2}, {-50 - 36, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y);
        title.calls.clear();
        body.calls.clear();
        EXPECT_EQ(DrawCreditsRoll(&g, c.y, true), height);
        EXPECT_EQ(title.calls.size(), c.titles);
        EXPECT_EQ(body.calls.size(), c.bodies);
    }
}

} // namespace
