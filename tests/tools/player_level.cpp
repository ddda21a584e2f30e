// Prints the adventure level of a player in a save folder, read through the game's own player list
// and profile readers, so that a scripted run can check what the program saved:
//   player_level SAVEDIR NAME
#include <cstdio>
#include <string>

#include "framework/util/paths.h"
#include "game/save/player_profile.h"
#include "game/save/profile_mgr.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s SAVEDIR NAME\n", argv[0]);
        return 2;
    }
    // As the program takes "-savedir": the player files lie in its "userdata" folder.
    gUserDataFolder = std::string(argv[1]) + "/";
    ProfileMgr players;
    players.Load();
    const PlayerProfile* player = players.GetProfile(argv[2]);
    if (player == nullptr)
    {
        std::fprintf(stderr, "player_level: no player %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    std::printf("%d\n", player->mLevel);
    return 0;
}
