#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Writers
{

// A PNG in any of the forms libpng writes. rows holds height rows of samples packed as libpng takes
// them: bit depths below 8 packed from the high bit, 16-bit samples big-endian.
struct PngDescription
{
    int width = 0;
    int height = 0;
    // The PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGB and alpha.
    int colourType = 6;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;
    // RGB triples of a palette image.
    std::vector<uint8_t> palette;
    // The tRNS chunk of a palette image: one alpha per palette entry, from the first.
    std::vector<uint8_t> transparency;
};

// The file's bytes; empty when libpng refuses the description.
std::string EncodePng(const PngDescription& description);

// 0xAARRGGBB pixels as the bytes of an 8-bit RGBA PNG; empty when the size does not match.
std::string EncodeArgbPng(int width, int height, const std::vector<uint32_t>& pixels);

// Writes 0xAARRGGBB pixels as an RGBA PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

} // namespace Writers
