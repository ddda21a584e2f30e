// A full bank of ten packets per update, against the 10 ms of one update: each packet's update (its
// refresh running) and the pick-up check the pointer asks of every packet, on a crowded board whose
// upgrade checks walk the whole plant pool; then the bank's drawing with the sample set's pictures.
// Beside each runs its reference: the board queries that every packet's check starts from, and the
// bank's picture drawn alone, so that the packets' own work shows as the difference. The allocations
// of each iteration are counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/allocation_counter.h"
#include "bench/bench_sample_scene.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr double kUpdateBudgetMs = 10.0;
constexpr int32_t kBankTypes[kNumSeedPackets] = {GATLING_PEA, TWIN_SUNFLOWER, WINTER_MELON, COB_CANNON, SPIKEROCK,
                                                 PEASHOOTER,  SUNFLOWER,      CHERRY_BOMB,  WALL_NUT,   SQUASH};

// A survival level in play with ten packets bought, every one refreshing, and the plants pool filled
// with plants outside the rows.
class FullBank : public SampleScene
{
public:
    FullBank() : SampleScene("tavo_bench_seed_bank")
    {
        app->mProfile = app->mProfileMgr->AddProfile("Bench");
        app->mProfile->FinishedAdventure() = 1;
        app->mProfile->mPurchases[21] = 4;
        app->StartGame(GAMEMODE_SURVIVAL_DAY_NORMAL, false);
        board = app->mBoard;
        if (board == nullptr)
            std::abort();
        app->mGameScene = SCENE_PLAYING;
        SeedBank& bank = *board->mSeedBank;
        bank.SetPacketCountForMode();
        if (bank.mNumPackets != kNumSeedPackets)
            std::abort();
        for (int32_t i = 0; i < kNumSeedPackets; ++i)
            bank.mSeedPackets[size_t(i)].SetPacketType(kBankTypes[i], SEED_NONE);
        while (Plant* plant = board->NewPlant(0, 0, SUNFLOWER, SEED_NONE))
            plant->mRow = -1;
        board->mSun = 1000;
        board->mPlayTicks = 1;
    }
    ~FullBank()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    // Keeps every packet refreshing, so each update does the whole refresh step.
    void Rewind()
    {
        for (SeedPacket& packet : board->mSeedBank->mSeedPackets)
        {
            packet.mActive = false;
            packet.mRefreshing = true;
            packet.mRefreshTime = 1000000;
            packet.mRefreshCounter = 0;
        }
    }

    void Report(benchmark::State& state, int64_t allocations)
    {
        state.counters["allocations_per_iteration"] =
            state.iterations() > 0 ? double(allocations) / double(state.iterations()) : 0.0;
        state.counters["budget_ms"] = kUpdateBudgetMs;
        state.counters["plants"] = double(board->mPlants.LiveCount());
        state.counters["packets"] = double(board->mSeedBank->mNumPackets);
    }

    Board* board = nullptr;
};

void FullBankUpdateAndPickUpChecks(benchmark::State& state)
{
    FullBank scene;
    scene.Rewind();
    SeedBank& bank = *scene.board->mSeedBank;
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        int32_t ready = 0;
        for (int32_t i = 0; i < bank.mNumPackets; ++i)
        {
            SeedPacket& packet = bank.mSeedPackets[size_t(i)];
            packet.Update();
            ready += packet.CanPickUp() ? 1 : 0;
            packet.mActive = true;
            ready += packet.CanPickUp() ? 1 : 0;
            packet.mActive = false;
        }
        benchmark::DoNotOptimize(ready);
    }
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(FullBankUpdateAndPickUpChecks)->Unit(benchmark::kMicrosecond);

// The reference: the board's answers each check starts from (cost, sun in flight, upgrade base),
// asked as often.
void BoardQueriesOfTheChecks(benchmark::State& state)
{
    FullBank scene;
    const Board& board = *scene.board;
    const SeedBank& bank = *board.mSeedBank;
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (int32_t i = 0; i < bank.mNumPackets; ++i)
        {
            const SeedPacket& packet = bank.mSeedPackets[size_t(i)];
            sum += board.GetSeedCost(packet.mSeedType, packet.mImitaterType) + board.CountSunBeingCollected();
            sum += board.PlantingRequirementsMet(packet.EffectiveType()) ? 1 : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(BoardQueriesOfTheChecks)->Unit(benchmark::kMicrosecond);

void FullBankDraw(benchmark::State& state)
{
    FullBank scene;
    scene.Rewind();
    for (SeedPacket& packet : scene.board->mSeedBank->mSeedPackets)
        packet.mRefreshCounter = 500000;
    Tavo::Graphics g(&scene.screen);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
        scene.board->mSeedBank->Draw(&g);
    scene.CheckDrawn(state);
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(FullBankDraw)->Unit(benchmark::kMicrosecond);

// The reference: the bank's picture, as wide, drawn alone.
void BankPictureDrawnAlone(benchmark::State& state)
{
    FullBank scene;
    Tavo::Graphics g(&scene.screen);
    const int64_t before = gAllocations.load();
    for (auto _ : state)
    {
        g.DrawImage(IMAGE_SEEDBANK, 0, 0);
        g.DrawImage(IMAGE_SEEDBANK, 153, 0);
    }
    scene.CheckDrawn(state);
    scene.Report(state, gAllocations.load() - before);
}
BENCHMARK(BankPictureDrawnAlone)->Unit(benchmark::kMicrosecond);
} // namespace
