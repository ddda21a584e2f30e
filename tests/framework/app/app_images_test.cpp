/*
 * Tests how the application loads, shares and discards images, using small PNG files written into
 * a temporary resource folder. Most tests go through an application without a window: a request by
 * name loads the file, and shared requests go through a cache keyed by name and variant whose
 * records are reference counted. Images also enter a registry, whose size shows how many are alive
 * and whose lock covers the housekeeping visits. The cache tests depend on order: dropping the
 * last reference leaves the image in place until a purge runs. The last test opens a real window
 * to check when housekeeping happens around a display change.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <SDL3/SDL_init.h>

#include "framework/app/tavo_app_base.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/image_registry.h"
#include "framework/graphics/memory_image.h"
#include "framework/imagelib/image_files.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

// The colour is packed as alpha, red, green, blue from the top byte down, so 0xFF112233 is opaque
// with red 0x11, green 0x22 and blue 0x33.
std::string FlatPng(int width, int height, uint32_t argb)
{
    return EncodeArgbPng(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
}

// Counts every image in the registry, not just those the cache holds, so tests compare it with a
// count taken earlier instead of expecting a fixed number.
size_t LiveImages(const Tavo::TavoAppBase& app)
{
    std::lock_guard guard(app.imageRegistry->lock);
    return app.imageRegistry->memoryImages.size();
}

// An application without a window over a resource folder of its own.
class AppImages : public ::testing::Test
{
protected:
    // A failed ASSERT leaves only this helper: the test is marked as failed but its body carries
    // on.
    void Put(const std::string& name, const std::string& bytes) { ASSERT_TRUE(resources.Write(name, bytes)) << name; }

    // The order of these members matters. The folder must exist before its path is handed to the
    // next member, and destruction runs in reverse, so the application goes first and the files
    // last.
    TempFolder resources;
    ScopedResourceFolder folder{resources.Path()};
    ScopedPakInterface pak;
    std::unique_ptr<Tavo::TavoAppBase> app = std::make_unique<Tavo::TavoAppBase>();
};

TEST_F(AppImages, GetImage_GivesAGLImageThatRemembersItsFile)
{
    Put("images/x.png", FlatPng(3, 2, 0xFF112233));
    Put("images/_x.png", FlatPng(3, 2, 0xFF000080));
    // The caller owns what GetImage returns, hence the unique_ptr. No extension is given, and the
    // companion with the underscore is found without being asked for.
    std::unique_ptr<Tavo::GLImage> image(app->GetImage("images/x", true));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // The companion's 0x80 replaces the file's own alpha: 0xFF112233 becomes 0x80112233. Index 5
    // is the last of the 3 x 2 pixels.
    EXPECT_EQ(image->GetBits()[5], 0x80112233u);
    EXPECT_EQ(image->filePath, "images/x");
    // Committed: the alpha analysis has run.
    EXPECT_TRUE(image->hasPartialAlpha);
    EXPECT_FALSE(app->GetImage("images/none", true));
}

TEST_F(AppImages, ImageReloader_RebuildsPixelsFromTheFileWithItsCompanion)
{
    Put("images/x.png", FlatPng(3, 2, 0xFF112233));
    Put("images/_x.png", FlatPng(3, 2, 0xFF000080));
    std::unique_ptr<Tavo::GLImage> image(app->GetImage("images/x", false));
    ASSERT_TRUE(image);
    // Dropping the pixels makes the next GetBits read the files again, and the companion's alpha
    // must be merged in this time too.
    image->pixels.reset();
    EXPECT_EQ(image->GetBits()[0], 0x80112233u);

    // A file that has changed size since cannot fill the image: it is logged and left blank.
    Put("images/x.png", FlatPng(4, 2, 0xFF112233));
    // The image still measures 3 x 2, or 6 pixels, while the file now holds 8. The log capture has
    // to be in place before GetBits, because the reload happens inside that call.
    image->pixels.reset();
    LogCapture log;
    EXPECT_EQ(image->GetBits()[0], 0u);
    EXPECT_TRUE(log.Contains("failed to recover bits for image 'images/x'"));
}

TEST_F(AppImages, ImageReloader_GivesAnAlphaOnlyImageTheColourItWasLoadedWith)
{
    Put("images/_glow.png", FlatPng(2, 2, 0xFF000080));
    const uint32_t previous = ImageLib::gImageAlphaColour;
    // The colour is a global read during the load. It is put back straight afterwards, so the
    // later reload can succeed only if the image remembered the colour itself.
    ImageLib::gImageAlphaColour = 0x3366CC;
    std::unique_ptr<Tavo::GLImage> image(app->GetImage("images/glow", false));
    ImageLib::gImageAlphaColour = previous;
    ASSERT_TRUE(image);
    // With no main file, the alpha 0x80 comes from the companion and the rest from the global
    // colour 0x3366CC, giving 0x803366CC.
    EXPECT_EQ(image->GetBits()[3], 0x803366CCu);

    image->pixels.reset();
    EXPECT_EQ(image->GetBits()[3], 0x803366CCu);
    // The reload must not leave the remembered colour behind in the global, where it would tint
    // later loads.
    EXPECT_EQ(ImageLib::gImageAlphaColour, previous);
}

TEST_F(AppImages, GetSharedImage_OneEntryPerNameAndVariantIgnoringCase)
{
    Put("images/x.png", FlatPng(2, 2, 0xFF445566));
    bool created = false;
    Tavo::SharedImageRef first = app->GetSharedImage("images/x", "", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(first.GetImage(), nullptr);
    EXPECT_EQ(first.GetImage()->GetBits()[0], 0xFF445566u);

    Tavo::SharedImageRef second = app->GetSharedImage("IMAGES/X", "", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(second.shared, first.shared);
    // One count each for first and second. The variants below have a record of their own and do
    // not add to this one.
    EXPECT_EQ(first.shared->refCount, 2);

    Tavo::SharedImageRef variant = app->GetSharedImage("images/x", "red", &created);
    EXPECT_TRUE(created);
    EXPECT_NE(variant.shared, first.shared);
    Tavo::SharedImageRef variantAgain = app->GetSharedImage("images/x", "RED", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(variantAgain.shared, variant.shared);
}

TEST_F(AppImages, GetSharedImage_LoadsWithoutCommittingBits)
{
    Put("images/x.png", FlatPng(2, 2, 0x80445566));
    Tavo::SharedImageRef ref = app->GetSharedImage("images/x", "", nullptr);
    ASSERT_NE(ref.GetImage(), nullptr);
    // The analysis that a commit would run is still outstanding, so whoever uses the image must
    // commit it first if it needs the alpha flags.
    EXPECT_TRUE(ref.GetImage()->alphaAnalysisPending);
}

TEST_F(AppImages, GetSharedImage_BangNamesGetAnEmptyImageAndMissingFilesAreCachedAsNull)
{
    bool created = false;
    Tavo::SharedImageRef made = app->GetSharedImage("!scratch", "", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(made.GetImage(), nullptr);
    EXPECT_TRUE(Tavo::IsGLImage(made.GetImage()));
    EXPECT_EQ(made.GetImage()->width, 0);

    Tavo::SharedImageRef missing = app->GetSharedImage("images/none", "", &created);
    // The flag tells that the record is new, not that an image was loaded: here it is true
    // although the image is null.
    EXPECT_TRUE(created);
    EXPECT_EQ(missing.GetImage(), nullptr);
    // Until the record is purged the file is not looked for again.
    Put("images/none.png", FlatPng(1, 1, 0xFFFFFFFF));
    Tavo::SharedImageRef again = app->GetSharedImage("images/none", "", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again.GetImage(), nullptr);
}

TEST_F(AppImages, GetSharedImageEntry_KeepsTheGivenImageOnlyWhenNew)
{
    // Nothing here deletes this image, because the new entry takes it over.
    auto* given = new Tavo::GLImage(nullptr);
    bool created = false;
    Tavo::SharedImageRef ref = app->GetSharedImageEntry("made", "v", given, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(ref.GetImage(), given);
    // This one lives on the stack and the key already exists, so the entry must not take it: it
    // would be left pointing at a destroyed object.
    Tavo::GLImage second(nullptr);
    Tavo::SharedImageRef again = app->GetSharedImageEntry("MADE", "V", &second, &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again.GetImage(), given);
}

TEST_F(AppImages, TwoThreadsAskingForOneNewKey_LoadItOnceAndGetTheSameImage)
{
    Put("images/big.png", FlatPng(256, 256, 0xFF808080));
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE(round);
        // A new variant each round gives a key not yet in the cache, so every round repeats the
        // race for the first load.
        const std::string variant = fmt::format("v{}", round);
        const size_t before = LiveImages(*app);
        std::atomic<int> ready{0};
        Tavo::SharedImageRef refs[2];
        bool created[2] = {};
        auto ask = [&](int i) {
            // Each thread announces itself and spins until both have arrived, so that the two
            // requests start as close together as possible.
            ++ready;
            while (ready.load() < 2)
                std::this_thread::yield();
            refs[i] = app->GetSharedImage("images/big", variant, &created[i]);
        };
        std::thread a(ask, 0);
        std::thread b(ask, 1);
        a.join();
        b.join();
        // Exactly one of the two threads may be told that it created the entry.
        EXPECT_NE(created[0], created[1]);
        EXPECT_EQ(refs[0].shared, refs[1].shared);
        ASSERT_NE(refs[0].GetImage(), nullptr);
        EXPECT_EQ(refs[0].GetImage(), refs[1].GetImage());
        EXPECT_EQ(LiveImages(*app), before + 1);
    }
}

// The creator's preparation runs while a second thread already waits for the entry (its count
// taken): the second thread must get the image only as prepared, and a failed preparation hands
// nobody an image.
TEST_F(AppImages, GetSharedImage_AWaitingThreadGetsTheImageOnlyOnceItsCreatorPreparedIt)
{
    Put("images/pic.png", FlatPng(2, 2, 0xFF808080));
    for (const bool succeeds : {true, false})
    {
        SCOPED_TRACE(succeeds);
        const std::string variant = succeeds ? "prepared" : "refused";
        // The cache stores names and variants in upper case, so a direct lookup in its map must
        // use that form.
        const std::pair<std::string, std::string> key{"IMAGES/PIC", succeeds ? "PREPARED" : "REFUSED"};
        uint32_t seen = 0;
        bool seenImage = false;
        std::atomic<bool> secondDone{false};
        std::thread second;
        // The callback runs inside GetSharedImage, on the creating thread, when the entry is
        // already in the map but not yet handed out.
        Tavo::SharedImageRef first = app->GetSharedImage("images/pic", variant, nullptr, [&](Tavo::MemoryImage& image) {
            Tavo::SharedImage* entry = app->sharedImages.at(key).get();
            second = std::thread([&] {
                Tavo::SharedImageRef ref = app->GetSharedImage("images/pic", variant, nullptr);
                seenImage = ref.GetImage() != nullptr;
                if (seenImage)
                    seen = ref.GetImage()->GetBits()[0];
                secondDone = true;
            });
            // A second thread that got the image at once is the fault itself: no waiting then.
            while (entry->refCount.load() < 2 && !secondDone.load())
                std::this_thread::yield();
            // Written only after the second thread has been counted. Had that thread been given
            // the image too early, it could have read the file's 0xFF808080 instead.
            image.GetBits()[0] = 0x12345678;
            return succeeds;
        });
        // The plain variables seen and seenImage are written by the second thread, so they may be
        // read only after this join.
        second.join();
        EXPECT_EQ(first.GetImage() != nullptr, succeeds);
        EXPECT_EQ(seenImage, succeeds);
        if (succeeds)
        {
            EXPECT_EQ(seen, 0x12345678u);
        }
    }
}

TEST_F(AppImages, Purge_RemovesOnlyUnreferencedEntriesOnceAsked)
{
    Put("images/a.png", FlatPng(1, 1, 0xFF000001));
    Put("images/b.png", FlatPng(1, 1, 0xFF000002));
    const size_t before = LiveImages(*app);
    Tavo::SharedImageRef kept = app->GetSharedImage("images/a", "", nullptr);
    {
        Tavo::SharedImageRef dropped = app->GetSharedImage("images/b", "", nullptr);
    }
    // The dropped reference is gone, yet its image is still alive: releasing does not delete,
    // purging does.
    EXPECT_EQ(LiveImages(*app), before + 2);
    ASSERT_TRUE(app->sharedImagesNeedPurge);

    app->PurgeSharedImages();
    EXPECT_FALSE(app->sharedImagesNeedPurge);
    EXPECT_EQ(app->sharedImages.size(), 1u);
    EXPECT_EQ(LiveImages(*app), before + 1);
    EXPECT_EQ(kept.GetImage()->GetBits()[0], 0xFF000001u);

    // Without the flag nothing is scanned, even at count 0.
    kept.Release();
    // Lowered by hand to show that the flag alone decides whether a purge looks at the entries.
    app->sharedImagesNeedPurge = false;
    app->PurgeSharedImages();
    EXPECT_EQ(app->sharedImages.size(), 1u);
    app->sharedImagesNeedPurge = true;
    app->PurgeSharedImages();
    EXPECT_TRUE(app->sharedImages.empty());
    EXPECT_EQ(LiveImages(*app), before);
}

TEST_F(AppImages, Destruction_LeavesReferencesThatOutliveItSafe)
{
    Put("images/a.png", FlatPng(1, 1, 0xFF000001));
    Tavo::SharedImageRef held = app->GetSharedImage("images/a", "", nullptr);
    Tavo::SharedImageRef copy = held;
    ASSERT_NE(held.GetImage(), nullptr);
    app.reset();
    // The cache deleted its image; the record lives on until its last reference lets go.
    EXPECT_EQ(held.GetImage(), nullptr);
    held.Release();
    // Of the two references one has let go, so the record must still be readable with a count of 1
    // although the application is gone.
    EXPECT_EQ(copy.shared->refCount, 1);
}

// Counts the housekeeping calls and checks that the registry's lock is held during each.
class HousekeptImage : public Tavo::MemoryImage
{
public:
    explicit HousekeptImage(Tavo::ImageRegistry* registry) : MemoryImage(registry) {}

    void DeleteNativeData() override { Record("native"); }
    void DeleteDerivedData() override { Record("derived"); }
    void ApplyStorageOptions() override { Record("options"); }

    std::vector<std::string> calls;
    bool lockFreeDuringAVisit = false;

private:
    // The probe needs a thread of its own, since the visiting thread already holds the lock and
    // trying it again from there would prove nothing. Joining before the return keeps the probe
    // within the visit.
    void Record(const char* call)
    {
        calls.push_back(call);
        // Another thread must not be able to take the lock (and delete an image) meanwhile.
        std::thread other([this] {
            if (registry->lock.try_lock())
            {
                lockFreeDuringAVisit = true;
                registry->lock.unlock();
            }
        });
        other.join();
    }
};

TEST_F(AppImages, Housekeeping_VisitsEveryImageUnderTheRegistryLock)
{
    // Both images are destroyed at the end of the test, before the fixture's application, so the
    // registry they belong to is still there.
    HousekeptImage first(app->imageRegistry);
    HousekeptImage second(app->imageRegistry);
    app->DeleteNativeImageData();
    app->DeleteExtraImageData();
    app->ApplyImageStorageOptions();
    for (HousekeptImage* image : {&first, &second})
    {
        EXPECT_EQ(image->calls, (std::vector<std::string>{"native", "derived", "options"}));
        EXPECT_FALSE(image->lockFreeDuringAVisit);
    }
}

TEST_F(AppImages, RemoveMemoryImage_WithoutAGLInterfaceLeavesTheImageAlone)
{
    Tavo::MemoryImage image(app->imageRegistry);
    // Gives the image a size without supplying pixels, so the width of 2 below shows that it was
    // left as it was.
    image.SetBits(nullptr, 2, 2, false);
    app->RemoveMemoryImage(&image);
    app->RemoveMemoryImage(nullptr);
    EXPECT_EQ(image.width, 2);
}

// Records where the image housekeeping falls among the display-change hooks.
class DisplayChangeApp : public Tavo::TavoAppBase
{
public:
    void PreDisplayChange() override { calls.push_back("pre display change"); }
    void PostDisplayChange() override { calls.push_back("post display change"); }
    void DeleteNativeImageData() override
    {
        // The label records whether the GL interface existed at that moment, which lets the test
        // check timing as well as order. The base method still does the real work.
        calls.push_back(glInterface ? "delete native data, GL ready" : "delete native data");
        TavoAppBase::DeleteNativeImageData();
    }
    void ApplyImageStorageOptions() override
    {
        calls.push_back(glInterface ? "apply storage options, GL ready" : "apply storage options");
        TavoAppBase::ApplyImageStorageOptions();
    }

    std::vector<std::string> calls;
};

TEST(AppImagesWindow, MakeWindow_DropsDisplayCopiesBeforeTheDisplayAndAppliesOptionsAfterEveryChange)
{
    PinMesaDrivers();
    // These guards and folders stand outside the inner block, so the application is destroyed
    // before any of them is undone.
    ScopedAppFolders folders;
    ScopedGLGlobals glGlobals;
    TempFolder home;
    ScopedDataHome homeGuard(home.Path());
    TempFolder resources;
    TempFolder saves;
    {
        DisplayChangeApp app;
        app.resourceFolderArg = resources.Path();
        app.saveFolderArg = saves.Path();
        app.Init();
        ASSERT_TRUE(app.glInterface);
        // For the first window the native data is deleted while no GL interface exists yet, and
        // the options are applied once it does.
        EXPECT_EQ(app.calls, (std::vector<std::string>{"pre display change", "delete native data",
                                                       "post display change", "apply storage options, GL ready"}));
        app.calls.clear();
        app.ReapplyScreenMode();
        // Reapplying the mode keeps the window's display, so neither the hooks nor the deletion
        // run again.
        EXPECT_EQ(app.calls, (std::vector<std::string>{"apply storage options, GL ready"}));
        app.Shutdown();
    }
    SDL_Quit();
}

} // namespace
