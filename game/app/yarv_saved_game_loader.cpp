#include "game/app/yarv_saved_game_loader.h"

#include "game/board/board.h"
#include "game/save/saved_game.h"

bool YarvSavedGameLoader::LoadGameV4(Board& board, const std::string& path)
{
    return ::LoadGameV4(mApp, board, path);
}

bool YarvSavedGameLoader::LoadLegacyBoard(Board&, const std::vector<uint8_t>&)
{
    // waiting: the older format's reader; until then no such file is read.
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
