#include "game/data/resource_globals.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/resources/resource_manager.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/game/data/resource_id_list.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::GroupInFetchOrder;
using TestSupport::ResourceIdLine;
using TestSupport::ResourceIdLines;
using TestSupport::ResourceIdOf;

uint64_t NewValue(int id)
{
    return 0x100000 + static_cast<uint64_t>(id) * 16;
}

uint64_t PreviousValue(int id)
{
    return 0x900000 + static_cast<uint64_t>(id) * 16;
}

// Answers each getter with a value made from the id's resource id (an unowned unshared image for
// images) and records every call as "kind:id".
class FakeResourceManager : public Tavo::ResourceManager
{
public:
    FakeResourceManager() : Tavo::ResourceManager(nullptr) {}

    Tavo::SharedImageRef GetImageOrThrow(const std::string& id) override
    {
        Fetch("image", id);
        if (const auto special = images.find(id); special != images.end())
            return special->second;
        Tavo::SharedImageRef reference;
        reference.AssignUnshared(reinterpret_cast<Tavo::MemoryImage*>(NewValue(ResourceIdOf(id))));
        return reference;
    }
    int64_t GetSoundOrThrow(const std::string& id) override
    {
        Fetch("sound", id);
        return static_cast<int64_t>(NewValue(ResourceIdOf(id)));
    }
    Tavo::_Font* GetFontOrThrow(const std::string& id) override
    {
        Fetch("font", id);
        return reinterpret_cast<Tavo::_Font*>(NewValue(ResourceIdOf(id)));
    }

    std::set<std::string> missing;
    std::string throwsOther;
    std::map<std::string, Tavo::SharedImageRef> images;
    std::vector<std::string> fetched;

private:
    void Fetch(const std::string& kind, const std::string& id)
    {
        fetched.push_back(kind + ":" + id);
        if (missing.count(id) != 0)
            throw Tavo::ResourceManagerException("Resource not found: " + id);
        if (id == throwsOther)
            throw std::runtime_error("other failure");
    }
};

std::vector<std::string> ExpectedFetches(const std::string& group)
{
    std::vector<std::string> calls;
    for (const ResourceIdLine& line : GroupInFetchOrder(group))
        calls.push_back(line.kind + ":" + line.text);
    return calls;
}

void SetAllGlobals(uint64_t (*value)(int))
{
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
        TestSupport::SetResourceGlobal(id, value(id));
}

// Each group's assigner fetches exactly its own ids, in its order, with the getter of each id's kind.
TEST(AssignResourceGlobals, EveryGroupFetchesItsIdsInOrderAndStoresThem)
{
    TestSupport::ScopedResourceGlobals globals;
    ASSERT_EQ(ResourceIdLines().size(), static_cast<size_t>(RESOURCE_ID_COUNT));
    for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
    {
        SCOPED_TRACE(group.name);
        FakeResourceManager manager;
        gResourceGlobalsChanged = 0;
        EXPECT_TRUE(AssignResourceGlobals(&manager, group.name));
        EXPECT_EQ(manager.fetched, ExpectedFetches(group.name));
        EXPECT_EQ(gResourceGlobalsChanged, 1);
    }
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
        EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[id]), NewValue(id)) << "id " << id;

    // Running an assigner again, with nothing reloaded, stores the same values.
    FakeResourceManager again;
    EXPECT_TRUE(AssignDelayLoadCreditsGlobals(&again));
    for (int id = 647; id <= 658; ++id)
        EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[id]), NewValue(id)) << "id " << id;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(FONT_FENWABEX32), NewValue(647));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(IMAGE_CREDITS_PLAYBUTTON), NewValue(658));

    for (const int id : {30, 396, 659, 707, 858, 878})
        EXPECT_EQ(FindResourceId(NewValue(id)), id);
}

