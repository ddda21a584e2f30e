#pragma once

#include <string_view>

namespace Tavo
{
class Graphics;
}

// The stone look of the game's buttons: a left cap, the middle piece repeated, a right cap, and a
// white label. GameButton and YarvStoneButton draw through these so the two stay alike.

// The pieces from (x, y): the DOWN pieces in the pressed look. As many whole middle pieces as fit
// between the caps in width; a middle piece of width or height 0 is never repeated, so a button
// narrower than its caps gets the right cap straight after the left one.
void DrawStonePieces(Tavo::Graphics* g, int x, int y, int width, bool pressedLook);

// The label in a box of width by height whose corner is (x, y). It is always measured with the
// plain inset font, so swapping to the bright one under the pointer never moves it.
void DrawStoneLabel(Tavo::Graphics* g, int x, int y, int width, int height, std::string_view label,
                    bool highlighted);
