/*
 * Checks how a checkbox toggles under the pointer and from code, and which drawing it picks for
 * the images it was given. Toggling runs through the fixture's manager and is read from the
 * listener's log. Drawing sets the checked flag directly and compares the names of the recorded
 * operations, then looks at rectangles and lines for some rows.
 */
#include <gtest/gtest.h>

#include "framework/graphics/graphics.h"
#include "framework/widgets/checkbox.h"
#include "tests/framework/widgets/control_fixture.h"
#include "tests/support/recording_image.h"

using TestSupport::RecordingImage;

namespace
{

TEST_F(ControlFixture, Checkbox_AnyPressTogglesAndTellsTheListener)
{
    Tavo::Checkbox box(nullptr, nullptr, 4, &listener);
    box.Resize(0, 0, 20, 20);
    manager.AddWidget(&box);
    // Three clicks with the button numbers 1, -1 and 3. The press toggles and the release adds
    // nothing, so the six events leave three entries: true, false, true.
    Run({{'d', 5, 5, 1}, {'u', 5, 5, 1}, {'d', 5, 5, -1}, {'u', 5, 5, -1}, {'d', 5, 5, 3}, {'u', 5, 5, 3}});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"CheckboxChecked(4,true)", "CheckboxChecked(4,false)",
                                                     "CheckboxChecked(4,true)"}));
    EXPECT_TRUE(box.IsChecked());

    log.Clear();
    // The second argument decides whether the listener is told. The state changes either way.
    box.SetChecked(false, false);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_TRUE(log.entries.empty());
    box.SetChecked(true, true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"CheckboxChecked(4,true)"}));
}

TEST(CheckboxDraw, Checkbox_DrawsImagesCelsOrAPlainBox)
{
    RecordingImage sheet(40, 20);
    RecordingImage other(20, 20);
    struct Case
    {
        const char* name;
        Tavo::Image* unchecked;
        Tavo::Image* checked;
        Tavo::Rect checkedRect;
        std::vector<std::string> expected;
    };
    // A checked rectangle with a size selects a cel of the first image, so without that image
    // nothing is drawn, even though a checked image is there. Without such a rectangle the two
    // images are used as a pair, and the checked one alone draws nothing either. The plain box
    // appears only when both are null.
    const Case cases[] = {
        {"SheetCel", &sheet, nullptr, {20, 0, 20, 20}, {"DrawImage"}},
        {"CelWithoutSheet", nullptr, &other, {20, 0, 20, 20}, {}},
        {"BothImages", &sheet, &other, {}, {"DrawImage"}},
        {"OnlyCheckedImage", nullptr, &other, {}, {}},
        {"PlainBox", nullptr, nullptr, {}, {"FillRect", "FillRect", "DrawLine", "DrawLine"}},
    };
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.name);
        Tavo::Checkbox box(cs.unchecked, cs.checked, 1, nullptr);
        box.Resize(0, 0, 10, 10);
        box.checkedRect = cs.checkedRect;
        box.checked = true;
        RecordingImage screen(100, 100);
        Tavo::Graphics g(&screen);
        box.Draw(&g);
        std::vector<std::string> ops;
        for (const RecordingImage::Call& call : screen.calls)
            ops.push_back(call.op);
        EXPECT_EQ(ops, cs.expected);
        // The name is made a std::string so that the text is compared and not the two pointers.
        if (cs.name == std::string("SheetCel"))
        {
            EXPECT_EQ(screen.calls[0].srcRect, cs.checkedRect);
        }
        if (cs.name == std::string("BothImages"))
        {
            EXPECT_EQ(screen.calls[0].source, &other);
        }
        if (cs.name == std::string("PlainBox"))
        {
            // The outer fill covers the whole 10 by 10 box and the second lies one pixel inside
            // it, 8 by 8, which leaves a border one pixel wide.
            EXPECT_EQ(screen.calls[0].rect, (Tavo::Rect{0, 0, 10, 10}));
            EXPECT_EQ(screen.calls[1].rect, (Tavo::Rect{1, 1, 8, 8}));
            // The two strokes of the cross are not mirror images. The first ends at 10 - 2 = 8 in
            // both directions, while the second starts at x = 10 - 1 = 9 and runs down to (1, 8).
            EXPECT_EQ(screen.calls[2].x1, 1);
            EXPECT_EQ(screen.calls[2].y1, 1);
            EXPECT_EQ(screen.calls[2].x2, 8);
            EXPECT_EQ(screen.calls[2].y2, 8);
            EXPECT_EQ(screen.calls[3].x1, 9);
            EXPECT_EQ(screen.calls[3].y1, 1);
            EXPECT_EQ(screen.calls[3].x2, 1);
            EXPECT_EQ(screen.calls[3].y2, 8);
            EXPECT_EQ(screen.calls[3].color, (Tavo::Color{255, 255, 0, 255}));
        }
    }
}

} // namespace
