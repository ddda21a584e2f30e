// Writes a save folder holding one player at an adventure level, through the game's own player
// list and profile writers, so that a scripted run can start past the first levels:
//   make_player SAVEDIR NAME LEVEL [finished [WINS | minigames]] [puzzles] [garden] [money=COINS] [storevisit]
// With "finished" the player has finished the adventure once; WINS more gives him the trophies of
// that many mini-games, the first of the page, which open the cards after them, and "minigames"
// every mini-game's trophy, so that every card of that page is open; "puzzles" gives him the
// trophies of the nine numbered puzzles of each half of the puzzle page, which open both endless
// cards; "garden" gives every garden tool with stocks of ten, the snail (awake), both further gardens
// and the tree of wisdom 50 feet high, and potted plants on each page (the table below), timed by
// the clock of the moment; "money=" gives the coins to spend; "storevisit" the guide's pending store
// visit of level 35.
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/util/paths.h"
#include "game/data/challenge_table.h"
#include "game/player/player_profile.h"
#include "game/player/profile_mgr.h"

namespace
{
// The mini-games page holds the modes from this one on, in page order.
constexpr int kFirstMiniGame = 16;
constexpr int kMiniGames = 20;

// The garden's purchases: tools (stocks hold 1000 and the number left), pages, the snail.
constexpr int kStockOfTen = 1010;
constexpr int kFertilizer = 14;
constexpr int kBugSpray = 15;
constexpr int kPhonograph = 16;
constexpr int kGlove = 17;
constexpr int kMushroomGarden = 18;
constexpr int kWheelbarrow = 19;
constexpr int kSnail = 20;
constexpr int kAquariumGarden = 25;
constexpr int kChocolate = 26;
constexpr int kTreeOfWisdom = 27;
// The tree's height in feet is kept among the per-mode records, at the tree's own mode.
constexpr int kTreeRecord = 50;
constexpr int kTreeHeight = 50;

// One potted plant of the written garden: its seed, page, spot, stage, and whether its need of the
// day was met a moment ago (it glows and drops coins) or it waits for water.
struct GardenPlant
{
    int32_t seed;
    int32_t page;
    int32_t column;
    int32_t row;
    int32_t stage;
    bool needMet;
};
// Main page (0): a glowing sunflower, a thirsty marigold sprout, a thirsty peashooter, a small
// cabbage-pult and a grown repeater; the mushroom page (1) a puff-shroom, the aquarium (3) a
// sea-shroom. The main page keeps free spots for the glove and the wheelbarrow.
constexpr GardenPlant kGardenPlants[] = {
    {1, 0, 1, 1, 3, true},  {38, 0, 3, 1, 0, false}, {0, 0, 5, 1, 2, false}, {32, 0, 2, 2, 1, false},
    {7, 0, 6, 2, 3, false}, {8, 1, 0, 0, 3, true},   {24, 3, 1, 0, 3, true},
};

void WriteGarden(PlayerProfile& player)
{
    const int64_t now = int64_t(std::time(nullptr));
    for (int item : {kFertilizer, kBugSpray, kChocolate})
        player.mPurchases[item] = kStockOfTen;
    for (int item : {kPhonograph, kGlove, kMushroomGarden, kWheelbarrow, kAquariumGarden, kTreeOfWisdom})
        player.mPurchases[item] = 1;
    // The tree grown to the height from which it shows its height above it.
    player.mChallengeRecords[kTreeRecord] = kTreeHeight;
    // Woken now: the snail crawls for the first three minutes of the run.
    player.mPurchases[kSnail] = int32_t(uint32_t(now)) == 0 ? 1 : int32_t(uint32_t(now));
    player.mSnorvelPlacedBefore = 1;
    player.mSnorvelWokenByPlayer = 1;
    player.mSnorvelX = 400;
    player.mSnorvelY = 300;
    for (const GardenPlant& plant : kGardenPlants)
    {
        PottedPlant& record = player.mPottedPlants[size_t(player.mNumPottedPlants++)];
        record = PottedPlant{};
        record.mSeedType = plant.seed;
        record.mWhichZenGarden = plant.page;
        record.mX = plant.column;
        record.mY = plant.row;
        record.mPlantAge = plant.stage;
        record.mFeedingsPerGrow = 3;
        record.mDrawVariation = plant.seed == 38 ? 3 : 0;
        if (plant.needMet)
        {
            record.mLastWateredTime = now;
            record.mTimesFed = 3;
            record.mLastNeedFulfilledTime = now;
        }
    }
}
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
    bool garden = false;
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
        if (extra == "garden")
        {
            garden = true;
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
        std::fprintf(stderr, "usage: %s SAVEDIR NAME LEVEL (1 to 50) [finished [WINS (0 to %d) | minigames]] [puzzles] [garden] [money=0 to 99999] [storevisit]\n", argv[0],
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
    if (garden)
        WriteGarden(*player);
    return player->SaveDetails() && players.Save() ? 0 : 1;
}
