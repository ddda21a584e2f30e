/*
 * Builds tracker modules and feeds their sound to the mixer. Create parses the bytes and ties the
 * module to an audio stream, whose callback renders more audio whenever the mixer's thread asks
 * for it. The position and channel calls reach the same module from other threads, so they take
 * the music mutex first and then the mixer lock, which keeps the callback out while they work.
 */
#include <algorithm>

#include <SDL3_mixer/SDL_mixer.h>

#include "framework/audio/sdl_music_interface.h"
#include "framework/util/log.h"

namespace Tavo
{

namespace
{
// One stereo frame is two floats, 8 bytes.
constexpr int kBytesPerFrame = 2 * static_cast<int>(sizeof(float));
} // namespace

// The stream goes first because its callback renders from the module. The null checks let this
// clean up an object that Create abandoned halfway.
SDLMusicInterface::ModuleStream::~ModuleStream()
{
    if (stream)
        SDL_DestroyAudioStream(stream);
    if (moduleExt)
        openmpt_module_ext_destroy(moduleExt);
}

std::unique_ptr<SDLMusicInterface::ModuleStream> SDLMusicInterface::ModuleStream::Create(const void* bytes,
                                                                                        size_t count,
                                                                                        int32_t sampleRate)
{
    // Each early return below destroys this object and with it whatever was already made.
    auto result = std::make_unique<ModuleStream>();
    result->sampleRate = sampleRate;

    int error = 0;
    const char* errorMessage = nullptr;
    // Silent: the one line below reports the failure, libopenmpt would add its own on stderr.
    result->moduleExt = openmpt_module_ext_create_from_memory(bytes, count, openmpt_log_func_silent, nullptr,
                                                              nullptr, nullptr, &error, &errorMessage, nullptr);
    if (result->moduleExt == nullptr)
    {
        LogWithCString("Failed to load MOD music: {}", errorMessage ? errorMessage : "unknown error");
        openmpt_free_string(errorMessage);
        return nullptr;
    }
    openmpt_free_string(errorMessage);

    result->module = openmpt_module_ext_get_module(result->moduleExt);
    if (result->module == nullptr ||
        !openmpt_module_ext_get_interface(result->moduleExt, LIBOPENMPT_EXT_C_INTERFACE_INTERACTIVE,
                                          &result->interactive, sizeof(result->interactive)))
        return nullptr;

    // Endless until StartTrack sets the count for the actual play.
    openmpt_module_set_repeat_count(result->module, -1);
    // With this off, a jump does not work out which earlier samples would still be sounding.
    openmpt_module_ctl_set_boolean(result->module, "seek.sync_samples", 0);

    // Rendered at the mixer's own rate, so the stream converts nothing.
    const SDL_AudioSpec format{SDL_AUDIO_F32LE, 2, sampleRate};
    result->stream = SDL_CreateAudioStream(&format, &format);
    // The callback gets the raw address, which stays the same when the unique_ptr is handed on.
    if (result->stream == nullptr ||
        !SDL_SetAudioStreamGetCallback(result->stream, ModuleStreamCallback, result.get()))
        return nullptr;
    return result;
}

void SDLCALL SDLMusicInterface::ModuleStreamCallback(void* userdata, SDL_AudioStream* stream, int additionalAmount,
                                                     int)
{
    ModuleStream& module = *static_cast<ModuleStream*>(userdata);
    int wanted = additionalAmount;
    while (wanted > 0)
    {
        // Requests are cut to the buffer size: 20000 bytes are 2500 frames, rendered as 2048 and
        // then 452. A rest smaller than one frame gives 0 and ends the loop.
        const int frames = std::min(wanted / kBytesPerFrame, kRenderFrames);
        if (frames == 0)
            break;
        // Nothing rendered: a module that does not repeat has ended.
        const size_t rendered = openmpt_module_read_interleaved_float_stereo(
            module.module, module.sampleRate, static_cast<size_t>(frames), module.renderBuffer.data());
        if (rendered == 0)
            break;
        const int bytes = static_cast<int>(rendered) * kBytesPerFrame;
        if (!SDL_PutAudioStreamData(stream, module.renderBuffer.data(), bytes))
            break;
        wanted -= bytes;
    }
}

// Null both for an id that is not loaded and for a recorded song. Callers hold the music mutex
// while they use the result.
SDLMusicInterface::ModuleStream* SDLMusicInterface::FindModule(int songId) const
{
    const SongEntry* entry = Find(songId);
    return entry ? entry->moduleStream.get() : nullptr;
}

int SDLMusicInterface::GetMusicOrder(int songId) const
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    ModuleStream* module = FindModule(songId);
    if (module == nullptr)
        return -1;
    // Order and row are read under one lock, so they belong to the same moment.
    MIX_LockMixer(mMixer);
    const int32_t order = openmpt_module_get_current_order(module->module);
    const int32_t row = openmpt_module_get_current_row(module->module);
    MIX_UnlockMixer(mMixer);
    // Order 3 and row 16 give 0x00100003, the same form that PlayMusic and SetMusicOrder take.
    return static_cast<int>((static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(order) & 0xFFFF));
}

// Unlike StartTrack, this leaves the stream's contents alone, so audio already rendered still
// plays before the new position is heard.
bool SDLMusicInterface::SetMusicOrder(int songId, uint32_t position)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    ModuleStream* module = FindModule(songId);
    if (module == nullptr)
        return false;
    MIX_LockMixer(mMixer);
    openmpt_module_set_position_order_row(module->module, static_cast<int32_t>(position & 0xFFFF),
                                          static_cast<int32_t>(position >> 16));
    MIX_UnlockMixer(mMixer);
    return true;
}

bool SDLMusicInterface::SetChannelVolume(int songId, int channel, double volume)
{
    std::lock_guard<std::recursive_mutex> lock(mMusicMutex);
    ModuleStream* module = FindModule(songId);
    // The function pointer is checked too, as the interface struct may leave it null.
    if (module == nullptr || module->interactive.set_channel_volume == nullptr)
        return false;
    MIX_LockMixer(mMixer);
    module->interactive.set_channel_volume(module->moduleExt, channel, volume);
    MIX_UnlockMixer(mMixer);
    return true;
}

} // namespace Tavo
