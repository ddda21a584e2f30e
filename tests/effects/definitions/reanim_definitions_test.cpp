/*
 * Checks the life of reanim definitions in the global table g_reanimDefinitions: loading on demand
 * from source or compiled cache, filling in left-out keyframe values, preload rules, timing, and
 * refusal of bad files. Tests write the source file of one type, call
 * EnsureReanimDefinitionLoaded, and look at the table, the loaded state and the log. Because the
 * table is global, each test starts with InitReanimDefinitions and ends with
 * FreeReanimDefinitions, and a test that loads again must free and initialize in between.
 */
#include "effects/definitions/reanim_definitions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "effects/core/reanimation.h"
#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_schema.h"
#include "effects/definitions/error_box.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/log_capture.h"

using DefinitionTest::DefinitionFolders;
using DefinitionTest::FakeHost;
using DefinitionTest::FakeResources;

namespace
{
// The type and the file name belong together: row 7 of gReanimFileTable names this file, so what a
// test writes there is what a load of type 7 reads.
constexpr ReanimType kSunFlower = ReanimType(7);
const char kSunFlowerFile[] = "reanim/SunFlower.reanim";

class ReanimDefinitionsTest : public ::testing::Test
{
protected:
    // Runs after the members are constructed, and TearDown before they are destroyed, so the fake
    // host, resources and folders are in place for both the setup and the freeing of the table.
    void SetUp() override { InitReanimDefinitions(); }
    void TearDown() override { FreeReanimDefinitions(); }

    // Valid only after a successful load that produced more than i tracks; nothing is checked
    // here.
    const ReanimTrack& Track(ReanimType type, int i) const { return g_reanimDefinitions[type].mTracks.mItems[i]; }

    FakeHost mHost;
    FakeResources mResources;
    DefinitionFolders mFolders;
};
} // namespace

TEST(ReanimFileTable, HoldsTheRowsInTypeOrder)
{
    int noAtlas = 0;
    for (int i = 0; i < NUM_REANIM_TYPES; ++i)
    {
        SCOPED_TRACE(i);
        const ReanimFileEntry& row = gReanimFileTable[i];
        EXPECT_EQ(row.mType, i);
        const std::string name = row.mFileName;
        EXPECT_TRUE(name.starts_with("reanim/") && name.ends_with(".reanim"));
        // Adds 1 for each row with the flag, so the total catches a flag lost or gained on a row
        // that has no check of its own below.
        noAtlas += (row.mFlags & REANIM_NO_ATLAS) != 0;
    }
    EXPECT_EQ(noAtlas, 39);
    EXPECT_STREQ(gReanimFileTable[0].mFileName, "reanim/LoadBar_sprout.reanim");
    EXPECT_EQ(gReanimFileTable[0].mFlags, REANIM_NO_ATLAS);
    EXPECT_STREQ(gReanimFileTable[7].mFileName, "reanim/SunFlower.reanim");
    EXPECT_EQ(gReanimFileTable[7].mFlags, 0u);
    EXPECT_STREQ(gReanimFileTable[21].mFileName, "reanim/Zombie.reanim");
    EXPECT_STREQ(gReanimFileTable[103].mFileName, "reanim/SelectorScreen.reanim");
    EXPECT_STREQ(gReanimFileTable[143].mFileName, "reanim/morbex_zombie_head.reanim");
}

