/*
 * Keeps sounds in numbered slots and hands out instances, one per channel, that play them. Loading
 * empties the slot, decodes a file and publishes the audio; GetSoundInstance then pairs that audio
 * with the slot's generation number in a free channel. Taking out or replacing a slot's audio
 * raises the generation, which makes older instances refuse to play. Audio taken out on another
 * thread waits in a list until the main thread, meaning the one that built the manager, destroys
 * it.
 */
#include "framework/audio/sdl_sound_manager.h"

#include <SDL3/SDL_audio.h>
#include <SDL3/SDL_error.h>
#include <SDL3_mixer/SDL_mixer.h>

#include "framework/audio/sound_host.h"
#include "framework/util/log.h"

namespace Tavo
{

namespace
{
// GetName returns a reference, so an invalid id needs a string that outlives the call.
const std::string kNoName;
constexpr uint32_t kReapIntervalMs = 1000;
} // namespace

SDLSoundManager::SDLSoundManager(SoundHost& host) : mHost(host), mMainThread(std::this_thread::get_id())
{
    for (int id = 0; id < kMaxSounds; ++id)
    {
        mAudio[id] = nullptr;
        mDuration[id] = 0;
        mGeneration[id] = 0;
        mBaseVolume[id] = 1.0;
        mBasePan[id] = 0;
    }

    if (!MIX_Init())
    {
        LogWithCString("Failed to initialize SDL mixer: {}", SDL_GetError());
        return;
    }
    mMixerStarted = true;

    const SDL_AudioSpec format{SDL_AUDIO_F32LE, 2, 44100};
    mMixer = MIX_CreateMixerDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &format);
    if (mMixer == nullptr)
    {
        LogWithCString("Failed to open SDL audio device: {}", SDL_GetError());
        // This pairs with the MIX_Init above; clearing the flag keeps the destructor from quitting
        // a second time.
        MIX_Quit();
        mMixerStarted = false;
    }
}

SDLSoundManager::~SDLSoundManager()
{
    // Instances go first because their destructors stop and destroy tracks that belong to the
    // mixer, which must still exist then.
    for (std::unique_ptr<SDLSoundInstance>& channel : mChannels)
        channel.reset();
    for (int id = 0; id < kMaxSounds; ++id)
    {
        MIX_DestroyAudio(mAudio[id].exchange(nullptr));
        mDuration[id] = 0;
        mName[id].clear();
    }
    DestroyRetiredAudio();
    if (mMixer)
        MIX_DestroyMixer(mMixer);
    mMixer = nullptr;
    if (mMixerStarted)
        MIX_Quit();
    mMixerStarted = false;
}

int SDLSoundManager::LoadSoundByName(const std::string& name)
{
    // A name whose load failed earlier is found too: it is not tried again.
    for (int id = 0; id < kMaxSounds; ++id)
    {
        if (mName[id] == name)
            return id;
    }
    // Names take slots from 255 down while GetFreeSoundId searches from 0 up, so ids picked in the
    // two ways tend to stay apart.
    for (int id = kMaxSounds - 1; id >= 0; --id)
    {
        if (mAudio[id].load() == nullptr)
            return LoadSound(id, name) ? id : -1;
    }
    return -1;
}

bool SDLSoundManager::LoadSound(int id, const std::string& name)
{
    if (!ValidId(id))
        return false;
    // This also resets base volume and pan and makes older instances stale, even if the load then
    // fails.
    ReleaseSound(id);
    mName[id] = name;
    if (mMixer == nullptr)
        return true;
    return LoadSoundFile(id, name);
}

void SDLSoundManager::ReleaseSound(int id)
{
    if (!ValidId(id))
        return;
    TakeOutAudio(id);
    mName[id].clear();
    // A reused id must not play at the volume of the sound it held before.
    mBaseVolume[id] = 1.0;
    mBasePan[id] = 0;
}

void SDLSoundManager::ReleaseSounds()
{
    for (int id = 0; id < kMaxSounds; ++id)
        ReleaseSound(id);
}

void SDLSoundManager::TakeOutAudio(int id)
{
    // The audio leaves its slot before the generation moves on: an instance made in between reads
    // the old generation and turns stale, and one that reads the new generation finds no audio.
    MIX_Audio* audio = mAudio[id].exchange(nullptr);
    mGeneration[id].fetch_add(1);
    mDuration[id] = 0;
    Retire(audio);
}

void SDLSoundManager::Publish(int id, MIX_Audio* audio, int32_t duration)
{
    // The duration goes in first, so a reader that sees the new audio also finds its length.
    // LoadSound has already emptied the slot, so an earlier audio turns up here only when another
    // load filled it in the meantime.
    mDuration[id] = duration;
    MIX_Audio* previous = mAudio[id].exchange(audio);
    if (previous)
    {
        mGeneration[id].fetch_add(1);
        Retire(previous);
    }
}

void SDLSoundManager::Retire(MIX_Audio* audio)
{
    if (audio == nullptr)
        return;
    if (OnMainThread())
    {
        // Instances are used on the main thread only, so none can be handing this audio to a track
        // right now; it is destroyed at once, after whatever other threads left behind.
        DestroyRetiredAudio();
        MIX_DestroyAudio(audio);
        return;
    }
    std::lock_guard<std::mutex> lock(mRetiredMutex);
    mRetired.push_back(audio);
    mHasRetired = true;
}

