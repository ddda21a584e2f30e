#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Writers
{

// Mono 16-bit samples encoded as Ogg Vorbis with libvorbisenc at a fixed quality (-0.1 to 1.0), in
// one logical stream with the given serial, so that the same samples always give the same bytes.
// Empty when the encoder refuses the settings.
std::string EncodeOggVorbis(const std::vector<int16_t>& samples, int sampleRate, int serial, float quality);

} // namespace Writers
