// Writes a save folder holding one player at an adventure level and a saved game of that level in
// play at its last wave, made by the game's own board and writers on the sample set, so that a
// scripted run can continue it and watch the level's zombie kinds at work:
//   make_level_scene RESDIR SAVEDIR NAME LEVEL FINISHED [-defended] KIND...
// FINISHED is how often the player finished the adventure; each KIND a zombie type as the type
// table names it ("POGO_ZOMBIE"), one to a row in turn, the swimmers in the water rows. The lawn
// has no mower and, without -defended, no plant, so the first kind at the house ends the level
// lost; the level's fog, if any, is blown off. With -defended the level's mowers and pots stand as
// its intro leaves them and each kind's row holds plants that beat that kind, standing by the
// level's rules (in flower pots on the roof, on lily pads in the water), so that the last wave dies
// and the level is won. The last level is written defended
// without kinds: its pots, pults in the first and third columns of pots (the second left for the
// conveyor belt's packets) and the boss, in the fight some way in: it summons at once and its head
// comes down soon after.
// Prints the kinds' rows and positions.
// Among the kinds, these words set up a level near its start instead, for the levels whose own
// rules bring the zombies (the graves of the whack level, the vases):
//   start       the level as its intro leaves it when play begins (the storm, the hammer, the
//               waves' first countdown), not at its last wave
//   sun=N       the player holds N sun
//   mowers      a ziro mower stands ready in every row that can have one
//   seedvases=N of the level's vases only the first N seed vases stay; prints the screen point of
//               the middle of each ("seed vase at X Y") and of the lawn's first cell with the cells'
//               size ("cells from X Y, W by H"), for the next stages' vases; the mowers that
//               wait for the intro go
//   nut=C       each kind but those that come their own way stands in front of a wall-nut at
//               column C of its row, eating it from the first update: it stands still there for
//               as long as a bite a few updates takes the nut's health, half a minute of the game's
//               time and more, so that a scripted click finds it where it was placed
// A save folder that already holds the player keeps him, his records and his other saved games:
// several runs of the maker give one player saved games of several modes. These words write a
// mini-game or puzzle instead of the adventure level:
//   mode=N      the game mode N (its number), played on from where its intro ends
//   relocate=N  the portals' next relocation comes N updates after the play goes on
//   nearbrain   each KIND is bought for the brains' column and that row's plants in it and the
//               next column are gone, so that it eats its row's brain within a few seconds of the
//               play going on; its row is printed as for the others
// and these the match-three grid (modes 20 and 24):
//   nomoves     the grid laid anew so that no move is left (no exchange, no turn makes a line): its
//               plants all stand in their cells and the grid is about to settle, which finds that
//               at once
//   onemove     the same grid with the plant in column 1 of row 1 the same as the one right of it,
//               so that one exchange (rows 2 and 3 of column 1) and one turn (the block from column
//               1 of row 2) make a line and a waiting player is shown them; the grid stays still
//   crater=C,R  the cell at column C of row R is a crater, its plant gone
//   shop        the bank holds the packets the level's first match gives (the crater packet too
//               when there is a crater)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/paths.h"
#include "game/services/music_player.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene.h"
#include "game/board/ziro_mower.h"
#include "game/data/achievement_table.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_table.h"
#include "game/data/zombie_definitions.h"
#include "game/player/player_files.h"
#include "game/player/player_profile.h"
#include "game/player/profile_mgr.h"
#include "game/save/saved_game.h"
#include "game/units/zombie.h"

