#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{

// RGBA pixels, rows top to bottom.
struct Screenshot
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Red, green, blue, alpha of the pixel at (x, y) from the top left, packed 0xRRGGBBAA.
    uint32_t At(int x, int y) const;
};

// Reads the current OpenGL framebuffer (glReadPixels rows are bottom-up; the result is top-down).
bool ReadFramebuffer(int width, int height, Screenshot& shot);

// Writes an 8-bit RGBA PNG with libpng.
bool SavePng(const std::string& path, const Screenshot& shot);

} // namespace TestSupport
