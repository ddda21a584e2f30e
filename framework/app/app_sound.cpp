/*
 * Plays sounds through the sound manager and sets the volumes. Without a manager, playing does
 * nothing and the master volume reads 0. The setters store the requested volume before touching an
 * output, so Mute and Unmute can call them again with the stored value.
 */
#include "framework/app/tavo_app_base.h"
#include "framework/audio/sdl_music_interface.h"

namespace Tavo
{

MusicInterface* TavoAppBase::CreateMusicInterface()
{
    return new SDLMusicInterface(soundManager ? soundManager->GetMixer() : nullptr);
}

void TavoAppBase::PlaySample(int soundId)
{
    if (!soundManager)
        return;
    if (SoundInstance* instance = soundManager->GetSoundInstance(soundId))
        instance->Play(false, true);
}

void TavoAppBase::PlaySamplePan(int soundId, int pan)
{
    if (!soundManager)
        return;
    if (SoundInstance* instance = soundManager->GetSoundInstance(soundId))
    {
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

double TavoAppBase::GetMasterVolume() const
{
    return soundManager ? soundManager->GetMasterVolume() : 0.0;
}

void TavoAppBase::SetMasterVolume(double volume)
{
    sfxVolume = volume;
    if (soundManager)
        soundManager->SetMasterVolume(volume);
}

void TavoAppBase::SetMusicVolume(double volume)
{
    musicVolume = volume;
    // While a mute is held the output gets 0, but musicVolume keeps the requested level for the
    // last Unmute to restore.
    if (musicInterface)
        musicInterface->SetVolume(muteCount > 0 ? 0.0 : volume);
}

void TavoAppBase::SetSfxVolume(double volume)
{
    sfxVolume = volume;
    if (soundManager)
        soundManager->SetVolume(muteCount > 0 ? 0.0 : volume);
}

} // namespace Tavo
