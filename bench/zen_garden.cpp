// The garden's update: a profile of 200 potted plants, the main page full (32 plants in their pots,
// every need and look among them: thirsty, watered, asking for fertilizer, bug spray or music, happy
// and dropping coins, chocolate-fed), the rest on the other pages and in the wheelbarrow, and the
// snail awake. 2000 updates of `ZenGarden::Update`, each timed alone: the p50 and p99 against the
// 10 ms of one update and against 1 ms. Outside the timed update the coins the plants dropped are
// taken away, so the board stays as full as it started. Beside it its reference: the update of an
// empty garden (no plant, no snail).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "game/board/board.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/player/player_profile.h"

namespace
{
constexpr double kGardenShareMs = 1.0;
constexpr int64_t kUpdates = 2000;
constexpr int32_t kRecords = 200;
constexpr int32_t kSnailItem = 20;
constexpr int64_t kHour = 3600;
constexpr int32_t kMainSeeds[] = {PEASHOOTER, SUNFLOWER, MARIGOLD,   PUFF_SHROOM, CABBAGE_PULT,
                                  SNOW_PEA,   CHOMPER,   SEA_SHROOM, REPEATER,    LILY_PAD};

// One main-page record of the mix: the index chooses its seed, stage and times.
PottedPlant MainRecord(int32_t index, int64_t now)
{
    PottedPlant plant{};
    plant.mSeedType = kMainSeeds[index % int32_t(std::size(kMainSeeds))];
    plant.mWhichZenGarden = GARDEN_MAIN;
    plant.mX = index % ZenGarden::kMainColumns;
    plant.mY = index / ZenGarden::kMainColumns;
    plant.mFacing = index % 2;
    plant.mDrawVariation = 2 + index % 11;
    plant.mFeedingsPerGrow = 3 + index % 3;
    switch (index % 6)
    {
    case 0: // thirsty
        plant.mPlantAge = 1 + index % 3;
        break;
    case 1: // watered a moment ago
        plant.mPlantAge = 1;
        plant.mTimesFed = 1;
        plant.mLastWateredTime = now - 5;
        break;
    case 2: // asks for fertilizer
        plant.mPlantAge = 2;
        plant.mTimesFed = plant.mFeedingsPerGrow;
        plant.mLastWateredTime = now - kHour;
        break;
    case 3: // full grown, asks for bug spray or music
        plant.mPlantAge = 3;
        plant.mTimesFed = plant.mFeedingsPerGrow;
        plant.mLastWateredTime = now - 60;
        plant.mPlantNeed = PLANTNEED_BUGSPRAY + index % 2;
        break;
    default: // full grown and happy today, some fed chocolate: they glow and drop coins
        plant.mPlantAge = 3;
        plant.mTimesFed = plant.mFeedingsPerGrow;
        plant.mLastWateredTime = now - 60;
        plant.mPlantNeed = PLANTNEED_BUGSPRAY;
        plant.mLastNeedFulfilledTime = now - 60;
        plant.mLastChocolateTime = index % 2 == 0 ? now - 30 : 0;
        break;
    }
    return plant;
}

// A record off the main page: a grown plant on the mushroom or aquarium page, one in the barrow.
PottedPlant OtherRecord(int32_t index, int64_t now)
{
    PottedPlant plant{};
    const bool aquarium = index % 2 == 1;
    plant.mSeedType = aquarium ? SEA_SHROOM : PUFF_SHROOM;
    plant.mWhichZenGarden = index == kRecords - 1 ? GARDEN_WHEELBARROW : aquarium ? GARDEN_AQUARIUM : GARDEN_MUSHROOMS;
    plant.mX = index % 8;
    plant.mPlantAge = 3;
    plant.mFeedingsPerGrow = 3;
    plant.mTimesFed = 3;
    plant.mLastWateredTime = now - 60;
    return plant;
}

class GardenBoard : public SampleScene
{
public:
    explicit GardenBoard(bool full) : SampleScene(full ? "tavo_bench_zen_garden" : "tavo_bench_zen_garden_empty")
    {
        PlayerProfile* profile = app->mProfileMgr->AddProfile("Bench");
        app->mProfile = profile;
        if (!app->mZenGarden)
            app->mZenGarden = std::make_unique<ZenGarden>(app->GetBoardHost());
        const int64_t now = int64_t(std::time(nullptr));
        if (full)
        {
            for (int32_t i = 0; i < kRecords; ++i)
                profile->mPottedPlants[i] = i < ZenGarden::kMainSpots ? MainRecord(i, now) : OtherRecord(i, now);
            profile->mNumPottedPlants = kRecords;
            profile->mPurchases[kSnailItem] = int32_t(uint32_t(uint64_t(now)));
            profile->mSnorvelPlacedBefore = 1;
            profile->mSnorvelX = 300;
            profile->mSnorvelY = 300;
        }
        app->StartGame(GAMEMODE_ZEN_GARDEN, false);
        if (app->mBoard == nullptr || app->mZenGarden->mBoard != app->mBoard)
            std::abort();
        app->mGameScene = SCENE_PLAYING;
        board = app->mBoard;
        garden = app->mZenGarden.get();
        if (full && !garden->IsZenGardenFull(false))
            std::abort();
    }
    ~GardenBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    // The coins the plants dropped, taken away as the snail or the player would.
    void ClearCoins()
    {
        for (Coin& coin : board->mCoins)
        {
            coin.mDead = true;
            KillAttachment(coin.mAttachmentId);
        }
        board->RemoveDeadObjects();
        app->mEffectSystem->ProcessDeletes();
    }

    int32_t LivePlants() const
    {
        int32_t count = 0;
        for (const Plant& plant : board->mPlants)
            count += plant.mDead ? 0 : 1;
        return count;
    }

    Board* board = nullptr;
    ZenGarden* garden = nullptr;
};

void RunGarden(benchmark::State& state, bool full)
{
    GardenBoard scene(full);
    state.counters["board_plants"] = double(scene.LivePlants());
    UpdateTimes times = TimeEachUpdate(
        state, kUpdates, [&scene](int64_t) { scene.garden->Update(); },
        [&scene](int64_t tick) {
            if (tick % 50 == 49)
                scene.ClearCoins();
        });
    ReportUpdateTimes(state, times, kGardenShareMs);
}

void ZenGardenUpdateFull(benchmark::State& state)
{
    RunGarden(state, true);
}
BENCHMARK(ZenGardenUpdateFull)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the update of a garden with nothing in it.
void ZenGardenUpdateEmptyReference(benchmark::State& state)
{
    RunGarden(state, false);
}
BENCHMARK(ZenGardenUpdateEmptyReference)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
