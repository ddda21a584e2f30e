#pragma once

// Fitting the fixed 4:3 logical screen into a window of any size, and mapping pointer positions
// back. Kept free of SDL and OpenGL so the arithmetic is tested on its own.

namespace Tavo
{

struct ViewRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ViewRect&) const = default;
};

struct ViewportFit
{
    ViewRect pixels;      // what glViewport receives
    ViewRect windowUnits; // the same area in the units of pointer events
};

// Largest 4:3 area centred in a window of pixelWidth x pixelHeight pixels (unitWidth x unitHeight in
// window units). False, and nothing computed, when any size is not positive.
bool FitViewport(int pixelWidth, int pixelHeight, int unitWidth, int unitHeight, ViewportFit& fit);

// Maps a window position to the logical screen: dest is the logical area, source the drawn area of
// the window. Positions in the bars map outside the screen and are not clipped. A source rectangle
// of zero width or height maps every position to the dest origin instead of dividing by zero.
void MapWindowToLogical(const ViewRect& dest, const ViewRect& source, float windowX, float windowY, int& logicalX,
                        int& logicalY);

} // namespace Tavo
