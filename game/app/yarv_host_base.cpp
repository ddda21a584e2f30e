/*
 * Holds the sound forwards that need the full YarvApp definition, so the template header can do
 * without it.
 */
#include "game/app/yarv_host_base.h"

#include "game/app/yarv_app.h"

MusicPlayer* YarvMusicPlayer(YarvApp& app)
{
    return app.mMusicPlayer.get();
}

void YarvPlaySample(YarvApp& app, int32_t soundId)
{
    app.PlaySample(soundId);
}

void YarvPlaySoundEffect(YarvApp& app, int32_t kind)
{
    app.PlaySoundEffect(kind);
}
