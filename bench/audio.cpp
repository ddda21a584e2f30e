// A 30-channel module rendered for one minute of audio, pulled through its SDL audio stream as the
// mixer pulls it, beside the same minute rendered by libopenmpt directly. The counter
// "realtime_factor" is minutes of music per minute of wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/sdl_music_interface.h"
#include "tools/writers/mod_writer.h"

namespace
{
constexpr int kSampleRate = 44100;
constexpr int64_t kMinuteFrames = 60LL * kSampleRate;
// About what the mixer asks for at a time.
constexpr int kPullFrames = 1024;

std::unique_ptr<Tavo::SDLMusicInterface::ModuleStream> BusyModule()
{
    static const std::string bytes = Writers::BuildMod(Writers::BusySong(30, 8));
    return Tavo::SDLMusicInterface::ModuleStream::Create(bytes.data(), bytes.size(), kSampleRate);
}

// Renders one minute of the module per iteration, pulled through its stream or read directly.
void RenderMinutes(benchmark::State& state, bool throughStream)
{
    std::unique_ptr<Tavo::SDLMusicInterface::ModuleStream> module = BusyModule();
    if (!module)
    {
        state.SkipWithError("the module did not load");
        return;
    }
    std::vector<float> out(kPullFrames * 2);
    for (auto _ : state)
    {
        openmpt_module_set_position_seconds(module->module, 0.0);
        SDL_ClearAudioStream(module->stream);
        for (int64_t left = kMinuteFrames; left > 0;)
        {
            const int frames = static_cast<int>(std::min<int64_t>(left, kPullFrames));
            const int64_t got =
                throughStream ? SDL_GetAudioStreamData(module->stream, out.data(), frames * 8) / 8
                              : static_cast<int64_t>(openmpt_module_read_interleaved_float_stereo(
                                    module->module, kSampleRate, static_cast<size_t>(frames), out.data()));
            if (got <= 0)
                break;
            left -= got;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ModuleMinuteThroughStream(benchmark::State& state)
{
    RenderMinutes(state, true);
}
BENCHMARK(BM_ModuleMinuteThroughStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModuleMinuteDirect(benchmark::State& state)
{
    RenderMinutes(state, false);
}
BENCHMARK(BM_ModuleMinuteDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
