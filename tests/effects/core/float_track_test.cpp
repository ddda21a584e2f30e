/*
 * Texts are parsed into float tracks here, and the tracks are checked node by node and then
 * evaluated at chosen times. A node holds a time, a low and high value, a curve towards the next
 * node and a distribution inside its own range. Parsing allocates the nodes, so most tests go
 * through a small holder that frees them when it leaves scope. Evaluation takes a time and a
 * second number that picks the point within each node's range.
 */
#include "effects/core/float_track.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "effects/core/curves.h"

namespace
{
// Parses into a track that frees its nodes when the test ends.
struct ParsedTrack
{
    explicit ParsedTrack(const std::string& text) : ok(ParseFloatTrack(text, track)) {}
    ~ParsedTrack() { FreeFloatTrack(track); }
    // Must stay declared before ok: members are initialised in declaration order, and the parse
    // that sets ok writes into this track. The other way round, the empty initialiser would wipe
    // the parsed nodes.
    FloatTrack track{};
    bool ok;
};

struct ExpectedNode
{
    float time;
    float low;
    float high;
    int32_t curve;
    int32_t distribution;
};

struct TrackCase
{
    const char* text;
    std::vector<ExpectedNode> nodes;
};
} // namespace

class FloatTrackText : public testing::TestWithParam<TrackCase>
{
};

TEST_P(FloatTrackText, ReadsItsNodes)
{
    const TrackCase& c = GetParam();
    ParsedTrack parsed(c.text);
    ASSERT_TRUE(parsed.ok);
    // Fatal on purpose, because the loop below indexes mNodes by the expected count.
    ASSERT_EQ(parsed.track.mNodeCount, static_cast<int32_t>(c.nodes.size()));
    for (size_t i = 0; i < c.nodes.size(); ++i)
    {
        SCOPED_TRACE(i);
        const FloatTrackNode& node = parsed.track.mNodes[i];
        EXPECT_FLOAT_EQ(node.mTime, c.nodes[i].time);
        EXPECT_EQ(node.mLowValue, c.nodes[i].low);
        EXPECT_EQ(node.mHighValue, c.nodes[i].high);
        EXPECT_EQ(node.mCurveType, c.nodes[i].curve);
        EXPECT_EQ(node.mDistribution, c.nodes[i].distribution);
    }
}

