/*
 * Tests group loading from manifest text to finished images, sounds and fonts, and compares the
 * errors, log lines and message boxes that come out. The fixture writes real files to a temporary
 * folder and puts a manager into the application that notes loaded ids and can run a step between
 * two records. A test parses its manifest first, then loads the group through LoadGroup,
 * LoadNextGroupResource or LoadResourceGroupTimed. Images pass through the application's shared
 * cache, so reference counts and variants decide whether two records see one image. The global
 * group hook is shared by all tests of the process and is cleared after those using the fixture.
 */
#include "framework/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/app_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/platform_required.h"
#include "tests/support/png_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"
#include "tests/support/wav_writer.h"

using namespace Tavo;
using namespace TestSupport;

namespace
{

// Middle part of the message box text: the load error and a blank line come before it, the data
// folder's path after it. The death tests match its opening words on the child's error output.
constexpr const char* kDataFolderMessage = "Please place main.pak and the properties/ folder into:\n";

// An application whose loading thread loads one group, and whose state has a name. A test may
// look at each file it has just read, before the caller does anything with it.
class LoadingApp : public TavoAppBase
{
public:
    // The timed load ends its log line with this text, as in "LOADED: 'TwentyOne' 21 ms on
    // TESTING".
    std::string GetAppStateString() const override { return "TESTING"; }
    // Runs on the thread that asked for the file. The hook sits between the read and the return,
    // so it sees the moment when the image is read but its alpha and grid are not yet merged.
    GLImage* GetImage(const std::string& fileName, bool commitBits) override
    {
        GLImage* image = TavoAppBase::GetImage(fileName, commitBits);
        if (afterImageRead)
            afterImageRead(fileName);
        return image;
    }
    void LoadingThreadProc() override
    {
        // A failed load on this thread must not come back here. The flag on the next line stays
        // false then, which is how a test can tell that the thread ended inside the call.
        LoadResourceGroupTimed(resourceManager.get(), loadingGroup);
        continuedAfterLoad = true;
    }

    std::string loadingGroup;
    // Atomic because the loading thread sets it and the test reads it from the main thread.
    std::atomic<bool> continuedAfterLoad{false};
    // May stay empty; GetImage checks it before the call. A test that captures its locals here has
    // to clear it before they go, since the application outlives the test body.
    std::function<void(const std::string&)> afterImageRead;
};

// Runs a step of the test after each record that loads.
class SteppedManager : public ResourceManager
{
public:
    using ResourceManager::ResourceManager;
    // Notes the id before running the step, so a step that stops the load still leaves its record
    // in the list. The list therefore gives the order in which records were loaded.
    void OnResourceLoaded(BaseRes* record) override
    {
        loaded.push_back(record->id);
        if (afterLoad)
            afterLoad();
    }

    std::vector<std::string> loaded;
    std::function<void()> afterLoad;
};

// Pixels are 0xAARRGGBB, so 0xFFFF0000 is opaque red. Both sides are widened before the product,
// which keeps it out of int arithmetic.
std::vector<uint32_t> Solid(int width, int height, uint32_t colour)
{
    return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
}

class ResourceLoadingTest : public AppFixture
{
protected:
    // Replaces the application's manager with a SteppedManager. The plain pointer is taken before
    // the move, because the unique pointer is empty after it.
    void SetUp() override
    {
        AppFixture::SetUp();
        Attach(app);
        auto owned = std::make_unique<SteppedManager>(&app);
        manager = owned.get();
        app.resourceManager = std::move(owned);
    }

    // The hook is a global function pointer and would otherwise reach into the next test.
    // Resetting the manager first lets its records release their images and sounds while the cache
    // and the sound manager still exist.
    void TearDown() override
    {
        gResourceGroupHook = nullptr;
        // The mixer goes before SDL does.
        app.resourceManager.reset();
        app.soundManager.reset();
        AppFixture::TearDown();
    }

    // Adds the root element, so a test writes just its groups. The function returns void because
    // ASSERT_TRUE needs that; a failed assertion leaves this helper and not the calling test.
    void Manifest(const std::string& groups)
    {
        ASSERT_TRUE(manager->ParseManifestText("<ResourceManifest>" + groups + "</ResourceManifest>"))
            << manager->GetErrorText();
    }

    // The name is relative to the data folder and carries the extension, which a manifest path may
    // leave out.
    void Png(const std::string& name, int width, int height, uint32_t colour)
    {
        ASSERT_TRUE(data.Write(name, EncodeArgbPng(width, height, Solid(width, height, colour))));
    }

    // A sound manager on the dummy device; false when there is none.
    bool StartSound()
    {
        // The manager stays in place even when it did not initialise; the caller decides from the
        // result whether to go on.
        app.soundManager = std::make_unique<SDLSoundManager>(app);
        return app.soundManager->Initialized();
    }

