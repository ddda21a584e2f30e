// Writes a save folder holding one player at an adventure level and a saved game of that level in
// play at its last wave, made by the game's own board and writers on the sample set, so that a
// scripted run can continue it and watch the level's zombie kinds at work:
//   make_level_scene RESDIR SAVEDIR NAME LEVEL FINISHED KIND...
// FINISHED is how often the player finished the adventure; each KIND a zombie type as the type
// table names it ("POGO_ZOMBIE"), one to a row in turn, the swimmers in the water rows. The lawn
// has no plant and no mower, so the first kind at the house ends the level lost; the level's fog,
// if any, is blown off. Prints the kinds' rows and positions.
// Among the kinds, these words set up a level near its start instead, for the levels whose own
// rules bring the zombies (the graves of the whack level, the vases):
//   start       the level as its intro leaves it when play begins (the storm, the hammer, the
//               waves' first countdown), not at its last wave
//   sun=N       the player holds N sun
//   mowers      a ziro mower stands ready in every row that can have one
//   seedvases=N of the level's vases only the first N seed vases stay
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/paths.h"
#include "game/app/music_player.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/ziro_mower.h"
#include "game/data/achievement_table.h"
#include "game/data/zombie_definitions.h"
#include "game/save/player_files.h"
#include "game/save/player_profile.h"
#include "game/save/profile_mgr.h"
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
// Where a mower stands once the intro has rolled it in.
constexpr float kMowerReadyX = -21.0f;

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
} // namespace

int main(int argc, char** argv)
{
    if (argc < 7)
    {
        std::fprintf(stderr, "usage: %s RESDIR SAVEDIR NAME LEVEL FINISHED KIND...\n", argv[0]);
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
    for (int i = 6; i < argc; ++i)
    {
        const std::string word = argv[i];
        if (word == "start" || word == "mowers")
        {
            (word == "start" ? start : mowers) = true;
            continue;
        }
        if (word.starts_with("sun=") || word.starts_with("seedvases="))
        {
            const int value = std::atoi(word.c_str() + word.find('=') + 1);
            if (value < 0)
            {
                std::fprintf(stderr, "make_level_scene: bad count in %s\n", argv[i]);
                return 2;
            }
            (word.starts_with("sun=") ? sun : seedVases) = value;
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

    PlayerProfile* player = app->mProfileMgr->AddProfile(argv[3]);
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
    app->StartGame(GAMEMODE_ADVENTURE, false);
    Board* board = app->mBoard;
    if (board == nullptr)
    {
        std::fprintf(stderr, "make_level_scene: no board for level %d\n", level);
        return 1;
    }
    app->mGameScene = SCENE_PLAYING;

    // The rules' own start, as the intro's end calls it (the tune it would start has no player here).
    if (start)
    {
        board->mChallenge->StartLevel();
        board->mGravesGrowing = true;
    }
    else
    {
        // Every wave has come: the kinds on the lawn are the last, and the level ends with them.
        board->mCurrentWave = board->mNumWaves;
    }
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
                ++kept;
            else
                item.Die();
        }
        board->mChallenge->mScaryPotCount = kept;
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
        Zombie* zombie = board->AddZombieInRow(type, row, board->mNumWaves - 1);
        if (zombie == nullptr)
        {
            std::fprintf(stderr, "make_level_scene: %s was not added\n", gZombieDefs[size_t(type)].mZombieName);
            return 1;
        }
        // Those that come their own way (from the sky, under the ground, on the ice) keep it.
        const bool ownWay = type == BUNGEE_ZOMBIE || type == DIGGER_ZOMBIE || type == ZOMBIE_BOBSLED_TEAM;
        if (!ownWay && !Swims(type))
        {
            zombie->mPosX = x;
            zombie->mX = int32_t(x);
            x += kStepX;
        }
        std::printf("%s in row %d at x %d\n", gZombieDefs[size_t(type)].mZombieName, row, int(zombie->mPosX));
    }

    const bool saved = player->SaveDetails() && app->mProfileMgr->Save() &&
                       SaveGameV4(*app, *board, GetSaveGameFileName(GAMEMODE_ADVENTURE, player->mId));
    app->KillBoard();
    app->ProcessSafeDeleteList();
    if (!saved)
    {
        std::fprintf(stderr, "make_level_scene: the player or the level could not be saved\n");
        return 1;
    }
    return 0;
}