TEST_F(ReanimDefinitionsTest, ValuesAFrameLeavesOutAreCarriedFromTheFrameBefore)
{
    // The third frame writes x as -10000, which is treated the same as leaving it out.
    ASSERT_TRUE(mFolders.WriteData(kSunFlowerFile,
                                   "<fps>24</fps><track><name>stem</name>"
                                   "<t><x>5</x></t><t><f>-1</f></t><t><x>-10000</x><y>2</y><text>go</text></t>"
                                   "<t><sx>0.5</sx></t></track>"));
    EnsureReanimDefinitionLoaded(kSunFlower, true);
    ASSERT_TRUE(IsReanimDefinitionLoaded(kSunFlower));
    EXPECT_FLOAT_EQ(g_reanimDefinitions[kSunFlower].mFps, 24.0f);
    const ReanimTrack& track = Track(kSunFlower, 0);
    ASSERT_EQ(track.mTransforms.mCount, 4);
    const ReanimKeyframe* frames = track.mTransforms.mItems;
    struct Expected
    {
        float mX, mY, mSkewX, mSkewY, mScaleX, mScaleY, mFrame, mAlpha;
    };
    // Before the first frame the values are 0, except scale and alpha, which are 1. Traced for x:
    // 5 is set, then carried through all four frames, the written -10000 included. The frame value
    // -1 set in the second frame stays to the end, and only the last frame changes mScaleX.
    const Expected expected[] = {
        {5, 0, 0, 0, 1, 1, 0, 1},
        {5, 0, 0, 0, 1, 1, -1, 1},
        {5, 2, 0, 0, 1, 1, -1, 1},
        {5, 2, 0, 0, 0.5f, 1, -1, 1},
    };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const ReanimKeyframe& frame = frames[i];
        const Expected& want = expected[i];
        EXPECT_FLOAT_EQ(frame.mX, want.mX);
        EXPECT_FLOAT_EQ(frame.mY, want.mY);
        EXPECT_FLOAT_EQ(frame.mSkewX, want.mSkewX);
        EXPECT_FLOAT_EQ(frame.mSkewY, want.mSkewY);
        EXPECT_FLOAT_EQ(frame.mScaleX, want.mScaleX);
        EXPECT_FLOAT_EQ(frame.mScaleY, want.mScaleY);
        EXPECT_FLOAT_EQ(frame.mFrame, want.mFrame);
        EXPECT_FLOAT_EQ(frame.mAlpha, want.mAlpha);
        EXPECT_EQ(frame.mImage, nullptr);
    }
    EXPECT_EQ(frames[0].mText, gEmptyDefinitionString);
    EXPECT_STREQ(frames[2].mText, "go");
    // A carried text is the same string, not a copy.
    EXPECT_EQ(frames[3].mText, frames[2].mText);
}

TEST_F(ReanimDefinitionsTest, ImagesAndFontsAreCarriedToo)
{
    Tavo::Image* petal = mResources.AddImage("IMAGE_REANIM_PETAL");
    Tavo::_Font* font = mResources.AddFont("FONT_A");
    // The second keyframe is an empty self-closing element, so both pointers it ends up with come
    // from the first.
    ASSERT_TRUE(mFolders.WriteData(kSunFlowerFile, "<track><t><i>IMAGE_REANIM_PETAL</i><font>FONT_A</font></t><t/></track>"));
    EnsureReanimDefinitionLoaded(kSunFlower, true);
    const ReanimTrack& track = Track(kSunFlower, 0);
    ASSERT_EQ(track.mTransforms.mCount, 2);
    EXPECT_EQ(track.mTransforms.mItems[1].mImage, petal);
    EXPECT_EQ(track.mTransforms.mItems[1].mFont, font);
}

