#include "effects/core/float_track.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/core/curves.h"
#include "framework/util/strings.h"

namespace
{
float NodeValue(const FloatTrackNode& node, float r)
{
    return CurveEvaluate(r, node.mLowValue, node.mHighValue, node.mDistribution);
}

struct CurveName
{
    const char* mName;
    int32_t mCurve;
};

// Longer names before the names they begin with.
constexpr CurveName kCurveNames[] = {
    {"EaseInOutWeak", CURVE_EASE_IN_OUT_WEAK}, {"FastInOutWeak", CURVE_FAST_IN_OUT_WEAK},
    {"EaseInOut", CURVE_EASE_IN_OUT},          {"FastInOut", CURVE_FAST_IN_OUT},
    {"EaseIn", CURVE_EASE_IN},                 {"EaseOut", CURVE_EASE_OUT},
    {"EaseSinWave", CURVE_EASE_SIN_WAVE},      {"BounceFastMiddle", CURVE_BOUNCE_FAST_MIDDLE},
    {"BounceSlowMiddle", CURVE_BOUNCE_SLOW_MIDDLE}, {"Bounce", CURVE_BOUNCE},
    {"SinWave", CURVE_SIN_WAVE},               {"Linear", CURVE_LINEAR},
};

class TrackTextReader
{
public:
    explicit TrackTextReader(std::string_view text) : mText(text) {}

    bool AtEnd() const { return mPos >= mText.size(); }
    char Peek() const { return mText[mPos]; }
    void SkipOne()
    {
        if (!AtEnd())
            ++mPos;
    }

    bool Number(float& out)
    {
        double value = 0;
        const size_t length = Tavo::ScanDecimal(mText.substr(mPos), value);
        if (length == 0)
            return false;
        mPos += length;
        out = static_cast<float>(value);
        return true;
    }

    // A curve name at the position: taken, with its length skipped.
    bool Curve(int32_t& out)
    {
        const std::string_view rest = mText.substr(mPos);
        for (const CurveName& entry : kCurveNames)
        {
            if (rest.starts_with(entry.mName))
            {
                mPos += std::strlen(entry.mName);
                out = entry.mCurve;
                return true;
            }
        }
        return false;
    }

    // "," and a time in percent, when a "," comes next.
    bool OptionalTime(float& time)
    {
        if (AtEnd() || Peek() != ',')
            return true;
        ++mPos;
        float percent = 0;
        if (!Number(percent))
            return false;
        time = static_cast<float>(static_cast<double>(percent) * 0.01);
        return true;
    }

private:
    std::string_view mText;
    size_t mPos = 0;
};

bool ReadBracketedNode(TrackTextReader& in, FloatTrackNode& node)
{
    in.SkipOne();
    if (!in.Number(node.mLowValue) || in.AtEnd())
        return false;
    node.mHighValue = node.mLowValue;
    if (in.Peek() != ']')
    {
        in.SkipOne();
        int32_t curve = 0;
        if (in.Curve(curve))
        {
            node.mDistribution = curve;
            in.SkipOne();
        }
        // A missing second number leaves high equal to low.
        float high = 0;
        if (in.Number(high))
            node.mHighValue = high;
        if (in.AtEnd() || in.Peek() != ']')
            return false;
    }
    in.SkipOne();
    return in.OptionalTime(node.mTime);
}

// The nodes without a time take theirs from the timed nodes around them: a run at the start spreads
// from 0, one at the end up to 1, one between two timed nodes shares their times at its ends.
void FillTimes(std::vector<FloatTrackNode>& nodes)
{
    size_t i = 0;
    while (i < nodes.size())
    {
        // A time that is not a number counts as given.
        if (!(nodes[i].mTime < 0))
        {
            ++i;
            continue;
        }
        const size_t first = i;
        while (i < nodes.size() && nodes[i].mTime < 0)
            ++i;
        const size_t count = i - first;
        const float from = first == 0 ? 0.0f : nodes[first - 1].mTime;
        const float to = i == nodes.size() ? 1.0f : nodes[i].mTime;
        for (size_t k = 0; k < count; ++k)
        {
            float u = first == 0 ? 0.0f : 1.0f;
            if (count > 1)
                u = static_cast<float>(k) / static_cast<float>(count - 1);
            nodes[first + k].mTime = (1 - u) * from + u * to;
        }
    }
}
} // namespace

float FloatTrack::Evaluate(float t, float r) const
{
    if (mNodeCount <= 0 || mNodes == nullptr)
        return 0;
    if (t < mNodes[0].mTime)
        return NodeValue(mNodes[0], r);
    for (int32_t i = 1; i < mNodeCount; ++i)
    {
        const FloatTrackNode& before = mNodes[i - 1];
        const FloatTrackNode& node = mNodes[i];
        // Written so that a time that is not a number finds no node.
        if (!(node.mTime >= t))
            continue;
        // Two nodes at one time mark a jump: the later value holds from that time on.
        if (node.mTime == before.mTime)
            return NodeValue(node, r);
        const float fraction = (t - before.mTime) / (node.mTime - before.mTime);
        return CurveEvaluate(fraction, NodeValue(before, r), NodeValue(node, r), before.mCurveType);
    }
    return NodeValue(mNodes[mNodeCount - 1], r);
}

bool ParseFloatTrack(std::string_view text, FloatTrack& track)
{
    TrackTextReader in(text);
    std::vector<FloatTrackNode> nodes;
    if (in.AtEnd())
        return false;
    while (true)
    {
        FloatTrackNode node{-1.0f, 0.0f, 0.0f, CURVE_LINEAR, CURVE_LINEAR};
        const bool bracketed = in.Peek() == '[';
        if (bracketed)
        {
            if (!ReadBracketedNode(in, node))
                return false;
        }
        else
        {
            if (!in.Number(node.mLowValue))
                return false;
            node.mHighValue = node.mLowValue;
            if (!in.OptionalTime(node.mTime))
                return false;
        }
        nodes.push_back(node);
        if (in.AtEnd())
            break;
        in.SkipOne();
        if (in.AtEnd())
            return false;
        if (!bracketed && in.Curve(nodes.back().mCurveType))
        {
            if (in.AtEnd())
                break;
            in.SkipOne();
            if (in.AtEnd())
                return false;
        }
    }
    if (nodes.size() > static_cast<size_t>(INT32_MAX))
        return false;
    FillTimes(nodes);

    auto* array = new FloatTrackNode[nodes.size()];
    std::memcpy(array, nodes.data(), nodes.size() * sizeof(FloatTrackNode));
    FreeFloatTrack(track);
    track.mNodes = array;
    track.mNodeCount = static_cast<int32_t>(nodes.size());
    return true;
}

void FreeFloatTrack(FloatTrack& track)
{
    delete[] track.mNodes;
    track.mNodes = nullptr;
    track.mNodeCount = 0;
}
