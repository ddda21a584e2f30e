#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Writers
{

// Encodes 8-bit samples (rows top to bottom, components per pixel: 1 grey, 3 RGB, 4 CMYK) as a
// baseline JPEG with libjpeg; empty when libjpeg refuses them.
std::string EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                       int quality = 90);

// libjpeg's own decode of JPEG bytes through jpeg_mem_src, in the colour space libjpeg picks by
// default (grey stays one component, colour becomes RGB); false when it fails.
bool DecodeJpegWithLibjpeg(const std::string& bytes, int& width, int& height, int& components,
                           std::vector<uint8_t>& samples);

} // namespace Writers