TEST_F(ReanimDefinitionsTest, ADefinitionLoadsOnceEvenWithoutTracks)
{
    ASSERT_TRUE(mFolders.WriteData(kSunFlowerFile, "<fps>10</fps>"));
    TestSupport::LogCapture log;
    EnsureReanimDefinitionLoaded(kSunFlower, true);
    EXPECT_TRUE(IsReanimDefinitionLoaded(kSunFlower));
    EXPECT_EQ(log.Texts().front(), "'reanim/SunFlower.reanim'");
    log.Clear();
    // With both the source and its compiled cache gone, a second attempt to load would have
    // nothing to read. The silent call therefore shows that the loaded state is kept by itself and
    // does not depend on the definition having tracks.
    std::filesystem::remove(mFolders.DataPath(kSunFlowerFile));
    std::filesystem::remove(CachePath(CompiledDefinitionPath(kSunFlowerFile)));
    EnsureReanimDefinitionLoaded(kSunFlower, false);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(ReanimDefinitionsTest, PreloadsAreSkippedWhileStoppingAndLateLoadsSayWhoMissedThem)
{
    ASSERT_TRUE(mFolders.WriteData(kSunFlowerFile, "<fps>10</fps>"));
    for (int stop = 0; stop < 2; ++stop)
    {
        // The first pass shuts the program down and the second only stops loading; either alone is
        // enough to skip a preload. The file name is logged before the skip.
        mHost.mShuttingDown = stop == 0;
        mHost.mStopped = stop == 1;
        TestSupport::LogCapture log;
        EnsureReanimDefinitionLoaded(kSunFlower, true);
        EXPECT_FALSE(IsReanimDefinitionLoaded(kSunFlower));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"'reanim/SunFlower.reanim'"});
    }

    struct Case
    {
        bool mCheats;
        const char* mLine;
    };
    const Case cases[] = {
        {false, "Non-cheater failed to preload 'reanim/SunFlower.reanim' on SCENE_TEST"},
        {true, "Cheater failed to preload 'reanim/SunFlower.reanim' on SCENE_TEST"},
    };
    // mStopped is still true from the last pass above, so these cases also show that a load on
    // demand goes ahead where a preload is skipped.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mLine);
        // Puts the type back to not loaded; otherwise the second case would return at once and log
        // nothing.
        InitReanimDefinitions();
        mHost.mCheats = test.mCheats;
        TestSupport::LogCapture log;
        EnsureReanimDefinitionLoaded(kSunFlower, false);
        EXPECT_TRUE(IsReanimDefinitionLoaded(kSunFlower));
        // The file name comes first and the complaint second. More lines may follow, so only a
        // minimum is required.
        ASSERT_GE(log.Texts().size(), 2u);
        EXPECT_EQ(log.Texts()[1], test.mLine);
        // Frees this pass's data before the next InitReanimDefinitions resets the table over it.
        FreeDefinition(ReanimDefinitionSchema, &g_reanimDefinitions[kSunFlower]);
    }
}

TEST_F(ReanimDefinitionsTest, LoadsOverAHundredMillisecondsAreLogged)
{
    ASSERT_TRUE(mFolders.WriteData(kSunFlowerFile, "<fps>10</fps>"));
    // Compile once, so that the timed loads read the cache and read the counter twice.
    EnsureReanimDefinitionLoaded(kSunFlower, true);
    struct Case
    {
        uint64_t mMilliseconds;
        bool mLogged;
    };
    // At 1000 ticks a second the difference of the two readings is the time in milliseconds: 5100
    // - 5000 = 100 is not logged, 101 is. The limit itself still counts as fast.
    for (const Case test : {Case{100, false}, Case{101, true}})
    {
        SCOPED_TRACE(test.mMilliseconds);
        FreeReanimDefinitions();
        InitReanimDefinitions();
        mHost.mCounter = {5000, 5000 + test.mMilliseconds};
        TestSupport::LogCapture log;
        EnsureReanimDefinitionLoaded(kSunFlower, true);
        const std::string line =
            "LOADING:Long reanim 'reanim/SunFlower.reanim' " + std::to_string(test.mMilliseconds) + " ms on SCENE_TEST";
        EXPECT_EQ(log.Contains(line), test.mLogged);
        // The file name line is written either way, so the slow load has two lines and the other
        // one.
        EXPECT_EQ(log.Texts().size(), test.mLogged ? 2u : 1u);
    }
}

TEST_F(ReanimDefinitionsTest, TracksOfUnequalFrameCountsFailTheLoadNamingTheTrack)
{
    // The first track sets the expected count, here 2, and a later track with another count is the
    // one named.
    ASSERT_TRUE(mFolders.WriteData(kSunFlowerFile,
                                   "<track><name>a</name><t/><t/></track><track><name>b</name><t/></track>"));
    TestSupport::LogCapture log;
    try
    {
        EnsureReanimDefinitionLoaded(kSunFlower, true);
        ADD_FAILURE() << "no error box";
    }
    catch (const ErrorBoxError& error)
    {
        EXPECT_EQ(std::string(error.what()), "Error Box\n--Error--\nFailed to load reanim 'reanim/SunFlower.reanim'");
    }
    EXPECT_TRUE(log.Contains("Track 'b' of 'reanim/SunFlower.reanim' has 1 frames, the first track 2"));
    EXPECT_FALSE(IsReanimDefinitionLoaded(kSunFlower));
    // The failed load leaves no tracks behind in the table, so nothing can use a half-checked
    // definition.
    EXPECT_EQ(g_reanimDefinitions[kSunFlower].mTracks.mItems, nullptr);
}

