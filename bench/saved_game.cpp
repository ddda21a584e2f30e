// Saving and loading a level in progress with its object pools half full (512 zombies, plants,
// projectiles and coins, 16 ziro mowers, 64 grid items), against the 10 ms of one update: the game
// saves when a dialog opens, so a save must fit in a step. Then the save of a level whose effects
// are mostly animations: 600 reanimations of 40 tracks each (their track states are most of the
// file). Beside each runs its floor: the CRC-32 of the same file and one copy of its bytes, which
// any save or load pays. The animations' definitions are written to a temporary folder first: a
// saved game refuses a live animation without one.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"
#include "framework/util/random.h"
#include "game/services/music_player.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/save/saved_game.h"
#include "tests/support/effect_fixtures.h"

namespace
{
constexpr double kUpdateBudgetMs = 10.0;
constexpr int32_t kCoinTypes[] = {COIN_SUN, COIN_SILVER, COIN_GOLD, COIN_DIAMOND};

constexpr int32_t kAnimations = 600;
constexpr int kAnimationTracks = 40;
constexpr ReanimType kFortyTrackReanim = ReanimType(9);

std::filesystem::path gDefinitionFolder;

void RemoveDefinitions()
{
    std::error_code ignored;
    std::filesystem::remove_all(gDefinitionFolder, ignored);
}

// Once per program: every animation (type 9 of 40 tracks) and the test particle definition.
void InstallDefinitions()
{
    static const bool installed = [] {
        gDefinitionFolder =
            std::filesystem::temp_directory_path() / ("tavo_bench_saved_game_" + std::to_string(getpid()));
        std::atexit(RemoveDefinitions);
        std::vector<std::string> tracks;
        for (int i = 0; i < kAnimationTracks; ++i)
            tracks.push_back("track" + std::to_string(i));
        return TestSupport::WriteFixtureFile(gDefinitionFolder / "data" / gReanimFileTable[kFortyTrackReanim].mFileName,
                                             TestSupport::ShownTracksXml(tracks, 12)) &&
               TestSupport::InstallEffectDefinitions(gDefinitionFolder);
    }();
    if (!installed)
        std::abort();
}

class HalfFullBoard
{
public:
    HalfFullBoard()
    {
        InstallDefinitions();
        app.mLevelSeed = 777;
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        Board& board = NewBoard();
        for (int32_t i = 0; i < int32_t(Board::kZombieCapacity / 2); ++i)
            board.AddZombieInRow(i % 3, i % 5, 1);
        for (int32_t i = 0; i < int32_t(Board::kPlantCapacity / 2); ++i)
            board.NewPlant(i % 9, i % 5, i % 3, SEED_NONE);
        for (int32_t i = 0; i < int32_t(Board::kProjectileCapacity / 2); ++i)
            board.AddProjectile(100 + i % 600, 80 + i % 400, 300000, i % 5, 0);
        for (int32_t i = 0; i < int32_t(Board::kCoinCapacity / 2); ++i)
            board.AddCoin(50 + i % 700, 100 + i % 400, kCoinTypes[i % 4], 2);
        for (int32_t i = 0; i < int32_t(Board::kZiroMowerCapacity / 2); ++i)
            board.mZiroMowers.Alloc();
        for (int32_t i = 0; i < int32_t(Board::kGridItemCapacity / 2); ++i)
            board.mGridItems.Alloc();
        if (!BuildSavedGame(board, &music, file))
            std::abort();
        std::string failure;
        if (!LoadSavedGame(NewBoard(), file, &music, failure))
        {
            std::fprintf(stderr, "the half-full board does not load back: %s\n", failure.c_str());
            std::abort();
        }
    }
    ~HalfFullBoard()
    {
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }

    Board& NewBoard()
    {
        SeedRandom(1);
        app.MakeNewBoard();
        app.ProcessSafeDeleteList();
        return *app.mBoard;
    }

    void Report(benchmark::State& state) const
    {
        state.counters["budget_ms"] = kUpdateBudgetMs;
        state.counters["file_bytes"] = double(file.size());
    }

