#pragma once

#include "framework/graphics/image.h"

// The size of a resource image that may not be loaded (its global still null): 0 then, so a
// screen made without its pictures lays itself out instead of crashing.
inline int ImageWidth(const Tavo::Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

inline int ImageHeight(const Tavo::Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}
