/*
 * The size limit for decoded images, and the error text for a size that breaks it.
 */
#include "framework/imagelib/image_decoders.h"

#include <fmt/format.h>

namespace ImageLib
{

bool ImageSizeAllowed(int64_t width, int64_t height)
{
    // The sides are checked first, so the product cannot overflow; 16384 by 4096 just passes,
    // 16384 by 4097 does not.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

std::string ImageSizeRefusal(int64_t width, int64_t height)
{
    return fmt::format("{} by {} pixels is outside the allowed size (1 to {} pixels a side, {} pixels in all)", width,
                       height, kMaxImageSide, kMaxImagePixels);
}

} // namespace ImageLib
