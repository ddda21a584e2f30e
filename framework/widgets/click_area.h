#pragma once

#include <string>
#include <vector>

#include "framework/graphics/rect.h"

namespace Tavo
{

class Image;

// A spot of the screen that a widget answers clicks on now: a button widget, or a button or spot
// the widget draws and hit-tests itself. Checks of what a player sees read these, so a screen
// names every spot it answers on in one place, widget or not.
struct ClickArea
{
    // On the screen.
    Rect rect;
    int id = 0;
    std::string label;
    // The pictures drawn as its faces, one per state; empty when it draws itself without pictures
    // of its own.
    std::vector<const Image*> faces;
    // Nothing of its own shows at rest (its highlight draws only under the pointer): the widget's
    // background paints the spot.
    bool paintedByBackground = false;
};

} // namespace Tavo
