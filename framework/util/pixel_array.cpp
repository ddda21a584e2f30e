#include "framework/util/pixel_array.h"

#include <new>

namespace Tavo
{

PixelArray NewPixelArray(size_t count)
{
    PixelArray pixels(static_cast<uint32_t*>(std::calloc(count + 1, sizeof(uint32_t))));
    if (!pixels)
        throw std::bad_alloc();
    pixels[count] = kPixelGuardWord;
    return pixels;
}

} // namespace Tavo
