#include <string>
#include <vector>

#include <fmt/format.h>

#include "framework/util/log.h"
#include "framework/util/paths.h"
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
    // Kept for the player rather than deleted by the new level that follows. A replay renames
    // nothing, and answers its writes as the recorded run's were answered.
    const bool keptAside = !KeepPlayerFileAside("Saved game", path, "holds neither format that can be read").empty();
    if (keptAside || demoPlaying)
        mUnkeptSavedGames.erase(path);
    else
        mUnkeptSavedGames.insert(path);
    return false;
}

bool YarvApp::HoldsUnkeptSavedGame(const std::string& path)
{
    const auto held = mUnkeptSavedGames.find(path);
    if (held == mUnkeptSavedGames.end())
        return false;
    if (PathExists(path))
        return true;
    // The player has moved or removed it: the name is free, and a file saved there later is a
    // level of this run, not the damaged one.
    mUnkeptSavedGames.erase(held);
    return false;
}

bool YarvApp::RefuseHeldSavedGameWrite(const std::string& path)
{
    // Only the run's first failure is told, so only then does this file give the reason.
    if (!mSaveFailureOwed && !mSaveFailureReported)
        mSaveFailureHeldBy = path;
    return RefuseWrite(path, "an unreadable saved game that could not be kept aside holds this name; moving it away "
                             "lets saving go on");
}

std::string YarvApp::SaveFailureText(std::string& logged) const
{
    if (mSaveFailureHeldBy.empty())
    {
        logged = "Told the player that saving failed";
        return FormatMessage("SAVE_FAILED_MESSAGE",
                             "Your progress could not be saved in '%s'. What was saved before is kept.",
                             gUserDataFolder);
    }
    logged = fmt::format("Told the player that saving failed: the damaged saved game '{}' holds its name; moving "
                         "it away lets saving go on",
                         mSaveFailureHeldBy);
    return FormatMessage("SAVE_HELD_MESSAGE",
                         "Your progress cannot be saved: the damaged saved game '%s' could not be set aside and "
                         "holds its name. Move it out of its folder and saving goes on.",
                         mSaveFailureHeldBy);
}

void YarvApp::DeleteSavedGames(int32_t mode)
{
    const uint32_t id = mProfile->mId;
    for (const std::string& path : {GetSaveGameFileName(mode, id), GetLegacySaveGameFileName(mode, id)})
    {
        if (!HoldsUnkeptSavedGame(path))
            DeletePlayerFile(path);
    }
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
