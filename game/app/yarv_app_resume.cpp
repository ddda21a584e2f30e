#include <string>
#include <vector>

#include "framework/util/log.h"
#include "game/services/music_player.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/player/player_files.h"

bool YarvApp::ResumeSavedGame()
{
    // A board still open ends with its own result; the boards made here start with none, so a
    // failed load's KillBoard cannot take a stale win or loss as leave to delete the files still to
    // be tried.
    KillBoard();
    mBoardResult = BOARDRESULT_NONE;
    const std::string v4 = GetSaveGameFileName(mGameMode, mProfile->mId);
    const std::string legacy = GetLegacySaveGameFileName(mGameMode, mProfile->mId);
    if (mMusicPlayer)
        mMusicPlayer->StopAll();

    if (FileExists(v4) && LoadSavedGameFile(v4))
    {
        AfterSavedGameLoaded();
        return true;
    }
    if (!FileExists(legacy) || !LoadSavedGameFile(legacy))
        return false;
    AfterSavedGameLoaded();
    // The older file stays until the level is safe in the current format; a replay still needs it.
    if (mSavedGameLoader->SaveGameV4(*mBoard, v4))
        DeletePlayerFile(legacy);
    return true;
}

bool YarvApp::LoadSavedGameFile(const std::string& path)
{
    MakeNewBoard();
    std::string failure;
    if (mSavedGameLoader->LoadGameV4(*mBoard, path, failure))
    {
        LogFormatted("Loaded save game (v4)");
        return true;
    }
    std::vector<uint8_t> bytes;
    if (ReadDiskFileRecorded(path, bytes) == Tavo::FileReadResult::kOk && HasLegacySaveHeader(bytes))
    {
        // A fresh board: the first attempt may have filled part of the one it was given.
        MakeNewBoard();
        std::string legacyFailure;
        if (mSavedGameLoader->LoadLegacyBoard(*mBoard, bytes, legacyFailure))
        {
            LogFormatted("Loaded save game (legacy)");
            mSavedGameLoader->RestoreAfterLoad(*mBoard);
            mGameScene = SCENE_PLAYING;
            return true;
        }
        // The file has the older header: the current reader's "not a saved game" says nothing.
        LogFormatted("Older saved game was not loaded: {}", legacyFailure);
    }
    else if (!failure.empty())
        LogFormatted("Saved game '{}' was not loaded: {}", path, failure);
    KillBoard();
    // Kept for the player rather than deleted by the new level that follows.
    KeepPlayerFileAside(path, "is not a saved game either format can read");
    return false;
}

void YarvApp::AfterSavedGameLoaded()
{
    // The line the save logs, with the state as the file brought it back.
    LogFormatted("Resumed the level: state {:016x}", SavedStateHash(*mBoard));
    mBoard->LoadBackgroundImages();
    ResetFrameTiming();
    mBoard->ResetFrameRateSample();
    mBoard->RaiseDialogsAboveBoard();
    if (mBoard->mStageCleared)
        mBoardResult = BOARDRESULT_WON;
    DoContinueDialog();
}

void YarvApp::ResetFrameTiming()
{
    lastTick = clock->GetTicks();
    timeOwed = 0.0;
}
