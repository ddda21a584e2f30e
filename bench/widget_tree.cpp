/*
 * Times two operations on a tree of widgets: finding the widget at a point and marking a
 * translucent one dirty. Screen builds the tree once, outside the timed loop, and each benchmark
 * then works on its manager. The argument is the number of panels per side, so 4 gives 16 panels
 * and 10 gives 100, each with four controls.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"

namespace
{

// A screen-sized tree like a busy menu: a background, a grid of panels, each with a few controls.
struct Screen
{
    Screen(int panelsPerSide, int controlsPerPanel) : manager(nullptr)
    {
        manager.width = 800;
        manager.height = 600;
        background.width = 800;
        background.height = 600;
        manager.AddWidget(&background);
        const int panelWidth = 800 / panelsPerSide;
        const int panelHeight = 600 / panelsPerSide;
        for (int row = 0; row < panelsPerSide; ++row)
        {
            for (int column = 0; column < panelsPerSide; ++column)
            {
                auto panel = std::make_unique<Tavo::Widget>();
                // With 4 per side a cell is 200 by 150 and its panel 198 by 148, which leaves a
                // gap of 2 where a lookup meets the background.
                panel->Resize(column * panelWidth, row * panelHeight, panelWidth - 2, panelHeight - 2);
                manager.AddWidget(panel.get());
                for (int i = 0; i < controlsPerPanel; ++i)
                {
                    auto control = std::make_unique<Tavo::Widget>();
                    control->Resize(2 + i * 6, 2, 5, 5);
                    panel->AddWidget(control.get());
                    widgets.push_back(std::move(control));
                }
                widgets.push_back(std::move(panel));
            }
        }
    }

    Tavo::WidgetManager manager;
    Tavo::Widget background;
    // Owns the panels and controls; the tree is linked through raw pointers to them.
    std::vector<std::unique_ptr<Tavo::Widget>> widgets;
};

void BM_GetWidgetAt(benchmark::State& state)
{
    Screen screen(int(state.range(0)), 4);
    int step = 0;
    for (auto _ : state)
    {
        // 480000 is 800 * 600, and 37 shares no factor with it, so the walk visits every pixel
        // once before repeating. Step 837 is the point (37, 1).
        step = (step + 37) % 480000;
        benchmark::DoNotOptimize(screen.manager.GetWidgetAt(step % 800, step / 800));
    }
}
BENCHMARK(BM_GetWidgetAt)->Arg(4)->Arg(10);

void BM_MarkDirtyUnderTranslucentWidget(benchmark::State& state)
{
    Screen screen(int(state.range(0)), 4);
    // Controls are stored before their panel, so the last element is the bottom right panel.
    Tavo::Widget* target = screen.widgets.back().get();
    target->hasAlpha = true;
    for (auto _ : state)
    {
        // Clears the flags MarkDirty may have set in the previous round. This is timed too: 17
        // children at 4 per side, 101 at 10.
        for (Tavo::Widget* child : screen.manager.children)
            child->dirty = false;
        target->MarkDirty();
        benchmark::DoNotOptimize(screen.manager.dirty);
    }
}
BENCHMARK(BM_MarkDirtyUnderTranslucentWidget)->Arg(4)->Arg(10);

} // namespace
