// Loads arbitrary bytes as a saved game into a board made new for each input. The first byte picks
// the form: even, the rest is the whole file; odd, the rest is the payload, given a header with its
// length and checksum, so that the mutations reach the sections past the checksum. What loads is
// saved, loaded into another new board and saved again, to the same bytes. The effect sections find
// definitions to load against: every animation type (one of five tracks) and a particle type of two
// emitters, written to a temporary folder at the start.
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/music_player.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_format.h"
#include "tests/support/effect_fixtures.h"
#include "tests/support/headless_board_app.h"
#include "tests/fuzz/fuzz_support.h"

namespace
{
std::filesystem::path gFolder;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
}

std::vector<uint8_t> WithHeader(const uint8_t* payload, size_t size)
{
    std::vector<uint8_t> file(kSaveGameMagic, kSaveGameMagic + sizeof kSaveGameMagic);
    const uint32_t words[3] = {kSaveGameVersion, uint32_t(size), uint32_t(crc32(0L, payload, uInt(size)))};
    file.resize(kSaveGameHeaderBytes);
    std::memcpy(file.data() + sizeof kSaveGameMagic, words, sizeof words);
    file.insert(file.end(), payload, payload + size);
    return file;
}

// Loads into a new board and saves it again; empty when the file is refused.
std::vector<uint8_t> LoadAndSave(const std::vector<uint8_t>& file)
{
    Board& board = HeadlessNewBoard();
    MusicPlayer music(nullptr, nullptr);
    std::string failure;
    std::vector<uint8_t> saved;
    if (LoadSavedGame(board, file, &music, failure) && !BuildSavedGame(board, &music, saved))
        __builtin_trap();
    return saved;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    gFolder = std::filesystem::temp_directory_path() / ("tavo_fuzz_saved_game_" + std::to_string(getpid()));
    std::atexit(RemoveFolder);
    if (!TestSupport::InstallEffectDefinitions(gFolder))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> file =
        (data[0] & 1) != 0 ? WithHeader(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
    const std::vector<uint8_t> saved = LoadAndSave(file);
    if (saved.empty())
        return 0;
    if (LoadAndSave(saved) != saved)
        __builtin_trap();
    return 0;
}
