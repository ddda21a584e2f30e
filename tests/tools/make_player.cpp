// Writes a save folder holding one player at an adventure level, through the game's own player
// list and profile writers, so that a scripted run can start past the first levels:
//   make_player SAVEDIR NAME LEVEL [finished [minigames]]
// With "finished" the player has finished the adventure once; with "minigames" as well, the player
// also holds every mini-game's trophy, so that every card of that page is open.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/util/paths.h"
#include "game/data/challenge_table.h"
#include "game/save/player_profile.h"
#include "game/save/profile_mgr.h"

int main(int argc, char** argv)
{
    int level = 0;
    const std::string levelText = argc >= 4 ? argv[3] : "";
    const auto parsed = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
    const bool finished = argc >= 5 && std::string(argv[4]) == "finished";
    const bool miniGames = argc == 6 && std::string(argv[5]) == "minigames";
    if ((argc != 4 && !finished) || (argc == 6 && !miniGames) || argc > 6 || parsed.ec != std::errc() || level < 1 ||
        level > 50)
    {
        std::fprintf(stderr, "usage: %s SAVEDIR NAME LEVEL (1 to 50) [finished [minigames]]\n", argv[0]);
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
    if (miniGames)
    {
        for (const ChallengeDefinition& row : ChallengeTable)
        {
            if (row.mPage == CHALLENGE_PAGE_CHALLENGE)
                player->mChallengeRecords[size_t(row.mChallengeMode)] = 1;
        }
    }
    return player->SaveDetails() && players.Save() ? 0 : 1;
}
