// Saving and loading a level in progress with its object pools half full (512 zombies, plants,
// projectiles and coins, 16 ziro mowers, 64 grid items), against the 10 ms of one update: the game
// saves when a dialog opens, so a save must fit in a step. Beside them runs their floor: the CRC-32
// of the same file and one copy of its bytes, which any save or load pays.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "framework/util/random.h"
#include "game/app/music_player.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/save/saved_game.h"

namespace
{
constexpr double kUpdateBudgetMs = 10.0;
constexpr int32_t kCoinTypes[] = {COIN_SUN, COIN_SILVER, COIN_GOLD, COIN_DIAMOND};

class HalfFullBoard
{
public:
    HalfFullBoard()
    {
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
void ChecksumAndCopyOfTheFile(benchmark::State& state)
{
    HalfFullBoard& scene = Scene();
    std::vector<uint8_t> copy;
    for (auto _ : state)
    {
        const uLong crc = crc32(0L, scene.file.data(), uInt(scene.file.size()));
        copy.assign(scene.file.begin(), scene.file.end());
        benchmark::DoNotOptimize(crc);
        benchmark::DoNotOptimize(copy.data());
    }
    scene.Report(state);
}
BENCHMARK(ChecksumAndCopyOfTheFile)->Unit(benchmark::kMillisecond);
} // namespace
