/*
 * Plays, fades and stops the loaded songs by driving one mixer track per song. Public calls look
 * the song up in mSongs under the music mutex, change its volume and fade fields, and pass the
 * result to the track. Starting a song goes through StartTrack, which also takes the mixer lock
 * because it touches the module that the audio thread renders. Fades only set a speed; Update does
 * the stepping, so without regular Update calls a fade never moves.
 */
#include "framework/audio/sdl_music_interface.h"

#include <algorithm>
#include <utility>

#include <SDL3/SDL_properties.h>
#include <SDL3_mixer/SDL_mixer.h>

namespace Tavo
{

SDLMusicInterface::SongEntry::~SongEntry()
{
    if (track)
        MIX_DestroyTrack(track);
    if (audio)
        MIX_DestroyAudio(audio);
    moduleStream.reset();
}

// Both handles are nulled in the source, so its destructor frees nothing after AddSong has moved
// the entry into mSongs. The ModuleStream itself stays at its heap address, which keeps the
// pointer held by the stream callback valid.
SDLMusicInterface::SongEntry::SongEntry(SongEntry&& other) noexcept
    : moduleStream(std::move(other.moduleStream)),
      audio(std::exchange(other.audio, nullptr)),
      track(std::exchange(other.track, nullptr)),
      volume(other.volume),
      fadeSpeed(other.fadeSpeed),
      maxVolume(other.maxVolume),
      stopWhenFaded(other.stopWhenFaded)
{
}

SDLMusicInterface::SDLMusicInterface(MIX_Mixer* mixer) : mMixer(mixer) {}

SDLMusicInterface::~SDLMusicInterface()
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    // Tracks are stopped and destroyed here, while the borrowed mixer must still exist.
    StopAllMusic();
    mSongs.clear();
}

// Callers hold the music mutex. The pointer stays good until that song is erased, since adding
// other songs does not move map nodes.
SDLMusicInterface::SongEntry* SDLMusicInterface::Find(int songId)
{
    auto found = mSongs.find(songId);
    return found == mSongs.end() ? nullptr : &found->second;
}

const SDLMusicInterface::SongEntry* SDLMusicInterface::Find(int songId) const
{
    auto found = mSongs.find(songId);
    return found == mSongs.end() ? nullptr : &found->second;
}

// The track hears the product of both volumes: mVolume 0.5 and a song volume of 0.5 give a gain of
// 0.25.
void SDLMusicInterface::ApplyGain(SongEntry& entry)
{
    if (entry.track)
        MIX_SetTrackGain(entry.track, static_cast<float>(static_cast<double>(mVolume) * entry.volume));
}

// Stop, rewind and play happen under one mixer lock, so the audio thread cannot render from a
// half-moved module. startPosition matters to modules only; a recorded song is moved with
// SetMusicTimeMs.
void SDLMusicInterface::StartTrack(SongEntry& entry, uint32_t startPosition, bool noLoop)
{
    MIX_LockMixer(mMixer);
    MIX_StopTrack(entry.track, 0);
    if (ModuleStream* module = entry.moduleStream.get())
    {
        // A module's repeating is done by libopenmpt: 0 plays once, -1 repeats endlessly.
        openmpt_module_set_repeat_count(module->module, noLoop ? 0 : -1);
        // Drops audio rendered before the restart, which would otherwise be heard ahead of the new
        // position.
        SDL_ClearAudioStream(module->stream);
        openmpt_module_set_position_seconds(module->module, 0.0);
        // 0x00100003 splits into order 3 and row 16.
        if (startPosition > 0)
            openmpt_module_set_position_order_row(module->module, static_cast<int32_t>(startPosition & 0xFFFF),
                                                  static_cast<int32_t>(startPosition >> 16));
    }
    // If no property set can be made, the track simply stays stopped.
    const SDL_PropertiesID options = SDL_CreateProperties();
    if (options != 0)
    {
        SDL_SetNumberProperty(options, MIX_PROP_PLAY_LOOPS_NUMBER, noLoop ? 0 : -1);
        MIX_PlayTrack(entry.track, options);
        SDL_DestroyProperties(options);
    }
    MIX_UnlockMixer(mMixer);
}

// Starts at full song volume and cancels a running fade. The gain is set before the track starts,
// so nothing is heard at the old level.
void SDLMusicInterface::PlayMusic(int songId, uint32_t startPosition, bool noLoop)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    SongEntry* entry = Find(songId);
    if (entry == nullptr)
        return;
    entry->volume = entry->maxVolume;
    entry->fadeSpeed = 0.0;
    // FadeOut and FadeOutAll overwrite this flag with their own choice.
    entry->stopWhenFaded = noLoop;
    ApplyGain(*entry);
    StartTrack(*entry, startPosition, noLoop);
}

bool SDLMusicInterface::SetMusicTimeMs(int songId, uint32_t milliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    SongEntry* entry = Find(songId);
    if (entry == nullptr || entry->moduleStream || entry->track == nullptr)
        return false;
    // The mixer positions tracks in sample frames: 2000 ms of a 44100 Hz song are 88200 frames. A
    // negative result means the time could not be converted.
    const Sint64 frames = MIX_TrackMSToFrames(entry->track, static_cast<Sint64>(milliseconds));
    return frames >= 0 && MIX_SetTrackPlaybackPosition(entry->track, frames);
}

void SDLMusicInterface::FadeIn(int songId, uint32_t startPosition, double speed, bool noLoop)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    SongEntry* entry = Find(songId);
    if (entry == nullptr)
        return;
    // The song rises from its current volume; the gain first changes at the next Update.
    entry->fadeSpeed = speed;
    entry->stopWhenFaded = noLoop;
    StartTrack(*entry, startPosition, noLoop);
}