    // Reads the record directly, so asking for an image that is not loaded gives null and records
    // no error, unlike GetImageOrThrow. An id that no manifest declared makes at() throw. The
    // pointer holds no reference and is good only while something else keeps the image.
    MemoryImage* ImageOf(const std::string& id)
    {
        return static_cast<ResourceManager::ImageRes&>(*manager->imageMap.at(id)).image.GetImage();
    }

    // Declared before the resource folder, which takes its path when it is built. Members are
    // destroyed in reverse order, so the application goes first and the files last.
    TempFolder data;
    ScopedResourceFolder resources{data.Path()};
    ScopedPakInterface pak;
    LoadingApp app;
    // Not an owner: the application's unique pointer is. A test that puts another manager in place
    // has to set this again, or the helpers would follow a destroyed object.
    SteppedManager* manager = nullptr;
};

TEST_F(ResourceLoadingTest, LoadGroup_LoadsImagesSoundsAndFontsAndHandsThemOut)
{
    if (!StartSound())
        TAVO_PLATFORM_MISSING("no audio device");
    Png("images/red.png", 4, 2, 0xFFFF0000);
    // The alpha byte 0x80 is neither clear nor opaque, and this is what the partial alpha check
    // further down relies on. Six pixels over three columns make cels two pixels wide.
    Png("images/strip.png", 6, 2, 0x80102030);
    ASSERT_TRUE(data.Write("sounds/beep.wav", BuildWavMs(20)));
    ASSERT_TRUE(data.Write("fonts/small.txt", "SetDefaultPointSize 9; CreateLayer main;"));
    // Covers the ways a path can be written: without extension, with it, made by the program, a
    // font that refers to another and a system font. The format attributes are given empty, so
    // their presence alone has to count. FONT_COPY comes after FONT_SMALL because a reference
    // needs a font that is already loaded.
    Manifest("<Resources id=\"Init\">"
             "<Image id=\"IMAGE_RED\" path=\"images/red\" a8r8g8b8=\"\" minsubdivide=\"\"/>"
             "<Image id=\"IMAGE_STRIP\" path=\"images/strip.png\" cols=\"3\" anim=\"loop\" framedelay=\"4\" a4r4g4b4=\"\"/>"
             "<Image id=\"IMAGE_MADE\" path=\"!program\"/>"
             "<Sound id=\"SOUND_BEEP\" path=\"sounds/beep.wav\" volume=\"0\" pan=\"0\"/>"
             "<Font id=\"FONT_SMALL\" path=\"fonts/small.txt\" tags=\", bold,,italic\tsmall \"/>"
             "<Font id=\"FONT_COPY\" path=\"!ref:FONT_SMALL\"/>"
             "<Font id=\"FONT_SYSTEM\" path=\"!sys:Sans\" size=\"12\"/>"
             "</Resources>");

    ASSERT_TRUE(manager->LoadGroup("Init")) << manager->GetErrorText();
    EXPECT_TRUE(manager->IsGroupLoaded("INIT"));
    // IMAGE_MADE is missing from the list since a program-made record is passed over. FONT_SYSTEM
    // is in it although it ends up without a font object.
    EXPECT_EQ(manager->loaded, (std::vector<std::string>{"IMAGE_RED", "IMAGE_STRIP", "SOUND_BEEP", "FONT_SMALL",
                                                         "FONT_COPY", "FONT_SYSTEM"}));

    SharedImageRef red = manager->GetImageOrThrow("IMAGE_RED");
    ASSERT_NE(red.GetImage(), nullptr);
    EXPECT_EQ(red.GetImage()->width, 4);
    EXPECT_EQ(red.GetImage()->GetBits()[0], 0xFFFF0000u);
    // Two holders: the record in the manager and the local reference just taken.
    EXPECT_EQ(red.shared->refCount.load(), 2);
    EXPECT_EQ(red.GetImage()->storageFlags, uint32_t{IMAGEFLAG_USE_8888 | IMAGEFLAG_MINIMIZE_SUBDIVISION});
    EXPECT_EQ(red.GetImage()->animation, nullptr);

    MemoryImage* strip = ImageOf("IMAGE_STRIP");
    EXPECT_EQ(strip->celColumns, 3);
    EXPECT_EQ(strip->celRows, 1);
    EXPECT_EQ(strip->storageFlags, uint32_t{IMAGEFLAG_USE_4444});
    EXPECT_TRUE(strip->hasPartialAlpha);
    ASSERT_NE(strip->animation, nullptr);
    EXPECT_EQ(strip->animation->animType, CEL_ANIM_LOOP);
    EXPECT_EQ(strip->animation->celCount, 3);
    // Three cels at a frame delay of 4 give 3 * 4 = 12.
    EXPECT_EQ(strip->animation->totalAnimTime, 12);

    // The sound manager is new, so the first free id is 0.
    EXPECT_EQ(manager->GetSoundOrThrow("SOUND_BEEP"), 0);
    EXPECT_EQ(app.soundManager->GetName(0), "sounds/beep");

    auto* small = dynamic_cast<ImageFont*>(manager->GetFontOrThrow("FONT_SMALL"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetPointSize(), 9);
    EXPECT_TRUE(small->prepared);
    // Commas, spaces and tabs all separate tags. Empty pieces between them are dropped and the
    // rest is put in upper case, so ", bold,,italic\tsmall " yields three tags.
    EXPECT_EQ(small->tags, (std::vector<std::string>{"BOLD", "ITALIC", "SMALL"}));
    auto* copy = dynamic_cast<ImageFont*>(manager->GetFontOrThrow("FONT_COPY"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, small);
    // A reference makes a second font object over the same data, so the data counts two holders
    // while the objects can differ in their own settings.
    EXPECT_EQ(copy->fontData, small->fontData);
    EXPECT_EQ(small->fontData->refCount.load(), 2);

    // Loaded, but a system font holds no font; a program-made image is never loaded. The second
    // failure throws the first one's text.
    EXPECT_THROW(manager->GetFontOrThrow("FONT_SYSTEM"), ResourceManagerException);
    try
    {
        manager->GetImageOrThrow("IMAGE_MADE");
        ADD_FAILURE() << "no exception";
    }
    catch (const ResourceManagerException& e)
    {
        EXPECT_EQ(e.message, "Font resource not found: FONT_SYSTEM");
    }
}

TEST_F(ResourceLoadingTest, Getters_ThrowTheFirstErrorOfTheGroup)
{
    Manifest("<Resources id=\"G\"></Resources>");
    // Begins a load without loading anything, which gives the getters a clean error state to
    // record into.
    manager->BeginGroupLoad("G");
    try
    {
        manager->GetSoundOrThrow("SOUND_NONE");
        ADD_FAILURE() << "no exception";
    }
    catch (const ResourceManagerException& e)
    {
        EXPECT_EQ(e.message, "Sound resource not found: SOUND_NONE");
        EXPECT_STREQ(e.what(), "Sound resource not found: SOUND_NONE");
    }
    try
    {
        manager->GetImageOrThrow("IMAGE_NONE");
        ADD_FAILURE() << "no exception";
    }
    catch (const ResourceManagerException& e)
    {
        // The manager keeps its first error, so the second lookup throws the text of the sound and
        // not that of the image it was asked for.
        EXPECT_EQ(e.message, "Sound resource not found: SOUND_NONE");
    }
}

TEST_F(ResourceLoadingTest, LoadGroup_FailsAtTheFirstRecordThatDoesNotLoadAndLogsIt)
{
    // The file really exists one level above the data folder. The case for it therefore fails
    // because the path leaves the folder and not because nothing is there; the absolute path
    // likewise names a file that exists.
    ASSERT_TRUE(WritePng(data.Join("../outside.png"), 1, 1, Solid(1, 1, 0xFFFFFFFF)));
    Png("images/ok.png", 2, 2, 0xFF00FF00);
    Png("images/big.png", 3, 2, 0xFF00FF00);
    Png("images/a.png", 2, 2, 0xFF00FF00);
    struct Case
    {
        const char* name;
        std::string element;
        std::string error;
    };
    // Each element stands first in its group and has to fail, with LATER behind it. In the size
    // case a 2 by 2 image meets a 3 by 2 alpha image. In the last case F refers to G, which is
    // declared after it and so has not been loaded when F is.
    const Case cases[] = {
        {"missing image", "<Image id=\"I\" path=\"images/none.png\"/>", "Failed to load image: images/none.png"},
        {"image leaving the folder", "<Image id=\"I\" path=\"../outside.png\"/>", "Failed to load image: ../outside.png"},
        {"absolute image", "<Image id=\"I\" path=\"" + data.Join("images/ok.png") + "\"/>",
         "Failed to load image: " + data.Join("images/ok.png")},
        {"missing alpha image", "<Image id=\"I\" path=\"images/ok.png\" alphaimage=\"images/none.png\"/>",
         "Failed to load image: images/none.png"},
        {"alpha image of another size", "<Image id=\"I\" path=\"images/a.png\" alphaimage=\"images/big.png\"/>",
         "AlphaImage size mismatch between images/a.png and images/big.png"},
        {"missing font", "<Font id=\"F\" path=\"fonts/none.txt\"/>", "Failed to load font: fonts/none.txt"},
        {"font of a later record", "<Font id=\"F\" path=\"!ref:G\"/><Font id=\"G\" path=\"!sys:S\" size=\"1\"/>",
         "Ref font not found: G"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases reuse the ids I, F and LATER, which a single manager would refuse as already
        // defined. Assigning the new manager destroys the previous one, and its records give up
        // their images before the cache is purged.
        app.resourceManager = std::make_unique<SteppedManager>(&app);
        manager = static_cast<SteppedManager*>(app.resourceManager.get());
        // Each case reads its files afresh: the last manager's images leave the cache.
        app.PurgeSharedImages();
        ASSERT_TRUE(app.sharedImages.empty());
        // Built anew in each round, so text logged by an earlier case cannot satisfy the check
        // below.
        LogCapture log;
        Manifest("<Resources id=\"G\">" + c.element + "<Image id=\"LATER\" path=\"images/ok.png\"/></Resources>");
        EXPECT_FALSE(manager->LoadGroup("G"));
        EXPECT_EQ(manager->GetErrorText(), c.error);
        EXPECT_FALSE(manager->IsGroupLoaded("G"));
        EXPECT_TRUE(log.Contains(c.error));
        // The load stopped at the failing record.
        EXPECT_EQ(ImageOf("LATER"), nullptr);
    }
}

// The grid image has to match one cel, not the whole strip. A 300 by 100 strip in three columns
// has cels of 100 by 100, which fits; in four columns a cel is 75 wide and the load is refused.
TEST_F(ResourceLoadingTest, LoadImageRecord_AlphaGridFillsEachCelOrRefusesAnotherCelSize)
{
    Png("images/strip.png", 300, 100, 0xFF336699);
    // The value differs along both axes, so a shifted or transposed grid would show. It lies in
    // the blue byte of an opaque pixel: x = 9, y = 7 gives 9 + 14 = 23, or 0x17. The largest sum,
    // 99 + 198 = 297, wraps to 41.
    std::vector<uint32_t> grid(100 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            grid[static_cast<size_t>(y * 100 + x)] = 0xFF000000u | static_cast<uint32_t>((x + 2 * y) & 0xFF);
    ASSERT_TRUE(data.Write("images/grid.png", EncodeArgbPng(100, 100, grid)));
    // B reads the same file as A. Its variant gives it a cache entry of its own, so it does not
    // meet the image into which the grid of A was already merged.
    Manifest("<Resources id=\"Three\"><Image id=\"A\" path=\"images/strip.png\" alphagrid=\"images/grid.png\""
             " cols=\"3\"/></Resources>"
             "<Resources id=\"Four\"><Image id=\"B\" path=\"images/strip.png\" variant=\"4\""
             " alphagrid=\"images/grid.png\" cols=\"4\"/></Resources>");

    ASSERT_TRUE(manager->LoadGroup("Three")) << manager->GetErrorText();
    MemoryImage* image = ImageOf("A");
    const uint32_t* bits = image->GetBits();
    for (int cel = 0; cel < 3; ++cel)
        for (int y = 0; y < 100; y += 7)
            for (int x = 0; x < 100; x += 9)
            {
                // Rows are 300 pixels long and each cel starts 100 further right. For cel 1, y =
                // 7, x = 9 the index is 2100 + 100 + 9 = 2209, and the alpha there must be 0x17 as
                // in the other two cels.
                const uint32_t pixel = bits[static_cast<size_t>(y * 300 + cel * 100 + x)];
                ASSERT_EQ(pixel >> 24, static_cast<uint32_t>((x + 2 * y) & 0xFF)) << cel << " " << x << " " << y;
                // The merge may replace the alpha byte only; the colour of the strip stays as it
                // was.
                ASSERT_EQ(pixel & 0xFFFFFF, 0x336699u);
            }

    EXPECT_FALSE(manager->LoadGroup("Four"));
    EXPECT_EQ(manager->GetErrorText(), "GridAlphaImage size mismatch between images/strip.png and images/grid.png");
}

TEST_F(ResourceLoadingTest, LoadSoundRecord_FailsWhenEverySoundIdIsInUse)
{
    if (!StartSound())
        TAVO_PLATFORM_MISSING("no audio device");
    ASSERT_TRUE(data.Write("sounds/tick.wav", BuildWav(8000, 1, 8)));
    // Fills the ids from 0 to kMaxSounds - 1 by hand, which leaves the record below no id to take
    // even though its file can be read.
    for (int id = 0; id < SDLSoundManager::kMaxSounds; ++id)
        ASSERT_TRUE(app.soundManager->LoadSound(id, "sounds/tick"));
    Png("images/ok.png", 1, 1, 0xFFFFFFFF);
    Manifest("<Resources id=\"G\"><Sound id=\"S\" path=\"sounds/tick\"/><Image id=\"I\" path=\"images/ok.png\"/>"
             "</Resources>");
    EXPECT_FALSE(manager->LoadGroup("G"));
    EXPECT_EQ(manager->GetErrorText(), "Out of free sound ids");
    EXPECT_EQ(ImageOf("I"), nullptr);
}

TEST_F(ResourceLoadingTest, LoadGroup_OfAnUnknownNameLoadsNothingAndCountsAsLoaded)
{
    // An unknown group is not an error. Beginning the load makes an empty entry for the name,
    // there is nothing to load, and the name goes into the loaded set, which ignores letter case.
    EXPECT_TRUE(manager->LoadGroup("Nowhere"));
    EXPECT_TRUE(manager->IsGroupLoaded("nowhere"));
    EXPECT_TRUE(manager->groupMap.at("Nowhere").empty());
}

TEST_F(ResourceLoadingTest, LoadNextGroupResource_MarksImagesForSandingAndLoadGroupDoesNot)
{
    Png("images/a.png", 1, 1, 0xFFFFFFFF);
    Png("images/b.png", 1, 1, 0xFFFFFFFF);
    Manifest("<Resources id=\"Stepped\"><Image id=\"A\" path=\"images/a.png\"/><Image id=\"M\" path=\"!program\"/>"
             "</Resources><Resources id=\"Whole\"><Image id=\"B\" path=\"images/b.png\"/></Resources>");
    // Stepwise loading needs this call first, as it sets the group that the following steps work
    // through.
    manager->BeginGroupLoad("Stepped");
    EXPECT_TRUE(LoadNextGroupResource(manager));
    // The one record left is program-made, so there is nothing to load and the step reports the
    // end of the group.
    EXPECT_FALSE(LoadNextGroupResource(manager));
    EXPECT_NE(ImageOf("A")->storageFlags & IMAGEFLAG_SANDING, 0u);
    // Same kind of record, but loaded in one call: the sanding flag comes from the stepwise
    // function and not from the manager's own load.
    ASSERT_TRUE(manager->LoadGroup("Whole"));
    EXPECT_EQ(ImageOf("B")->storageFlags & IMAGEFLAG_SANDING, 0u);
}

TEST_F(ResourceLoadingTest, LoadResourceGroupTimed_LogsGroupsSlowerThanTwentyMilliseconds)
{
    Png("images/a.png", 1, 1, 0xFFFFFFFF);
    Png("images/b.png", 1, 1, 0xFFFFFFFF);
    Manifest("<Resources id=\"Twenty\"><Image path=\"images/a.png\"/></Resources>"
             "<Resources id=\"TwentyOne\"><Image path=\"images/b.png\"/></Resources>");
    std::vector<std::string> hookCalls;
    // A lambda must capture nothing to become a plain function pointer, yet it can use a static.
    // The pointer is set in a separate statement because a static's initialiser runs just once,
    // while the vector is new on each run of the test.
    static std::vector<std::string>* calls = nullptr;
    calls = &hookCalls;
    gResourceGroupHook = [](ResourceManager*, const char* name) {
        calls->push_back(name);
        return true;
    };
    LogCapture log;
    uint32_t step = 20;
    // Time moves only here, by one step for each loaded record, and each group holds one record.
    // The step is captured by reference, so changing it to 21 below applies to the second group.
    manager->afterLoad = [&] { clock->Advance(step); };
    EXPECT_TRUE(LoadResourceGroupTimed(manager, "Twenty"));
    step = 21;
    EXPECT_TRUE(LoadResourceGroupTimed(manager, "TwentyOne"));
    // The limit itself does not count as slow: 20 ms logs nothing and 21 ms logs one line.
    // Comparing the whole list also shows that nothing else was logged.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"LOADED: 'TwentyOne' 21 ms on TESTING"});
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"Twenty", "TwentyOne"}));

    // Once loaded, a group in any letter case returns at once.
    EXPECT_TRUE(LoadResourceGroupTimed(manager, "twenty"));
    // Still two calls, so the early return for a loaded group skips the hook as well.
    EXPECT_EQ(hookCalls.size(), 2u);
    EXPECT_TRUE(presenter->Boxes().empty());
}

TEST_F(ResourceLoadingTest, LoadResourceGroupTimed_StopsQuietlyAtShutDown)
{
    Png("images/a.png", 1, 1, 0xFFFFFFFF);
    Png("images/b.png", 1, 1, 0xFFFFFFFF);
    Manifest("<Resources id=\"G\"><Image id=\"A\" path=\"images/a.png\"/><Image id=\"B\" path=\"images/b.png\"/>"
             "</Resources>");
    LogCapture log;
    // Raises the flag once A is in, which is the point between two records where the load has to
    // notice it. B stays unloaded.
    manager->afterLoad = [&] { app.shutdownFlag = true; };
    EXPECT_FALSE(LoadResourceGroupTimed(manager, "G"));
    EXPECT_NE(ImageOf("A"), nullptr);
    EXPECT_EQ(ImageOf("B"), nullptr);
    // A group cut short is not marked as loaded. Shutting down is no failure, so there is neither
    // a box nor a log line, although the call returns false.
    EXPECT_FALSE(manager->IsGroupLoaded("G"));
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(ResourceLoadingTest, LoadResourceGroupTimed_FailureOnTheMainThreadExitsWithCodeOne)
{
    // In this style the child process starts the test program again and runs this test up to the
    // death statement, so it does not depend on threads inherited from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Manifest("<Resources id=\"G\"><Image id=\"A\" path=\"images/none.png\"/></Resources>");
    // The call must end the process itself with code 1. If it came back, the exit code would be 7
    // and the check would fail.
    EXPECT_EXIT(
        {
            LoadResourceGroupTimed(manager, "G");
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1), "Failed to load image: images/none.png\n\nPlease place main.pak");
}

TEST_F(ResourceLoadingTest, LoadResourceGroupTimed_HookFailureShowsTheMissingDataBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The group is empty and loads without trouble, so the failure can come from the hook alone.
    Manifest("<Resources id=\"G\"></Resources>");
    // The failed lookup leaves its text in the manager as the first error. The hook catches the
    // exception and just returns false; the message shown is then taken from the manager.
    gResourceGroupHook = [](ResourceManager* m, const char*) {
        try
        {
            m->GetImageOrThrow("IMAGE_X");
        }
        catch (const ResourceManagerException&)
        {
            return false;
        }
        return true;
    };
    EXPECT_EXIT(
        {
            LoadResourceGroupTimed(manager, "G");
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1), "Image resource not found: IMAGE_X\n\nPlease place main.pak");
}

TEST_F(ResourceLoadingTest, LoadResourceGroupTimed_FailureOnTheLoadingThreadShowsTheBoxOnTheMainThread)
{
    Manifest("<Resources id=\"LoaderBar\"><Image id=\"A\" path=\"images/none.png\"/></Resources>");
    app.loadingGroup = "LoaderBar";
    app.StartLoadingThread();
    // Waits for the flag that marks the end of the loading thread, and then joins it. After that
    // the checks below read state that no other thread changes.
    ASSERT_TRUE(WaitFor([&] { return app.loadingThreadDone.load(); }));
    app.loadingThread.join();
    // The load did not return to the thread's own code, and no box was opened from there either.
    // The failure waits for the main thread.
    EXPECT_FALSE(app.continuedAfterLoad);
    EXPECT_TRUE(presenter->Boxes().empty());

    // One round of the main loop picks up the waiting failure, shows the box, sets the shutdown
    // flag and fixes the exit code at 1.
    app.Process(true);
    EXPECT_EQ(presenter->Boxes(), std::vector<std::string>{"FATAL ERROR|Failed to load image: images/none.png\n\n" +
                                                           std::string(kDataFolderMessage) + data.Path()});
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_EQ(app.GetExitCode(), 1);
}

// Two threads load alpha-only images through one application with different alpha colours. If the
// colour were state shared between the threads, some red images would come out green or the other
// way round.
TEST_F(ResourceLoadingTest, LoadImageRecord_AlphaOnlyImagesTakeTheirOwnColourOnEachThread)
{
    constexpr int kImages = 12;
    std::string first;
    std::string second;
    for (int i = 0; i < kImages; ++i)
    {
        const std::string n = std::to_string(i);
        // Only the name with the leading underscore exists, while the record asks for the name
        // without it. The grey 0x80 then becomes the alpha and the colour comes from the record,
        // which gives 0x80FF0000 for red.
        Png("images/_red" + n + ".png", 2, 2, 0xFF808080);
        Png("images/_green" + n + ".png", 2, 2, 0xFF808080);
        first += "<Image id=\"R" + n + "\" path=\"images/red" + n + "\" alphacolor=\"ff0000\"/>";
        second += "<Image id=\"G" + n + "\" path=\"images/green" + n + "\" alphacolor=\"00ff00\"/>";
    }
    // A second manager over the same application, so both threads work on one image cache while
    // each has its own records and error text.
    ResourceManager other(&app);
    Manifest("<Resources id=\"Red\">" + first + "</Resources>");
    ASSERT_TRUE(other.ParseManifestText("<ResourceManifest><Resources id=\"Green\">" + second +
                                        "</Resources></ResourceManifest>"));
    std::atomic<int> ready{0};
    // Both threads wait here until the other has arrived, which makes the two loads overlap
    // instead of running one after the other.
    auto load = [&ready](ResourceManager* m, const char* group) {
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        return m->LoadGroup(group);
    };
    bool greenLoaded = false;
    std::thread thread([&] { greenLoaded = load(&other, "Green"); });
    // An expectation and not an assertion: leaving the test here would destroy a thread that is
    // not joined, and that ends the process.
    EXPECT_TRUE(load(manager, "Red"));
    thread.join();
    // A plain bool is enough, since it is read after the join.
    ASSERT_TRUE(greenLoaded);
    for (int i = 0; i < kImages; ++i)
    {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        EXPECT_EQ(ImageOf("R" + n)->GetBits()[0], 0x80FF0000u);
        auto& green = static_cast<ResourceManager::ImageRes&>(*other.imageMap.at("G" + n));
        EXPECT_EQ(green.image.GetImage()->GetBits()[0], 0x8000FF00u);
    }
    // The empty name takes in all groups, so the records of this manager give back their images
    // here.
    other.UnloadGroup("");
}

// A second thread asks for the image while its record is loading, once the file is read and
// before anything else is done with it: it must get the image with the alpha and the grid merged.
TEST_F(ResourceLoadingTest, LoadImageRecord_AThreadWaitingForTheImageGetsItMerged)
{
    // The expected pixels come from these greys. The alpha image turns 0xFF808080 into 0x40808080,
    // and the grid turns it into 0x20808080 in the other variant.
    Png("images/pic.png", 4, 2, 0xFF808080);
    Png("images/pic_alpha.png", 4, 2, 0xFF404040);
    Png("images/pic_grid.png", 2, 2, 0xFF202020);
    // Both records name one file, but the variant makes them two cache entries, so the file is
    // read twice. Two columns over a width of 4 give cels of 2 by 2, the size of the grid.
    Manifest("<Resources id=\"G\"><Image id=\"PIC\" path=\"images/pic\" alphaimage=\"images/pic_alpha\"/>"
             "<Image id=\"GRID\" path=\"images/pic\" variant=\"grid\" alphagrid=\"images/pic_grid\" cols=\"2\"/>"
             "</Resources>");
    struct Seen
    {
        std::thread thread;
        uint32_t pixel = 0;
        std::atomic<bool> done{false};
    };
    // A map keeps its elements in place when more are added, so the thread of the first entry can
    // go on using its reference while the second entry is made.
    std::map<std::string, Seen> seen;
    app.afterImageRead = [&](const std::string& fileName) {
        // The file name does not tell which record is being loaded, so the order does: the first
        // read belongs to PIC and the next to GRID. Reads of the alpha and grid files have other
        // names and return below.
        const std::string variant = seen.empty() ? "" : "grid";
        if (fileName != "images/pic" || seen.count(variant) != 0)
            return;
        // The cache key is the path and the variant in upper case. The entry is already there
        // while its file is being read, so its reference count can show when the second thread has
        // arrived.
        SharedImage* entry = app.sharedImages.at({"IMAGES/PIC", variant == "grid" ? "GRID" : ""}).get();
        Seen& mine = seen[variant];
        // The variant is copied because it is local to the hook. The entry is captured by
        // reference and stays valid until the thread is joined at the end of the test.
        mine.thread = std::thread([this, variant, &mine] {
            SharedImageRef ref = app.GetSharedImage("images/pic", variant, nullptr);
            mine.pixel = ref.GetImage() != nullptr ? ref.GetImage()->GetBits()[0] : 0;
            mine.done = true;
        });
        // A second thread that got the image at once is the fault itself: no waiting then.
        while (entry->refCount.load() < 2 && !mine.done.load())
            std::this_thread::yield();
    };
    EXPECT_TRUE(manager->LoadGroup("G"));
    ASSERT_EQ(seen.size(), 2u);
    for (auto& [variant, mine] : seen)
        mine.thread.join();
    EXPECT_EQ(seen[""].pixel, 0x40808080u);
    EXPECT_EQ(seen["grid"].pixel, 0x20808080u);
    // The hook refers to the local map, and the application lives on until the fixture is torn
    // down.
    app.afterImageRead = nullptr;
}

TEST_F(ResourceLoadingTest, FindImageResourceId_GivesTheFirstIdOfASharedImage)
{
    Png("images/a.png", 1, 1, 0xFFFFFFFF);
    Manifest("<Resources id=\"G\"><Image id=\"IMAGE_B\" path=\"images/a.png\"/>"
             "<Image id=\"IMAGE_A\" path=\"images/A.PNG\"/><Font id=\"F\" path=\"!sys:S\" size=\"3\"/></Resources>");
    ASSERT_TRUE(manager->LoadGroup("G"));
    // The two paths differ in letter case alone and lead to one cached image, so one pointer has
    // two ids.
    ASSERT_EQ(ImageOf("IMAGE_A"), ImageOf("IMAGE_B"));
    std::string id = "unchanged";
    EXPECT_TRUE(FindImageResourceId(ImageOf("IMAGE_B"), id));
    // The manifest lists IMAGE_B first, so "first" here goes by the order of the ids and not by
    // the order of reading.
    EXPECT_EQ(id, "IMAGE_A");
    MemoryImage stranger;
    id = "unchanged";
    // A failed search returns false and leaves the caller's string as it was, for an unknown image
    // as well as for null.
    EXPECT_FALSE(FindImageResourceId(&stranger, id));
    EXPECT_FALSE(FindImageResourceId(nullptr, id));
    EXPECT_FALSE(FindFontResourceId(nullptr, id));
    EXPECT_EQ(id, "unchanged");
}

TEST_F(ResourceLoadingTest, UnloadGroup_ReleasesRecordsAndOnlyItsOwnName)
{
    Png("images/a.png", 1, 1, 0xFFFFFFFF);
    Png("images/b.png", 1, 1, 0xFFFFFFFF);
    Manifest("<Resources id=\"One\"><Image id=\"A\" path=\"images/a.png\"/></Resources>"
             "<Resources id=\"Two\"><Image id=\"B\" path=\"images/b.png\"/></Resources>");
    ASSERT_TRUE(manager->LoadGroup("One"));
    ASSERT_TRUE(manager->LoadGroup("Two"));
    SharedImageRef held = manager->GetImageOrThrow("A");
    EXPECT_EQ(held.shared->refCount.load(), 2);

    // The group's name in the records counts letter case, the loaded set does not.
    manager->UnloadGroup("one");
    EXPECT_NE(ImageOf("A"), nullptr);
    EXPECT_FALSE(manager->IsGroupLoaded("One"));
    manager->UnloadGroup("One");
    EXPECT_EQ(ImageOf("A"), nullptr);
    // The record has let go of its reference, but the image lives on through the one held here.
    EXPECT_EQ(held.shared->refCount.load(), 1);
    EXPECT_NE(ImageOf("B"), nullptr);

    // An unloaded group can be loaded again, which gives the next step records of both groups to
    // release.
    ASSERT_TRUE(manager->LoadGroup("One"));
    manager->UnloadGroup("");
    EXPECT_EQ(ImageOf("A"), nullptr);
    EXPECT_EQ(ImageOf("B"), nullptr);
    // The empty name releases the records of both groups but leaves the loaded set alone. The
    // names still count as loaded although their images are gone.
    EXPECT_TRUE(manager->IsGroupLoaded("One"));
    EXPECT_TRUE(manager->IsGroupLoaded("Two"));
}

// These are the values a record has before the manifest's attributes are applied. One row and one
// column mean the whole image is a single cel.
TEST_F(ResourceLoadingTest, MakeImageRes_IsAnUnloadedOneCelWhiteRecord)
{
    std::unique_ptr<ResourceManager::ImageRes> record = MakeImageRes();
    EXPECT_EQ(record->kind, RESOURCE_KIND_IMAGE);
    EXPECT_EQ(record->rows, 1);
    EXPECT_EQ(record->cols, 1);
    EXPECT_EQ(record->alphaColor, 0xFFFFFFu);
    EXPECT_EQ(record->animation.type, CEL_ANIM_NONE);
    EXPECT_EQ(record->animation.celCount, 1);
    EXPECT_EQ(record->image.GetImage(), nullptr);
    EXPECT_FALSE(record->programMade);
}

// Loaded images, sounds and fonts go with the application, before its cache and sound manager.
TEST(ResourceLifetime, DestroyingTheApplicationAfterLoadingReleasesEverything)
{
    TempFolder data;
    // The folder guards are built before the application and so outlast it.
    ScopedAppFolders folders;
    ScopedResourceFolder resources(data.Path());
    ScopedPakInterface pak;
    ASSERT_TRUE(data.Write("images/a.png", EncodeArgbPng(2, 2, Solid(2, 2, 0xFF000000))));
    ASSERT_TRUE(data.Write("sounds/s.wav", BuildWavMs(10)));
    ASSERT_TRUE(data.Write("fonts/f.txt", "SetDefaultPointSize 5; CreateLayer main;"));
    {
        auto app = std::make_unique<LoadingApp>();
        app->soundManager = std::make_unique<SDLSoundManager>(*app);
        ResourceManager* manager = app->resourceManager.get();
        // Ids are left out on purpose for three records: the font's id comes from its file name,
        // f, and the reference in the last element relies on that.
        ASSERT_TRUE(manager->ParseManifestText(
            "<ResourceManifest><Resources id=\"G\"><Image path=\"images/a.png\"/><Sound path=\"sounds/s\"/>"
            "<Font path=\"fonts/f.txt\"/><Font id=\"copy\" path=\"!ref:f\"/></Resources></ResourceManifest>"));
        ASSERT_TRUE(manager->LoadGroup("G")) << manager->GetErrorText();
        EXPECT_EQ(app->sharedImages.size(), 1u);
        // Destroys the application while it still holds loaded records, without unloading the
        // group first. SDL is shut down after that, when the sound manager is gone.
        app.reset();
    }
    EXPECT_EQ(gTavoAppBase, nullptr);
    SDL_Quit();
}

} // namespace
