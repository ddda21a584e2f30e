// Special zombies on a planted board: up to 1000 zombies of the kinds with routines of their own, in
// turn from a table, spread over the rows and the lawn, with every cell of the first columns planted.
// Three scenes: the attacking kinds on a day level, so that catapults aim, gargantuars smash,
// bungees grab, zombonis crush and the plant heads shoot; the moving kinds on a pool level, so that
// vaulters, pogos and ladders meet plants, dolphins and snorkels swim the water rows 2 and 3,
// balloons fly, diggers tunnel, bobsleds ride a low ice line and dancers summon; and the aquarium's
// swimmers in their own mode. 5000 updates, each timed alone: the p50 and p99 of the board's update
// against the 10 ms of one update and against 0.5 ms. Outside the timed update the dead are
// replaced, the plants planted again, the ice kept and the zombies near the house sent back to the
// right. Beside each runs its reference: the animations alone on the same scene.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "effects/core/effect_system.h"
#include "game/board/board.h"
#include "game/data/game_mode.h"
#include "game/units/plant.h"

namespace
{
constexpr double kBoardShareMs = 0.5;
constexpr int64_t kUpdates = 5000;
constexpr uint32_t kZombieTarget = 1000;
// Animations kept free for what the zombies start while the update runs (heads, imps, effects).
constexpr uint32_t kFreeAnimations = 16;

// The kinds in turn; a kind whose routine joins the board adds its line.
constexpr int32_t kKinds[] = {
    CATAPULT_ZOMBIE,   GARGANTUAR,        REDEYED_GARGANTUAR, ZOMBONI,       JACK_IN_THE_BOX_ZOMBIE,
    BUNGEE_ZOMBIE,     ZOMBIE_YETI,       IMP,                PEASHOOTER_ZOMBIE, GATLING_PEA_ZOMBIE,
    SQUASH_ZOMBIE,     JALAPENO_ZOMBIE,
};
// The kinds that move in their own way: on land, and in the pool's water rows.
constexpr int32_t kLandMovers[] = {
    POLE_VAULTING_ZOMBIE, POGO_ZOMBIE, LADDER_ZOMBIE, BALLOON_ZOMBIE, DIGGER_ZOMBIE, ZOMBIE_BOBSLED_TEAM, DANCING_ZOMBIE,
};
constexpr int32_t kWaterMovers[] = {DOLPHIN_RIDER_ZOMBIE, SNORKEL_ZOMBIE};
constexpr int32_t kAquariumKinds[] = {SNORKEL_ZOMBIE};

// A pool level of the fourth area's kinds; the aquarium's own mode.
constexpr int32_t kDayLevel = 8;
constexpr int32_t kPoolLevel = 29;
constexpr int32_t kPoolRows[] = {2, 3};
// The ice a bobsled rides from: low on the lawn, so that it rides most of the row, kept for ever.
constexpr int32_t kLowIceX = 100;
constexpr int32_t kIceForEver = 100000;

// What a scene plays and which kinds it adds on land and in water.
struct KindsScene
{
    int32_t mLevel;
    GameMode mMode;
    std::span<const int32_t> mLandKinds;
    std::span<const int32_t> mWaterKinds;
    bool mIce;
};
constexpr KindsScene kAttackers{kDayLevel, GAMEMODE_ADVENTURE, kKinds, {}, false};
constexpr KindsScene kMovers{kPoolLevel, GAMEMODE_ADVENTURE, kLandMovers, kWaterMovers, true};
constexpr KindsScene kAquarium{0, GAMEMODE_FISHCRYPT, kAquariumKinds, {}, false};

bool IsWaterRow(int32_t row)
{
    return row == kPoolRows[0] || row == kPoolRows[1];
}

class SpecialZombiesBoard : public SampleScene
{
public:
    explicit SpecialZombiesBoard(const KindsScene& kinds) : SampleScene("tavo_bench_special_zombies"), mKinds(kinds)
    {
        if (kinds.mMode == GAMEMODE_ADVENTURE)
        {
            board = PlayAdventureLevel(kinds.mLevel);
        }
        else
        {
            app->mProfile = app->mProfileMgr->AddProfile("Bench");
            app->StartGame(kinds.mMode, false);
            if (app->mBoard == nullptr)
                std::abort();
            app->mGameScene = SCENE_PLAYING;
            board = app->mBoard;
        }
        mRows = board->mBackground == BACKGROUND_POOL || board->mBackground == BACKGROUND_FOG ? 6 : 5;
        if (!kinds.mWaterKinds.empty() && mRows != 6)
            std::abort();
        Refill();
    }
    ~SpecialZombiesBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Refill()
    {
        // A cell is planted again once its flattened or stolen plant is gone; in water on a pad.
        if (board->mBackground != BACKGROUND_AQUARIUM)
        {
            for (int32_t row = 0; row < mRows; ++row)
            {
                for (int32_t col = 0; col < 4; ++col)
                {
                    if (mRows == 6 && IsWaterRow(row) && board->CanPlantAt(col, row, LILY_PAD) == PLANT_OK)
                        board->AddPlant(col, row, LILY_PAD, SEED_NONE);
                    const int32_t type = col == 0 ? WALL_NUT : PEASHOOTER;
                    if (board->CanPlantAt(col, row, type) == PLANT_OK)
                        board->AddPlant(col, row, type, SEED_NONE);
                }
            }
        }
        if (mKinds.mIce)
        {
            for (int32_t row = 0; row < mRows; ++row)
            {
                if (mRows == 6 && IsWaterRow(row))
                    continue;
                board->mIceX[row] = kLowIceX;
                board->mIceCountdown[row] = kIceForEver;
            }
        }
        const auto& reanims = *app->mEffectSystem->mReanimationHolder;
        while (board->mZombies.LiveCount() < kZombieTarget && reanims.LiveCount() + kFreeAnimations < reanims.Capacity())
        {
            const uint32_t n = mAdded++;
            const int32_t row = int32_t(n % uint32_t(mRows));
            const bool water = mRows == 6 && IsWaterRow(row);
            // Rows the table has no kind for (water rows of a land-only table) stay empty.
            if (water && mKinds.mWaterKinds.empty())
                continue;
            // Both water rows take every water kind in turn.
            const int32_t type = water ? mKinds.mWaterKinds[(n / uint32_t(mRows)) % mKinds.mWaterKinds.size()]
                                       : mKinds.mLandKinds[n % mKinds.mLandKinds.size()];
            Zombie* zombie = board->AddZombieInRow(type, row, 0);
            if (zombie == nullptr)
                continue;
            if (zombie->mZombieType != BUNGEE_ZOMBIE && zombie->mZombieType != DIGGER_ZOMBIE &&
                zombie->mZombieType != ZOMBIE_BOBSLED_TEAM && board->mBackground != BACKGROUND_AQUARIUM)
            {
                zombie->mPosX = float(350 + (n * 53) % 450);
                zombie->mX = int32_t(zombie->mPosX);
            }
        }
        if (board->mBackground == BACKGROUND_AQUARIUM)
            return;
        for (Zombie& zombie : board->mZombies)
        {
            // A digger that came up at the house walks back right by itself.
            const bool walksRight = zombie.mZombieType == DIGGER_ZOMBIE;
            if (!zombie.mDead && zombie.mZombieType != BUNGEE_ZOMBIE && !walksRight && zombie.mPosX < 200.0f)
                zombie.mPosX = 780.0f;
        }
    }

