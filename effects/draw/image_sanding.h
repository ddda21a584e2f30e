#pragma once

#include <cstdint>

namespace Tavo
{
class MemoryImage;
}

// Sanding gives every fully transparent pixel the mean colour of its opaque neighbours (alpha stays
// 0), so that bilinear filtering along a sprite's edge blends toward the sprite's own colours
// instead of toward black. Images that ask for it carry IMAGEFLAG_SANDING and are sanded once,
// just before their first draw.

// Sands the image when it carries the mark, then clears the mark; otherwise does nothing.
void SandImageIfMarked(Tavo::MemoryImage* image);
// Sands the image now, whatever its mark (the mark stays). An image without a fully transparent
// pixel is left alone. Counts a change of its pixels and empties its path text; a pass over 20 ms
// logs "LOADING:Long sanding" with the path it had.
void SandImage(Tavo::MemoryImage* image);
// The colour for the fully transparent pixel at (x, y): the mean of the red, green and blue of
// the non-transparent pixels among the three above and the three below it (never those beside it
// on its own row), with alpha 0; 0 when there are none.
uint32_t SandedPixelColor(Tavo::MemoryImage* image, int x, int y);
