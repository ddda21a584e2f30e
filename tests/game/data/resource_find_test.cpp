/*
 * Checks the table that ties each resource id to its global, and the reverse lookup from a stored
 * value to an id. The lookup answers from a map that it rebuilds when the changed flag is raised,
 * and it clears the flag afterwards. Writing a global through the test helper does not raise the
 * flag, so the tests set it by hand before they expect new values to be found. A value that no
 * global holds gives the id count, one past the last id.
 */
#include "game/data/resource_globals.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/game/data/resource_globals_guard.h"

namespace
{

// The entry's kind tells which address member is in use. Returning all three as untyped pointers
// lets globals of different types be compared and kept in one set.
const void* AddressOf(int32_t id)
{
    const ResourceGlobalEntry& entry = gResourceGlobalTable[id];
    switch (entry.kind)
    {
    case ResourceGlobalKind::Image:
        return entry.address.image;
    case ResourceGlobalKind::Font:
        return entry.address.font;
    case ResourceGlobalKind::Sound:
        return entry.address.sound;
    }
    return nullptr;
}

// A value no test stores by accident, distinct per id.
uint64_t FakeValue(int32_t id)
{
    // Id 0 gives 0x10000 and id 1 gives 0x10010; the gap of 16 leaves numbers in between that
    // belong to no id.
    return 0x10000 + static_cast<uint64_t>(id) * 16;
}

// Saved games store these numbers: each global keeps its entry and kind.
TEST(ResourceGlobalTable, EveryGlobalHasItsOwnEntryOfItsKind)
{
    struct Case
    {
        int32_t id;
        const void* address;
        ResourceGlobalKind kind;
    };
    // Most pairs sit at a change of kind, where an entry added or dropped would shift the rest:
    // 396 is an image and 397 a sound, 561 a sound and 562 an image. The kind follows the global's
    // type, not its prefix, so id 12 is an image despite its FONT name.
    const Case cases[] = {
        {0, &IMAGE_BLANK, ResourceGlobalKind::Image},
        {8, &FONT_FENWABEX16, ResourceGlobalKind::Font},
        {9, &SOUND_BUTTONCLICK, ResourceGlobalKind::Sound},
        {12, &FONT_IMAGE_GRIMHALL28, ResourceGlobalKind::Image},
        {13, &FONT_GRIMHALL28, ResourceGlobalKind::Font},
        {30, &IMAGE_EDITBOX, ResourceGlobalKind::Image},
        {396, &IMAGE_REANIM_ZOMBIE_MUSTACHE3, ResourceGlobalKind::Image},
        {397, &SOUND_ACHIEVEMENT, ResourceGlobalKind::Sound},
        {561, &SOUND_VUZARAZEZSCREAM2, ResourceGlobalKind::Sound},
        {562, &IMAGE_BACKGROUND1, ResourceGlobalKind::Image},
        {647, &FONT_FENWABEX32, ResourceGlobalKind::Font},
        {658, &IMAGE_CREDITS_PLAYBUTTON, ResourceGlobalKind::Image},
        {659, &IMAGE_MORBEX_ACCESSORY_BG, ResourceGlobalKind::Image},
        {707, &IMAGE_MORBEX_CLOTHES_1, ResourceGlobalKind::Image},
        {858, &IMAGE_MORBEX_BACKGROUND_BLANK, ResourceGlobalKind::Image},
        {878, &IMAGE_MORBEX_VIEW_BUTTON_HIGHLIGHT, ResourceGlobalKind::Image},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AddressOf(c.id), c.address);
        EXPECT_EQ(gResourceGlobalTable[c.id].kind, c.kind);
    }

    std::set<const void*> addresses;
    int counts[3] = {};
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
    {
        // The insert fails if an earlier id already uses the same global, which would make the two
        // ids impossible to tell apart.
        EXPECT_TRUE(addresses.insert(AddressOf(id)).second) << "id " << id << " shares its global";
        ++counts[static_cast<int>(gResourceGlobalTable[id].kind)];
    }
    // The three counts add up to 691 + 20 + 168 = 879, the ids 0 to 878, so a change of kind shows
    // even for ids not listed above.
    EXPECT_EQ(counts[static_cast<int>(ResourceGlobalKind::Image)], 691);
    EXPECT_EQ(counts[static_cast<int>(ResourceGlobalKind::Font)], 20);
    EXPECT_EQ(counts[static_cast<int>(ResourceGlobalKind::Sound)], 168);
}

TEST(FindResourceId, GivesTheIdOfEveryGlobalWhateverItsKind)
{
    TestSupport::ScopedResourceGlobals globals;
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
        TestSupport::SetResourceGlobal(id, FakeValue(id));
    gResourceGlobalsChanged = 1;
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
        EXPECT_EQ(FindResourceId(FakeValue(id)), id);
    // The first lookup rebuilt the map and lowered the flag; the later ones were answered without
    // a rebuild.
    EXPECT_EQ(gResourceGlobalsChanged, 0);
    // One past the value of id 0 matches nothing. Zero matches nothing either, because every
    // global was given a non-zero value.
    EXPECT_EQ(FindResourceId(FakeValue(0) + 1), RESOURCE_ID_COUNT);
    EXPECT_EQ(FindResourceId(0), RESOURCE_ID_COUNT);
}

TEST(FindResourceId, KeepsTheHighestIdOfGlobalsThatShareAValue)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> ids;
        int32_t expected;
    };
    // Images, fonts and sounds share one range of keys, so an equal number collides across kinds.
    // The last case stores id 647 before id 12 and still expects 647: the higher id wins, not the
    // later store.
    const Case cases[] = {
        {"two images of one group", {30, 396}, 396},
        {"images of different groups", {0, 878, 562}, 878},
        {"an image and a sound id equal to its pointer", {3, 9}, 9},
        {"a font and an image", {647, 12}, 647},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created anew for each case, because the case after the one that sets id 878 expects that
        // global to be 0 again.
        TestSupport::ScopedResourceGlobals globals;
        for (const int32_t id : c.ids)
            TestSupport::SetResourceGlobal(id, 0xABC0);
        gResourceGlobalsChanged = 1;
        EXPECT_EQ(FindResourceId(0xABC0), c.expected);
        // Every global that was never assigned holds 0, so 0 finds the highest of them.
        EXPECT_EQ(FindResourceId(0), 878 == c.expected ? 877 : 878);
    }
}

// The map is rebuilt only when an assigner has raised the flag, not on a miss.
TEST(FindResourceId, RebuildsOnlyAfterTheGlobalsChanged)
{
    TestSupport::ScopedResourceGlobals globals;
    TestSupport::SetResourceGlobal(30, 0x5000);
    gResourceGlobalsChanged = 1;
    ASSERT_EQ(FindResourceId(0x5000), 30);

    // The flag stays down here, so the map is out of date: the new value is not found, while the
    // old one still gives 30.
    TestSupport::SetResourceGlobal(30, 0x6000);
    EXPECT_EQ(FindResourceId(0x6000), RESOURCE_ID_COUNT);
    EXPECT_EQ(FindResourceId(0x5000), 30);

    // Raising the flag makes the next lookup rebuild the map from the current globals, which also
    // drops the old value.
    gResourceGlobalsChanged = 1;
    EXPECT_EQ(FindResourceId(0x6000), 30);
    EXPECT_EQ(FindResourceId(0x5000), RESOURCE_ID_COUNT);
    EXPECT_EQ(gResourceGlobalsChanged, 0);
}

} // namespace
