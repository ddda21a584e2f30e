/*
 * Checks how the global images, fonts and sound ids are filled, one resource group at a time, from
 * a resource manager. A fake manager stands in for the real one: it logs each request and answers
 * with a number derived from the resource id, so a wrong store shows up as a wrong number. The
 * tests compare that log and the globals with a separate list of ids. They also follow the changed
 * flag, which a run raises and which makes the next reverse lookup rebuild its map. Each test
 * creates a guard for the globals before it touches them.
 */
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
#include "tests/game/data/resource_stop_cases.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::GroupInFetchOrder;
using TestSupport::ResourceIdLine;
using TestSupport::ResourceIdLines;
using TestSupport::ResourceIdOf;

// The numbers are 16 apart and start above zero, so no two ids share one and none looks like an
// unassigned global. Id 30 gives 0x100000 + 480 = 0x1001E0. Cast to pointers, they serve only for
// comparison and must not be dereferenced.
uint64_t NewValue(int id)
{
    return 0x100000 + static_cast<uint64_t>(id) * 16;
}

// Answers each getter with a value made from the id's resource id (an unowned unshared image for
// images) and records every call as "kind:id".
class FakeResourceManager : public Tavo::ResourceManager
{
public:
    FakeResourceManager() : Tavo::ResourceManager(nullptr) {}

    Tavo::SharedImageRef GetImageOrThrow(const std::string& id) override
    {
        // Runs before the search for a prepared image, so a request is logged, and can fail, even
        // for an id that has one.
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

    // Ids whose request throws the manager's own exception, the kind an assigner turns into a
    // false result.
    std::set<std::string> missing;
    // One id whose request throws a different exception type, which must reach the caller.
    std::string throwsOther;
    // Prepared references that replace the derived value for their image ids.
    std::map<std::string, Tavo::SharedImageRef> images;
    // Each request in call order, including one that then throws.
    std::vector<std::string> fetched;

private:
    void Fetch(const std::string& kind, const std::string& id)
    {
        // Logging comes before the throws, so a failed request is the last entry in the log.
        fetched.push_back(kind + ":" + id);
        if (missing.count(id) != 0)
            throw Tavo::ResourceManagerException("Resource not found: " + id);
        if (id == throwsOther)
            throw std::runtime_error("other failure");
    }
};

// Builds the log a complete run of the group should leave, in the same "kind:id" form as the fake
// manager, for example "image:IMAGE_BLANK". Comparing the two lists checks the order, the ids and
// the getter used for each.
std::vector<std::string> ExpectedFetches(const std::string& group)
{
    std::vector<std::string> calls;
    for (const ResourceIdLine& line : GroupInFetchOrder(group))
        calls.push_back(line.kind + ":" + line.text);
    return calls;
}

// Gives every global a value known from its id, so that one a run leaves alone can be told from
// one it wrote.
void SetAllGlobals(uint64_t (*value)(int))
{
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
        TestSupport::SetResourceGlobal(id, value(id));
}

// Each group's assigner fetches exactly its own ids, in its order, with the getter of each id's kind.
TEST(AssignResourceGlobals, EveryGroupFetchesItsIdsInOrderAndStoresThem)
{
    TestSupport::ScopedResourceGlobals globals;
    // The list of ids and the table must have the same length, or the expected logs would not
    // account for every global.
    ASSERT_EQ(ResourceIdLines().size(), static_cast<size_t>(RESOURCE_ID_COUNT));
    for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
    {
        SCOPED_TRACE(group.name);
        FakeResourceManager manager;
        // Cleared for each group, so every assigner has to raise the flag itself and cannot pass
        // on the work of the one before.
        gResourceGlobalsChanged = 0;
        EXPECT_TRUE(AssignResourceGlobals(&manager, group.name));
        EXPECT_EQ(manager.fetched, ExpectedFetches(group.name));
        EXPECT_EQ(gResourceGlobalsChanged, 1);
    }
    // Checked after all groups have run, so an id that belongs to no group would still lack its
    // value here.
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
        EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[id]), NewValue(id)) << "id " << id;

    // Running an assigner again, with nothing reloaded, stores the same values.
    FakeResourceManager again;
    EXPECT_TRUE(AssignDelayLoadCreditsGlobals(&again));
    for (int id = 647; id <= 658; ++id)
        EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[id]), NewValue(id)) << "id " << id;
    // Reads two globals by name instead of through the table: id 647 must hold 0x100000 + 10352 =
    // 0x102870.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(FONT_FENWABEX32), NewValue(647));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(IMAGE_CREDITS_PLAYBUTTON), NewValue(658));

    for (const int id : {30, 396, 659, 707, 858, 878})
        EXPECT_EQ(FindResourceId(NewValue(id)), id);
}

