/*
 * Loads the whole sample set through the program's own resource manager, once from loose files and
 * once from a pak. The fixture writes the set into a temporary folder and attaches a sound manager
 * before the test body runs. The body then parses the manifest, loads and assigns group by group,
 * and reads the assigned globals back through the resource tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "framework/app/tavo_app_base.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "game/data/resource_table.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/platform_required.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{

enum class SetForm
{
    kFolder,
    kArchive,
};

// A windowless application over the sample set, written as loose files or as "main.pak" alone, with
// a sound manager on the dummy audio device.
class SampleResources : public ::testing::TestWithParam<SetForm>
{
protected:
    void SetUp() override
    {
        std::string error;
        if (GetParam() == SetForm::kFolder)
            ASSERT_TRUE(WriteSampleFolder(resources.Path(), ProjectSampleSet(), error)) << error;
        else
        {
            ASSERT_TRUE(resources.Write("main.pak", BuildSamplePak(ProjectSampleSet())));
            ASSERT_TRUE(pak.Get().MountPakFile(resources.Join("main.pak")));
        }
        app->soundManager = std::make_unique<Tavo::SDLSoundManager>(*app);
        if (!app->soundManager->Initialized())
            TAVO_PLATFORM_MISSING("no audio device; run with SDL_AUDIO_DRIVER=dummy");
    }

    // Members are destroyed in reverse order, so the application goes first, while the pak
    // interface, the folder and the globals' guard still stand. The folder's path must exist
    // before the scoped folder takes it.
    ScopedResourceGlobals globals;
    TempFolder resources;
    ScopedResourceFolder folder{resources.Path()};
    ScopedPakInterface pak;
    std::unique_ptr<Tavo::TavoAppBase> app = std::make_unique<Tavo::TavoAppBase>();
};

TEST_P(SampleResources, EveryGroupLoadsAndEveryAssignerSucceeds)
{
    Tavo::ResourceManager& manager = *app->resourceManager;
    ASSERT_TRUE(manager.ParseManifestFile(kManifestPath)) << manager.GetErrorText();
    for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
    {
        SCOPED_TRACE(group.name);
        // A group that fails to load ends the test, while a failed assigner is only recorded, so
        // one run can report several.
        ASSERT_TRUE(manager.LoadGroup(group.name)) << manager.GetErrorText();
        EXPECT_TRUE(AssignResourceGlobals(&manager, group.name));
    }

    // Every picture is a file of its own, so every image global holds its own image.
    std::set<uint64_t> images;
    // The id indexes both the globals' table and the project's id list, so the two must keep the
    // same order.
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
    {
        const uint64_t value = ReadResourceGlobal(gResourceGlobalTable[id]);
        // Sound ids count from 0; pointers are never null once assigned.
        if (gResourceGlobalTable[id].kind == ResourceGlobalKind::Sound)
            continue;
        EXPECT_NE(value, 0u) << ProjectResourceIds()[size_t(id)].name;
        if (gResourceGlobalTable[id].kind != ResourceGlobalKind::Image)
            continue;
        images.insert(value);
        // The reverse lookup must give back the same id, which it can't do for two globals holding
        // one image.
        EXPECT_EQ(FindResourceId(value), id) << ProjectResourceIds()[size_t(id)].name;
    }
    // The set drops duplicates, so a shared image would leave the count short.
    EXPECT_EQ(images.size(), 691u);

    // The stated sizes reach the loaded images, cel grid included.
    const Tavo::MemoryImage* icons = manager.GetImageOrThrow("IMAGE_ACHEESEMENTS_ICONS").GetImage();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->GetWidth(), 490);
    // Seven cels to a row: 490 / 7 = 70.
    EXPECT_EQ(icons->GetCelWidth(), 70);
    EXPECT_EQ(icons->GetCelHeight(), 70);
}

// The suffix names the form in the test's name, as in
// "BothForms/SampleResources.EveryGroupLoadsAndEveryAssignerSucceeds/MainPak".
INSTANTIATE_TEST_SUITE_P(BothForms, SampleResources, ::testing::Values(SetForm::kFolder, SetForm::kArchive),
                         [](const ::testing::TestParamInfo<SetForm>& info) {
                             return info.param == SetForm::kFolder ? "Folder" : "MainPak";
                         });

} // namespace
