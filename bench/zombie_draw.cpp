// Drawing a board full of zombies (every slot of the zombie pool, a mix of the kinds of the first
// levels, spread over the rows) on the sample set's animations, against the 10 ms step, with the
// allocations a frame makes counted. Beside it runs its reference: the same bodies' animations
// drawn directly, so the zombie drawing's own share (colours, extra pictures, shadows, clips) shows
// as the difference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bench_sample_scene.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"

namespace
{
constexpr double kStepBudgetMs = 10.0;
constexpr int32_t kKinds[] = {ZOMBIE, FLAG_ZOMBIE, CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE, NEWSPAPER_ZOMBIE,
                              SCREEN_DOOR_ZOMBIE, FOOTBALL_ZOMBIE, DANCING_ZOMBIE};

class ZombieBoard : public SampleScene
{
public:
    ZombieBoard() : SampleScene("tavo_bench_zombie_draw")
    {
        board = PlayAdventureLevel(9);
        for (uint32_t i = 0; board->mZombies.LiveCount() < Board::kZombieCapacity - 8 && i < 4 * Board::kZombieCapacity; ++i)
        {
            Zombie* zombie = board->AddZombieInRow(kKinds[i % std::size(kKinds)], int32_t(i % 5), 1);
            if (zombie == nullptr)
                continue;
            zombie->mPosX = float(i * 7 % 760);
            zombie->mX = int32_t(zombie->mPosX);
            zombie->mY = int32_t(zombie->mPosY);
            zombie->mHitFlashCountdown = int32_t(i % 3 == 0 ? 12 : 0);
            zombie->mChillCountdown = int32_t(i % 4 == 0 ? 100 : 0);
            zombie->UpdateReanim();
            zombies.push_back(zombie);
        }
    }
    ~ZombieBoard()
    {
        app->KillBoard();
        app->ProcessSafeDeleteList();
    }

    void Report(benchmark::State& state, int64_t allocations)
    {
        state.counters["allocations_per_frame"] =
            state.iterations() > 0 ? double(allocations) / double(state.iterations()) : 0.0;
        state.counters["budget_ms"] = kStepBudgetMs;
        state.counters["zombies"] = double(zombies.size());
        CheckDrawn(state);
    }

    // Runs the drawing of every zombie, the context at its corner, once per iteration.
    template <typename DrawOne>
    void Run(benchmark::State& state, DrawOne drawOne)
    {
        Tavo::Graphics g(&screen);
        const int64_t before = gAllocations.load();
        for (auto _ : state)
        {
            for (const Zombie* zombie : zombies)
            {
                g.translateX = float(zombie->mX);
                g.translateY = float(zombie->mY);
                drawOne(&g, *zombie);
            }
        }
        Report(state, gAllocations.load() - before);
    }

    Board* board = nullptr;
    std::vector<Zombie*> zombies;
};

void ZombiesDrawn(benchmark::State& state)
{
    ZombieBoard scene;
    scene.Run(state, [](Tavo::Graphics* g, const Zombie& zombie) {
        zombie.DrawShadow(g);
        zombie.Draw(g);
    });
}
BENCHMARK(ZombiesDrawn)->Unit(benchmark::kMillisecond);

// The reference: the bodies' animations alone, in whatever colours they hold.
void ZombieBodiesDrawnDirectly(benchmark::State& state)
{
    ZombieBoard scene;
    scene.Run(state, [](Tavo::Graphics* g, const Zombie& zombie) {
        if (Reanimation* body = zombie.BodyReanim())
            body->DrawRenderGroup(g, 0);
    });
}
BENCHMARK(ZombieBodiesDrawnDirectly)->Unit(benchmark::kMillisecond);
} // namespace
