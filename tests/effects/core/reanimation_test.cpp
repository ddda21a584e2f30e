/*
 * Plays small hand-built definitions through a Reanimation and checks its clock, the frames it
 * samples, its blends and the matrices it returns. A test builds a TestDefinition, hands it to
 * Start, then writes members such as mLoopType, mAnimRate and mAnimTime, and either steps the
 * clock with Run or asks for a result at a chosen time. Start has to come before those writes,
 * since starting resets the object and takes the rate and frame range from the definition. The
 * expected times rest on one rule: an update moves the time by rate * 0.01 / frame count.
 */
#include "effects/core/reanimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "effects/core/block_pool.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "tests/effects/core/reanim_test_definition.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"

namespace
{
using ReanimTest::Frame;
using ReanimTest::TestDefinition;

// Frames 0..n-1 with x = 10 per frame, all shown.
std::vector<ReanimKeyframe> Ramp(int n)
{
    std::vector<ReanimKeyframe> frames;
    for (int i = 0; i < n; ++i)
        frames.push_back(Frame(10.0f * static_cast<float>(i)));
    return frames;
}

class ReanimationTest : public ::testing::Test
{
protected:
    // The definition is passed by pointer, and the tests keep it alive as a local for as long as
    // they query reanim. Reset comes first because a test may start a second definition on the
    // same object.
    void Start(ReanimDefinition* definition, float x = 0, float y = 0)
    {
        reanim.Reset();
        reanim.StartDefinition(x, y, definition);
    }

    // GoogleTest calls this after the test body has returned, also when an ASSERT ended it early,
    // so the track states are released then too. The body's local definitions are already
    // destroyed at that point.
    void TearDown() override { reanim.FreeTrackStates(); }

    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
            reanim.Update();
    }

    Reanimation reanim{};
};

TEST_F(ReanimationTest, StartingTakesTheDefinitionsFpsWholeRangeAndFreshTrackStates)
{
    TestDefinition definition(24, {{"body", Ramp(10)}, {"head", Ramp(10)}});
    Start(definition.Get(), 30, 40);
    EXPECT_EQ(reanim.mAnimRate, 24.0f);
    EXPECT_EQ(reanim.mFrameStart, 0);
    EXPECT_EQ(reanim.mFrameCount, 10);
    // Minus one stands for "no update yet". CrossedTime answers false for such a previous time, so
    // nothing counts as crossed before there is a real step.
    EXPECT_EQ(reanim.mLastFrameTime, -1.0f);
    EXPECT_EQ(reanim.mOverlayMatrix.m[0][2], 30.0f);
    EXPECT_EQ(reanim.mOverlayMatrix.m[1][2], 40.0f);
    // This has to be an ASSERT: the loop below indexes the array, so a null pointer must end the
    // test here.
    ASSERT_NE(reanim.mTrackInstances, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        const ReanimTrackState& state = reanim.mTrackInstances[i];
        EXPECT_EQ(state.mBlendTransform.mX, kReanimMissingValue);
        EXPECT_EQ(state.mBlendTransform.mAlpha, kReanimMissingValue);
        EXPECT_TRUE(state.mTruncateDisappearingFrames);
        EXPECT_EQ(state.mTrackColor, Tavo::kColorWhite);
        EXPECT_EQ(state.mRenderGroup, 0);
    }

    // No tracks means 0 frames and no state array. The update must leave the time at 0, where a
    // step of rate * 0.01 / frames would divide by zero.
    TestDefinition empty(12, {});
    Start(empty.Get());
    EXPECT_EQ(reanim.mFrameCount, 0);
    EXPECT_EQ(reanim.mTrackInstances, nullptr);
    reanim.Update();
    EXPECT_EQ(reanim.mAnimTime, 0.0f);
}

// One row of the playback table: the four values after the name set up the run, the last three are
// the state expected after it. Rows are filled by position, so reordering members changes what the
// table means.
struct PlayCase
{
    // Becomes part of the generated test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    float rate;
    // A plain integer, so a row can also pass a bare number, as OtherModesNeverWrap does with 7.
    int32_t mode;
    float startTime;
    int updates;
    float time;
    int32_t loops;
    bool dead;
};