// The first failed lookup ends the run: globals fetched before it hold their new values, it and
// every later one keep their previous values, and the flag stays raised.
TEST(AssignResourceGlobals, StopsAtTheFirstMissingResource)
{
    for (const TestSupport::ResourceStopCase& c : TestSupport::ResourceStopCases())
    {
        SCOPED_TRACE(std::string(c.group) + " without " + c.missing);
        TestSupport::ScopedResourceGlobals globals;
        // Without known earlier values, a global the run never reached could not be checked for
        // being left alone.
        SetAllGlobals(TestSupport::PreviousResourceValue);
        FakeResourceManager manager;
        manager.missing.insert(c.missing);
        gResourceGlobalsChanged = 0;

        EXPECT_FALSE(AssignResourceGlobals(&manager, c.group));
        EXPECT_EQ(gResourceGlobalsChanged, 1);
        // Nothing is fetched after the missing id.
        EXPECT_EQ(manager.fetched.size(), static_cast<size_t>(c.assignedCount + 1));
        TestSupport::ExpectStoppedAt(c, [](int id) { return NewValue(id); });
    }
}

TEST(AssignResourceGlobals, FindResourceIdSeesAFailedRun)
{
    TestSupport::ScopedResourceGlobals globals;
    FakeResourceManager manager;
    manager.missing.insert("IMAGE_ALMANAC_PLANTCARD");
    // Makes the lookup build its map while all globals are 0, where the highest id, 878, wins. The
    // lookup after the failed run can then succeed only if that run raised the flag and so forced
    // a rebuild.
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
    // Only the manager's own exception becomes a false result; this one must leave the call, and
    // the global whose request threw stays null.
    EXPECT_THROW(AssignResourceGlobals(&manager, "LoadingImages"), std::runtime_error);
    EXPECT_EQ(IMAGE_BRAIN, nullptr);
}

// The global takes the image the reference designates; the reference's count is given back.
TEST(AssignResourceGlobals, StoresTheImageTheReferenceDesignates)
{
    auto* sharedImage = reinterpret_cast<Tavo::MemoryImage*>(0x7000);
    auto* unsharedImage = reinterpret_cast<Tavo::MemoryImage*>(0x8000);
    // Declared before the reference that holds it, so it is destroyed after that reference has let
    // go.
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
        IMAGE_BLANK = reinterpret_cast<Tavo::MemoryImage*>(TestSupport::PreviousResourceValue(0));
        FakeResourceManager manager;
        Tavo::SharedImageRef reference;
        // Raises the count for this local reference; the copy placed in the manager below has a
        // claim of its own.
        if (c.shared)
            reference.AssignShared(held);
        reference.unshared = c.unshared;
        manager.images["IMAGE_BLANK"] = reference;
        // The unshared pointer is cleared first, so the release deals only with the shared record.
        reference.unshared = nullptr;
        reference.Release();

        EXPECT_TRUE(AssignResourceGlobals(&manager, "Init"));
        EXPECT_EQ(IMAGE_BLANK, c.expected);
        manager.images.clear();
        // With the local reference released and the manager's copy cleared, only the first holder
        // is left. A reference kept by the assigner would make this 2.
        EXPECT_EQ(record.refCount.load(), 1);
    }
}

// Only the exact names of the groups choose an assigner; any other name assigns nothing.
TEST(AssignResourceGlobals, UnknownNamesAssignNothingAndLogOneLine)
{
    // Near misses: "init" differs from "Init" only in case and "Init " only by a trailing space,
    // so ignoring case, trimming or matching by prefix would fail here.
    const char* names[] = {"init", "INIT", "loadingsounds", "LoadingSound", "DelayLoad_Morbex2", "DelayLoad_",
                           "Init ", "", "NoSuchGroup"};
    for (const char* name : names)
    {
        SCOPED_TRACE(std::string("'") + name + "'");
        TestSupport::ScopedResourceGlobals globals;
        SetAllGlobals(TestSupport::PreviousResourceValue);
        gResourceGlobalsChanged = 0;
        FakeResourceManager manager;
        TestSupport::LogCapture log;

        EXPECT_FALSE(AssignResourceGlobals(&manager, name));
        EXPECT_TRUE(manager.fetched.empty());
        // An unknown name must not raise the flag, since no global changed and a rebuild would be
        // wasted.
        EXPECT_EQ(gResourceGlobalsChanged, 0);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{std::string("RESOURCES: No resource globals for group '") + name + "'"});
        for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
            EXPECT_EQ(ReadResourceGlobal(gResourceGlobalTable[id]), TestSupport::PreviousResourceValue(id)) << "id " << id;
    }
}

} // namespace
