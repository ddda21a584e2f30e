// The match-three settle: a board at rest after a move whose five rows are each one line of eight,
// so that one settling update clears all forty plants, lets nothing fall, fills the grid (a second
// time when the first fill has no move) with the move test after each fill and places forty new
// plants. 2000 settles, each timed alone:
// the p50 and p99 against the 10 ms of one update and against 0.5 ms. Outside the timed update the
// rows are laid again and the score, suns and dead records cleared. Beside it its reference: the
// same board's update at rest, which only glides the plants and counts down.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/bench_sample_scene.h"
#include "bench/timed_updates.h"
#include "effects/core/effect_system.h"
#include "effects/core/attachment.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/data/game_mode.h"

namespace
{
constexpr double kSettleShareMs = 0.5;
constexpr int64_t kUpdates = 2000;
constexpr int32_t kRowTypes[] = {PUFF_SHROOM, STARFRUIT, MAGNET_SHROOM, SNOW_PEA, WALL_NUT};

// A coin taken off the ziro with its animation, as its own fading ends it.
void DropCoin(Coin& coin)
{
    coin.mDead = true;
    KillAttachment(coin.mAttachmentId);
}

class MatchThreeBoard : public SampleScene
{
public:
    MatchThreeBoard() : SampleScene("tavo_bench_match_three")
    {
        app->mProfile = app->mProfileMgr->AddProfile("Bench");
        app->StartGame(GAMEMODE_GEMROT, false);
        if (app->mBoard == nullptr)
            std::abort();
        app->mGameScene = SCENE_PLAYING;
        board = app->mBoard;
        board->StartLevel();
        // No zombie comes: the settle alone is measured.
        board->mZombieCountdown = 1 << 30;
        board->mZombieCountdownStart = 1 << 30;
    }
    ~MatchThreeBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    // Every row one line, every plant on its cell, the board about to settle (or at rest).
    void Lay(bool settle)
    {
        for (Plant& plant : board->mPlants)
            plant.Die();
        for (Coin& coin : board->mCoins)
            DropCoin(coin);
        board->RemoveDeadObjects();
        app->mEffectSystem->ProcessDeletes();
        for (int32_t row = 0; row < kGemrotRows; ++row)
        {
            for (int32_t col = 0; col < kGemrotColumns; ++col)
            {
                // On its cell: a puff-shroom starts a little off it, and a plant still gliding
                // there holds the settle back by an update.
                if (Plant* plant = board->NewPlant(col, row, kRowTypes[row], SEED_NONE))
                {
                    plant->mX = board->GridToPixelX(col, row);
                    plant->mY = board->GridToPixelY(col, row);
                }
            }
        }
        Challenge& challenge = *board->mChallenge;
        challenge.mChallengeScore = 0;
        challenge.mGemrotChainCount = 0;
        challenge.mChallengeState = settle ? CHALLENGESTATE_GEMROT_FALLING : CHALLENGESTATE_NORMAL;
        challenge.mChallengeStateCounter = settle ? 100 : 1500;
    }

    Board* board = nullptr;
};

void MatchThreeSettle(benchmark::State& state)
{
    MatchThreeBoard scene;
    scene.Lay(true);
    int64_t cleared = 0;
    UpdateTimes times = TimeEachUpdate(
        state, kUpdates, [&scene](int64_t) { scene.board->mChallenge->GemrotUpdate(); },
        [&scene, &cleared](int64_t) {
            cleared += scene.board->mChallenge->mChallengeScore;
            scene.Lay(true);
        });
    ReportUpdateTimes(state, times, kSettleShareMs);
    state.counters["lines_per_settle"] = double(cleared) / double(kUpdates);
}
BENCHMARK(MatchThreeSettle)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the same board's match-three update at rest.
void MatchThreeRestReference(benchmark::State& state)
{
    MatchThreeBoard scene;
    scene.Lay(false);
    UpdateTimes times = TimeEachUpdate(
        state, kUpdates, [&scene](int64_t) { scene.board->mChallenge->GemrotUpdate(); },
        [&scene](int64_t) { scene.board->mChallenge->mChallengeStateCounter = 1500; });
    ReportUpdateTimes(state, times, kSettleShareMs);
}
BENCHMARK(MatchThreeRestReference)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