class ReanimationPlayTest : public ReanimationTest, public ::testing::WithParamInterface<PlayCase>
{
};

TEST_P(ReanimationPlayTest, TimeAndEndHandling)
{
    const PlayCase& c = GetParam();
    TestDefinition definition(12, {{"body", Ramp(10)}});
    Start(definition.Get());
    // Starting copies the definition's 12 fps into mAnimRate, so the row's own rate has to be
    // written afterwards or it would be lost.
    reanim.mAnimRate = c.rate;
    reanim.mLoopType = c.mode;
    reanim.mAnimTime = c.startTime;
    Run(c.updates);
    // The tolerance absorbs the rounding of up to 300 single-precision steps; the loop count and
    // the dead flag are compared exactly.
    EXPECT_NEAR(reanim.mAnimTime, c.time, 1e-4);
    EXPECT_EQ(reanim.mLoopCount, c.loops);
    EXPECT_EQ(reanim.mDead, c.dead);
}

// At 12 fps on 10 frames an update adds 12 * 0.01 / 10 = 0.012. After 83 updates the time is
// 0.996; the 84th gives 1.008, which a repeating play wraps to 0.008 and a once-only play holds at
// 1, both counting one loop. Backward play mirrors this: 1 - 83 * 0.012 = 0.004, and the next step
// stops at 0. An infinite rate must count a single loop and leave a finite time.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReanimationPlayTest,
    ::testing::Values(PlayCase{"OneUpdateAt12FpsOn10Frames", 12, LOOP_REPEAT, 0, 1, 0.012f, 0, false},
                      PlayCase{"NoWrapBeforeUpdate84", 12, LOOP_REPEAT, 0, 83, 0.996f, 0, false},
                      PlayCase{"WrapsInUpdate84", 12, LOOP_REPEAT, 0, 84, 0.008f, 1, false},
                      PlayCase{"OnceThenDieEndsAtOne", 12, LOOP_ONCE_THEN_DIE, 0, 84, 1.0f, 1, true},
                      PlayCase{"OnceThenHoldHolds", 12, LOOP_ONCE_THEN_HOLD, 0, 200, 1.0f, 1, false},
                      PlayCase{"BackwardHoldNotYetAtZero", -12, LOOP_ONCE_THEN_HOLD, 0.99999988f, 83, 0.004f, 0, false},
                      PlayCase{"BackwardHoldsAtZeroFromUpdate84", -12, LOOP_ONCE_THEN_HOLD, 0.99999988f, 84, 0.0f, 1, false},
                      PlayCase{"BackwardHoldStaysAtZero", -12, LOOP_ONCE_THEN_HOLD, 0.99999988f, 300, 0.0f, 1, false},
                      PlayCase{"BackwardLoopWraps", -12, LOOP_REPEAT, 0.0f, 1, 0.988f, 1, false},
                      PlayCase{"RateZeroFreezes", 0, LOOP_ONCE_THEN_DIE, 0.5f, 100, 0.5f, 0, false},
                      PlayCase{"OtherModesNeverWrap", 12, 7, 0, 100, 1.2f, 0, false},
                      PlayCase{"InfiniteRateLoopsOnce", std::numeric_limits<float>::infinity(), LOOP_REPEAT, 0, 1, 0.0f, 1, false},
                      PlayCase{"InfiniteRateEndsAOncePlay", std::numeric_limits<float>::infinity(), LOOP_ONCE_THEN_DIE, 0, 1, 1.0f, 1, true}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST_F(ReanimationTest, AHugeRateWrapsWholeLoopsAtOnce)
{
    TestDefinition definition(12, {{"body", Ramp(10)}});
    Start(definition.Get());
    // A step is now 1e12 * 0.01 / 10 = 1e9 loops, so the wrap has to remove whole loops in one
    // calculation. Subtracting 1 repeatedly would not end, because a float near 1e9 cannot
    // represent a change of 1. For the same reason the loop count is checked against a floor, not
    // an exact number.
    reanim.mAnimRate = 1e12f;
    reanim.mLoopType = LOOP_REPEAT;
    Run(3);
    EXPECT_GE(reanim.mAnimTime, 0.0f);
    EXPECT_LT(reanim.mAnimTime, 1.0f);
    EXPECT_GT(reanim.mLoopCount, 1000000);
}

TEST_F(ReanimationTest, FramePositionInEachKindOfMode)
{
    TestDefinition definition(12, {{"body", Ramp(10)}});
    Start(definition.Get());
    ReanimFramePos position;

    // Modes 0, 2 and 3 reach the last frame exactly at time 1 and never interpolate back to the first.
    reanim.mLoopType = LOOP_REPEAT;
    // The time is spread over the 9 gaps between 10 frames: 0.99 * 9 = 8.91, which is frame 8 and
    // a fraction of 0.91.
    reanim.mAnimTime = 0.99f;
    reanim.GetFramePos(position);
    EXPECT_EQ(position.mFrameBefore, 8);
    EXPECT_EQ(position.mFrameAfter, 9);
    EXPECT_NEAR(position.mFraction, 0.91f, 1e-4);

    reanim.mLoopType = LOOP_ONCE_THEN_DIE;
    // The position is exactly 9 here. The frame after stays at 9 as well, since 10 would lie
    // outside the range.
    reanim.mAnimTime = 1.0f;
    reanim.GetFramePos(position);
    EXPECT_EQ(position.mFrameBefore, 9);
    EXPECT_EQ(position.mFrameAfter, 9);
    EXPECT_EQ(position.mFraction, 0.0f);

    // Modes 1, 4 and 5 show every frame for a tenth of the time.
    reanim.mLoopType = LOOP_REPEAT_WHOLE_LAST_FRAME;
    // In this mode the time is scaled by the frame count: 0.95 * 10 = 9.5. The fraction keeps
    // running, but both neighbours are frame 9, so the pose stands still for the last tenth.
    reanim.mAnimTime = 0.95f;
    reanim.GetFramePos(position);
    EXPECT_EQ(position.mFrameBefore, 9);
    EXPECT_EQ(position.mFrameAfter, 9);
    EXPECT_NEAR(position.mFraction, 0.5f, 1e-4);
}

TEST_F(ReanimationTest, FramePositionStaysInsideTheRangeAndTheDefinitionsFrames)
{
    TestDefinition definition(12, {{"body", Ramp(10)}});
    Start(definition.Get());
    ReanimFramePos position;
    struct Case
    {
        const char* name;
        float time;
        int32_t start;
        int32_t count;
        int32_t before;
        int32_t after;
    };
    // A time of -3 counts as 0 and gives the range's first frame, 2, with 3 after it. NaN and
    // infinity fall back to the same place, whereas a finite 50 goes to the last frame. Time 0.9
    // in a range of 50 frames from 5 lands far past frame 9 and is held there; the range -20..-16
    // lies wholly below 0 and gives frame 0 twice.
    const Case cases[] = {
        {"far past the end", 50.0f, 0, 10, 9, 9},
        {"before the start", -3.0f, 2, 5, 2, 3},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 2, 5, 2, 3},
        {"infinite", std::numeric_limits<float>::infinity(), 2, 5, 2, 3},
        {"a range past the definition", 0.9f, 5, 50, 9, 9},
        {"a range before the definition", 0.0f, -20, 5, 0, 0},
    };
    reanim.mLoopType = 7;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        reanim.mAnimTime = c.time;
        reanim.mFrameStart = c.start;
        reanim.mFrameCount = c.count;
        reanim.GetFramePos(position);
        EXPECT_EQ(position.mFrameBefore, c.before);
        EXPECT_EQ(position.mFrameAfter, c.after);
        EXPECT_GE(position.mFraction, 0.0f);
        EXPECT_LT(position.mFraction, 1.0f);
        // Without a position argument GetTrackTransform takes the position from these same
        // members, so the extreme values pass through the sampling path too.
        ReanimKeyframe transform;
        reanim.GetTrackTransform(0, transform);
        EXPECT_TRUE(std::isfinite(transform.mX));
    }
}

