// Reads a saved game of a level in progress into a board of the game, as the program would load it:
//   saved_game_check FILE
// Prints "saved game: loads, wave N of M, sun S" and exits 0 when the file is accepted; otherwise
// prints why and exits 1.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/util/file_read.h"
#include "game/app/music_player.h"
#include "game/save/saved_game.h"
#include "tests/support/headless_board_app.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> file;
    if (Tavo::ReadDiskFile(argv[1], file) != Tavo::FileReadResult::kOk)
    {
        std::printf("saved game: %s does not read\n", argv[1]);
        return 1;
    }
    Board& board = HeadlessNewBoard();
    MusicPlayer music(nullptr, nullptr);
    std::string failure;
    if (!LoadSavedGame(board, file, &music, failure))
    {
        std::printf("saved game: refused: %s\n", failure.c_str());
        return 1;
    }
    std::printf("saved game: loads, wave %d of %d, sun %d\n", board.mCurrentWave, board.mNumWaves, board.mSun);
    return 0;
}
