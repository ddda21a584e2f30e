#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <SDL3/SDL_audio.h>
#include <libopenmpt/libopenmpt_ext.h>

#include "framework/audio/music_interface.h"
#include "framework/audio/music_time_seeker.h"

struct MIX_Mixer;
struct MIX_Audio;
struct MIX_Track;

namespace Tavo
{

// The music interface over SDL3_mixer, on the sound manager's mixer, which it borrows and must
// not outlive. Songs with the extension "mo3" are tracker modules that libopenmpt renders on
// demand into an SDL audio stream played by a mixer track; any other song is decoded by the mixer.
//
// Locks: the music mutex is taken by every operation for its whole run, and the mixer lock only
// inside it, never the reverse. The mixer's audio thread renders modules in the stream callback,
// so every main-thread use of a module or its stream holds the mixer lock.
class SDLMusicInterface : public MusicInterface, public MusicTimeSeeker
{
public:
    static constexpr int kRenderFrames = 2048;

    // A module and the stream it is rendered into.
    struct ModuleStream
    {
        ModuleStream() = default;
        ~ModuleStream();
        ModuleStream(const ModuleStream&) = delete;
        ModuleStream& operator=(const ModuleStream&) = delete;

        // Parses the module (libopenmpt keeps its own copy of the bytes) and makes its stream;
        // null on failure, after one log line when libopenmpt rejected the bytes.
        static std::unique_ptr<ModuleStream> Create(const void* bytes, size_t count, int32_t sampleRate);

        openmpt_module_ext* moduleExt = nullptr;
        // Owned by moduleExt.
        openmpt_module* module = nullptr;
        openmpt_module_ext_interface_interactive interactive{};
        SDL_AudioStream* stream = nullptr;
        int32_t sampleRate = 44100;
        // Interleaved stereo; allocated once, so the callback allocates nothing.
        std::array<float, kRenderFrames * 2> renderBuffer{};
    };

    // What a song looks like from outside, for callers that show or check it.
    struct SongState
    {
        bool isModule = false;
        double volume = 0.0;
        double fadeSpeed = 0.0;
        double maxVolume = 1.0;
        bool stopWhenFaded = false;
        float gain = 0.0f;
        // What the last start asked of the mixer: -1 endless, 0 once.
        int loops = 0;
    };

    // mixer may be null (no audio device): every load then fails and nothing plays.
    explicit SDLMusicInterface(MIX_Mixer* mixer);
    ~SDLMusicInterface() override;
    SDLMusicInterface(const SDLMusicInterface&) = delete;
    SDLMusicInterface& operator=(const SDLMusicInterface&) = delete;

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
    void Update() override;
    bool LoadMusicFromMemory(int songId, const void* bytes, size_t count, const std::string& extension) override;
    int GetMusicOrder(int songId) const override;
    bool SetMusicOrder(int songId, uint32_t position) override;
    bool SetMusicTimeMs(int songId, uint32_t milliseconds) override;
    bool SetChannelVolume(int songId, int channel, double volume) override;

    std::optional<SongState> GetSongState(int songId) const;

    // The data request of a module's stream, run by SDL on the mixer's audio thread. Takes no lock
    // and allocates nothing: the mixer lock held by the main thread keeps it from running while
    // the module is touched.
    static void SDLCALL ModuleStreamCallback(void* userdata, SDL_AudioStream* stream, int additionalAmount,
                                             int totalAmount);

protected:
    // Runs without the music mutex: a module that takes long to parse must not hold up Update.
    virtual std::unique_ptr<ModuleStream> ParseModule(const void* bytes, size_t count, int32_t sampleRate);

private:
    struct SongEntry
    {
        SongEntry() = default;
        // The track goes first, so the stream and the module are no longer pulled when freed.
        ~SongEntry();
        SongEntry(SongEntry&& other) noexcept;
        SongEntry& operator=(SongEntry&&) = delete;
        SongEntry(const SongEntry&) = delete;

        std::unique_ptr<ModuleStream> moduleStream;
        MIX_Audio* audio = nullptr;
        MIX_Track* track = nullptr;
        double volume = 0.0;
        double fadeSpeed = 0.0;
        double maxVolume = 1.0;
        bool stopWhenFaded = false;
    };

    SongEntry* Find(int songId);
    const SongEntry* Find(int songId) const;
    ModuleStream* FindModule(int songId) const;
    bool AddSong(int songId, SongEntry&& entry);
    void ApplyGain(SongEntry& entry);
    // PlayMusic and FadeIn after their own first step.
    void StartTrack(SongEntry& entry, uint32_t startPosition, bool noLoop);

    MIX_Mixer* mMixer;
    mutable std::recursive_mutex mMusicMutex;
    std::map<int, SongEntry> mSongs;
    float mVolume = 1.0f;
};

} // namespace Tavo