namespace
{
// The fog stays blown off this long, longer than any run.
constexpr int32_t kFogGone = 100000;
// A bobsled needs ice under it from where it starts.
constexpr int32_t kIceX = 300;
constexpr int32_t kIceTicks = 100000;
// Where the walkers stand: on the right half of the lawn, in turn a little further right.
constexpr float kFirstX = 480.0f;
constexpr float kStepX = 45.0f;
// The boss of a defended last level summons as soon as it first chooses what to do, once the play
// goes on, and brings its head down this many updates after: a summon and its rest take it past
// that, so the head comes next and its ball some ten seconds in, before the summoned zombies have
// passed the pults.
constexpr int32_t kBossHeadSoon = 400;
constexpr int32_t kLastLevel = 50;
// A bungee's cell in a defended level: only its own row has a plant in that column.
constexpr int32_t kBungeeColumn = 6;
// The intro of a mini-game runs at most this many board updates once skipped.
constexpr int kIntroUpdates = 20000;
// The brains' column, where a zombie is bought to eat one, and the last column cleared for it.
constexpr int32_t kBrainColumn = 0;
constexpr int32_t kClearedColumn = 1;
// The match-three's plant set. A grid with the set's plant (column + 2 row) mod 6 in each cell has
// no two equal plants nearer than two cells along a row or three down a column, and no exchange or
// turn brings three together; the changed cell of a grid with one move.
constexpr int32_t kGemrotSet[] = {PUFF_SHROOM, STARFRUIT, MAGNET_SHROOM, SNOW_PEA, WALL_NUT, PEASHOOTER};
constexpr int32_t kOneMoveColumn = 1;
constexpr int32_t kOneMoveRow = 1;
constexpr int32_t kOneMoveType = STARFRUIT;

// The plants that beat a kind in its row: each at a column from the house. Rows next to a kind
// that calls others into them (the dancer's backup dancers) hold the same.
struct PlantAt
{
    int32_t mColumn;
    SeedType mSeed;
};
struct RowDefence
{
    ZombieType mKind;
    std::vector<PlantAt> mPlants;
    bool mNeighbours;
};

const std::vector<RowDefence>& Defences()
{
    // Peas cannot reach a snorkel under water, a digger under the ground or a balloon in the air:
    // the swimmer is met by a tall-nut it surfaces to eat, the digger, which comes up by the house
    // and walks right, by split peas that shoot behind them, the balloon by cactuses. The vaulter
    // vaults a wall-nut and the pogo loses its stick on a tall-nut; the zomboni bursts on a
    // spikeweed. On the roof the pults lob over the slope and the ladder's shield; a squash meets
    // the gargantuar, which would smash the pults before they wear it down.
    static const std::vector<RowDefence> defences = {
        {ZOMBIE, {{0, REPEATER}, {1, REPEATER}}, false},
        {POLE_VAULTING_ZOMBIE, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}, {4, WALL_NUT}}, false},
        {DANCING_ZOMBIE, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}}, true},
        {SNORKEL_ZOMBIE, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}, {4, TALL_NUT}}, false},
        {ZOMBONI, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}, {5, SPIKEWEED}}, false},
        {ZOMBIE_BOBSLED_TEAM, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}}, false},
        {DOLPHIN_RIDER_ZOMBIE, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}}, false},
        {JACK_IN_THE_BOX_ZOMBIE, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}}, false},
        {DIGGER_ZOMBIE, {{2, SPLIT_PEA}, {3, SPLIT_PEA}}, false},
        {BALLOON_ZOMBIE, {{0, CACTUS}, {1, CACTUS}, {2, CACTUS}}, false},
        {POGO_ZOMBIE, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}, {4, TALL_NUT}}, false},
        {ZOMBIE_YETI, {{0, REPEATER}, {1, REPEATER}, {2, REPEATER}}, false},
        // The bungee is sent for the flower pot alone at the right, after the plants stand.
        {BUNGEE_ZOMBIE, {{0, MELON_PULT}, {1, MELON_PULT}, {2, MELON_PULT}, {kBungeeColumn, FLOWER_POT}}, false},
        {LADDER_ZOMBIE, {{0, MELON_PULT}, {1, MELON_PULT}, {2, MELON_PULT}, {4, WALL_NUT}}, false},
        {CATAPULT_ZOMBIE, {{0, MELON_PULT}, {1, MELON_PULT}, {2, MELON_PULT}}, false},
        {GARGANTUAR, {{0, MELON_PULT}, {1, MELON_PULT}, {2, MELON_PULT}, {3, MELON_PULT}, {5, SQUASH}}, false},
        {IMP, {{0, MELON_PULT}, {1, MELON_PULT}}, false},
    };
    return defences;
}
// A plain walker from 0 to 40 pixels left of a plant's cell has the plant in its mouth's reach:
// placed this far left, it bites before the few pixels it walks first take it out of reach.
constexpr float kEaterBeforeNut = 15.0f;
// Where a mower stands once the intro has rolled it in.
constexpr float kMowerReadyX = -21.0f;

