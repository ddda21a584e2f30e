/*
 * Keeps finished pictures and hands them out by kind, asking the Make functions for one only when
 * its place is empty. Plain plants, zombies and mowers sit in arrays indexed by kind, while plant
 * variations sit in a linked list searched by seed type and variation. Returned pointers stay
 * owned by the cache and must not be deleted by the caller.
 */
#include "game/units/reanim_image_cache.h"

#include "effects/core/block_pool.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"

ReanimImageCache::~ReanimImageCache()
{
    while (mVariantHead != nullptr)
    {
        VariantEntry* entry = mVariantHead;
        // The next entry and the image are read before Free, after which the entry's memory
        // belongs to the pool again. The pool itself is only borrowed, so it must outlive a cache
        // that holds entries.
        mVariantHead = entry->mNext;
        if (mVariantHead != nullptr)
            mVariantHead->mPrev = nullptr;
        --mVariantCount;
        Tavo::MemoryImage* image = entry->mImage;
        mVariantPool->Free(entry);
        delete image;
    }
    mVariantTail = nullptr;
    for (auto& image : mZombieImages)
        image.reset();
    for (auto& image : mMowerImages)
        image.reset();
    for (auto& image : mPlantImages)
        image.reset();
}

std::unique_ptr<Tavo::MemoryImage> ReanimImageCache::MakeBlankImage(int width, int height)
{
    auto image = std::make_unique<Tavo::MemoryImage>();
    image->Create(width, height);
    // Allocates the cleared pixels and writes the guard word after them.
    image->GetBits();
    image->hasTransparency = true;
    image->hasPartialAlpha = true;
    return image;
}

Tavo::MemoryImage* ReanimImageCache::GetPlantImage(int32_t seedType, int32_t variation)
{
    if (seedType < 0 || seedType >= kNumCachedPlants)
        return nullptr;
    if (variation < VARIATION_IMITATER || variation > VARIATION_AQUARIUM)
    {
        std::unique_ptr<Tavo::MemoryImage>& slot = mPlantImages[size_t(seedType)];
        // A null result leaves the slot empty, so the next call tries again.
        if (!slot)
            slot = MakePlantImage(seedType, VARIATION_NORMAL);
        return slot.get();
    }

    // New entries go in at the head, so the latest pictures are found first; a hit does not move
    // its entry.
    VariantEntry* found = mVariantHead;
    while (found != nullptr && (found->mSeedType != seedType || found->mVariation != variation))
        found = found->mNext;
    if (found != nullptr && found->mImage != nullptr)
        return found->mImage;

    std::unique_ptr<Tavo::MemoryImage> image = MakePlantImage(seedType, variation);
    if (mVariantPool == nullptr)
        mVariantPool = BlockPoolForSize(sizeof(VariantEntry));
    // The picture is released into the entry only once there is one. If the pool gives none, the
    // unique_ptr frees the picture and the caller gets null.
    auto* entry = static_cast<VariantEntry*>(mVariantPool->Alloc(sizeof(VariantEntry)));
    if (entry == nullptr)
        return nullptr;
    *entry = VariantEntry{seedType, variation, image.release(), mVariantHead, nullptr};
    if (mVariantHead != nullptr)
        mVariantHead->mPrev = entry;
    else
        mVariantTail = entry;
    mVariantHead = entry;
    ++mVariantCount;
    return entry->mImage;
}

Tavo::MemoryImage* ReanimImageCache::GetZombieImage(int32_t index)
{
    if (index < 0 || index >= kNumCachedZombies)
        return nullptr;
    std::unique_ptr<Tavo::MemoryImage>& slot = mZombieImages[size_t(index)];
    if (!slot)
        slot = MakeZombieImage(index);
    return slot.get();
}

Tavo::MemoryImage* ReanimImageCache::GetMowerImage(int32_t index)
{
    if (index < 0 || index >= kNumCachedMowers)
        return nullptr;
    std::unique_ptr<Tavo::MemoryImage>& slot = mMowerImages[size_t(index)];
    if (!slot)
        slot = MakeMowerImage(index);
    return slot.get();
}

void ReanimImageCache::DrawZombie(Tavo::Graphics* g, float x, float y, int32_t index)
{
    if (Tavo::MemoryImage* image = GetZombieImage(index))
        DrawImageScaled(g, image, x, y, g->scaleX, g->scaleY);
}

// The 40s are the positions at which MakePlantImage draws the two melon kinds and the tall-nut in
// their larger pictures, so change both together. At half scale a tall-nut picture is placed 40 *
// 0.5 = 20 above the plant.
void ReanimImageCache::GetPlantImageOffset(int32_t seedType, float& x, float& y)
{
    constexpr int32_t kTallNut = 23;
    constexpr int32_t kMelonPult = 39;
    constexpr int32_t kWinterMelon = 44;
    x = seedType == kMelonPult || seedType == kWinterMelon ? 40.0f : 20.0f;
    y = seedType == kTallNut ? 40.0f : 20.0f;
}