TEST_F(ReanimationTest, ATrackHeadingForAHiddenFrameDisappearsAtOnceUnlessKeptShown)
{
    // The third argument of Frame is mFrame: 0 shows the track and -1 hides it. Both tracks go
    // from a shown to a hidden keyframe while x runs from 0 to 10.
    TestDefinition definition(12, {{"arm", {Frame(0), Frame(10, 0, -1)}}, {"leg", {Frame(0), Frame(10, 0, -1)}}});
    Start(definition.Get());
    reanim.mLoopType = LOOP_REPEAT;
    // A quarter of the way from frame 0 to frame 1. The x value is still interpolated, 10 * 0.25 =
    // 2.5, but mFrame takes the hidden -1 at once instead of a value in between.
    ReanimFramePos position{0.25f, 0, 1};
    ReanimKeyframe transform;

    reanim.GetTrackTransform(0, transform, &position);
    EXPECT_EQ(transform.mFrame, -1.0f);
    EXPECT_EQ(transform.mX, 2.5f);

    // Exactly on the shown keyframe the track has not begun to move towards the hidden one, so it
    // stays visible.
    position.mFraction = 0.0f;
    reanim.GetTrackTransform(0, transform, &position);
    EXPECT_EQ(transform.mFrame, 0.0f);

    // The name matches regardless of case and affects "arm" alone; "leg" still vanishes early.
    reanim.KeepTrackShownUntilHidden("ARM");
    position.mFraction = 0.25f;
    reanim.GetTrackTransform(0, transform, &position);
    EXPECT_EQ(transform.mFrame, 0.0f);
    reanim.GetTrackTransform(1, transform, &position);
    EXPECT_EQ(transform.mFrame, -1.0f);

    // A null name is not limited to one track: it also reaches "leg", which was not named before.
    reanim.KeepTrackShownUntilHidden(nullptr);
    reanim.GetTrackTransform(1, transform, &position);
    EXPECT_EQ(transform.mFrame, 0.0f);
}

