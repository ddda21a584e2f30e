#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "game/app/kerm_resource_manager.h"
#include "game/app/yarv_app.h"
#include "tests/support/app_fixture.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

// The game's start-up on recorded GL calls instead of a window and context.
class RecordedYarvApp : public YarvApp
{
public:
    void MakeWindow() override { MakeRecordedGLInterface(*this); }
};

class YarvStartFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Attach(app);
        app.resourceFolderArg = data.Path();
    }

    void TearDown() override
    {
        // The application's destructor shuts the mixer down, which needs SDL still running.
        app.resourceManager.reset();
        app.musicInterface.reset();
        app.soundManager.reset();
        AppFixture::TearDown();
    }

    GLRecorder gl;
    TempFolder data;
    RecordedYarvApp app;
};

TEST_F(YarvStartFixture, Init_ReadsTheManifestAndLoadsInitIntoTheGamesManager)
{
    ASSERT_TRUE(data.Write("images/logo.png", EncodeArgbPng(2, 1, {0xFF112233, 0xFF445566})));
    ASSERT_TRUE(data.Write("properties/resources.xml",
                           "<ResourceManifest><Resources id=\"Init\"><Image id=\"IMAGE_LOGO\" path=\"images/logo\"/>"
                           "</Resources><Resources id=\"LoaderBar\"><Image id=\"IMAGE_BAR\" path=\"images/bar\"/>"
                           "</Resources></ResourceManifest>"));
    app.Init();
    ASSERT_FALSE(app.shutdownFlag);
    auto* manager = dynamic_cast<KermResourceManager*>(app.resourceManager.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsGroupLoaded("Init"));
    EXPECT_FALSE(manager->IsGroupLoaded("LoaderBar"));
    Tavo::SharedImageRef logo = manager->GetImageOrThrow("IMAGE_LOGO");
    ASSERT_NE(logo.GetImage(), nullptr);
    EXPECT_EQ(logo.GetImage()->GetBits()[1], 0xFF445566u);
    // Marked for sanding, as every image the timed load brings in.
    EXPECT_NE(logo.GetImage()->storageFlags & Tavo::IMAGEFLAG_SANDING, 0u);
    EXPECT_TRUE(presenter->Boxes().empty());
}

TEST_F(YarvStartFixture, Init_WithoutAManifestShowsTheMissingDataBoxAndExitsWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            app.Init();
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1),
        "Resource file not found: properties/resources.xml\n\nPlease place main.pak and the properties/ folder into:");
}

TEST_F(YarvStartFixture, Init_WithAMissingInitImageShowsItsErrorAndExitsWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(data.Write("properties/resources.xml",
                           "<ResourceManifest><Resources id=\"Init\"><Image path=\"images/none\"/></Resources>"
                           "</ResourceManifest>"));
    EXPECT_EXIT(
        {
            app.Init();
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1), "Failed to load image: images/none\n\nPlease place main.pak");
}

} // namespace
