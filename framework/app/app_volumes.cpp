#include "framework/app/tavo_app_base.h"

namespace Tavo
{

void TavoAppBase::Mute(bool automatic)
{
    ++muteCount;
    if (automatic)
        ++autoMuteCount;
    // The stored volumes stay; the outputs now get 0.
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

void TavoAppBase::Unmute(bool automatic)
{
    if (muteCount > 0)
    {
        --muteCount;
        // An automatic unmute without an automatic mute before it must not take the count below 0:
        // the saved mute state is the difference of the two counts.
        if (automatic && autoMuteCount > 0)
            --autoMuteCount;
    }
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

void TavoAppBase::MuteMusicAndResetCursor()
{
    SetMusicVolume(0.0);
    forceDefaultCursor = true;
    EnforceCursor();
}

} // namespace Tavo
