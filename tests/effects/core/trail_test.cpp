/*
 * Loads a trail definition from text, draws trails into a 64 x 64 image and judges them by
 * counting covered pixels per column. The fixture ties definition, texture and trail together; a
 * test then places points and calls Draw or GetPointNormal. The screen is not cleared between
 * draws, so a column count covers the draws made so far in that test.
 */
#include "effects/core/trail.h"

#include <gtest/gtest.h>

#include "effects/core/effect_definitions.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/core/particle_test_support.h"
#include "tests/effects/definitions/definition_test_support.h"

using ParticleTest::SolidImage;

namespace
{
// A trail over a 64 x 64 screen with a white 16 x 16 texture; half-width 10 at the first point
// and 2 at the last.
class TrailTest : public testing::Test
{
protected:
    TrailTest()
    {
        mScreen.Create(64, 64);
        mGraphics.clipRect = {0, 0, 64, 64};
        // Track entries are value,percent: 2 at 0% and 10 at 100%. The trail's first point gets
        // the 100% width, so the length position falls from 1 to 0 along the points.
        mFolders.WriteData("particles/Test.trail",
                           "<WidthOverLength>2,0 10,100</WidthOverLength><MaxPoints>3</MaxPoints>"
                           "<MinPointDistance>5</MinPointDistance>");
        // A non-fatal check, since GoogleTest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(LoadTrailDefinition(mDefinition, "particles/Test.trail"));
        // The definition borrows the texture; mTexture stays the owner.
        mDefinition.mImage = mTexture.get();
        mTrail.Init();
        mTrail.mDefinition = &mDefinition;
        mTrail.mTrailDuration = 100;
    }
    ~TrailTest() override { FreeTrailDefinition(mDefinition); }

    // Writes the points directly, past AddPoint's distance and count rules. The caller must pass
    // no more than kMaxTrailPoints.
    void SetPoints(std::initializer_list<TrailPoint> points)
    {
        mTrail.mNumTrailPoints = 0;
        for (const TrailPoint& point : points)
            mTrail.mTrailPoints[mTrail.mNumTrailPoints++] = point;
    }

    // Covered pixels of a column.
    int Column(int x)
    {
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            covered += mScreen.GetBits()[y * 64 + x] != 0 ? 1 : 0;
        return covered;
    }

    DefinitionTest::DefinitionFolders mFolders;
    DefinitionTest::FakeResources mResources;
    TestSupport::LogCapture mLog;
    TrailDefinition mDefinition{};
    std::unique_ptr<Tavo::MemoryImage> mTexture = SolidImage(16, 16, 0xFFFFFFFF);
    Tavo::MemoryImage mScreen;
    // Holds the address of mScreen, so it is declared after it and destroyed before it.
    Tavo::Graphics mGraphics{&mScreen};
    Trail mTrail{};
};
} // namespace

TEST_F(TrailTest, LoadingGivesTheEmptyTracksTheirDefaults)
{
    EXPECT_FLOAT_EQ(mDefinition.mWidthOverTime.Evaluate(0.5f, 0), 1.0f);
    EXPECT_FLOAT_EQ(mDefinition.mAlphaOverLength.Evaluate(0.5f, 0), 1.0f);
    EXPECT_FLOAT_EQ(mDefinition.mAlphaOverTime.Evaluate(0.5f, 0), 1.0f);
    EXPECT_FLOAT_EQ(mDefinition.mTrailDuration.Evaluate(0, 0), 100.0f);
    EXPECT_FALSE(mDefinition.mTrailDuration.IsSet());
    EXPECT_TRUE(mDefinition.mWidthOverLength.IsSet());
}

TEST_F(TrailTest, ATwoPointTrailTapersFromTheFirstPointToTheLast)
{
    SetPoints({{10, 32}, {50, 32}});
    mTrail.Draw(&mGraphics);
    // The half-width falls from 10 to 2 over 40 pixels: about 9.8 at column 11, or 20 pixels in
    // full, and 2.3 at column 48, or 5. The bounds leave room for edge rounding.
    EXPECT_GE(Column(11), 18);
    EXPECT_LE(Column(11), 21);
    EXPECT_GE(Column(48), 3);
    EXPECT_LE(Column(48), 6);
    EXPECT_EQ(Column(5), 0);
    EXPECT_EQ(Column(55), 0);
}

