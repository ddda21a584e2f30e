/*
 * Checks which points a menu button takes as its own, how the factory function sets the button up,
 * and which picture and label it draws in each state. The hit-area tests give the button four
 * corners by hand, ask it directly, and then send mouse events through the widget manager. The
 * drawing tests write the state fields straight into the button instead of moving a mouse, draw
 * once onto a recording target and compare the recorded calls. The tables give their cases names,
 * so a failure tells which row broke.
 */
#include "game/screens/new_yarv_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "game/app/yarv_app.h"
#include "game/data/resource_globals.h"
#include "tests/framework/widgets/control_fixture.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/game/screens/button_draw_log.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

using ButtonTest::ImageDraws;
using ButtonTest::SizedImage;
using TestSupport::TestFont;

namespace
{

// The tombstone-shaped area of a menu button, clockwise on the screen.
constexpr std::array<NewYarvButton::Corner, 4> kTombstone = {
    {{7.0f, 1.0f}, {328.0f, 30.0f}, {314.0f, 125.0f}, {1.0f, 78.0f}}};

struct PointCase
{
    const char* name;
    bool hasHitArea;
    int x;
    int y;
    bool expected;
};

// The edges slant, so each point is judged against the edge at its own height or column. At y 39
// the left edge, from (1,78) to (7,1), lies at x = 1 + 6 * 39 / 77, about 4.04: x 5 is inside and
// x 2 outside. At x 320 the top edge lies near y 29, so y 5 is above it although the rectangle
// holds it. A corner itself counts as inside.
TEST(NewYarvButton, IsPointVisible_TakesOnlyPointsInsideTheHitArea)
{
    const PointCase cases[] = {
        {"Inside", true, 150, 60, true},
        {"AboveTheSlopingTopEdge", true, 320, 5, false},
        {"Corner", true, 7, 1, true},
        {"JustInsideTheLeftEdge", true, 5, 39, true},
        {"LeftOfTheLeftEdge", true, 2, 39, false},
        {"BelowTheBottomEdge", true, 160, 120, false},
        {"RightOfTheRightEdge", true, 327, 40, false},
        {"FarOutside", true, -500, 900, false},
        {"WithoutHitAreaEverything", false, 320, 5, true},
        {"WithoutHitAreaEvenOutside", false, -500, 900, true},
    };
    NewYarvButton button(1, nullptr);
    // The corners stay set in every row, so only mHasHitArea decides whether they are used.
    // Without the flag even a point far outside the button counts as visible.
    button.mHitArea = kTombstone;
    for (const PointCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        button.mHasHitArea = c.hasHitArea;
        EXPECT_EQ(button.IsPointVisible(c.x, c.y), c.expected);
    }
}

// The manager asks the button: a click outside the hit area but inside the rectangle misses it.
TEST_F(ControlFixture, NewYarvButton_HitAreaDecidesWhichClicksPressIt)
{
    NewYarvButton button(5, &listener);
    // Mouse events come in window coordinates and the button sees them less its own position:
    // (420,105) becomes (320,5), above the sloping top edge, and (250,160) becomes (150,60),
    // inside.
    button.Resize(100, 100, 330, 130);
    button.mHasHitArea = true;
    button.mHitArea = kTombstone;
    manager.AddWidget(&button);
    Run({{'m', 420, 105}, {'d', 420, 105, 1}, {'u', 420, 105, 1}});
    // Not even an enter event may be logged, because the manager must pass over the button when it
    // looks for the widget under the pointer.
    EXPECT_TRUE(log.entries.empty());
    Run({{'m', 250, 160}, {'d', 250, 160, 1}, {'u', 250, 160, 1}});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"ButtonMouseEnter(5)", "ButtonMouseMove(5,150,60)",
                                                      "ButtonPress(5)", "ButtonDepress(5)"}));
    // The button is a local and goes away before the fixture's manager does, so it has to be taken
    // out first or the manager would be left with a dangling pointer.
    manager.RemoveWidget(&button);
}

