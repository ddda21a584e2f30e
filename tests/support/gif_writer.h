#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{

// One image in a GIF file. indices holds width * height palette indices, rows top to bottom; the
// writer stores them in interlace order when asked.
struct GifDescription
{
    int width = 0;
    int height = 0;
    // 0xRRGGBB colours; the table is padded with black to a power of two of at least 2 entries.
    std::vector<uint32_t> palette;
    // The palette as the image's local table instead of the global one.
    bool localPalette = false;
    bool interlaced = false;
    int minimumCodeSize = 2;
    // Written as the minimum code size instead when 0 or more; the data stays coded with the above.
    int declaredCodeSize = -1;
    // A graphic control extension naming this index transparent, when 0 or more.
    int transparentIndex = -1;
    // Blocks written as they are before the image descriptor (extensions, stray bytes).
    std::string extraBlocks;
    std::vector<uint8_t> indices;
};

// The file's bytes: "GIF89a", the screen, the blocks, the image and the trailer.
std::string EncodeGif(const GifDescription& description);

// The LZW code stream of indices as a GIF stores it, with the minimum code size byte in front and
// split into data sub-blocks ending with an empty one. Starts with a clear code, clears again when
// the code table is full and ends with the end code.
std::string EncodeGifImageData(const std::vector<uint8_t>& indices, int minimumCodeSize);

} // namespace TestSupport
