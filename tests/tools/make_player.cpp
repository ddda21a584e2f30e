// Writes a save folder holding one player at an adventure level, through the game's own player
// list and profile writers, so that a scripted run can start past the first levels:
//   make_player SAVEDIR NAME LEVEL [finished [WINS | minigames]] [puzzles] [money=COINS] [storevisit]
// With "finished" the player has finished the adventure once; WINS more gives him the trophies of
// that many mini-games, the first of the page, which open the cards after them, and "minigames"
// every mini-game's trophy, so that every card of that page is open; "puzzles" gives him the
// trophies of the nine numbered puzzles of each half of the puzzle page, which open both endless
// cards; "money=" gives the coins to spend; "storevisit" the guide's pending store visit of level 35.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/util/paths.h"
#include "game/data/challenge_table.h"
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
    bool finished = false;
    int money = 0;
    int wins = 0;
    bool miniGames = false;
    bool puzzles = false;
    bool storeVisit = false;
    bool extrasRead = true;
    for (int i = 4; i < argc; ++i)
    {
        const std::string extra = argv[i];
        if (extra == "finished")
        {
            finished = true;
            continue;
        }
        if (finished && extra == "minigames")
        {
            miniGames = true;
            continue;
        }
        if (extra == "puzzles")
        {
            puzzles = true;
            continue;
        }
        if (extra == "storevisit")
        {
            storeVisit = true;
            continue;
        }
        // A bare number right after "finished": the mini-game trophies.
        if (finished && i > 4 && std::string(argv[i - 1]) == "finished" && extra.rfind("money=", 0) != 0)
        {
            const auto read = std::from_chars(extra.data(), extra.data() + extra.size(), wins);
            if (read.ec != std::errc() || read.ptr != extra.data() + extra.size() || wins < 0 || wins > kMiniGames)
                extrasRead = false;
            continue;
        }
        const auto coins = extra.rfind("money=", 0) == 0
                               ? std::from_chars(extra.data() + 6, extra.data() + extra.size(), money)
                               : std::from_chars_result{extra.data(), std::errc::invalid_argument};
        if (coins.ec != std::errc() || coins.ptr != extra.data() + extra.size() || money < 0 || money > 99999)
            extrasRead = false;
    }
    if (argc < 4 || !extrasRead || parsed.ec != std::errc() || level < 1 || level > 50)
    {
        std::fprintf(stderr, "usage: %s SAVEDIR NAME LEVEL (1 to 50) [finished [WINS (0 to %d) | minigames]] [puzzles] [money=0 to 99999] [storevisit]\n", argv[0],
                     kMiniGames);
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
    player->mMoney = money;
    player->mNeedsStoreVisit = storeVisit ? 1 : 0;
    for (int i = 0; i < wins; ++i)
        player->mChallengeRecords[kFirstMiniGame + i] = 1;
    if (miniGames)
    {
        for (const ChallengeDefinition& row : ChallengeTable)
        {
            if (row.mPage == CHALLENGE_PAGE_CHALLENGE)
                player->mChallengeRecords[size_t(row.mChallengeMode)] = 1;
        }
    }
    if (puzzles)
    {
        for (const ChallengeDefinition& row : ChallengeTable)
        {
            const int32_t mode = row.mChallengeMode;
            if (row.mPage == CHALLENGE_PAGE_PUZZLE && mode != GAMEMODE_SPOOKY_POTS_ENDLESS &&
                mode != GAMEMODE_I_ZOMBIE_ENDLESS)
                player->mChallengeRecords[size_t(mode)] = 1;
        }
    }
    return player->SaveDetails() && players.Save() ? 0 : 1;
}
