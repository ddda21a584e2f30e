#pragma once

#include <string>

namespace Tavo
{

// One playing voice of a loaded sound. The manager owns every instance; a caller keeps the
// pointer only until it calls Release. Main thread only.
class SoundInstance
{
public:
    virtual ~SoundInstance() = default;
    virtual void Release() = 0;
    virtual void SetBaseVolume(double baseVolume) = 0;
    virtual void SetBasePan(int basePan) = 0;
    virtual void AdjustPitch(double semitones) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Releases an auto-release instance that has finished, so the answer may change the instance.
    virtual bool IsReleased() = 0;
    virtual double GetVolume() const = 0;
};

// Sound effects in numbered slots (ids 0 to 255), played through short-lived instances.
class SoundManager
{
public:
    virtual ~SoundManager() = default;
    virtual bool Initialized() const = 0;
    virtual int LoadSoundByName(const std::string& name) = 0;
    virtual bool LoadSound(int id, const std::string& name) = 0;
    virtual void ReleaseSound(int id) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual bool SetBaseVolume(int id, double baseVolume) = 0;
    virtual bool SetBasePan(int id, int basePan) = 0;
    virtual SoundInstance* GetSoundInstance(int id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() const = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void StopAllSounds() = 0;
    virtual int GetFreeSoundId() const = 0;
    virtual int GetNumSounds() const = 0;
};

} // namespace Tavo
