// Loading every resource group of the sample data set from its "main.pak" through the resource
// manager (manifest, PNG and JPEG decodes, alpha companions, font descriptions and sheets, WAV
// sounds), beside the floor: libpng's and libjpeg's own decode of the same picture files from memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/library_decoders.h"
#include "bench/sample_set_files.h"
#include "framework/app/tavo_app_base.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/files/pak_interface.h"
#include "framework/resources/resource_manager.h"
#include "game/data/resource_table.h"
#include "tools/sampledata/sample_set.h"

namespace
{

void LoadEveryGroup(benchmark::State& state)
{
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    const std::string pak = SampleData::BuildSamplePak(BenchSampleSet::Files());
    PakInterface* previous = gPakInterface;
    for (auto _ : state)
    {
        PakInterface files;
        if (!files.MountPakBytes(std::vector<uint8_t>(pak.begin(), pak.end()), "main.pak"))
            std::abort();
        gPakInterface = &files;
        {
            auto app = std::make_unique<Tavo::TavoAppBase>();
            app->soundManager = std::make_unique<Tavo::SDLSoundManager>(*app);
            Tavo::ResourceManager& manager = *app->resourceManager;
            if (!manager.ParseManifestFile(SampleData::kManifestPath))
                std::abort();
            for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
                if (!manager.LoadGroup(group.name))
                    state.SkipWithError(("group " + std::string(group.name) + " failed: " + manager.GetErrorText()).c_str());
        }
        gPakInterface = previous;
    }
}
BENCHMARK(LoadEveryGroup)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void DecodeEveryPictureWithLibraries(benchmark::State& state)
{
    std::vector<uint8_t> pixels;
    for (auto _ : state)
    {
        for (const SampleData::SampleFile& file : BenchSampleSet::Files())
        {
            const bool png = file.name.ends_with(".png");
            if (!png && !file.name.ends_with(".jpg"))
                continue;
            if (!(png ? BenchDecoders::DecodePng(file.data, pixels) : BenchDecoders::DecodeJpeg(file.data, pixels)))
                std::abort();
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(DecodeEveryPictureWithLibraries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
