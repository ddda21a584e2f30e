#pragma once

#include <cstdint>

#include "game/player/player_profile.h"

namespace Tavo
{
class Graphics;
class Image;
} // namespace Tavo

// Draws the image colourised with the palette entry min(index, 47), or white for a negative index;
// colourising is off and the colour white afterwards. Nothing for a null image.
void DrawMorbexTinted(Tavo::Graphics* g, Tavo::Image* image, int32_t x, int32_t y, int32_t colorIndex);

// Paints a whole avatar with its top-left corner at (x, y): the backdrop, the head in the blank
// backdrop's lower right corner, then the items by layer. The record is decoded first, so any
// record is safe; missing images are skipped.
void DrawMorbexAvatar(Tavo::Graphics* g, int32_t x, int32_t y, const MorbexRecord& record);
