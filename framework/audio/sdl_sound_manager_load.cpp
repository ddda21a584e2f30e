/*
 * Finds a sound's file by trying the extensions in order, decodes it and publishes it with its
 * length in milliseconds; a file that is missing, empty or cannot be decoded only moves the search
 * on to the next extension.
 */
#include <cstdint>
#include <vector>

#include <SDL3/SDL_iostream.h>
#include <SDL3_mixer/SDL_mixer.h>

#include "framework/audio/sdl_sound_manager.h"
#include "framework/files/pak_file_read.h"

namespace Tavo
{

namespace
{
constexpr const char* kSoundExtensions[] = {".wav", ".mp3", ".ogg", ".au"};
} // namespace

bool SDLSoundManager::LoadSoundFile(int id, const std::string& name)
{
    for (const char* extension : kSoundExtensions)
    {
        std::vector<uint8_t> bytes;
        if (ReadPakFile(name + extension, bytes) != FileReadResult::kOk || bytes.empty())
            continue;

        SDL_IOStream* stream = SDL_IOFromConstMem(bytes.data(), bytes.size());
        if (stream == nullptr)
            continue;
        // Decoded whole now, so playing costs a track set-up only; the mixer keeps no reference to
        // the bytes.
        MIX_Audio* audio = MIX_LoadAudio_IO(mMixer, stream, true, true);
        if (audio == nullptr)
            continue;

        const int64_t milliseconds = MIX_AudioFramesToMS(audio, MIX_GetAudioDuration(audio));
        // An unknown or endless length comes back negative and is stored as 0, as is one under a
        // millisecond; 3000000000 ms would be held at 2147483647.
        int32_t duration = 0;
        if (milliseconds >= 1)
            duration = milliseconds > INT32_MAX ? INT32_MAX : static_cast<int32_t>(milliseconds);
        Publish(id, audio, duration);
        return true;
    }
    return false;
}

} // namespace Tavo
