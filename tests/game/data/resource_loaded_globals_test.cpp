/*
 * Checks the resource assigners against a real resource manager that has loaded generated PNG,
 * font and WAV files through a generated manifest. The fixture writes the files, builds the
 * application and zeroes the globals; LoadAll then has to succeed before an assigner runs, since
 * the assigners fetch what the manager already holds. One test assigns all groups and compares
 * each global with the manager's own answer. The parameterised test leaves one id out of the
 * manifest and checks the error text and the exact point at which the assigner stopped.
 */
#include "game/data/resource_globals.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/resources/resource_manager.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/game/data/resource_id_list.h"
#include "tests/game/data/resource_stop_cases.h"
#include "tests/support/platform_required.h"
#include "tests/support/png_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wav_writer.h"

namespace
{

using TestSupport::ResourceIdLine;
using TestSupport::ResourceIdLines;

// A manifest of all 879 ids: every image record reads one PNG under a variant of its own, so each
// gets a distinct image (shared, they would all find the highest id); every font is one image-strip
// font and every sound one WAV. The missing id is left out.
std::string BuildManifest(const std::string& missing = "")
{
    // The groups come from the assigner table and the ids from the list, so a list line whose
    // group has no assigner would not reach the manifest. With an id left out the manifest is
    // still well formed and its group still loads; the gap shows when the globals are assigned,
    // not in LoadAll.
    std::string text = "<ResourceManifest>\n";
    for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
    {
        text += std::string("<Resources id=\"") + group.name + "\">\n";
        for (const ResourceIdLine& line : ResourceIdLines())
        {
            if (line.group != group.name || line.text == missing)
                continue;
            if (line.kind == "image")
                text += "<Image id=\"" + line.text + "\" path=\"images/one\" variant=\"" + line.text + "\"/>\n";
            else if (line.kind == "font")
                text += "<Font id=\"" + line.text + "\" path=\"fonts/strip.txt\" image=\"fonts/strip\"/>\n";
            else
                text += "<Sound id=\"" + line.text + "\" path=\"sounds/beep\"/>\n";
        }
        text += "</Resources>\n";
    }
    return text + "</ResourceManifest>\n";
}

// A windowless application over a resource folder of its own, with a sound manager on the dummy
// audio device, whose manager has read a manifest.
class LoadedResourceGlobals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Write("images/one.png", TestSupport::EncodeArgbPng(2, 2, {0xFF102030, 0xFF405060,
                                                                                        0x80708090, 0x00000000})));
        ASSERT_TRUE(resources.Write("fonts/strip.png", TestSupport::EncodeArgbPng(7, 9, std::vector<uint32_t>(63, 0xFFFFFFFF))));
        // The strip image is 7 by 9 pixels, hence the 63 values above; the 3 and 4 given to the
        // two letters add up to its width, and the 9 equals its height.
        ASSERT_TRUE(resources.Write("fonts/strip.txt", "5 9\na 3 b 4\n"));
        ASSERT_TRUE(resources.Write("sounds/beep.wav", TestSupport::BuildWavMs(5)));
        app->soundManager = std::make_unique<Tavo::SDLSoundManager>(*app);
        if (!app->soundManager->Initialized())
            TAVO_PLATFORM_MISSING("no audio device; run with SDL_AUDIO_DRIVER=dummy");
    }

    // Reads the manifest and loads every group; false when one fails to load.
    bool LoadAll(const std::string& missing = "")
    {
        Tavo::ResourceManager& manager = *app->resourceManager;
        // A parse failure is recorded without leaving the function, so the group that cannot load
        // is reported as well.
        EXPECT_TRUE(manager.ParseManifestText(BuildManifest(missing))) << manager.GetErrorText();
        for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
        {
            if (!manager.LoadGroup(group.name))
            {
                ADD_FAILURE() << group.name << ": " << manager.GetErrorText();
                return false;
            }
        }
        return true;
    }

    // What the manager holds for the id, as its global should hold it.
    uint64_t ManagerValue(int id)
    {
        Tavo::ResourceManager& manager = *app->resourceManager;
        // Indexing by id relies on the list holding its lines in id order without gaps.
        const std::string& text = ResourceIdLines()[static_cast<size_t>(id)].text;
        switch (gResourceGlobalTable[id].kind)
        {
        case ResourceGlobalKind::Image:
            // The OrThrow getters suit ids that are known to be loaded; the stop test asks for the
            // value of an id only when it was fetched before the missing one.
            return reinterpret_cast<uintptr_t>(manager.GetImageOrThrow(text).GetImage());
        case ResourceGlobalKind::Font:
            return reinterpret_cast<uintptr_t>(manager.GetFontOrThrow(text));
        case ResourceGlobalKind::Sound:
            return static_cast<uint64_t>(manager.GetSoundOrThrow(text));
        }
        return 0;
    }

    // The order of these members matters. The application comes last, so the resource folder is in
    // place before it is built, and it is destroyed first. The globals guard comes first, so the
    // previous values return only after the application and its resources are gone.
    TestSupport::ScopedResourceGlobals globals;
    TestSupport::TempFolder resources;
    TestSupport::ScopedResourceFolder folder{resources.Path()};
    TestSupport::ScopedPakInterface pak;
    std::unique_ptr<Tavo::TavoAppBase> app = std::make_unique<Tavo::TavoAppBase>();
};

