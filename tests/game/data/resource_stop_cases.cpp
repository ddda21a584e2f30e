/*
 * Holds the table of groups with one id missing, and the check that an assigner stopped exactly
 * there. The check turns the group's fetch order into a set of ids expected to be new, then walks
 * the whole global table, so a stray write into another group is caught too.
 */
#include "tests/game/data/resource_stop_cases.h"

#include <gtest/gtest.h>

#include "game/data/resource_globals.h"
#include "tests/game/data/resource_id_list.h"

namespace TestSupport
{

const std::vector<ResourceStopCase>& ResourceStopCases()
{
    // A count of 0 means the missing id is the first one fetched, so nothing in the group may
    // change.
    static const std::vector<ResourceStopCase> cases = {
        {"DelayLoad_Almanac", "IMAGE_ALMANAC_PLANTCARD", 12, {"IMAGE_ALMANAC_CLOSEBUTTON", "IMAGE_ALMANAC_PLANTBACK"},
         {"IMAGE_ALMANAC_PLANTCARD", "IMAGE_ALMANAC_ZOMBIEWINDOW2"}},
        {"LoadingImages", "IMAGE_BRAIN", 19, {"IMAGE_ALMANAC", "IMAGE_AWARDPICKUPGLOW"},
         {"IMAGE_BRAIN", "IMAGE_BUG_SPRAY", "IMAGE_EDITBOX"}},
        {"LoadingSounds", "SOUND_BONK", 9, {"SOUND_ACHIEVEMENT", "SOUND_BOING"}, {"SOUND_BONK", "SOUND_BOSSBOULDERATTACK"}},
        {"DelayLoad_Morbex", "IMAGE_MORBEX_BACK_BUTTON", 32,
         {"IMAGE_MORBEX_ACCEPT_BUTTON", "IMAGE_MORBEX_ACCESSORY_2", "IMAGE_MORBEX_BACKGROUND_ROOF",
          "IMAGE_MORBEX_BACKGROUND_VUZARAZEZ"},
         {"IMAGE_MORBEX_BACK_BUTTON", "IMAGE_MORBEX_BACK_BUTTON_HIGHLIGHT", "IMAGE_MORBEX_ZOMBIE_BLANK_SKIN"}},
        {"DelayLoad_Morbex", "IMAGE_MORBEX_ACCEPT_BUTTON", 0, {}, {"IMAGE_MORBEX_ACCEPT_BUTTON"}},
        {"LoadingImages", "IMAGE_ACHEESEMENTS_BACK_HIGHLIGHT", 0, {}, {"IMAGE_ACHEESEMENTS_BACK_HIGHLIGHT"}},
        {"LoadingSounds", "SOUND_ACHIEVEMENT", 0, {}, {"SOUND_ACHIEVEMENT"}},
        {"LoaderBar", "SOUND_BUTTONCLICK", 6, {"FONT_FENWABEX16", "IMAGE_TITLESCREEN"}, {"SOUND_LOADINGBAR_ZOMBIE"}},
        {"LoadingFonts", "FONT_TINYBOLD", 17, {"FONT_IMAGE_GRIMHALL28", "FONT_FENWABEX12"}, {"FONT_TINYBOLD"}},
    };
    return cases;
}

uint64_t PreviousResourceValue(int id)
{
    // Non-zero and 16 apart, so each id has its own marker: id 0 gives 0x900000, id 30 gives
    // 0x9001E0 and id 878 gives 0x9036E0.
    return 0x900000 + static_cast<uint64_t>(id) * 16;
}

void ExpectStoppedAt(const ResourceStopCase& c, const std::function<uint64_t(int id)>& newValue)
{
    const std::vector<ResourceIdLine> order = GroupInFetchOrder(c.group);
    // Guards the index on the next line; the assertion returns from this function when the count
    // reaches past the group.
    ASSERT_LT(static_cast<size_t>(c.assignedCount), order.size());
    EXPECT_EQ(order[static_cast<size_t>(c.assignedCount)].text, c.missing);

    std::vector<bool> fetchedBefore(RESOURCE_ID_COUNT, false);
    for (int position = 0; position < c.assignedCount; ++position)
        fetchedBefore[static_cast<size_t>(order[static_cast<size_t>(position)].id)] = true;
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
    {
        const uint64_t expected = fetchedBefore[static_cast<size_t>(id)] ? newValue(id) : PreviousResourceValue(id);
        EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[id]), expected) << ResourceIdLines()[static_cast<size_t>(id)].text;
    }
    // The set above is derived from the list's fetch positions. These hand-written names check it
    // independently, so a changed position in the list shows up here.
    for (const char* text : c.assigned)
        EXPECT_TRUE(fetchedBefore[static_cast<size_t>(ResourceIdOf(text))]) << text;
    for (const char* text : c.kept)
        EXPECT_FALSE(fetchedBefore[static_cast<size_t>(ResourceIdOf(text))]) << text;
}

} // namespace TestSupport
