#include "game/app/yarv_music_host.h"

#include "game/app/yarv_app.h"

GameMode YarvMusicHost::GetGameMode() const
{
    return mApp.mGameMode;
}

int32_t YarvMusicHost::GetPlayerLevel() const
{
    return mApp.mProfile != nullptr ? mApp.mProfile->mLevel : 1;
}

// WAITING (board): the application holds no board yet, so no level is being played; once it does,
// these answer from the board's level, backdrop and Board::CountActiveZombies.
std::optional<int32_t> YarvMusicHost::GetBoardLevel() const
{
    return std::nullopt;
}

BackgroundType YarvMusicHost::GetBoardBackground() const
{
    return BACKGROUND_DAY;
}

int32_t YarvMusicHost::CountActiveZombies() const
{
    return 0;
}
