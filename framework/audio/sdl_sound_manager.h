#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/audio/sound_manager.h"

struct MIX_Mixer;
struct MIX_Audio;
struct MIX_Track;

namespace Tavo
{

class SoundHost;
class SDLSoundManager;

// One instance on its own mixer track. Pan values are kept but never reach the mixer: every sound
// plays centred.
class SDLSoundInstance final : public SoundInstance
{
public:
    SDLSoundInstance(SDLSoundManager& manager, int id, MIX_Audio* audio, uint32_t generation, int32_t duration);
    ~SDLSoundInstance() override;
    SDLSoundInstance(const SDLSoundInstance&) = delete;
    SDLSoundInstance& operator=(const SDLSoundInstance&) = delete;

    void Release() override;
    void SetBaseVolume(double baseVolume) override;
    void SetBasePan(int basePan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    // Stops at once like Stop, but an auto-release instance still goes by itself afterwards.
    void StopKeepingAutoRelease();
    bool IsPlaying() const override;
    bool IsReleased() override;
    double GetVolume() const override { return mVolume; }

    // The frequency ratio for a pitch change in semitones: 2^(semitones / 12), limited to what the
    // mixer accepts.
    static float PitchRatio(double semitones);

    float GetPitch() const { return mPitch; }
    int GetBasePan() const { return mBasePan; }
    int GetPan() const { return mPan; }
    bool HasTrack() const { return mTrack != nullptr; }
    MIX_Track* GetTrack() const { return mTrack; }
    // Gain by the rule: base volume × volume × the manager's volume.
    void ApplyGain();

private:
    // False once the id's audio was released or replaced after this instance was made: the track
    // would otherwise be handed a destroyed audio.
    bool AudioCurrent() const;

    SDLSoundManager& mManager;
    int mId;
    MIX_Audio* mAudio;
    uint32_t mGeneration;
    MIX_Track* mTrack = nullptr;
    int32_t mDuration;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    int mBasePan = 0;
    double mBaseVolume = 1.0;
    int mPan = 0;
    double mVolume = 1.0;
    float mPitch = 1.0f;
    uint32_t mEndUpdate = 0;
    bool mLooping = false;
};

// The sound manager over SDL3_mixer. It owns the mixer device, which the music interface borrows.
// Without an audio device it still exists: names are kept, nothing plays.
class SDLSoundManager final : public SoundManager
{
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxChannels = 32;

    explicit SDLSoundManager(SoundHost& host);
    ~SDLSoundManager() override;
    SDLSoundManager(const SDLSoundManager&) = delete;
    SDLSoundManager& operator=(const SDLSoundManager&) = delete;

    bool Initialized() const override { return mMixer != nullptr; }
    int LoadSoundByName(const std::string& name) override;
    bool LoadSound(int id, const std::string& name) override;
    void ReleaseSound(int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(int id, double baseVolume) override;
    bool SetBasePan(int id, int basePan) override;
    SoundInstance* GetSoundInstance(int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() const override;
    void SetMasterVolume(double volume) override;
    void StopAllSounds() override;
    int GetFreeSoundId() const override;
    int GetNumSounds() const override;

    MIX_Mixer* GetMixer() const { return mMixer; }
    SoundHost& GetHost() const { return mHost; }
    double GetVolume() const { return mVolume; }
    int32_t GetDuration(int id) const;
    const std::string& GetName(int id) const;
    uint32_t GetGeneration(int id) const;
    // Channels that hold an instance, released or not.
    int GetChannelsInUse() const;

private:
    static bool ValidId(int id) { return id >= 0 && id < kMaxSounds; }
    // Decodes the first of name + ".wav", ".mp3", ".ogg", ".au" that loads into the id's slot.
    bool LoadSoundFile(int id, const std::string& name);
    void Publish(int id, MIX_Audio* audio, int32_t duration);
    // Takes the id's audio out, then raises its generation. Audio taken out on another thread is
    // destroyed by the main thread, which may be handing it to a track at this moment.
    void TakeOutAudio(int id);
    void Retire(MIX_Audio* audio);
    void DestroyRetiredAudio();
    bool OnMainThread() const { return std::this_thread::get_id() == mMainThread; }
    void ReapReleasedInstances();

    SoundHost& mHost;
    std::thread::id mMainThread;
    MIX_Mixer* mMixer = nullptr;
    bool mMixerStarted = false;
    std::array<std::atomic<MIX_Audio*>, kMaxSounds> mAudio{};
    std::array<std::atomic<int32_t>, kMaxSounds> mDuration{};
    std::array<std::atomic<uint32_t>, kMaxSounds> mGeneration{};
    std::array<std::string, kMaxSounds> mName;
    std::array<double, kMaxSounds> mBaseVolume{};
    std::array<int, kMaxSounds> mBasePan{};
    std::array<std::unique_ptr<SDLSoundInstance>, kMaxChannels> mChannels;
    double mVolume = 1.0;
    uint32_t mLastReapTime = 0;

    std::mutex mRetiredMutex;
    std::vector<MIX_Audio*> mRetired;
    std::atomic<bool> mHasRetired{false};
};

} // namespace Tavo
