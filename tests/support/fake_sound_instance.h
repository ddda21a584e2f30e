/*
 * A sound instance without audio, for checking what its caller asks of it. Pitch, volume, play,
 * stop and release calls become lines of text in a log the test owns, while base settings, pan and
 * queries leave no entry.
 */
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "framework/audio/sound_manager.h"

namespace TestSupport
{

// Instances whose playing state the test sets; every call is logged as "<sound>:<call>".
class FakeInstance : public Tavo::SoundInstance
{
public:
    FakeInstance(int sound, std::vector<std::string>& log) : mSound(sound), mLog(log) {}

    void Release() override { Log("release"); }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double semitones) override { Log(fmt::format("pitch {:.3f}", semitones)); }
    void SetVolume(double volume) override { Log(fmt::format("volume {:.3f}", volume)); }
    void SetPan(int) override {}
    bool Play(bool looping, bool autoRelease) override
    {
        Log(fmt::format("play loop={} auto={}", looping, autoRelease));
        playing = true;
        return true;
    }
    void Stop() override
    {
        Log("stop");
        playing = false;
    }
    bool IsPlaying() const override { return playing; }
    bool IsReleased() override { return false; }
    double GetVolume() const override { return 1.0; }

    // Play and Stop change it, Release does not; a test clears it to imitate a sound that ran out.
    bool playing = false;

private:
    // Sound 3 with a pitch of 1.5 logs "3:pitch 1.500".
    void Log(const std::string& call) { mLog.push_back(fmt::format("{}:{}", mSound, call)); }

    int mSound;
    std::vector<std::string>& mLog;
};

} // namespace TestSupport
