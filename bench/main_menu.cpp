// The main menu's update and draw against its reference, the selector animation alone updated and
// drawn (its two render groups) into the same 800x600 memory image. Both run on the sample set's
// "main.pak" built in memory, after the loading work has loaded its images and animations; the menu
// runs idle, after its opening.
#include <benchmark/benchmark.h>


#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_sample_scene.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/app/yarv_app.h"
#include "game/screens/game_selector.h"

namespace
{
constexpr ReanimType kSelector = ReanimType(103);
constexpr int kOpeningUpdates = 200;

// The menu's scene: the sample set loaded as the loading work leaves it.
class MenuScene : public SampleScene
{
public:
    MenuScene() : SampleScene("tavo_bench_main_menu") {}
};

void MainMenuUpdateAndDraw(benchmark::State& state)
{
    MenuScene scene;
    auto menu = std::make_unique<GameSelector>(scene.app->mGameSelectorHost);
    menu->Resize(0, 0, 800, 600);
    for (int i = 0; i < kOpeningUpdates; ++i)
        menu->Update();
    Tavo::Graphics g(&scene.screen);
    for (auto _ : state)
    {
        menu->Update();
        menu->Draw(&g);
        menu->DrawOverlay(&g);
        scene.app->mEffectSystem->ProcessDeletes();
    }
    scene.CheckDrawn(state);
    menu.reset();
}
BENCHMARK(MainMenuUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The selector animation set up as the menu sets it up, with nothing around it.
void SelectorAnimationAlone(benchmark::State& state)
{
    MenuScene scene;
    Reanimation* selector =
        AllocReanimation(scene.app->mEffectSystem->mReanimationHolder.get(), 0.5f, 0.5f, 0, kSelector);
    if (selector == nullptr)
    {
        state.SkipWithError("no selector animation");
        return;
    }
    StartSelectorOpening(*selector);
    for (int i = 0; i < kOpeningUpdates; ++i)
        selector->Update();
    Tavo::Graphics g(&scene.screen);
    for (auto _ : state)
    {
        selector->Update();
        selector->DrawRenderGroup(&g, 1);
        selector->DrawRenderGroup(&g, 0);
    }
    scene.CheckDrawn(state);
}
BENCHMARK(SelectorAnimationAlone)->Unit(benchmark::kMicrosecond);
} // namespace