TEST_F(ReanimationTest, ABlendStartsFromTheOldPoseAndEndsOnTheNewOne)
{
    // Clip "anim_a" on frames 0..1 at x 0; clip "anim_b" on frames 2..3 at x 100.
    TestDefinition definition(12, {{"body", {Frame(0), Frame(0), Frame(100), Frame(100)}},
                                   {"anim_a", {Frame(0), Frame(0), Frame(0, 0, -1), Frame(0, 0, -1)}},
                                   {"anim_b", {Frame(0, 0, -1), Frame(0, 0, -1), Frame(0), Frame(0)}}});
    Start(definition.Get());
    // The first play supplies the old pose at x 0 that the second one blends away from over 20
    // updates.
    reanim.PlayAnim("anim_a", LOOP_REPEAT, 0, 0);
    reanim.PlayAnim("anim_b", LOOP_REPEAT, 20, 0);
    EXPECT_EQ(reanim.mFrameStart, 2);
    EXPECT_EQ(reanim.mFrameCount, 2);
    // One update takes the blend counter from 20 to 19, so 19/20 of the old pose remains: 100 - 95
    // = 5. Both frames of the new clip hold x 100, so movement within the clip cannot disturb the
    // number.
    reanim.Update();
    ReanimKeyframe transform;
    reanim.GetTrackTransform(0, transform);
    EXPECT_NEAR(transform.mX, 100.0f - 100.0f * 19.0f / 20.0f, 1e-3);
    // The twentieth update ends the blend. The comparison is exact because no trace of the old
    // pose may remain.
    Run(19);
    reanim.GetTrackTransform(0, transform);
    EXPECT_EQ(transform.mX, 100.0f);
}

