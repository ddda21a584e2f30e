#include <gtest/gtest.h>

#include <string>

#include "effects/text/text_table.h"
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
}
