#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/memory_image.h"

class YarvApp;
namespace Tavo
{
class Graphics;
}

// The pool's water: a fixed caustic intensity map and the texture of its top layer whose alpha the
// drawing rewrites from it. One exists for the whole application, made by the loading thread.
struct PoolEffect
{
    static constexpr int kCausticSize = 256;
    static constexpr int kCausticTexels = kCausticSize * kCausticSize;
    static constexpr int kImageWidth = 128;
    static constexpr int kImageHeight = 64;

    // Texel (row, column) at row * 256 + column; never changed after creation.
    std::unique_ptr<uint8_t[]> mCausticGrayscale;
    std::unique_ptr<Tavo::MemoryImage> mCausticImage;
    YarvApp* mApp = nullptr;
    // Advanced by whoever shows the pool, once per update; wraps without harm.
    uint32_t mPoolCounter = 0;

    // Draws the base, shading and caustic layers of the water into the context's destination,
    // in the night pictures when asked. Allocates nothing.
    void Draw(Tavo::Graphics* g, bool night);
    // Rewrites the caustic image's alpha from the table and the counter, for the renderer to upload.
    void UpdateCaustic();
};

// Makes the pool effect from the caustic picture: byte k of the table is the lowest byte of pixel
// k. The picture must be at least 256 x 256; a smaller one (or none) gives null with one log line.
std::unique_ptr<PoolEffect> MakePoolEffect(YarvApp* app, Tavo::MemoryImage* causticPicture);