void SDLSoundManager::DestroyRetiredAudio()
{
    if (!mHasRetired.load())
        return;
    // The list is swapped out under the lock and destroyed after it, so a thread retiring audio
    // does not wait for the destruction.
    std::vector<MIX_Audio*> retired;
    {
        std::lock_guard<std::mutex> lock(mRetiredMutex);
        retired.swap(mRetired);
        mHasRetired = false;
    }
    for (MIX_Audio* audio : retired)
        MIX_DestroyAudio(audio);
}

void SDLSoundManager::SetVolume(double volume)
{
    mVolume = volume;
    for (std::unique_ptr<SDLSoundInstance>& channel : mChannels)
    {
        if (channel)
            channel->ApplyGain();
    }
}

bool SDLSoundManager::SetBaseVolume(int id, double baseVolume)
{
    if (!ValidId(id))
        return false;
    mBaseVolume[id] = baseVolume;
    return true;
}

bool SDLSoundManager::SetBasePan(int id, int basePan)
{
    if (!ValidId(id))
        return false;
    mBasePan[id] = basePan;
    return true;
}

void SDLSoundManager::ReapReleasedInstances()
{
    const uint32_t now = mHost.GetSoundTicks();
    // Unsigned subtraction stays right when the tick count wraps: from 4294967000 to 800 gives
    // 1096, so the sweep runs.
    if (now - mLastReapTime <= kReapIntervalMs)
        return;
    for (std::unique_ptr<SDLSoundInstance>& channel : mChannels)
    {
        if (channel && channel->IsReleased())
            channel.reset();
    }
    mLastReapTime = now;
}

SoundInstance* SDLSoundManager::GetSoundInstance(int id)
{
    if (!ValidId(id))
        return nullptr;
    if (OnMainThread())
        DestroyRetiredAudio();

    ReapReleasedInstances();

    // No instance is stolen: with every channel held, the sound is not played.
    std::unique_ptr<SDLSoundInstance>* free = nullptr;
    for (std::unique_ptr<SDLSoundInstance>& channel : mChannels)
    {
        // IsReleased also releases a finished auto-release instance, so its channel can be reused
        // here without waiting for the next sweep.
        if (!channel || channel->IsReleased())
        {
            channel.reset();
            free = &channel;
            break;
        }
    }
    if (free == nullptr)
        return nullptr;

    // The generation is read before the audio: a release between the two reads leaves an
    // instance that refuses to play, never one that holds destroyed audio under a current number.
    const uint32_t generation = mGeneration[id].load();
    MIX_Audio* audio = mAudio[id].load();
    if (audio == nullptr)
        return nullptr;

    *free = std::make_unique<SDLSoundInstance>(*this, id, audio, generation, mDuration[id].load());
    SDLSoundInstance* instance = free->get();
    // Base pan and volume are copied now; a later SetBasePan or SetBaseVolume on the id reaches
    // only instances made after it.
    instance->SetBasePan(mBasePan[id]);
    instance->SetBaseVolume(mBaseVolume[id]);
    return instance;
}

void SDLSoundManager::ReleaseChannels()
{
    // Instances go even when their callers have not released them, so pointers from
    // GetSoundInstance are invalid afterwards.
    for (std::unique_ptr<SDLSoundInstance>& channel : mChannels)
        channel.reset();
}

double SDLSoundManager::GetMasterVolume() const
{
    // This gain belongs to the mixer and covers all its tracks, whereas mVolume is multiplied into
    // each instance's own gain.
    return mMixer ? MIX_GetMixerGain(mMixer) : 0.0;
}

void SDLSoundManager::SetMasterVolume(double volume)
{
    if (mMixer)
        MIX_SetMixerGain(mMixer, static_cast<float>(volume));
}

void SDLSoundManager::StopAllSounds()
{
    for (std::unique_ptr<SDLSoundInstance>& channel : mChannels)
    {
        if (!channel)
            continue;
        channel->StopKeepingAutoRelease();
    }
}

int SDLSoundManager::GetFreeSoundId() const
{
    for (int id = 0; id < kMaxSounds; ++id)
    {
        if (mAudio[id].load() == nullptr)
            return id;
    }
    return -1;
}

int SDLSoundManager::GetNumSounds() const
{
    int count = 0;
    for (const std::atomic<MIX_Audio*>& audio : mAudio)
    {
        if (audio.load() != nullptr)
            ++count;
    }
    return count;
}

int SDLSoundManager::GetChannelsInUse() const
{
    int count = 0;
    for (const std::unique_ptr<SDLSoundInstance>& channel : mChannels)
    {
        if (channel)
            ++count;
    }
    return count;
}

int32_t SDLSoundManager::GetDuration(int id) const
{
    return ValidId(id) ? mDuration[id].load() : 0;
}

const std::string& SDLSoundManager::GetName(int id) const
{
    return ValidId(id) ? mName[id] : kNoName;
}

uint32_t SDLSoundManager::GetGeneration(int id) const
{
    return ValidId(id) ? mGeneration[id].load() : 0;
}

} // namespace Tavo