    YarvApp app;
    MusicPlayer music{nullptr, nullptr};
    std::vector<uint8_t> file;
};

HalfFullBoard& Scene()
{
    static HalfFullBoard scene;
    return scene;
}

void SaveHalfFullBoard(benchmark::State& state)
{
    HalfFullBoard& scene = Scene();
    Board& board = scene.NewBoard();
    std::string failure;
    if (!LoadSavedGame(board, scene.file, &scene.music, failure))
        std::abort();
    std::vector<uint8_t> file;
    for (auto _ : state)
    {
        BuildSavedGame(board, &scene.music, file);
        benchmark::DoNotOptimize(file.data());
    }
    scene.Report(state);
}
BENCHMARK(SaveHalfFullBoard)->Unit(benchmark::kMillisecond);

void LoadHalfFullBoard(benchmark::State& state)
{
    HalfFullBoard& scene = Scene();
    std::string failure;
    for (auto _ : state)
    {
        // The board is made for each load, as the application makes one; that is not the load's time.
        state.PauseTiming();
        Board& board = scene.NewBoard();
        state.ResumeTiming();
        if (!LoadSavedGame(board, scene.file, &scene.music, failure))
            std::abort();
    }
    scene.Report(state);
}
BENCHMARK(LoadHalfFullBoard)->Unit(benchmark::kMillisecond);

// The floor: the checksum of the file and one copy of its bytes.
void ChecksumAndCopy(benchmark::State& state, const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> copy;
    for (auto _ : state)
    {
        const uLong crc = crc32(0L, file.data(), uInt(file.size()));
        copy.assign(file.begin(), file.end());
        benchmark::DoNotOptimize(crc);
        benchmark::DoNotOptimize(copy.data());
    }
}

void ChecksumAndCopyOfTheFile(benchmark::State& state)
{
    ChecksumAndCopy(state, Scene().file);
    Scene().Report(state);
}
BENCHMARK(ChecksumAndCopyOfTheFile)->Unit(benchmark::kMillisecond);

// A new board and 600 animations of 40 tracks in the effect system, each with a track image.
class AnimatedBoard
{
public:
    AnimatedBoard()
    {
        InstallDefinitions();
        Board& board = Scene().NewBoard();
        Tavo::IdPool<Reanimation>& pool = *Scene().app.mEffectSystem->mReanimationHolder;
        image.Create(4, 4);
        IMAGE_REANIM_SODROLLCAP = &image;
        // The resource-id lookup rebuilds its map from the globals only when told they changed.
        gResourceGlobalsChanged = 1;
        for (int32_t i = 0; i < kAnimations; ++i)
        {
            Reanimation* reanim = AllocReanimation(&pool, float(i), 0.0f, i, kFortyTrackReanim);
            if (reanim == nullptr || reanim->TrackCount() != kAnimationTracks)
                std::abort();
            reanim->mAnimTime = float(i % 100) / 100.0f;
            reanim->mTrackInstances[i % kAnimationTracks].mImageOverride = &image;
        }
        if (!BuildSavedGame(board, &Scene().music, file))
            std::abort();
    }
    ~AnimatedBoard() { IMAGE_REANIM_SODROLLCAP = nullptr; }

    void Report(benchmark::State& state) const
    {
        state.counters["budget_ms"] = kUpdateBudgetMs;
        state.counters["file_bytes"] = double(file.size());
    }

    Tavo::MemoryImage image;
    std::vector<uint8_t> file;
};

AnimatedBoard& Animated()
{
    static AnimatedBoard scene;
    return scene;
}

void SaveSixHundredAnimations(benchmark::State& state)
{
    AnimatedBoard& scene = Animated();
    std::vector<uint8_t> file;
    for (auto _ : state)
    {
        BuildSavedGame(*Scene().app.mBoard, &Scene().music, file);
        benchmark::DoNotOptimize(file.data());
    }
    scene.Report(state);
}
BENCHMARK(SaveSixHundredAnimations)->Unit(benchmark::kMillisecond);

void ChecksumAndCopyOfTheAnimationsFile(benchmark::State& state)
{
    ChecksumAndCopy(state, Animated().file);
    Animated().Report(state);
}
BENCHMARK(ChecksumAndCopyOfTheAnimationsFile)->Unit(benchmark::kMillisecond);
} // namespace
