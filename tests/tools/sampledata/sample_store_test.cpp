/*
 * Checks that the sample set holds what the store and the tree look up by name. One test searches
 * the animation files' text for track names; the other loads the string table through the on-disk
 * fixture and tries each key. The loops use EXPECT, so one run reports all missing names together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace TestSupport;

namespace
{
// Whether an animation file holds a track of that name.
bool HasTrack(const SampleData::SampleFile& file, const std::string& name)
{
    // The tags on both sides make the match a whole name: a search for anim_grow5 does not hit
    // anim_grow51.
    return file.data.find("<name>" + name + "</name>") != std::string::npos;
}
} // namespace

// The tree plays a growth clip per height up to 51 and sorts its parts by their name's prefix; the
// clouds play one clip each.
TEST(SampleStore, TreeAndCloudsHoldTheirClipsAndParts)
{
    const SampleData::SampleFile* tree = FindSampleFile("reanim/TreeOfWisdom.reanim");
    ASSERT_NE(tree, nullptr);
    for (int clip = 1; clip <= 51; ++clip)
        EXPECT_TRUE(HasTrack(*tree, "anim_grow" + std::to_string(clip))) << clip;
    for (const char* part : {"bg", "tree_trunk", "grass", "leaf_crown", "bunch_fruit"})
        EXPECT_TRUE(HasTrack(*tree, part)) << part;
    const SampleData::SampleFile* clouds = FindSampleFile("reanim/TreeOfWisdomClouds.reanim");
    ASSERT_NE(clouds, nullptr);
    for (int cloud = 1; cloud <= 6; ++cloud)
        EXPECT_TRUE(HasTrack(*clouds, "Cloud" + std::to_string(cloud))) << cloud;
    const SampleData::SampleFile* food = FindSampleFile("reanim/TreeFood.reanim");
    ASSERT_NE(food, nullptr);
}

class SampleStoreText : public SampleOnDisk
{
};

// Every text the store and the tree ask for is in the table.
TEST_F(SampleStoreText, StoreAndTreeTextsAreInTheTable)
{
    // Asserted because without the table each lookup below would fail and bury the cause.
    ASSERT_TRUE(LoadStringTable("Properties/YarvStrings.txt"));
    std::string text;
    for (const char* key : {"[STORE_MAIN_MENU_BUTTON]", "[STORE_NEXT_LEVEL_BUTTON]", "[STORE_BACK_TO_GAME]",
                            "[STORE_PAGE]", "[STORE_UPGRADE_SLOTS]", "[COMING_SOON]", "[SOLD_OUT]",
                            "[VISIT_TREE_HEADER]", "[VISIT_TREE_BODY]", "[TREE_OF_WISDOM_HIEGHT]",
                            "[DIALOG_BUTTON_YES]", "[DIALOG_BUTTON_NO]", "[DIALOG_BUTTON_OK]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
    std::vector<int> guide = {301, 302, 303, 601, 602, 603, 604, 605, 606, 3100, 3400, 4000, 3200};
    for (int message = 2000; message <= 2033; ++message)
    {
        // 2009 is not asked for, so this range adds 33 messages.
        if (message != 2009)
            guide.push_back(message);
    }
    for (int message : guide)
        EXPECT_TRUE(TryLookupText("[ZIZID_VURI_" + std::to_string(message) + "]", text)) << message;
    std::vector<int> tree = {500, 600, 800, 900, 1000, 1100};
    for (int i = 1; i <= 49; ++i)
        tree.push_back(i);
    // The first range runs from 101 to 110, the others hold four each, such as 201 to 204.
    for (int first : {101, 201, 301, 401})
    {
        for (int i = first; i < first + (first == 101 ? 10 : 4); ++i)
            tree.push_back(i);
    }
    for (int index : tree)
        EXPECT_TRUE(TryLookupText("[TREE_OF_WISDOM_" + std::to_string(index) + "]", text)) << index;
}