    void Report(benchmark::State& state)
    {
        state.counters["zombies_added"] = double(mAdded);
        state.counters["zombies"] = double(board->mZombies.LiveCount());
        state.counters["plants"] = double(board->mPlants.LiveCount());
        int32_t squished = 0;
        for (const Plant& plant : board->mPlants)
            squished += plant.mSquished ? 1 : 0;
        state.counters["plants_squished"] = double(squished);
        state.counters["projectiles"] = double(board->mProjectiles.LiveCount());
        state.counters["reanimations"] = double(app->mEffectSystem->mReanimationHolder->LiveCount());
    }

    Board* board = nullptr;

private:
    KindsScene mKinds;
    int32_t mRows = 5;
    uint32_t mAdded = 0;
};

template <typename Step>
void RunTimed(benchmark::State& state, SpecialZombiesBoard& scene, Step step)
{
    UpdateTimes times = TimeEachUpdate(state, kUpdates, step, [&scene](int64_t) { scene.Refill(); });
    ReportUpdateTimes(state, times, kBoardShareMs);
    scene.Report(state);
}

void UpdateScene(benchmark::State& state, const KindsScene& kinds)
{
    SpecialZombiesBoard scene(kinds);
    RunTimed(state, scene, [&scene](int64_t) {
        scene.board->RemoveDeadObjects();
        scene.app->mEffectSystem->ProcessDeletes();
        scene.board->Update();
    });
}

// The reference: the animations alone on the same scene, without the kinds' routines.
void AnimationsReference(benchmark::State& state, const KindsScene& kinds)
{
    SpecialZombiesBoard scene(kinds);
    RunTimed(state, scene, [&scene](int64_t) { UpdateAnimationsOnly(*scene.board, *scene.app->mEffectSystem); });
}

void SpecialZombiesUpdate(benchmark::State& state)
{
    UpdateScene(state, kAttackers);
}
BENCHMARK(SpecialZombiesUpdate)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

void SpecialZombiesAnimationsReference(benchmark::State& state)
{
    AnimationsReference(state, kAttackers);
}
BENCHMARK(SpecialZombiesAnimationsReference)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

void MovingZombiesUpdate(benchmark::State& state)
{
    UpdateScene(state, kMovers);
}
BENCHMARK(MovingZombiesUpdate)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

void MovingZombiesAnimationsReference(benchmark::State& state)
{
    AnimationsReference(state, kMovers);
}
BENCHMARK(MovingZombiesAnimationsReference)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

void AquariumZombiesUpdate(benchmark::State& state)
{
    UpdateScene(state, kAquarium);
}
BENCHMARK(AquariumZombiesUpdate)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

void AquariumZombiesAnimationsReference(benchmark::State& state)
{
    AnimationsReference(state, kAquarium);
}
BENCHMARK(AquariumZombiesAnimationsReference)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
