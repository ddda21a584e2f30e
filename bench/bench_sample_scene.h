#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/sample_app_scene.h"

// The sample scene of a benchmark, which reports what it drew.
class SampleScene : public SampleAppScene
{
public:
    using SampleAppScene::SampleAppScene;

    // Pixels no longer black: the drawing is real only when the images were loaded and drawn.
    void CheckDrawn(benchmark::State& state)
    {
        const int64_t drawn = CountDrawnPixels();
        state.counters["drawn_pixels"] = double(drawn);
        if (drawn == 0)
            state.SkipWithError("nothing was drawn");
    }
};
