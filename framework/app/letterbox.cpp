#include "framework/app/letterbox.h"

#include <cstdint>

namespace Tavo
{

bool FitViewport(int pixelWidth, int pixelHeight, int unitWidth, int unitHeight, ViewportFit& fit)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || unitWidth <= 0 || unitHeight <= 0)
        return false;

    // 64-bit products: a very large window must not overflow 3W or 4H.
    const int64_t w = pixelWidth;
    const int64_t h = pixelHeight;
    ViewRect px{0, 0, pixelWidth, pixelHeight};
    if (3 * w > 4 * h)
    {
        px.width = static_cast<int>(4 * h / 3);
        px.x = (pixelWidth - px.width) / 2;
    }
    else if (3 * w < 4 * h)
    {
        px.height = static_cast<int>(3 * w / 4);
        px.y = (pixelHeight - px.height) / 2;
    }

    fit.pixels = px;
    fit.windowUnits = ViewRect{
        static_cast<int>(int64_t{px.x} * unitWidth / w),
        static_cast<int>(int64_t{px.y} * unitHeight / h),
        static_cast<int>(int64_t{px.width} * unitWidth / w),
        static_cast<int>(int64_t{px.height} * unitHeight / h),
    };
    return true;
}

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

void MapWindowToLogical(const ViewRect& dest, const ViewRect& source, float windowX, float windowY, int& logicalX,
                        int& logicalY)
{
    logicalX = MapAxis(dest.x, dest.width, source.x, source.width, windowX);
    logicalY = MapAxis(dest.y, dest.height, source.y, source.height, windowY);
}

} // namespace Tavo
