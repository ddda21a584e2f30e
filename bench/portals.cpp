// The portals' pass over a full board: the portal mode with its four portals and 1023 zombies (the
// pool full but for its last slot) spread over the rows and the lawn, a share of them in front of a
// portal on every update. 5000 updates, each timed alone: the p50 and p99 of one portal pass
// (Challenge::UpdatePortals: every open portal looks at every zombie, shot and mower of its row and
// moves what reached it) against the 10 ms of one update and against 0.5 ms. Outside the timed pass
// the zombies are spread again, so that each pass has zombies to move. Beside it runs its
// reference: one plain walk over the zombie pool per portal, reading each zombie's row and box.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/data/game_mode.h"

namespace
{
constexpr double kPortalShareMs = 0.5;
constexpr int64_t kUpdates = 5000;
constexpr int32_t kPortalMouths[] = {2 * 80 + 25, 9 * 80 + 25};

class PortalBoard : public SampleScene
{
public:
    PortalBoard() : SampleScene("tavo_bench_portals")
    {
        app->mProfile = app->mProfileMgr->AddProfile("Bench");
        app->StartGame(GAMEMODE_PORTAL_COMBAT, false);
        if (app->mBoard == nullptr)
            std::abort();
        app->mGameScene = SCENE_PLAYING;
        board = app->mBoard;
        board->StartLevel();
        while (board->mZombies.LiveCount() < Board::kZombieCapacity - 1)
        {
            const uint32_t n = mAdded++;
            if (board->AddZombieInRow(ZOMBIE, int32_t(n % 5), 0) == nullptr)
                std::abort();
        }
        Spread(0);
    }
    ~PortalBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    // Every zombie back in its row, one in eight at a portal's mouth and the rest along the lawn;
    // the relocation never comes.
    void Spread(int64_t tick)
    {
        uint32_t n = uint32_t(tick);
        for (Zombie& zombie : board->mZombies)
        {
            const int32_t row = int32_t(n % 5);
            const bool atMouth = n % 8 == 0;
            const int32_t centre = atMouth ? kPortalMouths[(n / 8) % 2] : 100 + int32_t((n * 53) % 680);
            zombie.mRow = row;
            zombie.mPortalColumn = -1;
            zombie.mX = centre - zombie.mHitRect.x - zombie.mHitRect.width / 2;
            zombie.mPosX = float(zombie.mX);
            ++n;
        }
        board->mChallenge->mChallengeStateCounter = 6000;
    }

    void Report(benchmark::State& state)
    {
        int32_t portals = 0;
        for (const GridItem& item : board->mGridItems)
            portals += !item.mDead && (item.mType == GRIDITEM_PORTAL_CIRCLE || item.mType == GRIDITEM_PORTAL_SQUARE) ? 1 : 0;
        state.counters["zombies"] = double(board->mZombies.LiveCount());
        state.counters["portals"] = double(portals);
    }

    Board* board = nullptr;

private:
    uint32_t mAdded = 0;
};

void PortalPassFullPool(benchmark::State& state)
{
    PortalBoard scene;
    UpdateTimes times = TimeEachUpdate(
        state, kUpdates, [&scene](int64_t) { scene.board->mChallenge->UpdatePortals(); },
        [&scene](int64_t tick) { scene.Spread(tick + 1); });
    ReportUpdateTimes(state, times, kPortalShareMs);
    scene.Report(state);
}
BENCHMARK(PortalPassFullPool)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the four portals' walks over the pool without any rule.
void PortalPassPoolWalkReference(benchmark::State& state)
{
    PortalBoard scene;
    int64_t sum = 0;
    UpdateTimes times = TimeEachUpdate(
        state, kUpdates,
        [&scene, &sum](int64_t) {
            for (int portal = 0; portal < 4; ++portal)
            {
                for (const Zombie& zombie : scene.board->mZombies)
                {
                    if (!zombie.mDead && zombie.mRow == portal)
                        sum += zombie.mX + zombie.mHitRect.x + zombie.mHitRect.width / 2;
                }
            }
        },
        [&scene](int64_t tick) { scene.Spread(tick + 1); });
    benchmark::DoNotOptimize(sum);
    ReportUpdateTimes(state, times, kPortalShareMs);
    scene.Report(state);
}
BENCHMARK(PortalPassPoolWalkReference)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
