#include <gtest/gtest.h>

#include <string>

#include "effects/text/text_table.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
const ResourceIdEntry* FindId(const std::string& name)
{
    for (const ResourceIdEntry& entry : ProjectResourceIds())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// The advance of every glyph of a font of the set, from its description ("Define Widths (12 12 ...").
int AdvanceOf(const std::string& fontId)
{
    const ResourceIdEntry* entry = FindId(fontId);
    if (entry == nullptr)
        return 0;
    const SampleFile* file = FindSampleFile(ManifestPath(*entry));
    if (file == nullptr)
        return 0;
    const std::string marker = "Define Widths (";
    const size_t at = file->data.find(marker);
    return at == std::string::npos ? 0 : std::stoi(file->data.substr(at + marker.size()));
}

class SampleFit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const SampleFile* file = FindSampleFile(kStringsPath);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(folder.Write(kStringsPath, file->data));
        ASSERT_TRUE(LoadStringTable("Properties/YarvStrings.txt"));
    }

    // The width of a key's text in a font of the set.
    static int TextWidth(const char* key, const char* fontId)
    {
        std::string text;
        EXPECT_TRUE(TryLookupText(key, text)) << key;
        return int(text.size()) * AdvanceOf(fontId);
    }

    TempFolder folder;
    ScopedResourceFolder resources{folder.Path() + "/"};
    ScopedPakInterface pak;
};
} // namespace

// The continue dialog's two buttons are three middle pieces and the two caps wide; each of their
// captions fits inside, in the stone buttons' font.
TEST_F(SampleFit, ContinueDialogButtonsHoldTheirCaptions)
{
    const ResourceIdEntry* left = FindId("IMAGE_BUTTON_LEFT");
    const ResourceIdEntry* middle = FindId("IMAGE_BUTTON_MIDDLE");
    const ResourceIdEntry* right = FindId("IMAGE_BUTTON_RIGHT");
    ASSERT_TRUE(left != nullptr && middle != nullptr && right != nullptr);
    const int buttonWidth = 3 * middle->width + left->width + right->width;
    for (const char* key : {"[CONTINUE_BUTTON]", "[RESTART_LEVEL]", "[NEW_GAME_BUTTON]"})
    {
        SCOPED_TRACE(key);
        EXPECT_LE(TextWidth(key, "FONT_DERADAVOZIRIDIZ18GREENINSET"), buttonWidth);
    }
}

// The store's back button is as large as its picture and reads "Back To Game" when the store was
// opened from a level, in its font and shifted by its label offset of 7 pixels.
TEST_F(SampleFit, StoreBackButtonHoldsItsCaption)
{
    const ResourceIdEntry* button = FindId("IMAGE_STORE_MAINMENUBUTTON");
    ASSERT_NE(button, nullptr);
    for (const char* key : {"[STORE_BACK_TO_GAME]", "[STORE_MAIN_MENU_BUTTON]"})
    {
        SCOPED_TRACE(key);
        EXPECT_LE(TextWidth(key, "FONT_GRIMHALL20") + 2 * 7, button->width);
    }
    for (const char* state : {"IMAGE_STORE_MAINMENUBUTTONDOWN", "IMAGE_STORE_MAINMENUBUTTONHIGHLIGHT"})
    {
        SCOPED_TRACE(state);
        ASSERT_NE(FindId(state), nullptr);
        EXPECT_EQ(FindId(state)->width, button->width);
        EXPECT_EQ(FindId(state)->height, button->height);
    }
}

// The menu draws level 10's "1" and "0" nine pixels apart: a digit cel wider than that covers the
// "1" with the "0"'s cel.
TEST(SampleFitDigits, MenuLevelDigitsDoNotCoverEachOther)
{
    const ResourceIdEntry* digits = FindId("IMAGE_SELECTORSCREEN_LEVELNUMBERS");
    ASSERT_NE(digits, nullptr);
    ASSERT_EQ(digits->cols, 10);
    EXPECT_LE(digits->width / digits->cols, 518 - 509);
}
