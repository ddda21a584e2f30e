/*
 * Plays one loaded sound on its own mixer track. Play ties the audio to the track, sets gain and
 * pitch and starts it; Stop, and Release through it, halt it. Before Play hands the audio over,
 * its generation is compared with the manager's, so an instance that outlives its sound refuses to
 * play instead of touching destroyed audio. Whether it is still playing is answered by the mixer
 * or, when the host says so, by an end count fixed in Play.
 */
#include <algorithm>
#include <cmath>

#include <SDL3/SDL_properties.h>
#include <SDL3_mixer/SDL_mixer.h>

#include "framework/audio/sdl_sound_manager.h"
#include "framework/audio/sound_host.h"

namespace Tavo
{

namespace
{
// What MIX_SetTrackFrequencyRatio accepts.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 100.0f;
constexpr double kUpdateMs = 10.0;
// Far beyond any sound, and far from wrapping the update count.
constexpr double kMaxPlayUpdates = 0x7FFFFFFF;
} // namespace

SDLSoundInstance::SDLSoundInstance(SDLSoundManager& manager, int id, MIX_Audio* audio, uint32_t generation,
                                   int32_t duration)
    : mManager(manager), mId(id), mAudio(audio), mGeneration(generation), mDuration(duration)
{
    if (manager.GetMixer())
        mTrack = MIX_CreateTrack(manager.GetMixer());
    if (mTrack)
        MIX_SetTrackGain(mTrack, static_cast<float>(manager.GetVolume()));
}

SDLSoundInstance::~SDLSoundInstance()
{
    mEndUpdate = 0;
    if (mTrack)
    {
        MIX_StopTrack(mTrack, 0);
        MIX_DestroyTrack(mTrack);
    }
    mTrack = nullptr;
    mAutoRelease = false;
}

bool SDLSoundInstance::AudioCurrent() const
{
    return mAudio != nullptr && mManager.GetGeneration(mId) == mGeneration;
}

void SDLSoundInstance::ApplyGain()
{
    if (mTrack)
        MIX_SetTrackGain(mTrack, static_cast<float>(mBaseVolume * mVolume * mManager.GetVolume()));
}

void SDLSoundInstance::Release()
{
    Stop();
    mReleased = true;
}

void SDLSoundInstance::SetBaseVolume(double baseVolume)
{
    mBaseVolume = baseVolume;
    ApplyGain();
}

void SDLSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    ApplyGain();
}

void SDLSoundInstance::SetBasePan(int basePan)
{
    mBasePan = basePan;
}

void SDLSoundInstance::SetPan(int pan)
{
    mPan = pan;
}

float SDLSoundInstance::PitchRatio(double semitones)
{
    // In double and from 2 itself: 12 semitones must give exactly 2, which a rounded semitone
    // factor raised to the 12th power in float does not.
    const float ratio = static_cast<float>(std::pow(2.0, semitones / 12.0));
    // NaN fails every comparison, so clamp would pass it through; it becomes the neutral ratio 1
    // instead. An octave down, -12, gives 0.5.
    if (std::isnan(ratio))
        return 1.0f;
    return std::clamp(ratio, kMinPitch, kMaxPitch);
}

void SDLSoundInstance::AdjustPitch(double semitones)
{
    mPitch = PitchRatio(semitones);
    if (mTrack)
        MIX_SetTrackFrequencyRatio(mTrack, mPitch);
}

bool SDLSoundInstance::Play(bool looping, bool autoRelease)
{
    Stop();
    mHasPlayed = true;
    mAutoRelease = autoRelease;

    SoundHost& host = mManager.GetHost();
    if (host.SoundFollowsUpdates())
    {
        mLooping = looping;
        // Each update stands for 10 ms of sound at ratio 1. A 1000 ms sound at ratio 2 takes 1000
        // / 20 = 50 updates; started at count 200 it gets the end 251 and counts as playing
        // through 250. The cap protects the cast: the longest duration at ratio 0.01 would give
        // over 21 billion, more than 32 bits hold.
        const double updates = std::min(std::floor(mDuration / (mPitch * kUpdateMs)), kMaxPlayUpdates);
        mEndUpdate = host.GetSoundUpdateCount() + 1 + static_cast<uint32_t>(std::max(updates, 0.0));
    }

    if (!AudioCurrent() || mTrack == nullptr)
        return false;
    if (!MIX_SetTrackAudio(mTrack, mAudio))
        return false;
    ApplyGain();
    MIX_SetTrackFrequencyRatio(mTrack, mPitch);

    const SDL_PropertiesID options = SDL_CreateProperties();
    if (options == 0)
        return false;
    SDL_SetNumberProperty(options, MIX_PROP_PLAY_LOOPS_NUMBER, looping ? -1 : 0);
    const bool played = MIX_PlayTrack(mTrack, options);
    SDL_DestroyProperties(options);
    return played;
}

void SDLSoundInstance::Stop()
{
    mEndUpdate = 0;
    if (mTrack)
        MIX_StopTrack(mTrack, 0);
    mAutoRelease = false;
}

void SDLSoundInstance::StopKeepingAutoRelease()
{
    // Stop clears the flag, and without it IsReleased would not give up the instance by itself.
    const bool autoRelease = mAutoRelease;
    Stop();
    mAutoRelease = autoRelease;
}

bool SDLSoundInstance::IsPlaying() const
{
    if (!AudioCurrent() || !mHasPlayed)
        return false;
    SoundHost& host = mManager.GetHost();
    // An end of 0 marks a stopped instance, looping or not; otherwise a looping one ignores the
    // count.
    if (host.SoundFollowsUpdates())
        return mEndUpdate != 0 && (mLooping || host.GetSoundUpdateCount() < mEndUpdate);
    return mTrack != nullptr && MIX_TrackPlaying(mTrack);
}

bool SDLSoundInstance::IsReleased()
{
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

} // namespace Tavo
