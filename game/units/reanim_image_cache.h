#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/memory_image.h"

namespace Tavo
{
class Graphics;
}
class BlockPool;

// The look of a plant picture.
enum DrawVariation : int32_t
{
    VARIATION_NORMAL = 0,
    VARIATION_IMITATER = 1,
    VARIATION_MARIGOLD_WHITE = 2,
    VARIATION_MARIGOLD_LIGHT_GREEN = 12,
    VARIATION_ZEN_GARDEN = 13,
    VARIATION_ZEN_GARDEN_WATER = 14,
    VARIATION_SPROUT_NO_FLOWER = 15,
    VARIATION_IMITATER_LESS = 16,
    VARIATION_AQUARIUM = 17,
};

inline constexpr int32_t kNumCachedPlants = 53;
inline constexpr int32_t kNumCachedMowers = 4;
inline constexpr int32_t kNumCachedZombies = 35;
// The pole-vaulting zombie standing in its idle clip.
inline constexpr int32_t kCachedZombieVaulterIdle = 34;
// The ziro mower in the trick-mower display mode.
inline constexpr int32_t kCachedMowerTricked = 3;

// Still pictures of plants, zombies and ziro mowers: one frame of the kind's animation rendered
// once into a memory image and kept until the cache is destroyed, so a seed packet or a mower at
// rest costs one blit instead of an animation. Pictures are made on first use, inside drawing, on
// the main thread.
class ReanimImageCache
{
public:
    ReanimImageCache() = default;
    // The variant entries first, then the zombie, ziro mower and plant pictures.
    ~ReanimImageCache();
    ReanimImageCache(const ReanimImageCache&) = delete;
    ReanimImageCache& operator=(const ReanimImageCache&) = delete;

    // A transparent picture (pixels 0, the guard word after them) with its alpha flags set.
    static std::unique_ptr<Tavo::MemoryImage> MakeBlankImage(int width, int height);
    // One frame of the type drawn into g at (x, y) with g's colour and scale, through a record of
    // its own that never enters the effect system's pools.
    static void DrawReanimFrame(Tavo::Graphics* g, float x, float y, ReanimType type, const char* clip,
                                int32_t variation);

    // Null for a seed type outside 0..52.
    static std::unique_ptr<Tavo::MemoryImage> MakePlantImage(int32_t seedType, int32_t variation);
    // Null for an index outside 0..32 and 34 (33 names no zombie).
    static std::unique_ptr<Tavo::MemoryImage> MakeZombieImage(int32_t index);
    // Null for an index outside 0..3.
    static std::unique_ptr<Tavo::MemoryImage> MakeMowerImage(int32_t index);

    // The stored picture, made on first use; null where none can be made. A variation outside
    // 1..17 looks like variation 0 and shares its picture, so the variant list stays bounded.
    Tavo::MemoryImage* GetPlantImage(int32_t seedType, int32_t variation);
    Tavo::MemoryImage* GetZombieImage(int32_t index);
    Tavo::MemoryImage* GetMowerImage(int32_t index);

    // The zombie picture at (x, y) with g's own scale; nothing for an index without one.
    void DrawZombie(Tavo::Graphics* g, float x, float y, int32_t index);

    // Where a plant picture goes: the plant's position minus this offset times the drawing scale.
    static void GetPlantImageOffset(int32_t seedType, float& x, float& y);

    int32_t VariantCount() const { return mVariantCount; }

private:
    struct VariantEntry
    {
        int32_t mSeedType;
        int32_t mVariation;
        Tavo::MemoryImage* mImage;
        VariantEntry* mNext;
        VariantEntry* mPrev;
    };
    static_assert(sizeof(VariantEntry) == 32);

    std::array<std::unique_ptr<Tavo::MemoryImage>, kNumCachedPlants> mPlantImages;
    VariantEntry* mVariantHead = nullptr;
    VariantEntry* mVariantTail = nullptr;
    int32_t mVariantCount = 0;
    BlockPool* mVariantPool = nullptr;
    std::array<std::unique_ptr<Tavo::MemoryImage>, kNumCachedMowers> mMowerImages;
    std::array<std::unique_ptr<Tavo::MemoryImage>, kNumCachedZombies> mZombieImages;
};