// The states of this many tracks make one item larger than the largest a shared pool serves.
TEST_F(ReanimDefinitionsTest, MoreTracksThanAnInstanceMayHoldAreRefusedFromTheSourceAndFromItsCache)
{
    // One above the limit, the smallest count that is refused.
    const int32_t tracks = kMaxReanimTracks + 1;
    std::string text = "<fps>12</fps>";
    // "<track/>" is 8 characters long, so the loop appends without growing the string again.
    text.reserve(text.size() + static_cast<size_t>(tracks) * 8);
    for (int32_t i = 0; i < tracks; ++i)
        text += "<track/>";
    ASSERT_TRUE(mFolders.WriteData(kSunFlowerFile, text));
    const std::string refusal = "Reanim 'reanim/SunFlower.reanim' has " + std::to_string(tracks) +
                                " tracks, more than the " + std::to_string(kMaxReanimTracks) + " an animation may have";
    const std::string cache = CachePath(CompiledDefinitionPath(kSunFlowerFile));

    for (const char* from : {"source", "cache"})
    {
        SCOPED_TRACE(from);
        if (std::string(from) == "cache")
        {
            // The next start: the definitions are empty again and only the cache holds the tracks.
            ASSERT_TRUE(std::filesystem::exists(cache));
            ASSERT_TRUE(std::filesystem::remove(mFolders.DataPath(kSunFlowerFile)));
            FreeReanimDefinitions();
            InitReanimDefinitions();
        }
        TestSupport::LogCapture log;
        EnsureReanimDefinitionLoaded(kSunFlower, true);
        // Compiling from the source writes one line more than reading the cache does. The refusal
        // is the last line both times.
        EXPECT_EQ(log.Texts().size(), std::string(from) == "source" ? 3u : 2u);
        EXPECT_EQ(log.Texts().back(), refusal);
        // A refusal is not an error box: the type counts as loaded with no tracks, so later uses
        // neither load it again nor repeat the message.
        ASSERT_TRUE(IsReanimDefinitionLoaded(kSunFlower));
        EXPECT_EQ(g_reanimDefinitions[kSunFlower].mTracks.mCount, 0);

        // An instance of the refused animation plays nothing, and no second line is written.
        log.Clear();
        Reanimation instance;
        instance.Reset();
        instance.InitType(10.0f, 20.0f, kSunFlower);
        EXPECT_EQ(instance.TrackCount(), 0);
        EXPECT_EQ(instance.mFrameCount, 0);
        // Updating with no tracks and no frames has to work without touching any keyframe.
        instance.Update();
        instance.FreeTrackStates();
        EXPECT_TRUE(log.Texts().empty());
    }
}

TEST_F(ReanimDefinitionsTest, AMissingFileEndsTheProgram)
{
    // No test data is written for this type, so there is neither a source nor a cache. Even a
    // preload throws here, and the type stays not loaded.
    EXPECT_THROW(EnsureReanimDefinitionLoaded(ReanimType(143), true), ErrorBoxError);
    EXPECT_FALSE(IsReanimDefinitionLoaded(ReanimType(143)));
}

TEST(ErrorBox, CarriesItsTextAndStopsTheLoadingThreadWork)
{
    // An ErrorBoxError is also caught as a LoadingThreadStop, so code that handles both must catch
    // ErrorBoxError first to get at the title and text.
    EXPECT_THROW(ThrowErrorBox("Error", "x"), Tavo::LoadingThreadStop);
    try
    {
        ThrowErrorBox("Error", "Failed to load particle 'particles/Planting.xml'");
    }
    catch (const ErrorBoxError& error)
    {
        // The title goes between the dashes and the text follows on its own line; Title returns
        // the title alone.
        EXPECT_EQ(std::string(error.what()), "Error Box\n--Error--\nFailed to load particle 'particles/Planting.xml'");
        EXPECT_EQ(error.Title(), "Error");
    }
}
