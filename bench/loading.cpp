// The loading thread's whole work on the sample data set from its "main.pak" (the load-bar group,
// the text tables and properties, the image, font and sound groups with their progress, the songs,
// the pool effect, the trail and 105 particle definitions and the preloaded animations), beside the
// floor: libpng's and libjpeg's own decode of the picture files of the groups it loads, and the
// making of those pictures into drawable images beside that floor.
#include <benchmark/benchmark.h>


#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_user_folder.h"
#include "bench/bench_yarv_app.h"
#include "bench/library_decoders.h"
#include "bench/sample_set_files.h"
#include "framework/app/tavo_app_base.h"
#include "framework/files/pak_interface.h"
#include "framework/graphics/gl_image.h"
#include "framework/resources/resource_manager.h"
#include "game/app/yarv_app.h"
#include "game/data/resource_table.h"
#include "tools/sampledata/sample_set.h"

namespace
{

// One run of the loading work in a fresh application, as the program starts it after Init: the
// manifest read, the definition table empty, the music player made. The definitions come from the
// compiled cache the first run wrote, as on every start but the first.
void LoadingThreadWork(benchmark::State& state)
{
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    static BenchUserFolder userFolder("tavo_bench_loading");
    const std::string pak = SampleData::BuildSamplePak(BenchSampleSet::Files());
    PakInterface* previous = gPakInterface;
    Tavo::ResourceGroupHook previousHook = Tavo::gResourceGroupHook;
    Tavo::gResourceGroupHook = AssignResourceGlobals;
    for (auto _ : state)
    {
        state.PauseTiming();
        PakInterface files;
        if (!files.MountPakBytes(std::vector<uint8_t>(pak.begin(), pak.end()), "main.pak"))
            std::abort();
        gPakInterface = &files;
        {
            auto app = MakeAppReadyToLoad();
            state.ResumeTiming();

            app->LoadingThreadProc();

            state.PauseTiming();
            if (app->LoadingFailed() || app->loadingTasksDone != app->loadingTasksTotal)
                state.SkipWithError("the loading work did not finish");
        }
        gPakInterface = previous;
        state.ResumeTiming();
    }
    Tavo::gResourceGroupHook = previousHook;
}
BENCHMARK(LoadingThreadWork)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The names of the image records the loading work loads, without an extension.
std::vector<std::string> LoadedImageNames()
{
    std::vector<std::string> names;
    for (const SampleData::ResourceIdEntry& entry : BenchSampleSet::Ids())
        if (entry.kind == SampleData::ResourceKind::kImage &&
            (entry.group == "LoaderBar" || entry.group == "LoadingImages"))
            names.push_back("images/" + SampleData::FileStem(entry));
    return names;
}

// The picture files of those images, and their alpha companions.
std::vector<const SampleData::SampleFile*> LoadedPictures()
{
    std::set<std::string> names;
    for (const std::string& image : LoadedImageNames())
    {
        const std::string stem = image.substr(image.find('/') + 1);
        for (const std::string& name : {image + ".png", image + ".jpg", "images/_" + stem + ".png"})
            names.insert(name);
    }
    std::vector<const SampleData::SampleFile*> pictures;
    for (const SampleData::SampleFile& file : BenchSampleSet::Files())
        if (names.count(file.name) != 0)
            pictures.push_back(&file);
    return pictures;
}

void DecodeItsPicturesWithLibraries(benchmark::State& state)
{
    const std::vector<const SampleData::SampleFile*> pictures = LoadedPictures();
    if (pictures.empty())
        state.SkipWithError("no pictures");
    std::vector<uint8_t> pixels;
    for (auto _ : state)
    {
        for (const SampleData::SampleFile* file : pictures)
        {
            const bool png = file->name.ends_with(".png");
            if (!(png ? BenchDecoders::DecodePng(file->data, pixels) : BenchDecoders::DecodeJpeg(file->data, pixels)))
                std::abort();
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(DecodeItsPicturesWithLibraries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same pictures made into drawable images as the loading work makes them (the loaders' decode,
// the alpha companion merged, the image made from the decoded pixels), beside the floor above.
void MakeItsPicturesIntoImages(benchmark::State& state)
{
    const std::string pak = SampleData::BuildSamplePak(BenchSampleSet::Files());
    PakInterface files;
    if (!files.MountPakBytes(std::vector<uint8_t>(pak.begin(), pak.end()), "main.pak"))
        std::abort();
    PakInterface* previous = gPakInterface;
    gPakInterface = &files;
    {
        Tavo::TavoAppBase app;
        const std::vector<std::string> names = LoadedImageNames();
        for (auto _ : state)
        {
            for (const std::string& name : names)
            {
                std::unique_ptr<Tavo::GLImage> image(app.GetImage(name, false));
                if (!image)
                {
                    state.SkipWithError("a picture did not load");
                    break;
                }
                benchmark::DoNotOptimize(image->pixels.get());
            }
        }
    }
    gPakInterface = previous;
}
BENCHMARK(MakeItsPicturesIntoImages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