// Lays the match-three grid out anew: every plant goes, and each cell but the craters gets its
// plant of the pattern, standing in its cell. False when the pool refuses one or the grid has a
// line or a move it should not have.
bool LayGemrotGrid(Board& board, bool oneMove)
{
    Challenge& challenge = *board.mChallenge;
    for (Plant& plant : board.mPlants)
    {
        if (!plant.mDead)
            plant.Die();
    }
    for (int32_t col = 0; col < kGemrotColumns; ++col)
    {
        for (int32_t row = 0; row < kGemrotRows; ++row)
        {
            if (challenge.GemrotIsCrater(col, row))
                continue;
            const bool changed = oneMove && col == kOneMoveColumn && row == kOneMoveRow;
            const int32_t type = changed ? kOneMoveType : kGemrotSet[size_t(col + 2 * row) % std::size(kGemrotSet)];
            if (board.NewPlant(col, row, type, SEED_NONE) == nullptr)
                return false;
        }
    }
    GemrotGrid grid;
    challenge.GemrotGetGrid(grid);
    if (GemrotGridHasMatch(grid) || challenge.GemrotHasMove(grid) != oneMove)
    {
        std::fprintf(stderr, "make_level_scene: the laid grid has %s\n", oneMove ? "no move" : "a move");
        return false;
    }
    return true;
}

// The bank as the level's first match leaves it.
void OpenGemrotShop(Board& board)
{
    SeedBank& bank = *board.mSeedBank;
    const int32_t packets[] = {REPEATER, FUME_SHROOM, TALL_NUT, GEMROT_SHUFFLE, GEMROT_CRATER};
    const size_t count = board.mChallenge->GemrotHasCrater() ? 5 : 4;
    for (size_t i = 0; i < count; ++i)
        bank.mSeedPackets[i].SetPacketType(packets[i], SEED_NONE);
    bank.mNumPackets = int32_t(count);
    board.mChallenge->UpdateGemrotCraterPacket();
}

// The screen point of a cell's middle (the board stands at the screen's origin in play).
int32_t CellMiddleX(const Board& board, int32_t col, int32_t row)
{
    return (board.GridToPixelX(col, row) + board.GridToPixelX(col + 1, row)) / 2;
}

int32_t CellMiddleY(const Board& board, int32_t col, int32_t row)
{
    return (board.GridToPixelY(col, row) + board.GridToPixelY(col, row + 1)) / 2;
}

int32_t ZombieTypeNamed(const char* name)
{
    for (const ZombieDefinition& definition : gZombieDefs)
    {
        if (std::strcmp(definition.mZombieName, name) == 0)
            return definition.mZombieType;
    }
    return ZOMBIE_INVALID;
}

bool Swims(int32_t type)
{
    return type == SNORKEL_ZOMBIE || type == DOLPHIN_RIDER_ZOMBIE || type == DUCKY_TUBE_ZOMBIE;
}

// Stands the plant on the cell as a player could: on a flower pot on the roof, on a lily pad in
// the water; false when the cell takes neither.
bool Stand(Board& board, int32_t col, int32_t row, SeedType seed)
{
    const bool roof = board.mBackground == BACKGROUND_ROOF || board.mBackground == BACKGROUND_NIGHT_ROOF;
    const bool water = board.mRowTypes[row] == ROW_POOL;
    if (seed != FLOWER_POT && roof && board.CanPlantAt(col, row, FLOWER_POT) == PLANT_OK)
        board.NewPlant(col, row, FLOWER_POT, SEED_NONE);
    if (seed != LILY_PAD && water && board.CanPlantAt(col, row, LILY_PAD) == PLANT_OK)
        board.NewPlant(col, row, LILY_PAD, SEED_NONE);
    if (board.CanPlantAt(col, row, seed) != PLANT_OK)
    {
        std::fprintf(stderr, "make_level_scene: %s cannot stand at column %d of row %d\n",
                     gPlantDefs[size_t(seed)].mPlantName, col, row);
        return false;
    }
    return board.NewPlant(col, row, seed, SEED_NONE) != nullptr;
}

