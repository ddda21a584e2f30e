/*
 * Checks buttons and a hyperlink in two ways: by the calls their listener gets, and by the drawing
 * calls that reach a recording image. Pointer scripts go through the fixture's widget manager,
 * which finds the widget under the pointer, and the listener notes entries such as ButtonPress(5)
 * in the shared log. Most drawing tests leave the manager out, set the button's state fields
 * directly and call Draw. Expected lists are compared in full, so order counts and an extra call
 * fails too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/hyperlink_widget.h"
#include "tests/framework/widgets/control_fixture.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

using TestSupport::RecordingImage;
using TestSupport::TestFont;

namespace
{

struct ButtonScript
{
    const char* name;
    std::vector<ControlFixture::Event> events;
    std::vector<std::string> expected;
};

// Each row of the table gets a new fixture, so the log starts empty and the button starts
// untouched.
class ButtonScriptTest : public ControlFixture, public ::testing::WithParamInterface<ButtonScript>
{
protected:
    void SetUp() override
    {
        button.Resize(100, 100, 80, 30);
        manager.AddWidget(&button);
    }
    // The id 5 comes back in the log entries. The listener belongs to the base class, so it is
    // already built when the button takes its address.
    Tavo::ButtonWidget button{5, &listener};
};

// The button sits at (100, 100), 80 by 30.
TEST_P(ButtonScriptTest, ButtonWidget_ReportsPointerEventsToItsListener)
{
    Run(GetParam().events);
    EXPECT_EQ(log.entries, GetParam().expected);
    // The held state must end even where no ButtonDepress was reported, as after a release outside
    // or when the window turns inactive.
    EXPECT_FALSE(button.isDown);
}

// Positions are reported relative to the button, so (110, 110) becomes 10,10. A press without an
// earlier move still reports enter and move first. While the button is held, motion reports only
// leave and enter: coming back to (120, 120) adds no ButtonMouseMove. A release at (300, 300) is
// outside and gives no ButtonDepress, and a held button stops ticking once the pointer has left
// it. The lambda turns row names into test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonScriptTest,
    ::testing::Values(
        ButtonScript{"Click",
                     {{'m', 110, 110}, {'d', 110, 110, 1}, {'u', 110, 110, 1}},
                     {"ButtonMouseEnter(5)", "ButtonMouseMove(5,10,10)", "ButtonPress(5)", "ButtonDepress(5)"}},
        ButtonScript{"PressMoveOffRelease",
                     {{'d', 110, 110, 1}, {'m', 300, 300}, {'u', 300, 300, 1}},
                     {"ButtonMouseEnter(5)", "ButtonMouseMove(5,10,10)", "ButtonPress(5)", "ButtonMouseLeave(5)"}},
        ButtonScript{"MoveOffAndBackStillClicks",
                     {{'d', 110, 110, 1}, {'m', 300, 300}, {'m', 120, 120}, {'u', 120, 120, 1}},
                     {"ButtonMouseEnter(5)", "ButtonMouseMove(5,10,10)", "ButtonPress(5)", "ButtonMouseLeave(5)",
                      "ButtonMouseEnter(5)", "ButtonDepress(5)"}},
        ButtonScript{"WindowTurnsInactiveWhileHeld",
                     {{'d', 110, 110, 1}, {'l'}},
                     {"ButtonMouseEnter(5)", "ButtonMouseMove(5,10,10)", "ButtonPress(5)"}},
        ButtonScript{"RightButtonPressesToo",
                     {{'d', 110, 110, -1}, {'u', 110, 110, -1}},
                     {"ButtonMouseEnter(5)", "ButtonMouseMove(5,10,10)", "ButtonPress(5)", "ButtonDepress(5)"}},
        ButtonScript{"HeldButtonTicksOnlyWhileOver",
                     {{'d', 110, 110, 1}, {'U'}, {'m', 300, 300}, {'U'}, {'u', 300, 300, 1}},
                     {"ButtonMouseEnter(5)", "ButtonMouseMove(5,10,10)", "ButtonPress(5)", "ButtonDownTick(5)",
                      "ButtonMouseLeave(5)"}}),
    [](const ::testing::TestParamInfo<ButtonScript>& info) { return std::string(info.param.name); });

TEST_F(ControlFixture, ButtonWidget_NullListenerIsSkipped)
{
    // The listener of the fixture is not attached, so the log has to stay empty. The real check is
    // that press, update and release get by without calling through the null pointer.
    Tavo::ButtonWidget button(1, nullptr);
    button.Resize(0, 0, 50, 50);
    manager.AddWidget(&button);
    Run({{'d', 10, 10, 1}, {'U'}, {'u', 10, 10, 1}, {'x'}});
    EXPECT_TRUE(log.entries.empty());
}

// Fading in by a step s marks the button dirty in every update until overAlpha reaches 1.
TEST_F(ControlFixture, ButtonWidget_OverLookFadesInStepByStep)
{
    struct Case
    {
        // A step of 0.25 is exact in binary, so four updates land on 1 and the fifth no longer
        // marks the button.
        double speed;
        int dirtyUpdates;
    };
    // 0.1 summed ten times is 0.9999999999999999, so the eleventh update caps it at 1.
    const Case cases[] = {{0.1, 11}, {0.25, 4}};
    RecordingImage over(80, 30);
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.speed);
        Tavo::ButtonWidget button(1, &listener);
        button.Resize(0, 0, 80, 30);
        button.overImage = &over;
        button.overAlphaFadeInSpeed = cs.speed;
        manager.AddWidget(&button);
        // Brings the pointer over the button without a press, which is what starts the fade.
        manager.MouseMove(10, 10);
        int dirtyUpdates = 0;
        // Twenty updates are more than either row needs, so marking that went on after the fade
        // had ended would raise the count.
        for (int i = 0; i < 20; ++i)
        {
            // Cleared before the update, so the flag shows what this one update did.
            button.dirty = false;
            manager.UpdateFrame();
            if (button.dirty)
                ++dirtyUpdates;
        }
        EXPECT_EQ(dirtyUpdates, cs.dirtyUpdates);
        EXPECT_EQ(button.overAlpha, 1.0);
        // Leaving with no fade-out speed drops the over look at once.
        manager.MouseMove(500, 500);
        EXPECT_EQ(button.overAlpha, 0.0);
        // The button lives for one pass of the loop, so it has to leave the manager before it is
        // destroyed.
        manager.RemoveWidget(&button);
    }
}

// The part of a recorded FillRect call that the tests compare. Equality is made member by member.
struct Fill
{
    Tavo::Rect rect;
    Tavo::Color color;
    bool operator==(const Fill&) const = default;
};

// Keeps the fills in the order they were drawn and passes over other operations.
std::vector<Fill> Fills(const RecordingImage& image)
{
    std::vector<Fill> fills;
    for (const RecordingImage::Call& call : image.calls)
        if (call.op == "FillRect")
            fills.push_back(Fill{call.rect, call.color});
    return fills;
}

TEST(ButtonWidgetDraw, ButtonWidget_InvertedSwapsThePressedAndReleasedBevel)
{
    const Tavo::Color light{255, 255, 255, 255};
    const Tavo::Color dark{0, 0, 0, 255};
    const Tavo::Color medium{132, 132, 132, 255};
    const Tavo::Color face{212, 212, 212, 255};
    // Rectangles are x, y, width, height, for a button of 10 by 8. The face is filled first and
    // the edges go over it. The top edge is 9 wide, so it stops before column 9, which belongs to
    // the right edge. The medium shade lies one pixel inside, along the top and left when pressed
    // and along the bottom and right when released.
    const std::vector<Fill> pressed = {
        {{0, 0, 10, 8}, face},   {{0, 0, 9, 1}, dark},    {{0, 0, 1, 7}, dark},    {{0, 7, 10, 1}, light},
        {{9, 0, 1, 8}, light},   {{1, 1, 7, 1}, medium},  {{1, 1, 1, 5}, medium}};
    const std::vector<Fill> released = {
        {{0, 0, 10, 8}, face},   {{0, 0, 9, 1}, light},   {{0, 0, 1, 7}, light},   {{0, 7, 10, 1}, dark},
        {{9, 0, 1, 8}, dark},    {{1, 6, 8, 1}, medium},  {{8, 1, 1, 6}, medium}};

    Tavo::ButtonWidget button(1, nullptr);
    button.Resize(0, 0, 10, 8);
    // An inverted button looks pressed while idle and released while held, so the two lists are
    // expected the other way round.
    button.inverted = true;
    RecordingImage idle(100, 100);
    Tavo::Graphics idleGraphics(&idle);
    button.Draw(&idleGraphics);
    EXPECT_EQ(Fills(idle), pressed);

    // A held button with the pointer still over it has both flags set.
    button.isDown = button.isOver = true;
    RecordingImage held(100, 100);
    Tavo::Graphics heldGraphics(&held);
    button.Draw(&heldGraphics);
    EXPECT_EQ(Fills(held), released);
}

TEST(ButtonWidgetDraw, ButtonWidget_SheetCelsDrawPerStateAndAZeroWidthCelFallsBack)
{
    // The sheet holds four cels of 100 pixels side by side, so the source x is 0, 100, 200 or 300
    // by state.
    RecordingImage sheet(400, 30);
    Tavo::ButtonWidget button(1, nullptr);
    button.Resize(0, 0, 100, 30);
    button.buttonImage = &sheet;
    button.normalRect = {0, 0, 100, 30};
    button.overRect = {100, 0, 100, 30};
    button.downRect = {200, 0, 100, 30};
    button.disabledRect = {300, 0, 100, 30};
    struct Case
    {
        const char* name;
        bool isOver;
        bool isDown;
        bool disabled;
        Tavo::Rect expected;
    };
    const Case cases[] = {
        {"Normal", false, false, false, {0, 0, 100, 30}},
        {"Over", true, false, false, {100, 0, 100, 30}},
        {"Down", true, true, false, {200, 0, 100, 30}},
        {"Disabled", false, false, true, {300, 0, 100, 30}},
    };
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.name);
        button.isOver = cs.isOver;
        button.isDown = cs.isDown;
        button.disabled = cs.disabled;
        RecordingImage screen(200, 200);
        Tavo::Graphics g(&screen);
        button.Draw(&g);
        // A single call shows that the cel takes the place of the bevel and its fills. The check
        // must stop the test on failure, because the next lines read the first call.
        ASSERT_EQ(screen.calls.size(), 1u);
        EXPECT_EQ(screen.calls[0].source, &sheet);
        EXPECT_EQ(screen.calls[0].srcRect, cs.expected);
    }
    // Without a down cel the pressed look is the over cel moved by one pixel.
    button.downRect = {};
    button.isOver = button.isDown = true;
    button.disabled = false;
    RecordingImage screen(200, 200);
    Tavo::Graphics g(&screen);
    button.Draw(&g);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].srcRect, (Tavo::Rect{100, 0, 100, 30}));
    EXPECT_EQ(screen.calls[0].rect.x, 1);
}

TEST_F(ControlFixture, ButtonWidget_LabelComesFromTheDefaultFontAndFollowsItsJustification)
{
    // The first number is the width of a character, so "OK" is 20 wide in a button of 100.
    TestFont font(10, 12, 16);
    Tavo::ButtonWidget button(1, nullptr);
    button.label = "OK";
    button.Resize(0, 0, 100, 30);
    RecordingImage screen(200, 200);
    Tavo::Graphics g(&screen);

    // No default font: no label, and nothing dereferenced.
    manager.AddWidget(&button);
    button.Draw(&g);
    // The button finds a font while drawing. With no default in the host it stays without one, and
    // a later Draw can still pick it up.
    EXPECT_EQ(button.font, nullptr);

    host.defaultFont = &font;
    struct Case
    {
        int justify;
        int x;
    };
    // Justification 0 centres the label at (100 - 20) / 2 = 40, 1 puts it right at 100 - 20 = 80,
    // and 2 puts it left at 0.
    for (const Case& cs : {Case{0, 40}, Case{1, 80}, Case{2, 0}})
    {
        SCOPED_TRACE(cs.justify);
        button.labelJustify = cs.justify;
        button.Draw(&g);
        // The button holds a font object of its own, so the calls must be read from there and not
        // from the local font. The newest call is used because the object may still hold those of
        // earlier rows.
        auto* copy = dynamic_cast<TestFont*>(button.font.get());
        ASSERT_NE(copy, nullptr);
        ASSERT_FALSE(copy->calls.empty());
        EXPECT_EQ(copy->calls.back().x, cs.x);
        // (30 + 12 - 2 - 1) / 2
        EXPECT_EQ(copy->calls.back().y, 19);
    }
}

TEST(HyperlinkDraw, HyperlinkWidget_UnderlinesTheLabelWithItsSize)
{
    TestFont font(10, 12, 16);
    // Size 0 must draw no line at all. "link" is 4 * 10 = 40 wide and centred, so its underline
    // starts at (100 - 40) / 2 = 30.
    for (int size : {0, 1, 2})
    {
        SCOPED_TRACE(size);
        Tavo::HyperlinkWidget link(1, nullptr);
        link.Resize(0, 0, 100, 20);
        link.label = "link";
        link.SetFont(&font);
        link.underlineSize = size;
        RecordingImage screen(200, 200);
        Tavo::Graphics g(&screen);
        link.Draw(&g);
        const std::vector<Fill> fills = Fills(screen);
        ASSERT_EQ(fills.size(), size_t(size));
        // Baseline (20 + 12) / 2 = 16; rows from 16 + 3 - 1.
        for (int row = 0; row < size; ++row)
            EXPECT_EQ(fills[size_t(row)].rect, (Tavo::Rect{30, 18 + row, 40, 1}));
    }
}

} // namespace

// The area a button gives is where the manager hands it presses: its inset rectangle on the
// screen, through every parent's offset; a hidden, disabled or pointer-blind button gives none.
TEST_F(ControlFixture, ButtonWidget_ClickAreaIsWhereItTakesPresses)
{
    TestSupport::RecordingWidget panel("panel", &log, Tavo::Rect{100, 50, 300, 200});
    Tavo::ButtonWidget button(7, &listener);
    button.Resize(10, 20, 60, 30);
    // The insets are left, top, right and bottom. With the panel at (100, 50) and the button at
    // (10, 20), the area starts at 100 + 10 + 2 = 112 and 50 + 20 + 3 = 73. It is 60 - 2 - 4 = 54
    // wide and 30 - 3 - 5 = 22 high.
    button.insets = Tavo::Insets{2, 3, 4, 5};
    button.label = "Go";
    RecordingImage face(60, 30);
    RecordingImage over(60, 30);
    button.buttonImage = &face;
    button.overImage = &over;
    manager.AddWidget(&panel);
    panel.AddWidget(&button);

    std::vector<Tavo::ClickArea> areas;
    button.GetClickAreas(areas);
    ASSERT_EQ(areas.size(), 1u);
    const Tavo::ClickArea& area = areas[0];
    EXPECT_EQ(area.rect, (Tavo::Rect{112, 73, 54, 22}));
    EXPECT_EQ(area.id, 7);
    EXPECT_EQ(area.label, "Go");
    // The button's own image comes first and the over image second.
    EXPECT_EQ(area.faces, (std::vector<const Tavo::Image*>{&face, &over}));
    EXPECT_FALSE(area.paintedByBackground);

    // Its corners take presses; a pixel past either end does not.
    struct Press
    {
        int x, y;
        bool taken;
    };
    // The last pixels inside are 112 + 54 - 1 = 165 and 73 + 22 - 1 = 94, so 166 and 95 already
    // miss.
    const Press presses[] = {{112, 73, true},  {165, 94, true},  {111, 73, false},
                             {166, 94, false}, {112, 72, false}, {165, 95, false}};
    for (const Press& press : presses)
    {
        SCOPED_TRACE(std::to_string(press.x) + "," + std::to_string(press.y));
        log.Clear();
        // The last move goes outside the panel, so the next row does not begin with the pointer
        // over the button.
        Run({{'d', press.x, press.y, 1}, {'u', press.x, press.y, 1}, {'m', 700, 500}});
        // The panel writes to the same log, so only the press entries are counted.
        const std::vector<std::string> pressed = log.Filtered({"ButtonPress(7)"});
        EXPECT_EQ(pressed.size(), press.taken ? 1u : 0u);
    }

    const std::function<void()> turnOff[] = {[&] { button.visible = false; }, [&] { button.disabled = true; },
                                             [&] { button.mouseVisible = false; }};
    for (const std::function<void()>& off : turnOff)
    {
        // Turns all three switches back on first, so that each one is tried alone.
        button.visible = true, button.disabled = false, button.mouseVisible = true;
        off();
        // Still holds the result of an earlier call, so it is emptied here and the check does not
        // depend on whether GetClickAreas does that itself.
        areas.clear();
        button.GetClickAreas(areas);
        EXPECT_TRUE(areas.empty());
    }
    // Both widgets are locals that end before the fixture's manager does, so they are taken out
    // here, the child first.
    panel.RemoveWidget(&button);
    manager.RemoveWidget(&panel);
}
