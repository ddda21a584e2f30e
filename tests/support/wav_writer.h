#pragma once

#include <cstdint>
#include <string>

namespace TestSupport
{

// A 16-bit PCM WAV of a square wave: frames sample frames at sampleRate, channels interleaved.
std::string BuildWav(int sampleRate, int channels, int frames);
// One that lasts the given milliseconds at 44100 Hz, mono.
std::string BuildWavMs(int milliseconds);

} // namespace TestSupport
