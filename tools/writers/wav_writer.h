#pragma once

#include <cstdint>
#include <string>

namespace Writers
{

// A 16-bit PCM WAV of a square wave: frames sample frames at sampleRate, channels interleaved.
std::string BuildWav(int sampleRate, int channels, int frames);
// A 16-bit mono PCM WAV of a sine tone at frequency Hz, faded in and out over its first and last
// few milliseconds so that it starts and ends without a click.
std::string BuildToneWav(int sampleRate, int milliseconds, double frequency);
// One that lasts the given milliseconds at 44100 Hz, mono.
std::string BuildWavMs(int milliseconds);

} // namespace Writers
