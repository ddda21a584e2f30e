// Prints the adventure level of a player in a save folder, read through the game's own player list
// and profile readers, so that a scripted run can check what the program saved:
//   player_level SAVEDIR NAME [ITEM | record=MODE | storevisit | snailfed]
// With a store item number it prints that purchase's value and the player's money instead; with
// "record=" the game mode's record (the tree of wisdom's height for mode 50); with "storevisit" 1
// while the guide's store visit of level 35 is still pending, else 0; with "snailfed" 1 once the
// snail has had chocolate (its chocolate time is set), else 0.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "framework/util/paths.h"
#include "game/player/player_profile.h"
#include "game/player/profile_mgr.h"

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
    if (argc == 4 && std::string(argv[3]).rfind("record=", 0) == 0)
    {
        const int mode = std::atoi(argv[3] + 7);
        if (mode < 0 || mode >= int(std::size(player->mChallengeRecords)))
            return 2;
        std::printf("%d\n", player->mChallengeRecords[size_t(mode)]);
        return 0;
    }
    if (argc == 4 && std::string(argv[3]) == "storevisit")
    {
        std::printf("%d\n", player->mNeedsStoreVisit != 0 ? 1 : 0);
        return 0;
    }
    if (argc == 4 && std::string(argv[3]) == "snailfed")
    {
        std::printf("%d\n", player->mSnorvelChocolateTime != 0 ? 1 : 0);
        return 0;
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
