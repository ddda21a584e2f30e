/*
 * Connects the saved-game loader interface to the functions that do the work, handing them the
 * application's file host, effect system and music player.
 */
#include "game/app/yarv_saved_game_loader.h"

#include "effects/core/effect_system.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_legacy.h"

bool YarvSavedGameLoader::LoadGameV4(Board& board, const std::string& path, std::string& failure)
{
    // The leading :: reaches the free function; without it the name would find this method.
    return ::LoadGameV4(mApp.mSavedGameHost, board, path, failure);
}

bool YarvSavedGameLoader::LoadLegacyBoard(Board& board, const std::vector<uint8_t>& bytes, std::string& failure)
{
    // The legacy loader takes the effect system by reference, so a missing one is refused before
    // the dereference, with the board untouched.
    if (!mApp.mEffectSystem)
    {
        failure = "there is no effect system to load into";
        return false;
    }
    return LoadLegacySavedGame(board, *mApp.mEffectSystem, bytes, mApp.mMusicPlayer.get(), failure);
}

void YarvSavedGameLoader::RestoreAfterLoad(Board& board)
{
    board.RestoreAfterLoad();
}

bool YarvSavedGameLoader::SaveGameV4(Board& board, const std::string& path)
{
    return ::SaveGameV4(mApp.mSavedGameHost, board, path);
}