TEST_F(TrailTest, ThreeCollinearPointsUseTheFirstPointsNormal)
{
    SetPoints({{10, 32}, {30, 32}, {50, 32}});
    TrailPoint normal{};
    // A straight run has no bend to bisect, so the middle point gives no normal and drawing
    // carries on with the first one.
    EXPECT_FALSE(mTrail.GetPointNormal(1, normal));
    ASSERT_TRUE(mTrail.GetPointNormal(0, normal));
    EXPECT_FLOAT_EQ(normal.mX, 0);
    EXPECT_FLOAT_EQ(normal.mY, 1);
    mTrail.Draw(&mGraphics);
    EXPECT_GT(Column(20), Column(40));
    EXPECT_GT(Column(40), 0);
}

TEST_F(TrailTest, TheCornerNormalBisectsTheBend)
{
    SetPoints({{0, 0}, {10, 0}, {10, 10}});
    TrailPoint normal{};
    // From the corner, the unit directions to its neighbours are (-1, 0) and (0, 1); their sum
    // scaled to length 1 is (-0.707, 0.707).
    ASSERT_TRUE(mTrail.GetPointNormal(1, normal));
    EXPECT_NEAR(normal.mX, -0.70710678f, 1e-6f);
    EXPECT_NEAR(normal.mY, 0.70710678f, 1e-6f);
}

TEST_F(TrailTest, NothingIsDrawnFromOnePointADeadTrailOrNoDefinition)
{
    SetPoints({{10, 32}});
    mTrail.Draw(&mGraphics);
    // Two valid points again, so that the dead flag, and then the missing definition, is the sole
    // reason for drawing nothing.
    SetPoints({{10, 32}, {50, 32}});
    mTrail.mDead = true;
    mTrail.Draw(&mGraphics);
    mTrail.mDead = false;
    mTrail.mDefinition = nullptr;
    mTrail.Draw(&mGraphics);
    mTrail.AddPoint(1, 1);
    EXPECT_EQ(mTrail.mNumTrailPoints, 2);
    for (int x = 0; x < 64; ++x)
        ASSERT_EQ(Column(x), 0) << x;
}

TEST_F(TrailTest, PointsAreAddedAtTheMinimumDistanceUpToTheMaximum)
{
    // The point at 1 is closer than 5 to the one at 0 and is skipped. When 30 arrives the limit of
    // 3 is reached, so the oldest point, 0, drops out.
    for (float x : {0.0f, 1.0f, 10.0f, 20.0f, 30.0f})
        mTrail.AddPoint(x, 5);
    ASSERT_EQ(mTrail.mNumTrailPoints, 3);
    EXPECT_FLOAT_EQ(mTrail.mTrailPoints[0].mX, 10);
    EXPECT_FLOAT_EQ(mTrail.mTrailPoints[1].mX, 20);
    EXPECT_FLOAT_EQ(mTrail.mTrailPoints[2].mX, 30);
}

TEST_F(TrailTest, AnOverlongPointCountIsHeldToTwentyPoints)
{
    // The count claims more points than the array holds; reading up to it would run past the end.
    mTrail.mNumTrailPoints = 25;
    for (int i = 0; i < kMaxTrailPoints; ++i)
        mTrail.mTrailPoints[i] = {static_cast<float>(i * 3), static_cast<float>(32 + (i % 2))};
    mTrail.Draw(&mGraphics);
    TrailPoint normal{};
    EXPECT_FALSE(mTrail.GetPointNormal(24, normal));
    mTrail.AddPoint(100, 100);
    EXPECT_EQ(mTrail.mNumTrailPoints, 3);
}

TEST_F(TrailTest, TheWidthFollowsTheTrailsAge)
{
    FreeFloatTrack(mDefinition.mWidthOverTime);
    ASSERT_TRUE(ParseFloatTrack("0,0 2,100", mDefinition.mWidthOverTime));
    SetPoints({{10, 32}, {50, 32}});
    // The age is divided by duration - 1: 50 / 100 = 0.5. The width track then gives 1, halfway
    // from 0 to 2.
    mTrail.mTrailDuration = 101;
    mTrail.mTrailAge = 50;
    mTrail.Draw(&mGraphics);
    // T = 0.5: the widths of the definition unchanged.
    EXPECT_GE(Column(11), 18);
    EXPECT_LE(Column(11), 21);
}
