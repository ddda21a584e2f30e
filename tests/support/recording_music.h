#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/audio/music_interface.h"
#include "framework/audio/music_time_seeker.h"

namespace TestSupport
{

// A music interface that plays nothing: it keeps each song's state the way the real one reports it
// and notes every call that changes something. A module song's position moves only when the test
// (or a caller) sets it, so a test plays the module forward update by update.
class RecordingMusicInterface final : public Tavo::MusicInterface, public Tavo::MusicTimeSeeker
{
public:
    enum class State
    {
        kStopped,
        kPlaying,
        kPaused
    };
    static constexpr int kChannels = 30;
    // A channel volume nobody set.
    static constexpr double kUnset = -1.0;

    struct Song
    {
        bool module = false;
        size_t byteCount = 0;
        State state = State::kStopped;
        bool noLoop = false;
        double volume = 0.0;
        int32_t position = 0;
        std::array<double, kChannels> channels{};
    };

    // Loads a song with no bytes behind it: a module when the extension is "mo3".
    void AddSong(int songId, const std::string& extension);

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, uint32_t startPosition, bool noLoop) override;
    void StopMusic(int songId) override;
    void ResumeMusic(int songId) override;
    void PauseMusic(int songId) override;
    void StopAllMusic() override;
    void UnloadMusic(int songId) override;
    void UnloadAllMusic() override;
    void ResumeAllMusic() override;
    void PauseAllMusic() override;
    void FadeIn(int songId, uint32_t startPosition, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopWhenFaded, double speed) override;
    void FadeOutAll(bool stopWhenFaded, double speed) override;
    void SetSongVolume(int songId, double volume) override;
    void SetSongMaxVolume(int songId, double maxVolume) override;
    bool IsPlaying(int songId) const override;
    void SetVolume(double volume) override;
    void Update() override {}
    bool LoadMusicFromMemory(int songId, const void* bytes, size_t count, const std::string& extension) override;
    int GetMusicOrder(int songId) const override;
    bool SetMusicOrder(int songId, uint32_t position) override;
    bool SetChannelVolume(int songId, int channel, double volume) override;
    // Noted; only a song that is no module is moved (its position becomes the time).
    bool SetMusicTimeMs(int songId, uint32_t milliseconds) override;

    // The calls noted since the last take, as "PlayMusic(1, 152, loop)", then forgotten.
    std::vector<std::string> TakeCalls();
    // The calls noted so far whose text starts with the prefix.
    size_t CountCalls(const std::string& prefix) const;

    std::map<int, Song> songs;
    // LoadMusicFromMemory refuses every song while set.
    bool refuseLoads = false;
    std::vector<std::string> calls;

private:
    Song* Find(int songId);
    const Song* Find(int songId) const;
    size_t mTaken = 0;
};

} // namespace TestSupport
