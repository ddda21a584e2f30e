#pragma once

// Mapping pointer positions in the window back to the logical screen. The drawn area itself is
// fitted by the GL interface. Kept free of SDL and OpenGL so the arithmetic is tested on its own.

#include "framework/graphics/rect.h"

namespace Tavo
{

// Maps a window position to the logical screen: dest is the logical area, source the drawn area of
// the window. Positions in the bars map outside the screen and are not clipped. A source rectangle
// of zero width or height maps every position to the dest origin instead of dividing by zero.
void MapWindowToLogical(const Rect& dest, const Rect& source, float windowX, float windowY, int& logicalX,
                        int& logicalY);

} // namespace Tavo
