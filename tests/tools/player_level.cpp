// Prints the adventure level of a player in a save folder, read through the game's own player list
// and profile readers, so that a scripted run can check what the program saved:
//   player_level SAVEDIR NAME [ITEM]
// With a store item number it prints that purchase's value and the player's money instead.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/util/paths.h"
#include "game/save/player_profile.h"
#include "game/save/profile_mgr.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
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
    if (argc == 4)
    {
        const int item = std::atoi(argv[3]);
        if (item < 0 || item >= PlayerProfile::kNumPurchases)
            return 2;
        std::printf("%d %d\n", player->mPurchases[item], player->mMoney);
        return 0;
    }
    std::printf("%d\n", player->mLevel);
    return 0;
}
