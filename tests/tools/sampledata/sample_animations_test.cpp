/*
 * Copies the sample files of two animations into a temporary resource folder, loads each through
 * the game's own definition loader and checks the parsed frame rate, track count and transform
 * count.
 */
#include <gtest/gtest.h>

#include "effects/definitions/reanim_definitions.h"
#include "framework/util/paths.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/sampledata/sample_fixture.h"

namespace
{

// The animations the title screen draws at once load through the program's own reader.
TEST(SampleAnimations, TheLoadingBarAnimationsLoadThroughTheProgramsReader)
{
    TestSupport::ScopedAppFolders folders;
    TestSupport::ScopedPakInterface pak;
    TestSupport::TempFolder resources;
    TestSupport::TempFolder user;
    // Must name the folder that resources.Write fills below.
    gResourceFolder = resources.Path() + "/";
    gUserDataFolder = user.Path() + "/";
    InitReanimDefinitions();
    for (ReanimType type : {ReanimType(0), ReanimType(1)})
    {
        // One table name both finds the sample and places its copy.
        const std::string name = gReanimFileTable[type].mFileName;
        SCOPED_TRACE(name);
        const SampleData::SampleFile* file = TestSupport::FindSampleFile(name);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(resources.Write(name, file->data));
        EnsureReanimDefinitionLoaded(type, true);
        ASSERT_TRUE(IsReanimDefinitionLoaded(type));
        const ReanimDefinition& definition = g_reanimDefinitions[type];
        EXPECT_FLOAT_EQ(definition.mFps, 12.0f);
        // Fatal on mismatch, because the next line indexes the first track.
        ASSERT_EQ(definition.mTracks.mCount, 1);
        EXPECT_EQ(definition.mTracks.mItems[0].mTransforms.mCount, 3);
    }
    // Comes after the loop, whose passes read definitions by reference.
    FreeReanimDefinitions();
}

} // namespace