bool Defend(Board& board, int32_t kind, int32_t row)
{
    for (const RowDefence& defence : Defences())
    {
        if (defence.mKind != kind)
            continue;
        for (int32_t defended = row - 1; defended <= row + 1; ++defended)
        {
            if (defended < 0 || defended >= kMaxGridSizeY || board.mRowTypes[defended] == ROW_DIRT ||
                (defended != row && !defence.mNeighbours))
                continue;
            for (const PlantAt& plant : defence.mPlants)
            {
                // A pot or a pad the level's intro left takes the plant, as a player's would.
                const Plant* standing = board.GetTopPlantAt(plant.mColumn, defended, TOPPLANT_ANY);
                if (standing != nullptr && standing->mSeedType != FLOWER_POT && standing->mSeedType != LILY_PAD)
                    continue;
                if (!Stand(board, plant.mColumn, defended, plant.mSeed))
                    return false;
            }
        }
        return true;
    }
    std::fprintf(stderr, "make_level_scene: no plants that beat %s\n", gZombieDefs[size_t(kind)].mZombieName);
    return false;
}

// The last level as its intro leaves it, with pults in the pots, the belt's first packets at its
// left end and the boss about to summon, its head soon down.
bool DefendLastLevel(Board& board)
{
    board.mCutScene->PlaceLevelFixtures();
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        if (board.mRowTypes[row] == ROW_DIRT)
            continue;
        for (const int32_t col : {0, 2})
        {
            if (!Stand(board, col, row, col == 0 ? MELON_PULT : CABBAGE_PULT))
                return false;
        }
    }
    Zombie* boss = board.AddZombie(BOSS, 0);
    if (boss == nullptr)
        return false;
    boss->mSpecialCounter = 0;
    boss->mBossHeadCountdown = kBossHeadSoon;
    if (board.mSeedBank)
    {
        board.mSeedBank->mX = 10;
        board.mSeedBank->mY = 0;
        // The level's first packets have glided in and stand at the belt's left end.
        for (SeedPacket& packet : board.mSeedBank->mSeedPackets)
            packet.mConveyorOffset = 0;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const bool defended = argc > 6 && std::strcmp(argv[6], "-defended") == 0;
    const int firstKind = defended ? 7 : 6;
    if (argc < 6 || (argc <= firstKind && !(defended && std::atoi(argv[4]) == kLastLevel)))
    {
        std::fprintf(stderr, "usage: %s RESDIR SAVEDIR NAME LEVEL FINISHED [-defended] KIND...\n", argv[0]);
        return 2;
    }
    const int level = std::atoi(argv[4]);
    const int finished = std::atoi(argv[5]);
    if (level < 1 || level > 50 || finished < 0)
    {
        std::fprintf(stderr, "make_level_scene: bad level or finished count\n");
        return 2;
    }
    std::vector<int32_t> kinds;
    bool start = false;
    bool mowers = false;
    int sun = -1;
    int seedVases = -1;
    int nutColumn = -1;
    int mode = GAMEMODE_ADVENTURE;
    int relocate = -1;
    bool nearBrain = false;
    bool noMoves = false;
    bool oneMove = false;
    bool shop = false;
    std::vector<std::pair<int32_t, int32_t>> craters;
    for (int i = firstKind; i < argc; ++i)
    {
        const std::string word = argv[i];
        if (word == "start" || word == "mowers" || word == "nearbrain")
        {
            (word == "start" ? start : word == "mowers" ? mowers : nearBrain) = true;
            continue;
        }
        if (word == "nomoves" || word == "onemove" || word == "shop")
        {
            (word == "nomoves" ? noMoves : word == "onemove" ? oneMove : shop) = true;
            continue;
        }
        if (word.starts_with("crater="))
        {
            int32_t col = -1;
            int32_t row = -1;
            if (std::sscanf(word.c_str() + 7, "%d,%d", &col, &row) != 2 || col < 0 || col >= kGemrotColumns ||
                row < 0 || row >= kGemrotRows)
            {
                std::fprintf(stderr, "make_level_scene: bad cell in %s\n", argv[i]);
                return 2;
            }
            craters.emplace_back(col, row);
            continue;
        }
        if (word.starts_with("sun=") || word.starts_with("seedvases=") || word.starts_with("mode=") ||
            word.starts_with("relocate="))
        {
            const int value = std::atoi(word.c_str() + word.find('=') + 1);
            if (value < 0 || (word.starts_with("mode=") && value > GAMEMODE_I_ZOMBIE_ENDLESS))
            {
                std::fprintf(stderr, "make_level_scene: bad count in %s\n", argv[i]);
                return 2;
            }
            (word.starts_with("sun=")         ? sun
             : word.starts_with("seedvases=") ? seedVases
             : word.starts_with("mode=")      ? mode
                                              : relocate) = value;
            continue;
        }
        if (word.starts_with("nut="))
        {
            nutColumn = std::atoi(word.c_str() + 4);
            if (nutColumn < 0 || nutColumn >= kMaxGridSizeX)
            {
                std::fprintf(stderr, "make_level_scene: bad column in %s\n", argv[i]);
                return 2;
            }
            continue;
        }
        const int32_t type = ZombieTypeNamed(argv[i]);
        if (type == ZOMBIE_INVALID)
        {
            std::fprintf(stderr, "make_level_scene: no zombie type %s\n", argv[i]);
            return 2;
        }
        kinds.push_back(type);
    }

    // The program's own folders: the set's files under the resource folder, the player's under
    // the save folder's "userdata".
    gResourceFolder = std::string(argv[1]) + "/";
    gUserDataFolder = std::string(argv[2]) + "/";
    std::error_code error;
    std::filesystem::create_directories(gUserDataFolder + "userdata", error);
    if (error)
    {
        std::fprintf(stderr, "make_level_scene: cannot make the folder %s\n", argv[2]);
        return 1;
    }
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);

    // The application as the program has it once loading is over, without a window.
    // The groups it loads fill the program's pictures in as the program's do: the board sizes
    // things from them (the seed bank's width, which a click on a packet is tested against).
    Tavo::gResourceGroupHook = AssignResourceGlobals;
    auto app = std::make_unique<YarvApp>();
    app->soundManager = std::make_unique<Tavo::SDLSoundManager>(*app);
    app->musicInterface.reset(app->CreateMusicInterface());
    app->mMusicPlayer = std::make_unique<MusicPlayer>(app->musicInterface.get(), nullptr);
    if (!app->resourceManager->ParseManifestFile("properties/resources.xml") ||
        !LoadResourceGroupTimed(app->resourceManager.get(), "Init"))
    {
        std::fprintf(stderr, "make_level_scene: the set in %s does not load\n", argv[1]);
        return 1;
    }
    InitReanimDefinitions();
    app->LoadingThreadProc();
    if (app->LoadingFailed())
    {
        std::fprintf(stderr, "make_level_scene: the set's loading failed\n");
        return 1;
    }
    app->mEffectSystem = std::make_unique<EffectSystem>();
    app->mEffectSystem->Init();

    app->mProfileMgr->Load();
    PlayerProfile* player = app->mProfileMgr->GetProfile(argv[3]);
    if (player == nullptr)
        player = app->mProfileMgr->AddProfile(argv[3]);
    if (player == nullptr)
        return 1;
    player->mLevel = level;
    player->FinishedAdventure() = finished;
    if (finished > 0)
    {
        // A player who finished the adventure earned these on the menu of an earlier session; earned
        // only now, they would have the menu write his file as soon as loading ends, at an update the
        // loading thread decides and a recording cannot replay.
        player->mAchievements[ACHIEVEMENT_HOME_SECURITY] = true;
        player->mAchievements[ACHIEVEMENT_ZOMBOLOGIST] = true;
        player->mAchievementsShown[ACHIEVEMENT_HOME_SECURITY] = true;
        player->mAchievementsShown[ACHIEVEMENT_ZOMBOLOGIST] = true;
    }
    app->mProfile = player;
    app->StartGame(GameMode(mode), false);
    Board* board = app->mBoard;
    if (board == nullptr)
    {
        std::fprintf(stderr, "make_level_scene: no board for level %d\n", level);
        return 1;
    }
    const bool adventure = mode == GAMEMODE_ADVENTURE;
    if (!adventure)
    {
        // The mini-game's own intro, skipped as a player skips it, runs out on the board's own
        // updates and starts the rules.
        board->mCutScene->Skip();
        for (int i = 0; i < kIntroUpdates && app->mGameScene != SCENE_PLAYING; ++i)
            board->Update();
        if (app->mGameScene != SCENE_PLAYING)
        {
            std::fprintf(stderr, "make_level_scene: the intro of mode %d never ended\n", mode);
            return 1;
        }
    }
    app->mGameScene = SCENE_PLAYING;

    // The rules' own start, as the intro's end calls it (the tune it would start has no player here).
    if (!adventure)
    {
        if (relocate >= 0)
            board->mChallenge->mChallengeStateCounter = relocate;
    }
    else if (start)
    {
        board->mChallenge->StartLevel();
        board->mGravesGrowing = true;
    }
    else
    {
        // Every wave has come: the kinds on the lawn are the last, and the level ends with them.
        board->mCurrentWave = board->mNumWaves;
    }
    const bool matchThree = mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST;
    if ((noMoves || oneMove || shop || !craters.empty()) && !matchThree)
    {
        std::fprintf(stderr, "make_level_scene: a grid word for mode %d, not a match-three\n", mode);
        return 2;
    }
    for (const auto& [col, row] : craters)
    {
        board->mChallenge->mGemrotCraters[GemrotCell(col, row)] = 1;
        if (Plant* plant = board->GetTopPlantAt(col, row, TOPPLANT_ANY))
            plant->Die();
    }
    if ((noMoves || oneMove) && !LayGemrotGrid(*board, oneMove))
        return 1;
    // The laid grid settles on the first update and finds no move there.
    if (noMoves)
        board->mChallenge->SetChallengeState(CHALLENGESTATE_GEMROT_FALLING);
    if (shop)
        OpenGemrotShop(*board);
    if (sun >= 0)
        board->mSun = sun;
    if (mowers)
    {
        for (int32_t row = 0; row < kMaxGridSizeY; ++row)
        {
            if (board->mRowTypes[row] == ROW_DIRT)
                continue;
            ZiroMower* mower = board->mZiroMowers.Alloc();
            if (mower == nullptr)
                return 1;
            mower->Init(row);
            mower->mPosX = kMowerReadyX;
        }
    }
    if (seedVases >= 0)
    {
        int kept = 0;
        for (GridItem& item : board->mGridItems)
        {
            if (item.mDead || item.mType != GRIDITEM_SCARY_POT)
                continue;
            if (item.mVaseContent == SCARY_POT_SEED && kept < seedVases)
            {
                ++kept;
                std::printf("seed vase at %d %d\n", CellMiddleX(*board, item.mColumn, item.mRow),
                            CellMiddleY(*board, item.mColumn, item.mRow));
            }
            else
                item.Die();
        }
        board->mChallenge->mScaryPotCount = kept;
        // The vase level's mowers wait hidden off the lawn for the intro, which this scene skips;
        // standing ready there they would mow a zombie that walks past the house's edge (a football
        // zombie, whose line lies further out) before it gets in. The lawn has no mower, as for the
        // other levels.
        if (!mowers)
        {
            for (ZiroMower& mower : board->mZiroMowers)
            {
                if (!mower.mDead && !mower.mVisible)
                    mower.Die();
            }
        }
        std::printf("cells from %d %d, %d by %d\n", CellMiddleX(*board, 0, 0), CellMiddleY(*board, 0, 0),
                    CellMiddleX(*board, 1, 0) - CellMiddleX(*board, 0, 0),
                    CellMiddleY(*board, 0, 1) - CellMiddleY(*board, 0, 0));
    }
    board->mFogBlowCountdown = kFogGone;
    std::vector<int32_t> landRows;
    std::vector<int32_t> waterRows;
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        if (board->mRowTypes[row] != ROW_DIRT)
            (board->mRowTypes[row] == ROW_POOL ? waterRows : landRows).push_back(row);
    }
    size_t nextLand = 0;
    size_t nextWater = 0;
    float x = kFirstX;
    for (const int32_t type : kinds)
    {
        std::vector<int32_t>& rows = Swims(type) ? waterRows : landRows;
        if (rows.empty())
        {
            std::fprintf(stderr, "make_level_scene: no row for %s\n", gZombieDefs[size_t(type)].mZombieName);
            return 1;
        }
        const int32_t row = rows[(Swims(type) ? nextWater++ : nextLand++) % rows.size()];
        if (type == ZOMBIE_BOBSLED_TEAM)
        {
            board->mIceX[row] = kIceX;
            board->mIceCountdown[row] = kIceTicks;
        }
        if (nearBrain)
        {
            for (int32_t col = kBrainColumn; col <= kClearedColumn; ++col)
            {
                for (Plant& plant : board->mPlants)
                {
                    if (!plant.mDead && plant.mColumn == col && plant.mRow == row)
                        plant.Die();
                }
            }
        }
        Zombie* zombie = nearBrain ? board->mChallenge->IZombiePlaceZombie(type, kBrainColumn, row)
                                   : board->AddZombieInRow(type, row, board->mNumWaves - 1);
        if (zombie == nullptr)
        {
            std::fprintf(stderr, "make_level_scene: %s was not added\n", gZombieDefs[size_t(type)].mZombieName);
            return 1;
        }
        // Those that come their own way (from the sky, under the ground, on the ice) keep it.
        const bool ownWay = type == BUNGEE_ZOMBIE || type == DIGGER_ZOMBIE || type == ZOMBIE_BOBSLED_TEAM;
        if (!ownWay && !Swims(type) && nutColumn >= 0)
        {
            if (!Stand(*board, nutColumn, row, WALL_NUT))
                return 1;
            const float eating = float(board->GridToPixelX(nutColumn, row)) - kEaterBeforeNut;
            zombie->mPosX = eating;
            zombie->mX = int32_t(eating);
        }
        else if (!ownWay && !Swims(type) && !nearBrain)
        {
            zombie->mPosX = x;
            zombie->mX = int32_t(x);
            x += kStepX;
        }
        // The level's mowers (and pots) stand as its intro leaves them, behind the plants.
        if (defended && type == kinds.front())
            board->mCutScene->PlaceLevelFixtures();
        if (defended && !Defend(*board, type, row))
            return 1;
        // It picked its cell while the lawn was bare.
        if (defended && type == BUNGEE_ZOMBIE)
            zombie->PickBungeeTarget(kBungeeColumn);
        std::printf("%s in row %d at x %d\n", gZombieDefs[size_t(type)].mZombieName, zombie->mRow, int(zombie->mPosX));
    }
    if (defended && level == kLastLevel && !DefendLastLevel(*board))
    {
        std::fprintf(stderr, "make_level_scene: the last level could not be set up\n");
        return 1;
    }

    const bool saved = player->SaveDetails() && app->mProfileMgr->Save() &&
                       SaveGameV4(app->mSavedGameHost, *board, GetSaveGameFileName(mode, player->mId));
    app->KillBoard();
    app->ProcessSafeDeleteList();
    if (!saved)
    {
        std::fprintf(stderr, "make_level_scene: the player or the level could not be saved\n");
        return 1;
    }
    return 0;
}