// The volume drops to 0 as well, so a later FadeIn rises from silence, while PlayMusic goes back
// to maxVolume.
void SDLMusicInterface::StopMusic(int songId)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    SongEntry* entry = Find(songId);
    if (entry == nullptr)
        return;
    entry->volume = 0.0;
    MIX_StopTrack(entry->track, 0);
}

void SDLMusicInterface::ResumeMusic(int songId)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    if (SongEntry* entry = Find(songId))
        MIX_ResumeTrack(entry->track);
}

void SDLMusicInterface::PauseMusic(int songId)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    if (SongEntry* entry = Find(songId))
        MIX_PauseTrack(entry->track);
}

// StopMusic locks the mutex again, which works because it is recursive, and leaves the map
// unchanged, so the loop stays valid.
void SDLMusicInterface::StopAllMusic()
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    for (auto& [songId, entry] : mSongs)
        StopMusic(songId);
}

void SDLMusicInterface::UnloadMusic(int songId)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    if (Find(songId) == nullptr)
        return;
    StopMusic(songId);
    // Erasing runs the entry's destructor, which frees the track and then its audio or module.
    mSongs.erase(songId);
}

void SDLMusicInterface::UnloadAllMusic()
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    StopAllMusic();
    mSongs.clear();
}

void SDLMusicInterface::ResumeAllMusic()
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    for (auto& [songId, entry] : mSongs)
    {
        // Only paused tracks are resumed, so a stopped song stays stopped.
        if (MIX_TrackPaused(entry.track))
            MIX_ResumeTrack(entry.track);
    }
}

void SDLMusicInterface::PauseAllMusic()
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    for (auto& [songId, entry] : mSongs)
    {
        if (MIX_TrackPlaying(entry.track))
            MIX_PauseTrack(entry.track);
    }
}

// speed is the positive amount taken off at each Update. A song already at volume 0 keeps its fade
// speed and only takes over the flag.
void SDLMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    SongEntry* entry = Find(songId);
    if (entry == nullptr)
        return;
    if (entry->volume != 0.0)
        entry->fadeSpeed = -speed;
    entry->stopWhenFaded = stopWhenFaded;
}

void SDLMusicInterface::FadeOutAll(bool stopWhenFaded, double speed)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    for (auto& [songId, entry] : mSongs)
    {
        // There is no check for silence here: a song at volume 0 falls below 0 at the next Update
        // and, with stopWhenFaded, has its track stopped there.
        entry.fadeSpeed = -speed;
        entry.stopWhenFaded = stopWhenFaded;
    }
}

void SDLMusicInterface::SetSongVolume(int songId, double volume)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    SongEntry* entry = Find(songId);
    if (entry == nullptr)
        return;
    // A running fade goes on from this value.
    entry->volume = volume;
    ApplyGain(*entry);
}

void SDLMusicInterface::SetSongMaxVolume(int songId, double maxVolume)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    SongEntry* entry = Find(songId);
    if (entry == nullptr)
        return;
    entry->maxVolume = maxVolume;
    // Lowering the limit takes effect at once: volume 1.0 with a new limit of 0.5 becomes 0.5.
    // Raising it leaves the volume where it is.
    entry->volume = std::min(maxVolume, entry->volume);
    ApplyGain(*entry);
}

bool SDLMusicInterface::IsPlaying(int songId) const
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    const SongEntry* entry = Find(songId);
    // A paused song counts as playing; only a stopped or finished one does not.
    return entry != nullptr && (MIX_TrackPaused(entry->track) || MIX_TrackPlaying(entry->track));
}

void SDLMusicInterface::SetVolume(double volume)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    mVolume = static_cast<float>(volume);
    // Song volumes stay untouched, so their balance survives a change of the overall volume.
    for (auto& [songId, entry] : mSongs)
        ApplyGain(entry);
}

void SDLMusicInterface::Update()
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    for (auto& [songId, entry] : mSongs)
    {
        if (entry.fadeSpeed == 0.0)
            continue;
        entry.volume += entry.fadeSpeed;
        if (entry.volume > entry.maxVolume)
        {
            entry.volume = entry.maxVolume;
            entry.fadeSpeed = 0.0;
        }
        else if (entry.volume < 0.0)
        {
            // A volume that lands exactly on 0 keeps fading and ends at the next step.
            entry.volume = 0.0;
            entry.fadeSpeed = 0.0;
            // Without the flag the track keeps running silently, so a later volume change makes it
            // audible again further on.
            if (entry.stopWhenFaded)
                MIX_StopTrack(entry.track, 0);
        }
        ApplyGain(entry);
    }
}

// Returns a copy taken under the mutex, so the caller can read it without locking. Gain and loops
// come from the mixer and show what was really applied to the track.
std::optional<SDLMusicInterface::SongState> SDLMusicInterface::GetSongState(int songId) const
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    const SongEntry* entry = Find(songId);
    if (entry == nullptr)
        return std::nullopt;
    SongState state;
    state.isModule = entry->moduleStream != nullptr;
    state.volume = entry->volume;
    state.fadeSpeed = entry->fadeSpeed;
    state.maxVolume = entry->maxVolume;
    state.stopWhenFaded = entry->stopWhenFaded;
    state.gain = MIX_GetTrackGain(entry->track);
    state.loops = MIX_GetTrackLoops(entry->track);
    return state;
}

} // namespace Tavo