TEST_F(LoadedResourceGlobals, EveryAssignerStoresWhatTheManagerLoaded)
{
    ASSERT_TRUE(LoadAll());
    for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
        EXPECT_TRUE(AssignResourceGlobals(app->resourceManager.get(), group.name)) << group.name;

    // Images and fonts are addresses, so they must be non-zero and all different; a repeat would
    // make the reverse lookup by value ambiguous. A sound's value is a number, so it is only
    // compared with the manager's.
    std::set<uint64_t> pointers;
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
    {
        const uint64_t value = ReadResourceGlobal(gResourceGlobalTable[id]);
        EXPECT_EQ(value, ManagerValue(id)) << ResourceIdLines()[static_cast<size_t>(id)].text;
        if (gResourceGlobalTable[id].kind != ResourceGlobalKind::Sound)
        {
            EXPECT_NE(value, 0u) << "id " << id;
            EXPECT_TRUE(pointers.insert(value).second) << "id " << id << " shares its resource";
        }
    }
    // The lookup goes from value back to id. Id 30 is checked here through the table and below
    // through its named global, which ties the name to the same slot.
    for (const int id : {30, 396, 659, 707, 858, 878})
        EXPECT_EQ(FindResourceId(ReadResourceGlobal(gResourceGlobalTable[id])), id);
    EXPECT_EQ(FindResourceId(reinterpret_cast<uintptr_t>(IMAGE_EDITBOX)), 30);
    EXPECT_EQ(FindResourceId(reinterpret_cast<uintptr_t>(IMAGE_MORBEX_VIEW_BUTTON_HIGHLIGHT)), 878);
    // The temporary references were given back: only each record's own one remains.
    for (const Tavo::MemoryImage* image : {IMAGE_BLANK, IMAGE_EDITBOX, FONT_IMAGE_GRIMHALL28})
    {
        const auto& record = static_cast<const Tavo::ResourceManager::ImageRes&>(
            *app->resourceManager->imageMap.at(ResourceIdLines()[static_cast<size_t>(FindResourceId(
                                                                      reinterpret_cast<uintptr_t>(image)))]
                                                   .text));
        ASSERT_NE(record.image.shared, nullptr);
        EXPECT_EQ(record.image.shared->refCount.load(), 1);
    }
}

// Each case loads the whole manifest without one id; its group's assigner stops at that id.
class LoadedWithoutOneId : public LoadedResourceGlobals, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(LoadedWithoutOneId, StopsTheAssignerAtTheMissingId)
{
    const TestSupport::ResourceStopCase& c = TestSupport::ResourceStopCases()[GetParam()];
    SCOPED_TRACE(std::string(c.group) + " without " + c.missing);
    ASSERT_TRUE(LoadAll(c.missing));
    // Distinct marker values go in after loading and before assigning, so a global the assigner
    // did not touch can be told from one it wrote.
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
        TestSupport::SetResourceGlobal(id, TestSupport::PreviousResourceValue(id));

    EXPECT_FALSE(AssignResourceGlobals(app->resourceManager.get(), c.group));
    // Indexed by the numeric value of the kind, so the order here has to follow the enumerators of
    // ResourceGlobalKind.
    const char* kindNames[] = {"Image", "Font", "Sound"};
    const auto kind = gResourceGlobalTable[TestSupport::ResourceIdOf(c.missing)].kind;
    EXPECT_EQ(app->resourceManager->GetErrorText(),
              std::string(kindNames[static_cast<int>(kind)]) + " resource not found: " + c.missing);
    TestSupport::ExpectStoppedAt(c, [this](int id) { return ManagerValue(id); });
}

// The case count is needed while the suite is registered, before main runs. The cases sit in a
// function's static, which is built on that first call whatever the initialisation order between
// source files.
INSTANTIATE_TEST_SUITE_P(StopCases, LoadedWithoutOneId,
                         ::testing::Range<size_t>(0, TestSupport::ResourceStopCases().size()));

} // namespace
