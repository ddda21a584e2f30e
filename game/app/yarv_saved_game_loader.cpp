#include "game/app/yarv_saved_game_loader.h"

#include "effects/core/effect_system.h"
#include "framework/util/log.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_legacy.h"

bool YarvSavedGameLoader::LoadGameV4(Board& board, const std::string& path)
{
    return ::LoadGameV4(mApp, board, path);
}

bool YarvSavedGameLoader::LoadLegacyBoard(Board& board, const std::vector<uint8_t>& bytes)
{
    if (!mApp.mEffectSystem)
        return false;
    std::string failure;
    if (LoadLegacySavedGame(board, *mApp.mEffectSystem, bytes, mApp.mMusicPlayer.get(), failure))
        return true;
    LogFormatted("Older saved game was not loaded: {}", failure);
    return false;
}

void YarvSavedGameLoader::RestoreAfterLoad(Board& board)
{
    board.RestoreAfterLoad();
}

bool YarvSavedGameLoader::SaveGameV4(Board& board, const std::string& path)
{
    return ::SaveGameV4(mApp, board, path);
}
