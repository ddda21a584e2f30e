#include <vector>

#include <SDL3/SDL_iostream.h>
#include <SDL3_mixer/SDL_mixer.h>

#include "framework/audio/sdl_music_interface.h"
#include "framework/files/pak_file_read.h"
#include "framework/util/strings.h"

namespace Tavo
{

namespace
{
constexpr int32_t kDefaultSampleRate = 44100;
} // namespace

bool SDLMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
        if (mMixer == nullptr)
            return false;
        if (Find(songId) != nullptr)
            return true;
    }
    // Every song comes through the file system, so it is found in the archive like any other data.
    std::vector<uint8_t> bytes;
    if (ReadPakFile(fileName, bytes) != FileReadResult::kOk || bytes.empty())
        return false;
    return LoadMusicFromMemory(songId, bytes.data(), bytes.size(), SongExtension(fileName));
}

bool SDLMusicInterface::LoadMusicFromMemory(int songId, const void* bytes, size_t count, const std::string& extension)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
        if (mMixer == nullptr || bytes == nullptr || count == 0)
            return false;
        if (Find(songId) != nullptr)
            return true;
    }

    // Parsed and decoded without the music mutex: the main thread keeps fading and playing songs
    // while the loading thread reads the next one.
    SongEntry entry;
    if (EqualsIgnoringCase(extension, "mo3"))
    {
        SDL_AudioSpec format{};
        const int32_t sampleRate = MIX_GetMixerFormat(mMixer, &format) ? format.freq : kDefaultSampleRate;
        entry.moduleStream = ParseModule(bytes, count, sampleRate);
        if (entry.moduleStream == nullptr)
            return false;
    }
    else
    {
        SDL_IOStream* stream = SDL_IOFromConstMem(bytes, count);
        if (stream == nullptr)
            return false;
        // Not predecoded, but the mixer keeps its own copy of the file's bytes.
        entry.audio = MIX_LoadAudio_IO(mMixer, stream, false, true);
        if (entry.audio == nullptr)
            return false;
    }

    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    // Another thread may have loaded the id meanwhile; the song it loaded stays.
    if (Find(songId) != nullptr)
        return true;
    return AddSong(songId, std::move(entry));
}

std::unique_ptr<SDLMusicInterface::ModuleStream> SDLMusicInterface::ParseModule(const void* bytes, size_t count,
                                                                                int32_t sampleRate)
{
    return ModuleStream::Create(bytes, count, sampleRate);
}

bool SDLMusicInterface::AddSong(int songId, SongEntry&& entry)
{
    entry.track = MIX_CreateTrack(mMixer);
    if (entry.track == nullptr)
        return false;
    const bool attached = entry.moduleStream ? MIX_SetTrackAudioStream(entry.track, entry.moduleStream->stream)
                                             : MIX_SetTrackAudio(entry.track, entry.audio);
    if (!attached || !MIX_TagTrack(entry.track, "music"))
        return false;
    SongEntry& added = mSongs.emplace(songId, std::move(entry)).first->second;
    ApplyGain(added);
    return true;
}

} // namespace Tavo
