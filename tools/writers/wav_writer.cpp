/*
 * Generates test-style sounds as complete WAV files in memory: a square wave or a faded sine tone.
 * Both builders compute the data size first, because the header states it ahead of the samples.
 */
#include "tools/writers/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/writers/byte_builder.h"

namespace Writers
{

std::string BuildWav(int sampleRate, int channels, int frames)
{
    // Two bytes per sample: 100 stereo frames make 400. The RIFF size adds the 36 header bytes
    // that follow that field, giving 436.
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * static_cast<uint32_t>(channels) * 2;
    ByteBuilder wav;
    wav.Str("RIFF").U32Le(36 + dataBytes).Str("WAVE");
    wav.Str("fmt ").U32Le(16).U16Le(1).U16Le(static_cast<uint16_t>(channels)).U32Le(static_cast<uint32_t>(sampleRate));
    wav.U32Le(static_cast<uint32_t>(sampleRate * channels * 2)).U16Le(static_cast<uint16_t>(channels * 2)).U16Le(16);
    wav.Str("data").U32Le(dataBytes);
    for (int frame = 0; frame < frames; ++frame)
    {
        // Flips between -8192 and 8192 every 50 frames, so a cycle lasts 100 frames: 441 Hz at
        // 44100.
        const uint16_t sample = (frame / 50) % 2 ? 0x2000 : 0xE000;
        for (int channel = 0; channel < channels; ++channel)
            wav.U16Le(sample);
    }
    return wav.AsString();
}

std::string BuildToneWav(int sampleRate, int milliseconds, double frequency)
{
    const int frames = static_cast<int>(int64_t(sampleRate) * milliseconds / 1000);
    // A 200th of a second is 5 ms, or 220 frames at 44100. The minimum of 1 avoids dividing by
    // zero at rates below 200.
    const int fadeFrames = std::max(1, sampleRate / 200);
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
    ByteBuilder wav;
    wav.Str("RIFF").U32Le(36 + dataBytes).Str("WAVE");
    wav.Str("fmt ").U32Le(16).U16Le(1).U16Le(1).U32Le(static_cast<uint32_t>(sampleRate));
    wav.U32Le(static_cast<uint32_t>(sampleRate * 2)).U16Le(2).U16Le(16);
    wav.Str("data").U32Le(dataBytes);
    for (int frame = 0; frame < frames; ++frame)
    {
        // The smallest of the three wins, so the first and last frames are silent and a short tone
        // may never reach full level.
        const double fade = std::min({1.0, double(frame) / fadeFrames, double(frames - 1 - frame) / fadeFrames});
        const double value = 12000.0 * fade * std::sin(2.0 * std::numbers::pi * frequency * frame / sampleRate);
        wav.U16Le(static_cast<uint16_t>(static_cast<int16_t>(std::lround(value))));
    }
    return wav.AsString();
}

std::string BuildWavMs(int milliseconds)
{
    return BuildWav(44100, 1, static_cast<int>(44100LL * milliseconds / 1000));
}

} // namespace Writers