TEST_F(ReanimationTest, AnAngleMoreThanHalfATurnAwayJumpsInsteadOfBlending)
{
    TestDefinition definition(12, {{"body", {Frame(0, 0, 0, 10, 10), Frame(0, 0, 0, 10, 10)}}});
    Start(definition.Get());
    ReanimTrackState& state = reanim.mTrackInstances[0];
    // The blend is written by hand at its midpoint, 10 of 20 updates left. Skew x is 340 degrees
    // away from its old value (350 to 10), so it takes the new one; skew y is 90 away (100 to 10)
    // and is averaged to 55.
    state.mBlendTransform = Frame(0, 0, 0, 350, 100);
    state.mBlendCounter = 10;
    state.mBlendTime = 20;
    ReanimKeyframe transform;
    reanim.GetTrackTransform(0, transform);
    EXPECT_EQ(transform.mSkewX, 10.0f);
    EXPECT_EQ(transform.mSkewY, 55.0f);
}

TEST_F(ReanimationTest, CrossedTime)
{
    TestDefinition definition(12, {{"body", Ramp(10)}});
    Start(definition.Get());
    struct Case
    {
        float previous;
        float time;
        float rate;
        float t;
        bool crossed;
    };
    // The span includes the previous time but not the current one, so an event at 0.6 is left for
    // the next step and does not fire twice. After a wrap from 0.9 to 0.1 the span is the part
    // from 0.9 up plus the part below 0.1: 0.95 and 0.05 are crossed, 0.5 is not. A previous time
    // of -1 or 0, and the backward step in the last row, report no crossing.
    const Case cases[] = {
        {0.4f, 0.6f, 12, 0.5f, true},   {0.9f, 0.1f, 12, 0.5f, false}, {0.9f, 0.1f, 12, 0.95f, true},
        {0.9f, 0.1f, 12, 0.05f, true},  {0.4f, 0.6f, 12, 0.6f, false}, {0.4f, 0.6f, 12, 0.4f, true},
        {-1.0f, 0.6f, 12, 0.5f, false}, {0.0f, 0.6f, 12, 0.5f, false}, {0.6f, 0.4f, -12, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.time << " at " << c.t);
        reanim.mLastFrameTime = c.previous;
        reanim.mAnimTime = c.time;
        reanim.mAnimRate = c.rate;
        EXPECT_EQ(reanim.CrossedTime(c.t), c.crossed);
    }
}

