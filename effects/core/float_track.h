#pragma once

#include <cstdint>
#include <string_view>

// One node of a float track: at its time (0..1 along the owner's life) the value lies between low
// and high, at the point the distribution curve maps the track's random number to. Also the node
// layout of the compiled definition cache.
struct FloatTrackNode
{
    float mTime;
    float mLowValue;
    float mHighValue;
    int32_t mCurveType;
    int32_t mDistribution;
};
static_assert(sizeof(FloatTrackNode) == 20);

// A value that varies over an owner's life along curves, optionally randomised per node. Plain: the
// definition that holds the track owns its node array (FreeFloatTrack).
struct FloatTrack
{
    FloatTrackNode* mNodes;
    int32_t mNodeCount;

    // The value at time t for the random number r (0..1); the same r places the value in every
    // node's range, so one r describes one consistent variation along the whole track.
    float Evaluate(float t, float r) const;
    // Given in a definition file: defaults made in code have 0 as the first node's curve.
    bool IsSet() const { return mNodeCount > 0 && mNodes[0].mCurveType != 0; }
};
static_assert(sizeof(FloatTrack) == 16);

// Parses a track text: nodes such as "5", "0,20" (value 0 at 20 percent), "[0 360]" (a random
// value between 0 and 360), "[1 EaseIn 3]" (the random number mapped through a curve), each
// optionally followed by the name of the curve to the next node ("0 EaseOut 10"), one separator
// character between items. Nodes without a time are spread between their timed neighbours. On
// success the track takes a new node array (its old one is freed); on failure it is unchanged.
bool ParseFloatTrack(std::string_view text, FloatTrack& track);
// Frees the node array and leaves the track empty.
void FreeFloatTrack(FloatTrack& track);
