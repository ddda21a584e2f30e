#include <gtest/gtest.h>

#include <string>

#include "effects/text/text_table.h"
#include "framework/app/tavo_app_base.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

// The program names its tables "Properties/..."; the set's one folder is "properties", reached
// through the disk lookup's case-free retry.
TEST(SampleText, BothTablesLoadUnderTheProgramsSpellingAndHoldTheirKeys)
{
    TempFolder folder;
    for (const char* name : {kStringsPath, kEditorTermsPath})
    {
        const SampleFile* file = FindSampleFile(name);
        ASSERT_NE(file, nullptr) << name;
        ASSERT_TRUE(folder.Write(name, file->data)) << name;
    }
    ScopedResourceFolder resources(folder.Path() + "/");
    ScopedPakInterface pak;

    ASSERT_TRUE(LoadStringTable("Properties/YarvStrings.txt"));
    ASSERT_TRUE(LoadStringTable("Properties/MorbexTOS.txt"));
    std::string text;
    ASSERT_TRUE(TryLookupText("[LOADING]", text));
    EXPECT_EQ(text, "Loading...");
    ASSERT_TRUE(TryLookupText("[CLICK_TO_START]", text));
    EXPECT_EQ(text, "Click to start!");
    ASSERT_TRUE(TryLookupText("[MORBEX_TOS]", text));
    EXPECT_NE(text.find("paragraph 8."), std::string::npos);
    // The menu's and the dialogs' keys; the plural tooltip carries the count's placeholder.
    for (const char* key : {"[DIALOG_BUTTON_OK]", "[DIALOG_BUTTON_CANCEL]", "[MODE_LOCKED]", "[MINIGAME_LOCKED_MESSAGE]",
                            "[PUZZLE_LOCKED_MESSAGE]", "[SURVIVAL_LOCKED_MESSAGE]", "[QUIT_HEADER]", "[QUIT_MESSAGE]",
                            "[QUIT_BUTTON]", "[ADVENTURE_COMPLETE_HEADER]", "[ADVENTURE_COMPLETE_BODY]",
                            "[SILVER_SUNFLOWER_TOOLTIP]", "[GOLD_SUNFLOWER_TOOLTIP]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
    ASSERT_TRUE(TryLookupText("[GOLD_SUNFLOWER_TOOLTIP_PLURAL]", text));
    EXPECT_NE(text.find("{COUNT}"), std::string::npos);
}

// The properties files the program reads at start all parse; the partner file asks for the partner
// logo and the layout file holds the numbers the options dialog reads.
TEST(SampleText, PropertiesFilesParseUnderTheProgramsSpelling)
{
    TempFolder folder;
    for (const char* name : {kPartnerPath, kDefaultPropertiesPath, kLayoutPropertiesPath, kGorvanePropertiesPath})
    {
        const SampleFile* file = FindSampleFile(name);
        ASSERT_NE(file, nullptr) << name;
        ASSERT_TRUE(folder.Write(name, file->data)) << name;
    }
    ScopedResourceFolder resources(folder.Path() + "/");
    ScopedPakInterface pak;
    Tavo::TavoAppBase app;
    for (const char* name :
         {"properties/partner.xml", "properties/default.xml", "properties/Layout.xml", "properties/gorvane.xml"})
        EXPECT_TRUE(app.LoadProperties(name)) << name;
    EXPECT_TRUE(app.GetBoolean("DisplayPartnerLogo", false));
    EXPECT_EQ(app.GetInteger("OPTION_DLG_SLIDER_LABELS_OFFSET_X", 0), 186);
    EXPECT_EQ(app.GetInteger("OPTION_DLG_CHECKBOX_LABELS_OFFSET_X", 0), 274);
}
