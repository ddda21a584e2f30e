// Writes a save folder holding one player at an adventure level, through the game's own player
// list and profile writers, so that a scripted run can start past the first levels:
//   make_player SAVEDIR NAME LEVEL [finished [WINS]]
// With "finished" the player has finished the adventure once; WINS more gives him the trophies of
// that many mini-games, the first of the page, which open the cards after them.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/util/paths.h"
#include "game/save/player_profile.h"
#include "game/save/profile_mgr.h"

namespace
{
// The mini-games page holds the modes from this one on, in page order.
constexpr int kFirstMiniGame = 16;
constexpr int kMiniGames = 20;
} // namespace

int main(int argc, char** argv)
{
    int level = 0;
    const std::string levelText = argc >= 4 ? argv[3] : "";
    const auto parsed = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
    const bool finished = (argc == 5 || argc == 6) && std::string(argv[4]) == "finished";
    int wins = 0;
    const std::string winsText = argc == 6 ? argv[5] : "0";
    const auto winsParsed = std::from_chars(winsText.data(), winsText.data() + winsText.size(), wins);
    if ((argc != 4 && !finished) || parsed.ec != std::errc() || level < 1 || level > 50 ||
        winsParsed.ec != std::errc() || wins < 0 || wins > kMiniGames)
    {
        std::fprintf(stderr, "usage: %s SAVEDIR NAME LEVEL (1 to 50) [finished [WINS (0 to %d)]]\n", argv[0], kMiniGames);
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
    for (int i = 0; i < wins; ++i)
        player->mChallengeRecords[kFirstMiniGame + i] = 1;
    return player->SaveDetails() && players.Save() ? 0 : 1;
}
