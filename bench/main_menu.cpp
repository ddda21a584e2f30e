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

#include "bench/bench_user_folder.h"
#include "bench/bench_yarv_app.h"
#include "bench/sample_set_files.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/files/pak_interface.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "game/app/yarv_app.h"
#include "game/data/resource_table.h"
#include "game/screens/game_selector.h"
#include "tools/sampledata/sample_set.h"

namespace
{
constexpr ReanimType kSelector = ReanimType(103);
constexpr int kOpeningUpdates = 200;

// The application after its loading work on the sample set: images, fonts and animations loaded,
// the effect system made, a black 800x600 memory image to draw into.
class MenuScene
{
public:
    MenuScene()
    {
        setenv("SDL_AUDIO_DRIVER", "dummy", 0);
        const std::string pak = SampleData::BuildSamplePak(BenchSampleSet::Files());
        if (!mFiles.MountPakBytes(std::vector<uint8_t>(pak.begin(), pak.end()), "main.pak"))
            std::abort();
        mPreviousFiles = gPakInterface;
        gPakInterface = &mFiles;
        mPreviousHook = Tavo::gResourceGroupHook;
        Tavo::gResourceGroupHook = AssignResourceGlobals;

        app = MakeAppReadyToLoad();
        app->LoadingThreadProc();
        if (app->LoadingFailed())
            std::abort();
        app->mEffectSystem = std::make_unique<EffectSystem>();
        app->mEffectSystem->Init();

        const std::vector<uint32_t> black(800 * 600, 0xFF000000);
        screen.SetBits(black.data(), 800, 600, true);
    }
    ~MenuScene()
    {
        app.reset();
        Tavo::gResourceGroupHook = mPreviousHook;
        gPakInterface = mPreviousFiles;
    }

    // Pixels no longer black: the drawing is real only when the images were loaded and drawn.
    void CheckDrawn(benchmark::State& state)
    {
        const uint32_t* bits = screen.GetBits();
        int64_t drawn = 0;
        for (int i = 0; i < 800 * 600; ++i)
            drawn += bits[i] != 0xFF000000 ? 1 : 0;
        state.counters["drawn_pixels"] = double(drawn);
        if (drawn == 0)
            state.SkipWithError("nothing was drawn");
    }

    std::unique_ptr<YarvApp> app;
    Tavo::MemoryImage screen{nullptr};

private:
    BenchUserFolder mUserFolder{"tavo_bench_main_menu"};
    PakInterface mFiles;
    PakInterface* mPreviousFiles = nullptr;
    Tavo::ResourceGroupHook mPreviousHook = nullptr;
};

void MainMenuUpdateAndDraw(benchmark::State& state)
{
    MenuScene scene;
    auto menu = std::make_unique<GameSelector>(scene.app.get());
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
