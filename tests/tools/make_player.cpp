// Writes a save folder holding one player at an adventure level, through the game's own player
// list and profile writers, so that a scripted run can start past the first levels:
//   make_player SAVEDIR NAME LEVEL [finished [MODE...]]
// With "finished" the player has finished the adventure once; each MODE after it (a game mode
// number, 1 to 100) gets a record of 1: the trophy of a mini-game or puzzle, so that the cards
// that trophy opens are open.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "framework/util/paths.h"
#include "game/save/player_profile.h"
#include "game/save/profile_mgr.h"

int main(int argc, char** argv)
{
    int level = 0;
    const std::string levelText = argc >= 4 ? argv[3] : "";
    const auto parsed = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
    const bool finished = argc >= 5 && std::string(argv[4]) == "finished";
    std::vector<int> trophies;
    bool modesValid = true;
    for (int i = 5; i < argc; ++i)
    {
        const std::string modeText = argv[i];
        int mode = 0;
        const auto read = std::from_chars(modeText.data(), modeText.data() + modeText.size(), mode);
        modesValid = modesValid && read.ec == std::errc() && read.ptr == modeText.data() + modeText.size() &&
                     mode >= 1 && mode < PlayerProfile::kNumChallengeRecords;
        trophies.push_back(mode);
    }
    if ((argc != 4 && !finished) || parsed.ec != std::errc() || level < 1 || level > 50 || !modesValid)
    {
        std::fprintf(stderr, "usage: %s SAVEDIR NAME LEVEL (1 to 50) [finished [MODE (1 to 100)...]]\n", argv[0]);
        return 2;
    }
    // As the program takes "-savedir": the player files go into its "userdata" folder.
    gUserDataFolder = std::string(argv[1]) + "/";
    std::error_code error;
    std::filesystem::create_directories(gUserDataFolder + "userdata", error);
    if (error)
    {
        std::fprintf(stderr, "make_player: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    ProfileMgr players;
    PlayerProfile* player = players.AddProfile(argv[2]);
    if (player == nullptr)
        return 1;
    player->mLevel = level;
    if (finished)
        player->FinishedAdventure() = 1;
    for (const int mode : trophies)
        player->mChallengeRecords[mode] = 1;
    return player->SaveDetails() && players.Save() ? 0 : 1;
}