// The first failed lookup ends the run: globals fetched before it hold their new values, it and
// every later one keep their previous values, and the flag stays raised.
TEST(AssignResourceGlobals, StopsAtTheFirstMissingResource)
{
    struct Case
    {
        const char* group;
        const char* missing;
        int assignedCount;
        std::vector<const char*> assigned;
        std::vector<const char*> kept;
    };
    const Case cases[] = {
        {"DelayLoad_Almanac", "IMAGE_ALMANAC_PLANTCARD", 12, {"IMAGE_ALMANAC_CLOSEBUTTON", "IMAGE_ALMANAC_PLANTBACK"},
         {"IMAGE_ALMANAC_PLANTCARD", "IMAGE_ALMANAC_ZOMBIEWINDOW2"}},
        {"LoadingImages", "IMAGE_BRAIN", 19, {"IMAGE_ALMANAC", "IMAGE_AWARDPICKUPGLOW"},
         {"IMAGE_BRAIN", "IMAGE_BUG_SPRAY", "IMAGE_EDITBOX"}},
        {"LoadingSounds", "SOUND_BONK", 9, {"SOUND_ACHIEVEMENT", "SOUND_BOING"},
         {"SOUND_BONK", "SOUND_BOSSBOULDERATTACK"}},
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
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.group) + " without " + c.missing);
        TestSupport::ScopedResourceGlobals globals;
        SetAllGlobals(PreviousValue);
        FakeResourceManager manager;
        manager.missing.insert(c.missing);
        gResourceGlobalsChanged = 0;

        EXPECT_FALSE(AssignResourceGlobals(&manager, c.group));
        EXPECT_EQ(gResourceGlobalsChanged, 1);
        const std::vector<ResourceIdLine> order = GroupInFetchOrder(c.group);
        ASSERT_EQ(manager.fetched.size(), static_cast<size_t>(c.assignedCount + 1));
        EXPECT_EQ(order[static_cast<size_t>(c.assignedCount)].text, c.missing);

        int changed = 0;
        for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
        {
            const uint64_t value = ReadResourceGlobal(gResourceGlobalTable[id]);
            if (value == NewValue(id))
                ++changed;
            else
                EXPECT_EQ(value, PreviousValue(id)) << "id " << id;
        }
        EXPECT_EQ(changed, c.assignedCount);
        for (int position = 0; position < c.assignedCount; ++position)
        {
            const int id = order[static_cast<size_t>(position)].id;
            EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[id]), NewValue(id)) << order[static_cast<size_t>(position)].text;
        }
        for (const char* text : c.assigned)
            EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[ResourceIdOf(text)]), NewValue(ResourceIdOf(text))) << text;
        for (const char* text : c.kept)
            EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[ResourceIdOf(text)]), PreviousValue(ResourceIdOf(text))) << text;
    }
}

TEST(AssignResourceGlobals, FindResourceIdSeesAFailedRun)
{
    TestSupport::ScopedResourceGlobals globals;
    FakeResourceManager manager;
    manager.missing.insert("IMAGE_ALMANAC_PLANTCARD");
    ASSERT_EQ(FindResourceId(0), 878);
    EXPECT_FALSE(AssignDelayLoadAlmanacGlobals(&manager));
    const int closeButton = ResourceIdOf("IMAGE_ALMANAC_CLOSEBUTTON");
    EXPECT_EQ(FindResourceId(NewValue(closeButton)), closeButton);
}

TEST(AssignResourceGlobals, OtherExceptionsPassThrough)
{
    TestSupport::ScopedResourceGlobals globals;
    FakeResourceManager manager;
    manager.throwsOther = "IMAGE_BRAIN";
    EXPECT_THROW(AssignResourceGlobals(&manager, "LoadingImages"), std::runtime_error);
    EXPECT_EQ(IMAGE_BRAIN, nullptr);
}

// The global takes the image the reference designates; the reference's count is given back.
TEST(AssignResourceGlobals, StoresTheImageTheReferenceDesignates)
{
    auto* sharedImage = reinterpret_cast<Tavo::MemoryImage*>(0x7000);
    auto* unsharedImage = reinterpret_cast<Tavo::MemoryImage*>(0x8000);
    Tavo::SharedImage record;
    record.image = sharedImage;
    record.filled = true;
    // The manager's own reference.
    const Tavo::SharedImageRef held(&record);

    struct Case
    {
        const char* name;
        bool shared;
        Tavo::MemoryImage* unshared;
        Tavo::MemoryImage* expected;
    };
    const Case cases[] = {
        {"shared", true, nullptr, sharedImage},
        {"unshared", false, unsharedImage, unsharedImage},
        {"both: the unshared one wins", true, unsharedImage, unsharedImage},
        {"empty reference", false, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::ScopedResourceGlobals globals;
        IMAGE_BLANK = reinterpret_cast<Tavo::MemoryImage*>(PreviousValue(0));
        FakeResourceManager manager;
        Tavo::SharedImageRef reference;
        if (c.shared)
            reference.AssignShared(held);
        reference.unshared = c.unshared;
        manager.images["IMAGE_BLANK"] = reference;
        reference.unshared = nullptr;
        reference.Release();

        EXPECT_TRUE(AssignResourceGlobals(&manager, "Init"));
        EXPECT_EQ(IMAGE_BLANK, c.expected);
        manager.images.clear();
        EXPECT_EQ(record.refCount.load(), 1);
    }
}

// Only the exact names of the groups choose an assigner; any other name assigns nothing.
TEST(AssignResourceGlobals, UnknownNamesAssignNothingAndLogOneLine)
{
    const char* names[] = {"init", "INIT", "loadingsounds", "LoadingSound", "DelayLoad_Morbex2", "DelayLoad_",
                           "Init ", "", "NoSuchGroup"};
    for (const char* name : names)
    {
        SCOPED_TRACE(std::string("'") + name + "'");
        TestSupport::ScopedResourceGlobals globals;
        SetAllGlobals(PreviousValue);
        gResourceGlobalsChanged = 0;
        FakeResourceManager manager;
        TestSupport::LogCapture log;

        EXPECT_FALSE(AssignResourceGlobals(&manager, name));
        EXPECT_TRUE(manager.fetched.empty());
        EXPECT_EQ(gResourceGlobalsChanged, 0);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{std::string("RESOURCES: No resource globals for group '") + name + "'"});
        for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
            EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[id]), PreviousValue(id)) << "id " << id;
    }
}

} // namespace
