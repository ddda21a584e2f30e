#include "game/app/yarv_saved_game_host.h"

#include "game/app/yarv_app.h"
#include "game/services/music_player.h"

MusicPlayer* YarvSavedGameHost::GetSavedGameMusic()
{
    return mApp.mMusicPlayer.get();
}

bool YarvSavedGameHost::WriteSavedGameFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Refused rather than saved under another name: the file names and what a resume looks for stay
    // as they are, and the player is told once, as for a full folder.
    if (mApp.HoldsUnkeptSavedGame(path))
        return mApp.RefuseHeldSavedGameWrite(path);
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
