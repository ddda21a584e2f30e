// Loads arbitrary bytes as a saved game into the one board the process keeps. The first byte picks
// the form: odd, the rest is the payload, given a header with its length and checksum, so that the
// mutations reach the sections past the checksum; 2 modulo 4, the rest follows the older format's
// header and a new board's image (22 KB, more than a run's input), so that the mutations reach its
// pools, links and objects; else the rest is the whole file. What loads is saved, loaded again and
// saved again, to the same bytes. The effect sections find definitions to load against: every
// animation type (one of five tracks) and a particle type of two emitters, written to a temporary
// folder at the start.
//
// A board made for each load spends more time clearing four pools of a thousand records than the
// load takes. The board is made once instead and put back between loads the way a resume fills a
// new board: a refused file is rolled back by the loader itself, and a loaded one is emptied and
// given the new board's own saved game. The rollback is checked, not trusted: after a refused file
// the board must save to the new board's bytes again. Saving costs about what a load does, so only
// every 64th refused file is checked, the first one among them, so that a crash found this way
// comes back when its input is run alone.
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/services/music_player.h"
#include "game/save/saved_game_loader.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_format.h"
#include "game/save/saved_game_legacy.h"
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

// The older format's header and the image of a new board's members, each chunk at its offset.
std::vector<uint8_t> LegacyHead(Board& board)
{
    DataWriter chunks;
    SaveSyncContext context = SaveSyncContext::ForWriting(chunks);
    SyncBoardSection(context, board);
    std::vector<uint8_t> image(kLegacyBoardImageBytes, 0);
    ForEachSaveRecord(std::span<const uint8_t>(chunks.Bytes()).subspan(4),
                      [&](uint32_t id, std::span<const uint8_t> bytes) {
                          const size_t offset = LegacyBoardChunkOffset(id);
                          std::memcpy(image.data() + offset, bytes.data(), std::min(bytes.size(), image.size() - offset));
                          return true;
                      });
    DataWriter file;
    for (uint32_t word : {kLegacySaveMagic, kLegacySaveVersion, LegacySaveBuildTag(), uint32_t(image.size())})
        file.WriteInt32(int32_t(word));
    file.WriteBytes(image.data(), image.size());
    return file.Bytes();
}

std::vector<uint8_t> gLegacyHead;

std::vector<uint8_t> WithLegacyBoard(const uint8_t* rest, size_t size)
{
    std::vector<uint8_t> file = gLegacyHead;
    file.insert(file.end(), rest, rest + size);
    return file;
}

std::vector<uint8_t> gNewBoardFile;

constexpr uint32_t kCheckEveryRefused = 64;
uint32_t gRefused = 0;

// A refused file must leave the board as it was made: it saves to the new board's bytes.
void CheckRolledBack(Board& board, const char* format)
{
    if (gRefused++ % kCheckEveryRefused != 0)
        return;
    std::vector<uint8_t> saved;
    if (!BuildSavedGame(board, nullptr, saved))
        __builtin_trap();
    if (saved != gNewBoardFile)
    {
        const auto differ = std::mismatch(saved.begin(), saved.end(), gNewBoardFile.begin(), gNewBoardFile.end());
        std::fprintf(stderr, "A refused %s file left the board changed: it saves to %zu bytes, not %zu, from byte %zu\n",
                     format, saved.size(), gNewBoardFile.size(), size_t(differ.first - saved.begin()));
        std::abort();
    }
}

// Empties the pools and effects a load filled and loads the new board's file over them.
void PutBackNewBoard(Board& board)
{
    board.FreeAllObjects();
    HeadlessBoardApp().mEffectSystem->FreeAll();
    std::string failure;
    MusicPlayer music(nullptr, nullptr);
    if (!LoadSavedGame(board, gNewBoardFile, &music, failure))
        __builtin_trap();
}

// Loads into the board as it was made and saves it again; empty when the file is refused. The
// board is as it was made again afterwards.
std::vector<uint8_t> LoadAndSave(const std::vector<uint8_t>& file, bool legacy = false)
{
    Board& board = *HeadlessBoardApp().mBoard;
    MusicPlayer music(nullptr, nullptr);
    std::string failure;
    std::vector<uint8_t> saved;
    const bool loaded = legacy ? LoadLegacySavedGame(board, *HeadlessBoardApp().mEffectSystem, file, &music, failure)
                               : LoadSavedGame(board, file, &music, failure);
    if (!loaded)
    {
        CheckRolledBack(board, legacy ? "older" : "current");
        return saved;
    }
    if (!BuildSavedGame(board, &music, saved))
        __builtin_trap();
    PutBackNewBoard(board);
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
    Board& board = HeadlessNewBoard();
    gLegacyHead = LegacyHead(board);
    if (!BuildSavedGame(board, nullptr, gNewBoardFile))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool legacy = (data[0] & 3) == 2;
    std::vector<uint8_t> file;
    if ((data[0] & 1) != 0)
        file = WithHeader(data + 1, size - 1);
    else if (legacy)
        file = WithLegacyBoard(data + 1, size - 1);
    else
        file.assign(data + 1, data + size);
    const std::vector<uint8_t> saved = LoadAndSave(file, legacy);
    if (saved.empty())
        return 0;
    if (LoadAndSave(saved) != saved)
        __builtin_trap();
    return 0;
}
