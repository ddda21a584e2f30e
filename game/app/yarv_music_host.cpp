/*
 * Tells the music player about the game's mode, level, background and zombies, with a fallback
 * wherever the profile or board may be absent.
 */
#include "game/app/yarv_music_host.h"

#include "game/app/yarv_app.h"
#include "game/board/board.h"

GameMode YarvMusicHost::GetGameMode() const
{
    return mApp.mGameMode;
}

int32_t YarvMusicHost::GetPlayerLevel() const
{
    // Without a profile the player counts as being on level 1.
    return mApp.mProfile != nullptr ? mApp.mProfile->mLevel : 1;
}

std::optional<int32_t> YarvMusicHost::GetBoardLevel() const
{
    // An empty optional keeps having no board distinct from any level number.
    if (mApp.mBoard == nullptr)
        return std::nullopt;
    return mApp.mBoard->mLevel;
}

BackgroundType YarvMusicHost::GetBoardBackground() const
{
    return mApp.mBoard != nullptr ? mApp.mBoard->mBackground : BACKGROUND_DAY;
}

int32_t YarvMusicHost::CountActiveZombies() const
{
    return mApp.mBoard != nullptr ? mApp.mBoard->CountActiveZombies() : 0;
}
