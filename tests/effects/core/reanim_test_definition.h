/*
 * Builds animation definitions in memory for tests, with no files or loader. Frame makes one
 * keyframe, and TestDefinition keeps the tracks and points the definition's records at them.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "effects/core/effect_definitions.h"
#include "effects/core/reanim_atlas.h"

namespace ReanimTest
{

// The third argument is f, ahead of the skews and scales, unlike the order of the fields.
inline ReanimKeyframe Frame(float x, float y = 0, float f = 0, float kx = 0, float ky = 0, float sx = 1, float sy = 1,
                            float a = 1)
{
    return ReanimKeyframe{x, y, kx, ky, sx, sy, f, a, nullptr, nullptr, ""};
}

// A definition built in memory: named tracks of keyframes, filled in as the loader leaves them.
class TestDefinition
{
public:
    struct Track
    {
        std::string name;
        std::vector<ReanimKeyframe> frames;
    };

    TestDefinition(float fps, std::vector<Track> tracks) : mTracks(std::move(tracks))
    {
        // The records point into mTracks, not into the argument, so mTracks must not change size
        // afterwards.
        for (Track& track : mTracks)
            mRecords.push_back(
                ReanimTrack{track.name.c_str(), {track.frames.data(), static_cast<int32_t>(track.frames.size())}});
        // Taken after the loop, since push_back may move the records.
        mDefinition.mTracks = {mRecords.empty() ? nullptr : mRecords.data(), static_cast<int32_t>(mRecords.size())};
        mDefinition.mFps = fps;
        mDefinition.mReanimAtlas = nullptr;
    }
    ~TestDefinition() { FreeReanimAtlas(mDefinition); }
    // A copy's definition would point into the original's vectors.
    TestDefinition(const TestDefinition&) = delete;
    TestDefinition& operator=(const TestDefinition&) = delete;

    ReanimDefinition* Get() { return &mDefinition; }
    ReanimKeyframe& Key(int track, int frame) { return mTracks[size_t(track)].frames[size_t(frame)]; }

private:
    std::vector<Track> mTracks;
    std::vector<ReanimTrack> mRecords;
    ReanimDefinition mDefinition{};
};

} // namespace ReanimTest
