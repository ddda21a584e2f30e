#pragma once

#include <cstddef>

namespace Tavo
{
class Image;
class MemoryImage;
}

// Recoloured copies of an image, made on first request and cached per source image and filter:
//   0  lightness x 1.8, saturation x 0.2 (pale, washed out)
//   1  lightness x 1.2, saturation x 0.3 (lighter, greyer)
//   2  red, green and blue 255 (a white silhouette the caller's colour tints)
// Alpha is kept. A copy has the source's size and cel grid and is sanded like a loaded image.
// The cache is keyed by the source's address, so a source that is deleted takes its copies with it:
// an image made later at the same address must not inherit them.
inline constexpr int kFilterCount = 3;

// The filtered copy of the image for filters 0..2; any other index (and a null image) gives the
// image itself. Main thread only.
Tavo::Image* GetFilteredImage(Tavo::Image* image, int filterIndex);
Tavo::MemoryImage* GetFilteredImage(Tavo::MemoryImage* image, int filterIndex);

// Deletes every cached copy (the application's clean-up).
void FreeFilteredImages();
// The number of cached copies over every filter.
size_t FilteredImageCount();
