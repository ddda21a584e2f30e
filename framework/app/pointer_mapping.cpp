#include "framework/app/pointer_mapping.h"

#include <cstdint>

namespace Tavo
{

namespace
{
int MapAxis(int destStart, int destSize, int sourceStart, int sourceSize, float position)
{
    // A window shrunk to a pixel can leave a drawn area of size 0.
    if (sourceSize <= 0)
        return destStart;
    // Converting an out-of-range float to int is undefined; SDL never sends one, but be sure.
    if (!(position > -1.0e9f && position < 1.0e9f))
        position = 0.0f;
    const int64_t offset = static_cast<int64_t>(static_cast<int>(position)) - sourceStart;
    return static_cast<int>(destStart + offset * destSize / sourceSize);
}
} // namespace

void MapWindowToLogical(const Rect& dest, const Rect& source, float windowX, float windowY, int& logicalX,
                        int& logicalY)
{
    logicalX = MapAxis(dest.x, dest.width, source.x, source.width, windowX);
    logicalY = MapAxis(dest.y, dest.height, source.y, source.height, windowY);
}

} // namespace Tavo
