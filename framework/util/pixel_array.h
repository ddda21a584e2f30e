#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Tavo
{

// Written after the last pixel of every pixel array; nothing reads it, it only shows overruns.
inline constexpr uint32_t kPixelGuardWord = 0x4BEEFADE;

struct FreePixelArray
{
    void operator()(uint32_t* pixels) const { std::free(pixels); }
};

// One block of 32-bit pixels and a guard word after them. The image decoders and the memory images
// allocate them alike, so a decoded picture hands its block to the image that shows it instead of
// being copied.
using PixelArray = std::unique_ptr<uint32_t[], FreePixelArray>;

// count cleared pixels and the guard word. Cleared by calloc: the pages of a large block that
// nothing writes are never touched. Throws std::bad_alloc when the block cannot be had.
PixelArray NewPixelArray(size_t count);

} // namespace Tavo
