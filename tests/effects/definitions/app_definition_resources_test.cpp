/*
 * Checks how definition names become images, fonts and ids when a TavoAppBase exists and its
 * resource manager does the work. The tests write PNG files into a temporary resource folder or
 * put records straight into the manager's maps, ask through ResolveDefinitionImage or
 * GetDefinitionResources, and compare the answer with the manager's own records. The last test
 * swaps in a manager that probes the record lock whenever a record is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effects/definitions/definition_resources.h"
#include "framework/app/tavo_app_base.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/png_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{
std::string FlatPng(int width, int height, uint32_t argb)
{
    // Both sides are widened to size_t before the product, so the count can't overflow int; 2 by 2
    // gives four equal pixels.
    return TestSupport::EncodeArgbPng(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
}

// After each record it loads, asks from another thread whether the record lock is free: it must
// not be while a group step or a definition lookup is under way on this one.
class LockProbeManager : public Tavo::ResourceManager
{
public:
    using Tavo::ResourceManager::ResourceManager;
    void OnResourceLoaded(BaseRes* record) override
    {
        bool available = false;
        // The question has to come from a second thread: on the thread that already holds the
        // lock, try_lock is undefined for a plain mutex and succeeds for a recursive one.
        std::thread other([&] {
            available = recordLock.try_lock();
            if (available)
                recordLock.unlock();
        });
        // The join must come before available is read, and before the captured locals go out of
        // scope.
        other.join();
        (available ? loadedUnlocked : loadedLocked).push_back(record->id);
    }

    // Ids in load order, split by the probe's answer. The test compares the whole list, so a
    // second load of a record or another order would show.
    std::vector<std::string> loadedLocked;
    std::vector<std::string> loadedUnlocked;
};

// An application without a window, whose resource manager and shared-image cache the default
// definition resources use.
class AppDefinitionResourcesTest : public ::testing::Test
{
protected:
    // ASSERT needs a function returning void, and a failure leaves this helper only, not the
    // calling test.
    void Put(const std::string& name, const std::string& bytes) { ASSERT_TRUE(resources.Write(name, bytes)) << name; }

    Tavo::ResourceManager& Manager() { return *app->resourceManager; }

    TestSupport::TempFolder resources;
    // Members are built top to bottom and destroyed in reverse, so the resource folder and the pak
    // are in place before the application is made and outlast it.
    TestSupport::ScopedResourceFolder folder{resources.Path()};
    TestSupport::ScopedPakInterface pak;
    std::unique_ptr<Tavo::TavoAppBase> app = std::make_unique<Tavo::TavoAppBase>();
};
} // namespace

TEST_F(AppDefinitionResourcesTest, AnImageFoundByFileIsRegisteredUnderTheNameAndMarkedForSanding)
{
    Put("reanim/COINGLOW.png", FlatPng(2, 2, 0xFF102030));
    ASSERT_NE(app->resourceManager, nullptr);
    Tavo::Image* image = nullptr;
    ASSERT_TRUE(ResolveDefinitionImage(image, "IMAGE_REANIM_COINGLOW"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    // The map key is the definition name, not the file's path.
    auto found = Manager().imageMap.find("IMAGE_REANIM_COINGLOW");
    ASSERT_NE(found, Manager().imageMap.end());
    const auto& record = static_cast<const Tavo::ResourceManager::ImageRes&>(*found->second);
    EXPECT_TRUE(record.programMade);
    EXPECT_EQ(record.image.GetImage(), image);
    EXPECT_NE(static_cast<Tavo::MemoryImage*>(image)->storageFlags & Tavo::IMAGEFLAG_SANDING, 0u);

    // The second request must give the same pointer, since FindImageId goes from the image's
    // address back to its name.
    Tavo::Image* again = nullptr;
    ASSERT_TRUE(ResolveDefinitionImage(again, "IMAGE_REANIM_COINGLOW"));
    EXPECT_EQ(again, image);
    std::string id;
    ASSERT_TRUE(GetDefinitionResources().FindImageId(image, id));
    EXPECT_EQ(id, "IMAGE_REANIM_COINGLOW");
}

TEST_F(AppDefinitionResourcesTest, AManifestImageIsLoadedOnFirstUse)
{
    Put("images/Spark.png", FlatPng(3, 1, 0xFFFFFFFF));
    // The record gets an id and a path without extension but no image, so the width of 3 checked
    // below can only come from reading Spark.png.
    std::unique_ptr<Tavo::ResourceManager::ImageRes> record = Tavo::MakeImageRes();
    record->id = "IMAGE_SPARK";
    record->path = "images/Spark";
    // Taken before the move; moving the unique_ptr leaves the record at its address, so this stays
    // valid while the map holds it.
    Tavo::ResourceManager::ImageRes* kept = record.get();
    Manager().imageMap.emplace("IMAGE_SPARK", std::move(record));
    Tavo::Image* image = nullptr;
    ASSERT_TRUE(ResolveDefinitionImage(image, "IMAGE_SPARK"));
    EXPECT_EQ(image, kept->image.GetImage());
    EXPECT_EQ(image->width, 3);

    Tavo::Image* none = nullptr;
    EXPECT_FALSE(ResolveDefinitionImage(none, "IMAGE_NOTHING_HERE"));
}

TEST_F(AppDefinitionResourcesTest, FontsAreTheManagersLoadedFonts)
{
    auto record = std::make_unique<Tavo::ResourceManager::FontRes>();
    record->id = "FONT_TINY";
    record->programMade = true;
    record->font = std::make_unique<DefinitionTest::FakeFont>();
    Tavo::_Font* font = record->font.get();
    Manager().fontMap.emplace("FONT_TINY", std::move(record));
    EXPECT_EQ(GetDefinitionResources().FindFont("FONT_TINY"), font);
    // Font names are matched with regard to case, unlike enumeration names in the schemas.
    EXPECT_EQ(GetDefinitionResources().FindFont("font_tiny"), nullptr);
    std::string id;
    ASSERT_TRUE(GetDefinitionResources().FindFontId(font, id));
    EXPECT_EQ(id, "FONT_TINY");
}

TEST_F(AppDefinitionResourcesTest, GroupStepsAndDefinitionLookupsHoldTheRecordLock)
{
    Put("images/Glow.png", FlatPng(1, 1, 0xFF102030));
    Put("images/Spark.png", FlatPng(1, 1, 0xFF405060));
    // The application takes ownership below, so the reference stays valid for as long as this
    // manager is installed.
    auto probe = std::make_unique<LockProbeManager>(app.get());
    LockProbeManager& manager = *probe;
    app->resourceManager = std::move(probe);
    ASSERT_TRUE(manager.ParseManifestText("<ResourceManifest><Resources id=\"Group\">"
                                          "<Image id=\"IMAGE_GLOW\" path=\"images/Glow\"/></Resources>"
                                          "<Resources id=\"Definitions\"><Image id=\"IMAGE_SPARK\" path=\"images/Spark\"/>"
                                          "</Resources></ResourceManifest>"));
    manager.BeginGroupLoad("Group");
    // One step loads only IMAGE_GLOW. IMAGE_SPARK belongs to the other group, so its first load
    // happens inside ResolveDefinitionImage, which covers the second way to the lock.
    EXPECT_TRUE(Tavo::LoadNextGroupResource(&manager));
    Tavo::Image* spark = nullptr;
    ASSERT_TRUE(ResolveDefinitionImage(spark, "IMAGE_SPARK"));
    EXPECT_EQ(manager.loadedLocked, (std::vector<std::string>{"IMAGE_GLOW", "IMAGE_SPARK"}));
    EXPECT_TRUE(manager.loadedUnlocked.empty());
}
