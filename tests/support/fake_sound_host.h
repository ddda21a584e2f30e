#pragma once

#include <cstdint>

#include "framework/audio/sound_host.h"
#include "tests/support/app_fakes.h"

namespace TestSupport
{

// The sound manager's view of an application, with a clock and update count that move only when
// the test moves them.
class FakeSoundHost final : public Tavo::SoundHost
{
public:
    uint32_t GetSoundTicks() override { return clock.GetTicks(); }
    bool SoundFollowsUpdates() const override { return followsUpdates; }
    uint32_t GetSoundUpdateCount() const override { return updateCount; }

    FakeClock clock;
    bool followsUpdates = false;
    uint32_t updateCount = 0;
};

} // namespace TestSupport
