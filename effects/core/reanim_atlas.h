#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/core/effect_definitions.h"
#include "effects/definitions/reanim_definitions.h"

namespace Tavo
{
class Image;
class MemoryImage;
} // namespace Tavo

// Keyframes address at most this many slots.
inline constexpr int32_t kMaxAtlasSlots = 1000;
// Images larger than this either way stay outside the atlas.
inline constexpr int32_t kMaxAtlasImageSize = 254;
inline constexpr int32_t kMaxAtlasWidth = 2048;

// One image's place in the atlas.
struct ReanimAtlasImage
{
    int32_t mX;
    int32_t mY;
    int32_t mWidth;
    int32_t mHeight;
    Tavo::Image* mOriginalImage; // not owned
};

// The small single-cel images of one animation definition packed into one image, so that the
// tracks showing them draw through one texture.
struct ReanimImageAtlas
{
    // Slot n is element n - 1.
    std::vector<ReanimAtlasImage> mImageArray;
    std::unique_ptr<Tavo::MemoryImage> mMemoryImage;
    int32_t mWidth = 1;
    int32_t mHeight = 0;

    ReanimImageAtlas();
    ~ReanimImageAtlas();
    ReanimImageAtlas(const ReanimImageAtlas&) = delete;
    ReanimImageAtlas& operator=(const ReanimImageAtlas&) = delete;

    // Collects, sorts and places the definition's atlas images, rewrites their keyframes to slot
    // numbers and draws and sands the atlas image.
    void Build(ReanimDefinition& definition);
    // The slot a keyframe image names, or null when it names none of this atlas.
    const ReanimAtlasImage* FindSlot(ReanimImageRef image) const;
};

// Places the slots, in their order, into an atlas whose width is a power of two from their area
// (at most 2048 unless one slot needs more) with two empty pixels between slots and one at the top
// and left. Slots neither rule can place are removed (the rest keep their order); returns the
// atlas size.
void PackAtlasSlots(std::vector<ReanimAtlasImage>& slots, int32_t& width, int32_t& height);

// The atlas of a loaded definition, built now unless it exists or the type's row forbids one
// (timed: "LOADING:Long atlas" above 20 ms), then sanded if it still carries the sanding mark.
void EnsureReanimAtlas(ReanimType type);
// Builds the definition's atlas unless it has one or the row forbids it; the build is timed.
void EnsureReanimAtlasBuilt(ReanimType type);
// Frees a definition's atlas (the end of the program).
void FreeReanimAtlas(ReanimDefinition& definition);
