/*
 * Checks how a dialog creates its buttons, measures and places itself, follows the mouse and hands
 * back a result. The construction and layout cases build a dialog on its own and call Resize or
 * GetPreferredHeight directly. The other cases size the dialog, add it to the fixture's manager
 * and send mouse events through that manager. Outcomes are then read from the host's call list,
 * the listener's log and the dialog's own fields. Sizing has to come before the events, because
 * the coordinates hit the dialog or one of its buttons only at that rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/widgets/dialog.h"
#include "framework/widgets/dialog_button.h"
#include "tests/framework/widgets/control_fixture.h"
#include "tests/support/test_font.h"

using TestSupport::TestFont;

namespace
{

TEST(DialogButtons, Dialog_ButtonModeDecidesTheButtons)
{
    struct Case
    {
        int mode;
        const char* yes; // null: no button
        const char* no;
    };
    // Mode 3 takes its single label from the footer argument "Close", while modes 1 and 2 use
    // fixed labels and ignore it. Mode 7 ends up without buttons, just like 0.
    const Case cases[] = {{0, nullptr, nullptr}, {1, "YES", "NO"}, {2, "OK", "CANCEL"}, {3, "Close", nullptr},
                          {7, nullptr, nullptr}};
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.mode);
        Tavo::Dialog dialog(1, true, "Header", "Lines", "Close", cs.mode);
        // These two checks are fatal because the label and id checks below dereference the
        // buttons.
        ASSERT_EQ(dialog.yesButton != nullptr, cs.yes != nullptr);
        ASSERT_EQ(dialog.noButton != nullptr, cs.no != nullptr);
        if (cs.yes)
        {
            EXPECT_EQ(dialog.yesButton->label, cs.yes);
            EXPECT_EQ(dialog.yesButton->id, Tavo::DIALOGBUTTON_YES);
            EXPECT_EQ(dialog.yesButton->colors[0], dialog.colors[Tavo::DIALOGCOLOR_BUTTON_TEXT]);
        }
        if (cs.no)
        {
            EXPECT_EQ(dialog.noButton->label, cs.no);
            EXPECT_EQ(dialog.noButton->id, Tavo::DIALOGBUTTON_NO);
        }
        // Without buttons, Resize places nothing and nothing breaks.
        dialog.Resize(10, 10, 300, 200);
    }
}

// Fonts whose height minus ascent padding is 20, line spacing 20; "aaaa bbbb" wraps to two lines
// (40 pixels) in the 148 pixels left of a 200-pixel dialog.
TEST(DialogLayout, Dialog_PreferredHeightAddsTheParts)
{
    TestFont font(20, 16, 20, 0);
    struct Case
    {
        const char* header;
        const char* footer;
        int mode;
        int expected;
    };
    // Dropping the title lowers 158 to 128: its 20-pixel line and the 10 pixels that go with it.
    const Case cases[] = {
        {"Title", "", 1, 158},
        {"", "", 1, 128},
        // The footer line adds 8 and a line; as the button's label it adds nothing.
        {"Title", "Foot", 0, 48 + 20 + 10 + 40 + 8 + 20},
        {"Title", "Foot", 3, 158},
    };
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(std::string(cs.header) + "|" + cs.footer);
        Tavo::Dialog dialog(1, true, cs.header, "aaaa bbbb", cs.footer, cs.mode);
        dialog.SetHeaderFont(&font);
        dialog.SetLinesFont(&font);
        EXPECT_EQ(dialog.GetPreferredHeight(200), cs.expected);
    }
}

TEST(DialogLayout, Dialog_WithoutAnyFontMeasuresNoText)
{
    Tavo::Dialog dialog(1, true, "Title", "aaaa bbbb", "Foot", 1);
    // With no font the title and the wrapped lines count as zero height, so only the fixed parts
    // and the button row remain.
    EXPECT_EQ(dialog.GetPreferredHeight(200), 48 + 24 + 8);
}

TEST(DialogLayout, Dialog_ButtonsShareTheRowAndTruncateTheirWidth)
{
    for (int dialogWidth : {300, 301})
    {
        SCOPED_TRACE(dialogWidth);
        Tavo::Dialog dialog(1, true, "", "", "", 1);
        dialog.Resize(50, 60, dialogWidth, 200);
        // Two buttons share the width less 24 pixels at each side and 8 between them: (300 - 48 -
        // 8) / 2 = 122. At 301 the half is 122.5 and truncates to the same rectangles. The second
        // button starts at 74 + 122 + 8 = 204, and the top is 60 + 200 - 48 = 212.
        EXPECT_EQ(dialog.yesButton->GetRect(), (Tavo::Rect{74, 212, 122, 24}));
        EXPECT_EQ(dialog.noButton->GetRect(), (Tavo::Rect{204, 212, 122, 24}));
    }
    Tavo::Dialog single(1, true, "", "", "OK", 3);
    single.Resize(50, 60, 300, 200);
    // A lone button takes the whole row, 300 - 48 = 252.
    EXPECT_EQ(single.yesButton->GetRect(), (Tavo::Rect{74, 212, 252, 24}));
}

TEST_F(ControlFixture, Dialog_DragStaysWithinEightPixelsOfTheScreen)
{
    Tavo::Dialog dialog(1, false, "", "", "", 0);
    dialog.Resize(300, 300, 200, 100);
    manager.AddWidget(&dialog);
    // The dialog stands at (300, 300), so this press grabs it at offset (10, 10).
    manager.MouseDown(310, 310, 1);
    EXPECT_TRUE(dialog.dragging);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetCursor(2)", "EnforceCursor"}));

    struct Step
    {
        int x;
        int y;
        Tavo::Point position;
        Tavo::Point grab;
    };
    // The pointer is first limited to the 800 by 600 screen, the dialog is placed at pointer minus
    // grab point and limited to 8 pixels outside, and the grab point is then taken anew. At 5000
    // the pointer counts as 799 and x stops at 800 + 8 - 200 = 608, so the grab becomes 799 - 608
    // = 191. The next step starts from that: 700 - 191 = 509.
    const Step steps[] = {
        {-500, -500, {-8, -8}, {8, 8}},
        {5000, 5000, {608, 508}, {191, 91}},
        {700, 550, {509, 459}, {191, 91}},
        {100, 100, {-8, 9}, {108, 91}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.x);
        manager.MouseMove(step.x, step.y);
        EXPECT_EQ((Tavo::Point{dialog.x, dialog.y}), step.position);
        EXPECT_EQ(dialog.grabPoint, step.grab);
    }
    host.calls.clear();
    manager.MouseUp(100, 100, 1);
    EXPECT_FALSE(dialog.dragging);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetCursor(0)", "EnforceCursor"}));
}

TEST_F(ControlFixture, Dialog_DoubleClickStartsNoDragAndItsReleaseLeavesTheCursor)
{
    Tavo::Dialog dialog(1, false, "", "", "", 0);
    dialog.Resize(300, 300, 200, 100);
    manager.AddWidget(&dialog);
    manager.MouseDown(310, 310, 2);
    manager.MouseUp(310, 310, 2);
    EXPECT_FALSE(dialog.dragging);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ControlFixture, Dialog_PressReportsAndOnlyTheReleaseSetsTheResult)
{
    Tavo::Dialog dialog(9, true, "", "", "", 1);
    dialog.dialogListener = &listener;
    dialog.Resize(100, 100, 300, 200);
    manager.AddWidget(&dialog);
    // The buttons stand beside the dialog, in front of it.
    ASSERT_EQ(manager.children.size(), 3u);
    EXPECT_EQ(manager.children.back(), dialog.noButton.get());

    // The second button covers x 254 to 376 and y 252 to 276, so this press lands on it.
    manager.MouseDown(300, 260, 1);
    EXPECT_EQ(dialog.result, Tavo::Dialog::kNoResult);
    manager.MouseUp(300, 260, 1);
    EXPECT_EQ(dialog.result, Tavo::DIALOGBUTTON_NO);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"DialogButtonPress(9,1001)", "DialogButtonDepress(9,1001)"}));

    // Other buttons' ids are not the dialog's.
    dialog.ButtonDepress(5);
    EXPECT_EQ(dialog.result, Tavo::DIALOGBUTTON_NO);

    // Removing the dialog also takes out the two buttons that were added beside it.
    manager.RemoveWidget(&dialog);
    EXPECT_TRUE(manager.children.empty());
}

TEST_F(ControlFixture, Dialog_WaitForResultStepsUntilAButtonIsReleased)
{
    Tavo::Dialog dialog(4, true, "", "", "", 2);
    dialog.dialogListener = &listener;
    dialog.Resize(100, 100, 300, 200);
    manager.AddWidget(&dialog);
    int steps = 0;
    // The wait has no events of its own; the click comes from inside the third main loop step, at
    // a point on the first button.
    host.onStep = [&] {
        if (++steps == 3)
        {
            manager.MouseDown(150, 270, 1);
            manager.MouseUp(150, 270, 1);
        }
        return true;
    };
    bool waitingInside = false;
    // The wait must already be over when the host is told to kill the dialog, so the flag is
    // sampled inside that callback.
    host.onKillDialog = [&](int, const Tavo::Widget*) { waitingInside = dialog.IsWaitingForResult(); };
    EXPECT_EQ(dialog.WaitForResult(true), Tavo::DIALOGBUTTON_YES);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(host.calls.back(), "KillDialogIfOpen(4)");
    EXPECT_FALSE(waitingInside);
}

TEST_F(ControlFixture, Dialog_WaitForResultEndsWhenTheDialogLeavesTheManager)
{
    Tavo::Dialog dialog(4, true, "", "", "", 2);
    dialog.Resize(100, 100, 300, 200);
    manager.AddWidget(&dialog);
    // Nobody presses a button here, so the removal is the one thing that can end the loop, after a
    // single step.
    host.onStep = [&] {
        manager.RemoveWidget(&dialog);
        return true;
    };
    EXPECT_EQ(dialog.WaitForResult(false), Tavo::Dialog::kNoResult);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"RunMainLoopStep"}));
}

} // namespace
