#include "game/app/yarv_saved_game_host.h"

#include "game/app/yarv_app.h"
#include "game/services/music_player.h"

MusicPlayer* YarvSavedGameHost::GetSavedGameMusic()
{
    return mApp.mMusicPlayer.get();
}

bool YarvSavedGameHost::WriteSavedGameFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return mApp.WriteBufferToFile(path, bytes.data(), static_cast<int64_t>(bytes.size()));
}

bool YarvSavedGameHost::ReadSavedGameFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    return mApp.ReadDiskFileRecorded(path, bytes) == Tavo::FileReadResult::kOk;
}

void YarvSavedGameHost::StartPlayingLoadedGame()
{
    mApp.mGameScene = SCENE_PLAYING;
}
