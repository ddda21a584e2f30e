#pragma once

#include <cstdint>

namespace Tavo
{

// What the sound manager needs of the application. The application implements it; tests give a
// fake clock and set the recording state themselves.
class SoundHost
{
public:
    virtual ~SoundHost() = default;

    // Milliseconds, truncated to 32 bits; finished instances are swept at most once a second.
    virtual uint32_t GetSoundTicks() = 0;
    // True while input is recorded or played back: a sound's playing state then follows the update
    // count instead of the mixer, so that a replay sees the answers the recording saw.
    virtual bool SoundFollowsUpdates() const = 0;
    // Updates run since start.
    virtual uint32_t GetSoundUpdateCount() const = 0;
};

} // namespace Tavo
