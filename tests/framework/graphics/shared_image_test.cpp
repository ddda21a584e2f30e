/*
 * Checks how references to a cached image count themselves in its record, and who deletes an image
 * held outside the cache. Copies raise the record's count, moves hand it over, and the release
 * that brings it to 0 raises the application's purge flag. A reference can also hold an unshared
 * image, which it prefers and deletes only if it owns it. Images that count their own deletions
 * make ownership visible, and the fixture supplies the application that the release finds through
 * a global.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "framework/app/tavo_app_base.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/shared_image.h"

namespace
{

// An image that reports its own deletion.
class TrackedImage : public Tavo::MemoryImage
{
public:
    // The counter is borrowed and written in the destructor, so it must outlive the image.
    explicit TrackedImage(int* deletions) : MemoryImage(nullptr), mDeletions(deletions) {}
    ~TrackedImage() override { ++*mDeletions; }

private:
    int* mDeletions;
};

// A record as the cache makes it, with an application to receive the purge flag.
struct SharedImageRefs : ::testing::Test
{
    void SetUp() override { app.sharedImagesNeedPurge = false; }

    // Declared first, so it is destroyed after the record.
    Tavo::TavoAppBase app;
    int deletions = 0;
    Tavo::SharedImage record;
};

TEST_F(SharedImageRefs, EmptyReference_ReleasesNothing)
{
    Tavo::SharedImageRef ref;
    EXPECT_EQ(ref.GetImage(), nullptr);
    ref.Release();
    EXPECT_FALSE(app.sharedImagesNeedPurge);
}

TEST_F(SharedImageRefs, Copies_CountAndOnlyTheLastReleaseRaisesTheFlag)
{
    // Held by pointer so that reset can end each reference at a chosen moment.
    auto first = std::make_unique<Tavo::SharedImageRef>(&record);
    EXPECT_EQ(record.refCount, 1);
    auto second = std::make_unique<Tavo::SharedImageRef>(*first);
    EXPECT_EQ(record.refCount, 2);
    Tavo::SharedImageRef assigned;
    assigned = *second;
    EXPECT_EQ(record.refCount, 3);
    // A move hands the count over: the record stays at 3 and the source is left empty, so its
    // later destruction subtracts nothing.
    Tavo::SharedImageRef moved(std::move(assigned));
    EXPECT_EQ(record.refCount, 3);
    EXPECT_EQ(assigned.shared, nullptr);

    first.reset();
    EXPECT_EQ(record.refCount, 2);
    moved.Release();
    EXPECT_EQ(record.refCount, 1);
    EXPECT_FALSE(app.sharedImagesNeedPurge);
    second.reset();
    EXPECT_EQ(record.refCount, 0);
    EXPECT_TRUE(app.sharedImagesNeedPurge);
}

TEST_F(SharedImageRefs, SelfAssignment_KeepsTheCount)
{
    Tavo::SharedImageRef ref(&record);
    // Gives the same object a second name, so each assignment below has ref on both sides.
    // Releasing before adding would take the count through 0 and raise the flag, even if it ended
    // at 1 again.
    Tavo::SharedImageRef& alias = ref;
    ref.AssignShared(alias);
    EXPECT_EQ(record.refCount, 1);
    EXPECT_EQ(ref.shared, &record);
    ref = alias;
    EXPECT_EQ(record.refCount, 1);
    ref = std::move(alias);
    EXPECT_EQ(record.refCount, 1);
    EXPECT_EQ(ref.shared, &record);
    EXPECT_FALSE(app.sharedImagesNeedPurge);
}

TEST_F(SharedImageRefs, AssignShared_ToAnotherRefOfTheSameLastCountKeepsTheRecord)
{
    // Assigning a copy of the same record must never pass through a count of 0.
    Tavo::SharedImageRef ref(&record);
    Tavo::SharedImageRef copy(ref);
    // Takes the count from 2 to 1, so ref is the last holder when it is assigned to itself.
    copy.Release();
    ref.AssignShared(ref);
    EXPECT_EQ(record.refCount, 1);
    EXPECT_FALSE(app.sharedImagesNeedPurge);
}

TEST_F(SharedImageRefs, AssignUnshared_ReturnsTheSharedCountAndPrefersTheUnsharedImage)
{
    int otherDeletions = 0;
    TrackedImage own(&otherDeletions);
    Tavo::SharedImage filled;
    TrackedImage cachedImage(&deletions);
    filled.image = &cachedImage;

    Tavo::SharedImageRef ref(&filled);
    EXPECT_EQ(ref.GetImage(), &cachedImage);
    // Taking an unshared image gives up the shared one: the count falls from 1 to 0, which raises
    // the flag.
    ref.AssignUnshared(&own);
    EXPECT_EQ(filled.refCount, 0);
    EXPECT_TRUE(app.sharedImagesNeedPurge);
    EXPECT_EQ(ref.GetImage(), &own);

    // A copy carries both, and still prefers the unshared image.
    Tavo::SharedImageRef both(&filled);
    // Set directly, because AssignUnshared would release the record and the reference could not
    // hold both.
    both.unshared = &own;
    Tavo::SharedImageRef copy(both);
    EXPECT_EQ(copy.GetImage(), &own);
    EXPECT_FALSE(copy.ownsUnshared);
    EXPECT_EQ(filled.refCount, 2);
    both.unshared = nullptr;
    EXPECT_EQ(otherDeletions, 0);
}

TEST_F(SharedImageRefs, OwnedUnsharedImage_IsDeletedOnlyWhenOwned)
{
    struct Case
    {
        const char* name;
        bool owns;
        int deletionsAfterReplace;
    };
    for (Case c : {Case{"owned", true, 1}, Case{"not owned", false, 0}})
    {
        SCOPED_TRACE(c.name);
        int first = 0;
        int second = 0;
        auto* firstImage = new TrackedImage(&first);
        auto* secondImage = new TrackedImage(&second);
        {
            Tavo::SharedImageRef ref;
            // The flag belongs to the reference and stays set across AssignUnshared, so it covers
            // the image assigned next and its replacement.
            ref.ownsUnshared = c.owns;
            ref.AssignUnshared(firstImage);
            ref.AssignUnshared(secondImage);
            EXPECT_EQ(first, c.deletionsAfterReplace);
            // Assigning the image held already keeps it.
            ref.AssignUnshared(secondImage);
            EXPECT_EQ(second, 0);
            EXPECT_EQ(ref.ownsUnshared, c.owns);
            // A copy never owns: releasing it deletes nothing.
            {
                Tavo::SharedImageRef copy(ref);
                EXPECT_FALSE(copy.ownsUnshared);
            }
            EXPECT_EQ(second, 0);
            // Copying a non-owning copy of its own image over it keeps the image and its owner.
            Tavo::SharedImageRef copy(ref);
            // Releasing the old image before looking at the new one would delete the very image
            // that copy points to.
            ref = copy;
            EXPECT_EQ(second, 0);
            EXPECT_EQ(ref.ownsUnshared, c.owns);
        }
        EXPECT_EQ(second, c.owns ? 1 : 0);
        // Without ownership the references left both images alive, so the test has to delete them.
        if (!c.owns)
        {
            delete firstImage;
            delete secondImage;
        }
    }
}

TEST_F(SharedImageRefs, Move_TakesOwnership)
{
    int count = 0;
    {
        Tavo::SharedImageRef target;
        {
            Tavo::SharedImageRef source;
            source.ownsUnshared = true;
            source.AssignUnshared(new TrackedImage(&count));
            target = std::move(source);
            EXPECT_FALSE(source.ownsUnshared);
            EXPECT_EQ(source.GetImage(), nullptr);
        }
        // The source has been destroyed by now; had it kept ownership, the image would be gone and
        // target would dangle.
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(target.ownsUnshared);
    }
    EXPECT_EQ(count, 1);
}

TEST(SharedImageRefsWithoutApp, Release_WithoutAnApplicationSkipsTheFlag)
{
    // A plain TEST, since the fixture would create an application. Where fixture tests ran earlier
    // in the process, this also needs their applications to have cleared the global.
    ASSERT_EQ(gTavoAppBase, nullptr);
    Tavo::SharedImage record;
    {
        Tavo::SharedImageRef ref(&record);
    }
    EXPECT_EQ(record.refCount, 0);
}

} // namespace
