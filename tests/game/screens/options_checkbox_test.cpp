/*
 * Checks that the options check box comes with the two options pictures, starts in the state asked
 * for without telling anyone, and reports to its listener when pressed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"
#include "game/screens/options_checkbox.h"
#include "tests/support/recording_listener.h"

namespace
{

// Points the two check-box image globals at images of the test and puts them back.
class OptionsCheckboxTest : public ::testing::Test
{
protected:
    // The old pointers are saved in the initialiser list, before the body overwrites the globals.
    OptionsCheckboxTest() : savedUnchecked(IMAGE_OPTIONS_CHECKBOX0), savedChecked(IMAGE_OPTIONS_CHECKBOX1)
    {
        IMAGE_OPTIONS_CHECKBOX0 = &unchecked;
        IMAGE_OPTIONS_CHECKBOX1 = &checked;
    }
    // The body runs before the two images are destroyed, so the globals never point at dead
    // images.
    ~OptionsCheckboxTest() override
    {
        IMAGE_OPTIONS_CHECKBOX0 = savedUnchecked;
        IMAGE_OPTIONS_CHECKBOX1 = savedChecked;
    }

    Tavo::MemoryImage unchecked;
    Tavo::MemoryImage checked;
    Tavo::MemoryImage* savedUnchecked;
    Tavo::MemoryImage* savedChecked;
    TestSupport::CallLog log;
    // Holds the address of log, which is why log is declared first.
    TestSupport::RecordingListener listener{&log};
};

TEST_F(OptionsCheckboxTest, MakeCheckboxUsesTheOptionsImagesAndKeepsTheInitialStateQuiet)
{
    for (bool state : {false, true})
    {
        SCOPED_TRACE(state);
        // The first pass leaves its press in the log, and the quiet check needs an empty one.
        log.Clear();
        auto box = MakeCheckbox(7, &listener, state);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->id, 7);
        EXPECT_EQ(box->listener, &listener);
        EXPECT_EQ(box->IsChecked(), state);
        EXPECT_EQ(box->uncheckedImage, &unchecked);
        EXPECT_EQ(box->checkedImage, &checked);
        EXPECT_TRUE(box->hasAlpha);
        EXPECT_TRUE(box->hasTransparencies);
        EXPECT_TRUE(box->doFinger);
        EXPECT_EQ(box->checkedRect.width, 0);
        EXPECT_EQ(box->uncheckedRect.width, 0);
        EXPECT_TRUE(log.entries.empty());

        // A press toggles it and tells the listener.
        box->MouseDown(1, 1, 0, 1);
        // A box that starts unchecked reports "CheckboxChecked(7,true)": the listener is told the
        // new state.
        EXPECT_EQ(box->IsChecked(), !state);
        EXPECT_EQ(log.entries, std::vector<std::string>{std::string("CheckboxChecked(7,") + (state ? "false" : "true") + ")"});
    }
}

} // namespace
