/*
 * Checks the stone button in two steps: what the factory function sets on a new button, and what
 * Draw paints for each combination of state flags. The drawing cases put recording images and
 * fonts behind the resource globals, draw once onto a recording target, and compare the piece
 * names, positions, font and label position with a table. The globals are shared by the process,
 * so each case sets them afresh under a guard.
 */
#include "game/screens/yarv_stone_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "game/app/yarv_app.h"
#include "game/data/resource_globals.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/game/screens/button_draw_log.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

using TestSupport::TestFont;

namespace
{

TEST(YarvStoneButton, MakeStoneButton_GivesATranslatedStoneButtonOfTheDialogLayout)
{
    YarvApp app;
    // The label is looked up by its bracketed key, so the table must hold the entry before the
    // button is made.
    ASSERT_TRUE(ParseStringFile("[DIALOG_BUTTON_OK]\nOkay\n"));
    std::unique_ptr<YarvStoneButton> button = MakeStoneButton(1000, &app, "[DIALOG_BUTTON_OK]");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->id, 1000);
    EXPECT_EQ(button->listener, &app);
    EXPECT_EQ(button->label, "Okay");
    EXPECT_EQ(button->height, 33);
    EXPECT_EQ(button->componentImage, nullptr);
    EXPECT_TRUE(button->doFinger);
    EXPECT_TRUE(button->hasAlpha);
    EXPECT_TRUE(button->hasTransparencies);
    EXPECT_EQ(button->translateX, 1);
    EXPECT_EQ(button->translateY, 1);
    const Tavo::ButtonWidget::Colors colors = {Tavo::Color{255, 255, 255, 255}, Tavo::Color{255, 255, 255, 255},
                                               Tavo::Color{0, 0, 0, 255},       Tavo::Color{255, 255, 255, 255},
                                               Tavo::Color{132, 132, 132, 255}, Tavo::Color{212, 212, 212, 255}};
    EXPECT_EQ(button->colors, colors);
    // Text that is not a key in brackets becomes the label unchanged, and a null listener is
    // accepted.
    EXPECT_EQ(MakeStoneButton(1001, nullptr, "No")->label, "No");
}

struct StoneDrawCase
{
    const char* name;
    bool over;
    bool down;
    bool inverted;
    bool hidden;
    std::vector<std::string> draws;
    // Which font must draw the label. It follows the pointer being over the button, not the
    // pressed look: "InvertedAtRest" looks pressed but keeps the plain font.
    bool bright;
    int labelX;
    int labelY;
};

// 86 wide: caps 12 and 14, three middles of 20; label "Okay" 40 wide, ascent 12.
TEST(YarvStoneButton, Draw_PressedLookMovesThePiecesRightAndTheLabelDownAndRight)
{
    // The pieces join without gaps: 12 + 3 * 20 = 72 is where the right cap starts, and 72 + 14 =
    // 86 is the full width. The pressed set uses the same steps, each one pixel further right.
    const std::vector<std::string> normal = {"LEFT 0,0", "MIDDLE 12,0", "MIDDLE 32,0", "MIDDLE 52,0", "RIGHT 72,0"};
    const std::vector<std::string> pressed = {"DOWN_LEFT 1,0", "DOWN_MIDDLE 13,0", "DOWN_MIDDLE 33,0",
                                              "DOWN_MIDDLE 53,0", "DOWN_RIGHT 73,0"};
    // The pressed look needs both over and down, and inverted flips the result. "HeldAway" is down
    // but not over, so it draws normally; "InvertedPressed" has all three flags and draws normally
    // too.
    const StoneDrawCase cases[] = {
        // 1 + (86 - 40) / 2; -4 + (33 + 12 - 2 - 1) / 2
        {"Rest", false, false, false, false, normal, false, 24, 17},
        {"Over", true, false, false, false, normal, true, 24, 17},
        {"HeldAway", false, true, false, false, normal, false, 24, 17},
        {"Pressed", true, true, false, false, pressed, true, 25, 18},
        {"InvertedAtRest", false, false, true, false, pressed, false, 25, 18},
        {"InvertedPressed", true, true, true, false, normal, true, 24, 17},
        {"Hidden", true, false, false, true, {}, false, 0, 0},
    };
    for (const StoneDrawCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Locals go in reverse order, so the button is destroyed before the fonts and pieces it
        // draws with, and this guard goes last.
        TestSupport::ScopedResourceGlobals globals;
        ButtonTest::StonePieces pieces;
        TestFont plain(10, 12, 16);
        // The widths differ on purpose for the check: at 7 pixels a character "Okay" would be 28
        // wide and start at 1 + (86 - 28) / 2 = 30. The expected 24 holds for bright labels too,
        // so the label is centred by the plain font's width.
        TestFont bright(7, 12, 16);
        FONT_DERADAVOZIRIDIZ18GREENINSET = &plain;
        FONT_DERADAVOZIRIDIZ18BRIGHTGREENINSET = &bright;
        std::unique_ptr<YarvStoneButton> button = MakeStoneButton(1000, nullptr, "Okay");
        button->width = 86;
        button->isOver = c.over;
        button->isDown = c.down;
        button->inverted = c.inverted;
        button->btnNoDraw = c.hidden;

        TestSupport::RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        button->Draw(&g);
        EXPECT_EQ(ButtonTest::ImageDraws(target, pieces.names), c.draws);
        if (c.hidden)
        {
            // A hidden button draws no label in either font, so the label columns of its case are
            // not compared.
            EXPECT_TRUE(plain.calls.empty() && bright.calls.empty());
            continue;
        }
        const TestFont& used = c.bright ? bright : plain;
        // Asserted rather than expected, because the checks below index the first call.
        ASSERT_EQ(used.calls.size(), 1u);
        EXPECT_TRUE((c.bright ? plain : bright).calls.empty());
        EXPECT_EQ(used.calls[0].x, c.labelX);
        EXPECT_EQ(used.calls[0].y, c.labelY);
        EXPECT_EQ(used.calls[0].text, "Okay");
        EXPECT_EQ(used.calls[0].color, Tavo::kColorWhite);
    }
}

} // namespace