// A number after a comma is a time in percent. A run of nodes without times is spread evenly from
// the time before it (or 0) to the time after it (or 1), both ends included: in "1 2,50 3 4 5,90"
// the 3 lands on 0.5 and the 4 on 0.9. A lone node in the first run takes 0, and in the last run
// after a timed node takes 1. A curve word inside brackets sets the distribution, one after a
// value sets the curve.
INSTANTIATE_TEST_SUITE_P(
    Texts, FloatTrackText,
    testing::Values(TrackCase{"5", {{0, 5, 5, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"0,20 100 0",
                              {{0.2f, 0, 0, CURVE_LINEAR, CURVE_LINEAR},
                               {0.2f, 100, 100, CURVE_LINEAR, CURVE_LINEAR},
                               {1.0f, 0, 0, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"[0 360]", {{0, 0, 360, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"[1 EaseIn 3]", {{0, 1, 3, CURVE_LINEAR, CURVE_EASE_IN}}},
                    TrackCase{"[7]", {{0, 7, 7, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"[2 ]", {{0, 2, 2, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"0 EaseOut 10",
                              {{0, 0, 0, CURVE_EASE_OUT, CURVE_LINEAR}, {1, 10, 10, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"0  10", {{0, 0, 0, CURVE_LINEAR, CURVE_LINEAR}, {1, 10, 10, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"-1.5 +2e1", {{0, -1.5f, -1.5f, CURVE_LINEAR, CURVE_LINEAR}, {1, 20, 20, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"1 EaseInOutWeak", {{0, 1, 1, CURVE_EASE_IN_OUT_WEAK, CURVE_LINEAR}}},
                    TrackCase{"[0 5],50 3",
                              {{0.5f, 0, 5, CURVE_LINEAR, CURVE_LINEAR}, {1, 3, 3, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"1 2 3 4",
                              {{0, 1, 1, CURVE_LINEAR, CURVE_LINEAR},
                               {1.0f / 3, 2, 2, CURVE_LINEAR, CURVE_LINEAR},
                               {2.0f / 3, 3, 3, CURVE_LINEAR, CURVE_LINEAR},
                               {1, 4, 4, CURVE_LINEAR, CURVE_LINEAR}}},
                    TrackCase{"1 2,50 3 4 5,90",
                              {{0, 1, 1, CURVE_LINEAR, CURVE_LINEAR},
                               {0.5f, 2, 2, CURVE_LINEAR, CURVE_LINEAR},
                               {0.5f, 3, 3, CURVE_LINEAR, CURVE_LINEAR},
                               {0.9f, 4, 4, CURVE_LINEAR, CURVE_LINEAR},
                               {0.9f, 5, 5, CURVE_LINEAR, CURVE_LINEAR}}}));

TEST(FloatTrackTextFailures, LeaveTheTrackAsItWas)
{
    // A trailing space fails after a value or a curve word, although "[2 ]" is accepted inside
    // brackets and a curve word may end the text.
    const char* texts[] = {"", "1 ", "[1 2", "[1", "[", "x", "1,", "1,x", "1 EaseIn ", "[1 2]x", "1 [", "0 Linear  ", "[2 x]", "[0 5],50 Linear"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        // The old node lives on the stack, so a failing parse must neither free it nor replace it.
        FloatTrackNode node{0.5f, 9, 9, 1, 1};
        FloatTrack track{&node, 1};
        EXPECT_FALSE(ParseFloatTrack(text, track));
        EXPECT_EQ(track.mNodes, &node);
        EXPECT_EQ(track.mNodeCount, 1);
    }
}

TEST(FloatTrackText, ReadsDecimalsWhateverTheLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer it returns.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    ParsedTrack parsed("2.5,50");
    // Restored before the checks, so that a fatal failure can't leave the comma locale active for
    // later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.track.mNodes[0].mLowValue, 2.5f);
    EXPECT_FLOAT_EQ(parsed.track.mNodes[0].mTime, 0.5f);
}

TEST(FloatTrackEvaluate, FollowsTheNodesAndTheirRanges)
{
    struct Case
    {
        const char* text;
        float t;
        float r;
        float value;
    };
    // A time before the first node gives that node's value and one past the last gives the last.
    // Where two nodes share a time the later one wins, so "0,20 100 0" is 100 at 0.2; at 0.6 it is
    // halfway from 0.2 to 1, hence 50. Ranges are resolved before blending: "[0 10] [100 200]"
    // with r 0.5 gives 5 and 150, whose middle is 77.5. EaseIn at 0.5 gives 0.25, so 1 + 2 * 0.25
    // = 1.5; EaseOut gives 0.75.
    const Case cases[] = {
        {"5", 0, 0, 5},
        {"5", 0.7f, 1, 5},
        {"0,20 100 0", 0.1f, 0.5f, 0},
        {"0,20 100 0", 0.2f, 0.5f, 100},
        {"0,20 100 0", 0.6f, 0.5f, 50},
        {"0,20 100 0", 1.5f, 0.5f, 0},
        {"[0 360]", 0.3f, 0.25f, 90},
        {"[1 EaseIn 3]", 0.9f, 0.5f, 1.5f},
        {"0 EaseOut 10", 0.5f, 0, 7.5f},
        {"[0 10] [100 200]", 0.5f, 0.5f, 77.5f},
        {"0,50 10", 0.25f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.t));
        ParsedTrack parsed(c.text);
        ASSERT_TRUE(parsed.ok);
        EXPECT_NEAR(parsed.track.Evaluate(c.t, c.r), c.value, 1e-4f);
    }
}

TEST(FloatTrackEvaluate, AnEmptyTrackGivesZeroAndANaNTimeTheLastNode)
{
    FloatTrack empty{};
    EXPECT_EQ(empty.Evaluate(0.5f, 0.5f), 0);
    ParsedTrack parsed("1 2 3");
    // Ordered comparisons with NaN are false, so the result must not depend on one of them finding
    // a segment.
    EXPECT_EQ(parsed.track.Evaluate(std::numeric_limits<float>::quiet_NaN(), 0), 3);
}

TEST(FloatTrackSet, TellsATrackFromAFileFromADefault)
{
    ParsedTrack parsed("0");
    EXPECT_TRUE(parsed.track.IsSet());
    // This node has curve type 0, whereas a value parsed without a curve word gets CURVE_LINEAR. A
    // parsed "0" therefore still counts as set.
    FloatTrackNode defaultNode{0, 1, 1, 0, CURVE_LINEAR};
    EXPECT_FALSE((FloatTrack{&defaultNode, 1}.IsSet()));
    EXPECT_FALSE((FloatTrack{}.IsSet()));
}

TEST(FloatTrackText, ASecondParseReplacesTheNodes)
{
    ParsedTrack parsed("1 2 3");
    // The holder frees whatever nodes the track has at the end, which are now the second parse's.
    ASSERT_TRUE(ParseFloatTrack("[4 5]", parsed.track));
    EXPECT_EQ(parsed.track.mNodeCount, 1);
    EXPECT_EQ(parsed.track.mNodes[0].mHighValue, 5);
}