TEST_F(ReanimationTest, AClipRunsFromItsFirstToItsLastShownFrame)
{
    // The marker track is shown on frames 10..19 and once more on 25. The hidden gap between them
    // belongs to the clip, so its length is 25 - 10 + 1 = 16.
    std::vector<ReanimKeyframe> clip(30, Frame(0, 0, -1));
    for (int i = 10; i <= 19; ++i)
        clip[static_cast<size_t>(i)] = Frame(0);
    clip[25] = Frame(0);
    clip[22] = Frame(0, 0, -1);
    TestDefinition definition(12, {{"body", Ramp(30)}, {"anim_walk", clip}});
    Start(definition.Get());
    int32_t start = -1;
    int32_t count = -1;
    reanim.FindAnimRange("ANIM_WALK", start, count);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(count, 16);

    // The rate has to be negative before the clip is started, because its sign decides where play
    // begins: just under 1 here, so that a backward play starts at the clip's end.
    reanim.mAnimRate = -12;
    reanim.PlayAnimRange("anim_walk");
    EXPECT_EQ(reanim.mAnimTime, 0.99999988f);
    // The answer is a yes or no: true for the clip whose frames are now playing, false for "body",
    // which is shown on 0..29.
    EXPECT_TRUE(reanim.CountVisibleFrames("anim_walk"));
    EXPECT_FALSE(reanim.CountVisibleFrames("body"));

    TestSupport::LogCapture log;
    // An unknown name is logged and yields the full 30 frames, so a wrong name plays the whole
    // definition. The outputs still held 10 and 16, which shows that they are overwritten.
    reanim.FindAnimRange("anim_missing", start, count);
    EXPECT_TRUE(log.Contains("Can't find track 'anim_missing'"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(count, 30);
}

TEST_F(ReanimationTest, LookupsOnADefinitionWithoutTracksFindNothingAndChangeNothing)
{
    TestDefinition definition(12, {});
    Start(definition.Get());
    EXPECT_EQ(reanim.TrackIndexByName("body"), -1);
    EXPECT_FALSE(reanim.HasTrack("body"));
    int32_t start = -1;
    int32_t count = -1;
    reanim.FindAnimRange("body", start, count);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(count, 0);
    // The state array is null without tracks, so these calls must give up before indexing it. They
    // return nothing to check; getting past them is the test.
    reanim.PlayAnim("body", LOOP_REPEAT, 10, 12);
    reanim.SetTrackImage("body", nullptr);
    reanim.KeepTrackShownUntilHidden("body");
    reanim.SetTrackRenderGroup("body", 3);
    EXPECT_EQ(reanim.GetGroundSpeed(), 0.0f);
    EXPECT_TRUE(reanim.CountVisibleFrames("body"));
    Tavo::Matrix3 matrix;
    reanim.GetTrackWorldMatrix(0, matrix);
    EXPECT_EQ(matrix.m[0][0], 1.0f);
}

TEST_F(ReanimationTest, GroundSpeedIsTheGroundTracksStepTimesTheRateNotDividedByFrames)
{
    TestDefinition definition(12, {{"body", Ramp(10)}, {"_ground", Ramp(10)}});
    Start(definition.Get());
    reanim.mLoopType = LOOP_REPEAT;
    reanim.mAnimTime = 0.5f;
    // The ground track moves 10 per frame, and 12 frames per second at 0.01 seconds per update
    // gives 10 * 0.12 = 1.2 per update. A rate of -6 halves that and turns the sign: -0.6.
    EXPECT_NEAR(reanim.GetGroundSpeed(), 10.0f * 0.01f * 12.0f, 1e-6);
    reanim.mAnimRate = -6;
    EXPECT_NEAR(reanim.GetGroundSpeed(), -0.6f, 1e-6);
    reanim.mAnimRate = 0;
    EXPECT_EQ(reanim.GetGroundSpeed(), 0.0f);
}

TEST_F(ReanimationTest, RenderGroupsByNameAndByPrefix)
{
    TestDefinition definition(12, {{"Zombie_Arm", Ramp(2)}, {"zombie_arm_lower", Ramp(2)}, {"zom", Ramp(2)}, {"head", Ramp(2)}});
    Start(definition.Get());
    // The whole name must match apart from case, so "zombie_arm_lower" keeps group 0.
    reanim.SetTrackRenderGroup("ZOMBIE_ARM", 2);
    EXPECT_EQ(reanim.mTrackInstances[0].mRenderGroup, 2);
    EXPECT_EQ(reanim.mTrackInstances[1].mRenderGroup, 0);
    reanim.SetTrackRenderGroup("missing", 5);
    // The prefix ignores case as well and takes the first two tracks. "zom" is shorter than the
    // prefix and must not match on the letters it has.
    SetTrackRenderGroupByPrefix(reanim, "zombie_", -1);
    EXPECT_EQ(reanim.mTrackInstances[0].mRenderGroup, -1);
    EXPECT_EQ(reanim.mTrackInstances[1].mRenderGroup, -1);
    EXPECT_EQ(reanim.mTrackInstances[2].mRenderGroup, 0);
    EXPECT_EQ(reanim.mTrackInstances[3].mRenderGroup, 0);
}

TEST_F(ReanimationTest, ShakeDrawsNewOffsetsEachUpdate)
{
    TestSupport::ScopedRandomState random;
    // A fixed seed gives the same 50 offsets on each run. The check that neighbouring offsets
    // differ depends on this, as a free-running stream could repeat a value by chance.
    SeedRandom(1234);
    TestDefinition definition(12, {{"body", Ramp(10)}});
    Start(definition.Get());
    reanim.mLoopType = LOOP_REPEAT;
    reanim.mTrackInstances[0].mShakeOverride = 2.0f;
    float previous = reanim.mTrackInstances[0].mShakeX;
    for (int i = 0; i < 50; ++i)
    {
        reanim.Update();
        const ReanimTrackState& state = reanim.mTrackInstances[0];
        EXPECT_GE(state.mShakeX, -2.0f);
        EXPECT_LE(state.mShakeX, 2.0f);
        EXPECT_GE(state.mShakeY, -2.0f);
        EXPECT_LE(state.mShakeY, 2.0f);
        EXPECT_NE(state.mShakeX, previous);
        previous = state.mShakeX;
    }
}

TEST_F(ReanimationTest, MatricesOfATrack)
{
    // Rest pose at (5, 5); the current pose 90 degrees turned at (20, 10).
    TestDefinition definition(12, {{"hand", {Frame(5, 5), Frame(20, 10, 0, 90, 90)}}});
    Start(definition.Get(), 100, 200);
    // Hold mode at time 1 samples the last frame, so the turned pose is current while the rest
    // pose comes from frame 0.
    reanim.mLoopType = LOOP_ONCE_THEN_HOLD;
    reanim.mAnimTime = 1.0f;

    Tavo::Matrix3 basis;
    reanim.GetTrackBasisMatrix(0, basis);
    EXPECT_EQ(basis.m[0][2], 5.0f);
    EXPECT_EQ(basis.m[1][2], 5.0f);

    // The rest pose's own point (5, 5) maps to where the current pose puts its origin.
    Tavo::Matrix3 world;
    reanim.GetTrackWorldMatrix(0, world);
    // The matrix is applied by hand to the point (5, 5, 1). The result is the current pose's
    // origin plus the start offset: 20 + 100 = 120 and 10 + 200 = 210.
    EXPECT_NEAR(world.m[0][0] * 5 + world.m[0][1] * 5 + world.m[0][2], 120.0f, 1e-4);
    EXPECT_NEAR(world.m[1][0] * 5 + world.m[1][1] * 5 + world.m[1][2], 210.0f, 1e-4);

    // With this base pose value the rest position is no longer read from frame 0, and the offset
    // drops from 5 to 0.
    reanim.mFrameBasePose = -2;
    reanim.GetTrackBasisMatrix(0, basis);
    EXPECT_EQ(basis.m[0][2], 0.0f);

    // A rest pose scaled to nothing has no inverse: the world matrix stays finite.
    TestDefinition flat(12, {{"hand", {Frame(5, 5, 0, 0, 0, 0, 0), Frame(20, 10)}}});
    Start(flat.Get());
    reanim.GetTrackWorldMatrix(0, world);
    for (const auto& row : world.m)
        for (float value : row)
            EXPECT_TRUE(std::isfinite(value));
}

TEST_F(ReanimationTest, TheImageMatrixCentresTheCelOrPlacesTextByItsAscent)
{
    Tavo::MemoryImage image;
    image.width = 40;
    image.height = 20;
    // Two columns split the 40 pixels into cels of 20 by 20, so centring moves the image by 10
    // each way.
    image.celColumns = 2;
    std::vector<ReanimKeyframe> frames{Frame(10, 20)};
    // The image must be set before the definition is built, because the braces copy the vector.
    frames[0].mImage = &image;
    TestDefinition definition(12, {{"body", frames}, {"blank", {Frame(10, 20)}}});
    Start(definition.Get(), 100, 200);
    reanim.mTrackInstances[0].mShakeX = 1.0f;
    Tavo::Matrix3 matrix;
    const float x = reanim.GetTrackImageMatrix(0, matrix);
    // Start offset, keyframe, half a cel, shake and half a pixel: 100 + 10 + 10 + 1 - 0.5 = 120.5.
    // The call returns this x.
    EXPECT_EQ(x, 100.0f + 10.0f + 10.0f + 1.0f - 0.5f);
    EXPECT_EQ(matrix.m[1][2], 200.0f + 20.0f + 10.0f - 0.5f);

    // No keyframe image: the override's cel; neither: no offset.
    reanim.GetTrackImageMatrix(1, matrix);
    EXPECT_EQ(matrix.m[0][2], 110.0f - 0.5f);
    reanim.SetTrackImage("blank", &image);
    reanim.GetTrackImageMatrix(1, matrix);
    EXPECT_EQ(matrix.m[0][2], 120.0f - 0.5f);
}

} // namespace
