// Reads a saved game of a level in progress into a board of the game, as the program would load it:
//   saved_game_check FILE [RESOURCE-FOLDER]
// Prints "saved game: loads, wave N of M, sun S" and exits 0 when the file is accepted; otherwise
// prints why and exits 1. A saved game refuses effects without their definitions: given the
// program's resource folder, the checker reads the animation, particle and trail definitions from
// it as the program does (every image they name stands in as one small image), its compiled caches
// going to a temporary folder.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/definitions/definition_resources.h"
#include "effects/definitions/error_box.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/file_read.h"
#include "framework/util/paths.h"
#include "game/services/music_player.h"
#include "game/save/saved_game.h"
#include "tests/support/headless_board_app.h"

namespace
{
class StandInImages : public DefinitionResources
{
public:
    StandInImages() { mImage.Create(4, 4); }
    Tavo::Image* FindImage(const std::string&) override { return &mImage; }
    Tavo::Image* LoadImageFile(const std::string&, const std::string&) override { return &mImage; }
    Tavo::_Font* FindFont(const std::string&) override { return nullptr; }
    bool FindImageId(const Tavo::Image*, std::string&) override { return false; }
    bool FindFontId(const Tavo::_Font*, std::string&) override { return false; }

private:
    Tavo::MemoryImage mImage;
};

// The definitions the loader checks effects against; false when one of them does not load.
bool LoadDefinitions(const std::string& folder, const std::filesystem::path& caches)
{
    static StandInImages images;
    SetDefinitionResources(&images);
    gResourceFolder = folder + "/";
    gUserDataFolder = caches.string() + "/";
    InitReanimDefinitions();
    if (!LoadTrailDefinition(g_trailDefinitions[TRAIL_ICE], gTrailFileTable[TRAIL_ICE].mFileName))
        return false;
    for (int32_t type = 0; type < NUM_PARTICLES; ++type)
        if (!LoadParticleDefinition(g_particleDefinitions[type], gParticleFileTable[type].mFileName))
            return false;
    return true;
}

int Check(const std::vector<uint8_t>& file)
{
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
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: %s FILE [RESOURCE-FOLDER]\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> file;
    if (Tavo::ReadDiskFile(argv[1], file) != Tavo::FileReadResult::kOk)
    {
        std::printf("saved game: %s does not read\n", argv[1]);
        return 1;
    }
    const std::filesystem::path caches =
        std::filesystem::temp_directory_path() / ("saved_game_check_" + std::to_string(getpid()));
    int result = 1;
    try
    {
        if (argc == 3 && !LoadDefinitions(argv[2], caches))
            std::printf("saved game: the definitions under %s do not load\n", argv[2]);
        else
            result = Check(file);
    }
    catch (const ErrorBoxError& error)
    {
        std::printf("saved game: %s\n", error.Message().c_str());
    }
    HeadlessBoardApp().mEffectSystem->FreeAll();
    std::error_code ignored;
    std::filesystem::remove_all(caches, ignored);
    return result;
}
