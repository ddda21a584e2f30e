// Writes a save folder holding one player at an adventure level, through the game's own player
// list and profile writers, so that a scripted run can start past the first levels:
//   make_player SAVEDIR NAME LEVEL
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/util/paths.h"
#include "game/save/player_profile.h"
#include "game/save/profile_mgr.h"

int main(int argc, char** argv)
{
    int level = 0;
    const std::string levelText = argc == 4 ? argv[3] : "";
    const auto parsed = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
    if (argc != 4 || parsed.ec != std::errc() || level < 1 || level > 50)
    {
        std::fprintf(stderr, "usage: %s SAVEDIR NAME LEVEL (1 to 50)\n", argv[0]);
        return 2;
    }
    gUserDataFolder = std::string(argv[1]) + "/userdata/";
    std::error_code error;
    std::filesystem::create_directories(gUserDataFolder, error);
    if (error)
    {
        std::fprintf(stderr, "make_player: cannot make %s\n", gUserDataFolder.c_str());
        return 1;
    }
    ProfileMgr players;
    PlayerProfile* player = players.AddProfile(argv[2]);
    if (player == nullptr)
        return 1;
    player->mLevel = level;
    return player->SaveDetails() && players.Save() ? 0 : 1;
}
