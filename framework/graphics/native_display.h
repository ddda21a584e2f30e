#pragma once

#include <cstdint>

namespace Tavo
{

// Pixel layout of the display. A new record is all zeros; the GL interface fills in its one format
// (32 bits, red in the low byte, alpha in the top byte).
class NativeDisplay
{
public:
    virtual ~NativeDisplay() = default;

    // Fills the format that the OpenGL renderer uses.
    void SetStandardFormat()
    {
        bitsPerPixel = 32;
        redMask = 0xFF;
        greenMask = 0xFF00;
        blueMask = 0xFF0000;
        redBits = greenBits = blueBits = 8;
        redShift = 0;
        greenShift = 8;
        blueShift = 16;
    }

    int bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int redShift = 0;
    int greenShift = 0;
    int blueShift = 0;
};

} // namespace Tavo