TEST(NewYarvButton, MakeNewButton_SizesToTheNormalImageAndCopiesTheFont)
{
    TestSupport::ScopedResourceGlobals globals;
    YarvApp app;
    ASSERT_TRUE(ParseStringFile("[PLAY]\nPlay\n"));
    TestFont given(9, 11, 14);
    TestFont menu(5, 7, 9);
    FONT_FENWABEX12 = &menu;
    // The three pictures differ by a pixel in both directions, so a width of 120 and a height of
    // 40 can only come from the normal one.
    auto normal = SizedImage(120, 40);
    auto over = SizedImage(121, 41);
    auto down = SizedImage(122, 42);
    struct Case
    {
        const char* name;
        const Tavo::_Font* font;
        bool menuFontLoaded;
        int expectedAdvance; // 0: no font
    };
    const Case cases[] = {
        {"GivenFont", &given, true, 9},
        {"DefaultFont", nullptr, true, 5},
        {"NoFontAtAll", nullptr, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A given font wins even while the menu font is loaded. Without one the menu font is
        // taken, and with neither the button is left without a font.
        FONT_FENWABEX12 = c.menuFontLoaded ? &menu : nullptr;
        std::unique_ptr<NewYarvButton> button =
            MakeNewButton(4, &app, "[PLAY]", c.font, normal.get(), over.get(), down.get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->id, 4);
        EXPECT_EQ(button->listener, &app);
        EXPECT_EQ(button->label, "Play");
        EXPECT_EQ(button->width, 120);
        EXPECT_EQ(button->height, 40);
        EXPECT_EQ(button->buttonImage, normal.get());
        EXPECT_EQ(button->overImage, over.get());
        EXPECT_EQ(button->downImage, down.get());
        EXPECT_EQ(button->componentImage, nullptr);
        EXPECT_EQ(button->colors[Tavo::BUTTONCOLOR_BKG], Tavo::kColorWhite);
        EXPECT_TRUE(button->hasAlpha);
        EXPECT_TRUE(button->hasTransparencies);
        EXPECT_EQ(button->translateX, 1);
        EXPECT_EQ(button->translateY, 1);
        EXPECT_EQ(button->mHiliteFont, nullptr);
        EXPECT_FALSE(button->mHasHitArea);
        // The font checks below dereference the pointer, so the row without a font ends here.
        if (c.expectedAdvance == 0)
        {
            EXPECT_EQ(button->font, nullptr);
            continue;
        }
        ASSERT_NE(button->font, nullptr);
        // The button must own a font object of its own. Its address differs from both sources, and
        // the advance, 9 for the given font or 5 for the menu font, tells which one was copied.
        EXPECT_NE(button->font.get(), c.font);
        EXPECT_NE(button->font.get(), &menu);
        EXPECT_EQ(static_cast<TestFont*>(button->font.get())->advance, c.expectedAdvance);
    }
}

// One row of the drawing table: the state put into the button, the pictures it has, and the image
// calls and label look expected from it, in drawing order.
struct LookCase
{
    const char* name;
    bool over;
    bool down;
    bool disabled;
    bool inverted;
    double overAlpha;
    int images; // ImageBits
    bool hiliteFont;
    std::vector<std::string> draws;
    bool labelHilite; // hilite font (when set) and colour 1
    bool labelPressed;
};

using namespace ButtonTest::ImageBits;

// 120 by 40, images at offset (4, 6), tinted with colour 5 (200, 100, 50). The label "Play" is 40
// wide in a font of ascent 12: (1 + 40, 1 + 24) with the dialog button's pressed offset of 1.
TEST(NewYarvButton, Draw_TintsTheImageOfTheStateAndSwapsTheLabelFont)
{
    const std::string tint = " tint 200,100,50,255";
    // The expected position shows the press: a pressed look moves the picture from (4,6) to (5,7).
    // Missing pictures fall back from down to over to normal, still shifted. At an overAlpha of
    // 0.5 the over picture goes on top of the normal one with alpha 0.5 * 255 = 127.5, cut to 127.
    // An inverted button swaps the looks, so it seems pressed at rest and merely hovered while
    // held.
    const LookCase cases[] = {
        {"Rest", false, false, false, false, 0.0, kAll, true, {"N 4,6" + tint}, false, false},
        {"Over", true, false, false, false, 0.0, kAll, true, {"O 4,6" + tint}, true, false},
        {"OverWithoutHiliteFont", true, false, false, false, 0.0, kAll, false, {"O 4,6" + tint}, true, false},
        {"HeldAwayShowsOver", false, true, false, false, 0.0, kAll, true, {"O 4,6" + tint}, false, false},
        {"Pressed", true, true, false, false, 0.0, kAll, true, {"D 5,7" + tint}, true, true},
        {"PressedWithoutDown", true, true, false, false, 0.0, kN | kO, true, {"O 5,7" + tint}, true, true},
        {"PressedOnlyNormal", true, true, false, false, 0.0, kN, true, {"N 5,7" + tint}, true, true},
        {"Disabled", false, false, true, false, 0.0, kAll, true, {"X 4,6" + tint}, false, false},
        {"HalfFaded", false, false, false, false, 0.5, kAll, true,
         {"N 4,6" + tint, "O 4,6 tint 200,100,50,127"}, false, false},
        {"InvertedAtRest", false, false, false, true, 0.0, kAll, true, {"D 5,7" + tint}, true, true},
        {"InvertedPressed", true, true, false, true, 0.0, kAll, true, {"O 4,6" + tint}, true, false},
    };
    for (const LookCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Globals, fonts and pictures are made anew for each row, so the fonts' call lists hold
        // the draws of this row alone.
        TestSupport::ScopedResourceGlobals globals;
        TestFont font(10, 12, 16);
        TestFont hilite(13, 12, 16);
        auto normal = SizedImage(120, 40);
        auto over = SizedImage(120, 41);
        auto down = SizedImage(120, 42);
        auto disabled = SizedImage(120, 43);
        const ButtonTest::ImageNames names = {
            {normal.get(), "N"}, {over.get(), "O"}, {down.get(), "D"}, {disabled.get(), "X"}};
        std::unique_ptr<NewYarvButton> button =
            MakeNewButton(4, nullptr, "Play", &font, (c.images & kN) != 0 ? normal.get() : nullptr,
                          (c.images & kO) != 0 ? over.get() : nullptr, (c.images & kD) != 0 ? down.get() : nullptr);
        button->Resize(0, 0, 120, 40);
        button->disabledImage = (c.images & kX) != 0 ? disabled.get() : nullptr;
        button->colors[Tavo::BUTTONCOLOR_BKG] = Tavo::Color{200, 100, 50, 255};
        button->colors[Tavo::BUTTONCOLOR_LABEL] = Tavo::Color{1, 2, 3, 255};
        button->colors[Tavo::BUTTONCOLOR_LABEL_HILITE] = Tavo::Color{4, 5, 6, 255};
        // Without a highlight font the label keeps the button's own font but still takes the
        // highlight colour.
        button->mHiliteFont = c.hiliteFont ? &hilite : nullptr;
        button->mButtonOffsetX = 4;
        button->mButtonOffsetY = 6;
        // The label has its own pressed offset, (2,3), unlike the picture's (1,1), so a mix-up of
        // the two would show.
        button->mTextDownOffsetX = 2;
        button->mTextDownOffsetY = 3;
        button->isOver = c.over;
        button->isDown = c.down;
        button->disabled = c.disabled;
        button->inverted = c.inverted;
        button->overAlpha = c.overAlpha;

        TestSupport::RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        button->Draw(&g);
        EXPECT_EQ(ImageDraws(target, names), c.draws);
        // The tint is switched on for the pictures only; left on, it would colour whatever is
        // drawn next with the same graphics object.
        EXPECT_FALSE(g.colorizeImages);

        const bool hiliteUsed = c.labelHilite && c.hiliteFont;
        // The button draws with its copy of the font, so those calls are recorded in the copy and
        // not in the local font. The highlight font is used through the pointer it was given, so
        // its calls are read from the local object.
        const std::vector<TestFont::DrawCall>& calls =
            hiliteUsed ? hilite.calls : static_cast<TestFont*>(button->font.get())->calls;
        EXPECT_TRUE((hiliteUsed ? static_cast<TestFont*>(button->font.get())->calls : hilite.calls).empty());
        ASSERT_EQ(calls.size(), 1u);
        // A pressed label stands at (41 + 2, 25 + 3) = (43,28).
        EXPECT_EQ(calls[0].x, 41 + (c.labelPressed ? 2 : 0));
        EXPECT_EQ(calls[0].y, 25 + (c.labelPressed ? 3 : 0));
        EXPECT_EQ(calls[0].color, c.labelHilite ? (Tavo::Color{4, 5, 6, 255}) : (Tavo::Color{1, 2, 3, 255}));
    }
}

TEST(NewYarvButton, Draw_HiddenDrawsNothing)
{
    TestSupport::ScopedResourceGlobals globals;
    TestFont font;
    auto normal = SizedImage(120, 40);
    std::unique_ptr<NewYarvButton> button =
        MakeNewButton(4, nullptr, "Play", &font, normal.get(), nullptr, nullptr);
    button->btnNoDraw = true;
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    button->Draw(&g);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(static_cast<TestFont*>(button->font.get())->calls.empty());
}

} // namespace
