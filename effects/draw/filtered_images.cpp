/*
 * Builds recoloured copies of images on request and keeps them in one map per filter, keyed by the
 * source's address. GetFilteredImage searches under the lock, builds a missing copy without it,
 * and takes it again to insert. A copy is drawn from its source, sanded, then recoloured pixel by
 * pixel. DropCopiesOf, registered as the listener for destroyed images, removes the copies of a
 * deleted source. The cache owns what it returns, so a pointer lasts until its source is destroyed
 * or FreeFilteredImages runs.
 */
#include "effects/draw/filtered_images.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "effects/draw/image_sanding.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"

namespace
{
struct HslFactors
{
    float lightness;
    float saturation;
};
// Indexed by the filter number, for filters 0 and 1 only; filter 2 is a branch of its own in
// MakeFilteredCopy.
constexpr HslFactors kHslFilters[2] = {{1.8f, 0.2f}, {1.2f, 0.3f}};

// The copies per filter, by source address. Images can be destroyed on the loading thread while the
// main thread asks for copies, hence the lock; the copies themselves are deleted outside it, since
// deleting an image calls back into the cache.
struct FilteredImageCache
{
    std::mutex lock;
    std::map<Tavo::Image*, std::unique_ptr<Tavo::MemoryImage>> copies[kFilterCount];
};

// Never destroyed: images that outlive static destruction still report to it.
FilteredImageCache& Cache()
{
    static FilteredImageCache* cache = new FilteredImageCache;
    return *cache;
}

void DropCopiesOf(Tavo::Image* image)
{
    // Declared outside the locked block so that the copies die after the guard has released the
    // mutex, which one thread may not lock twice.
    std::vector<std::unique_ptr<Tavo::MemoryImage>> dropped;
    {
        FilteredImageCache& cache = Cache();
        std::lock_guard<std::mutex> guard(cache.lock);
        for (auto& map : cache.copies)
        {
            auto found = map.find(image);
            if (found == map.end())
                continue;
            // Moved out first, because erasing the entry would otherwise delete the copy under the
            // lock.
            dropped.push_back(std::move(found->second));
            map.erase(found);
        }
    }
}

uint32_t ToByte(float fraction)
{
    const float scaled = fraction * 255.0f;
    // The negated test also sends a NaN to 0, which a cast to an integer could not handle.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

// The usual RGB-HSL conversion pair with the hue in sextants; alpha is kept.
uint32_t AdjustHsl(uint32_t pixel, HslFactors factors)
{
    const float red = static_cast<float>((pixel >> 16) & 0xFF) / 255.0f;
    const float green = static_cast<float>((pixel >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>(pixel & 0xFF) / 255.0f;
    const float max = std::max({red, green, blue});
    const float min = std::min({red, green, blue});
    float lightness = (max + min) / 2.0f;
    float saturation = 0.0f;
    float hue = 0.0f;
    // Greys skip this block and keep hue and saturation 0, since their range of 0 would be a
    // divisor.
    if (lightness > 0.0f && max != min)
    {
        const float range = max - min;
        saturation = lightness <= 0.5f ? range / (max + min) : range / (2.0f - max - min);
        const float r = (max - red) / range;
        const float g = (max - green) / range;
        const float b = (max - blue) / range;
        // The largest channel picks a pair of neighbouring sextants and the smallest picks one of
        // the two. Pure red gets 5 + 1 = 6, so its hue is 1 and not 0.
        if (red == max)
            hue = green == min ? 5.0f + b : 1.0f - g;
        else if (green == max)
            hue = blue == min ? 1.0f + r : 3.0f - b;
        else
            hue = red == min ? 3.0f + g : 5.0f - r;
        hue /= 6.0f;
    }

    // Lightness may pass 1 here: white under filter 0 becomes 1.8 in every channel, and ToByte
    // brings that back to 255.
    lightness *= factors.lightness;
    saturation *= factors.saturation;

    float outRed = 0.0f;
    float outGreen = 0.0f;
    float outBlue = 0.0f;
    const float v = lightness <= 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
    // Black has v = 0 and keeps the zero outputs, which also avoids the division by v.
    if (v > 0.0f)
    {
        const float m = 2.0f * lightness - v;
        // The clamp puts a hue of 1 in sextant 5 with fraction 1. Pure red under filter 0 has
        // lightness 0.9 and saturation 0.2, so v = 0.92, m = 0.88 and mid2 = 0.88, giving red 234
        // and green and blue 224.
        const int sextant = std::clamp(static_cast<int>(6.0f * hue), 0, 5);
        const float fraction = 6.0f * hue - static_cast<float>(sextant);
        const float d = (v - m) / v * v * fraction;
        const float mid1 = m + d;
        const float mid2 = v - d;
        switch (sextant)
        {
        case 0: outRed = v, outGreen = mid1, outBlue = m; break;
        case 1: outRed = mid2, outGreen = v, outBlue = m; break;
        case 2: outRed = m, outGreen = v, outBlue = mid1; break;
        case 3: outRed = m, outGreen = mid2, outBlue = v; break;
        case 4: outRed = mid1, outGreen = m, outBlue = v; break;
        default: outRed = v, outGreen = m, outBlue = mid2; break;
        }
    }
    return (pixel & 0xFF000000u) | (ToByte(outRed) << 16) | (ToByte(outGreen) << 8) | ToByte(outBlue);
}

std::unique_ptr<Tavo::MemoryImage> MakeFilteredCopy(Tavo::Image* image, int filterIndex)
{
    auto copy = std::make_unique<Tavo::MemoryImage>();
    copy->Create(image->GetWidth(), image->GetHeight());
    std::fill_n(copy->GetBits(), static_cast<size_t>(copy->width) * static_cast<size_t>(copy->height), 0u);
    copy->SetAlphaFlags(true, true);
    {
        Tavo::Graphics g(copy.get());
        g.DrawImage(image, 0, 0);
    }
    // Sanded before the recolouring, so the colours given to transparent pixels pass through the
    // same filter.
    SandImage(copy.get());

    uint32_t* bits = copy->GetBits();
    const size_t count = static_cast<size_t>(copy->width) * static_cast<size_t>(copy->height);
    if (filterIndex == 2)
    {
        for (size_t i = 0; i < count; ++i)
            bits[i] |= 0x00FFFFFFu;
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
            bits[i] = AdjustHsl(bits[i], kHslFilters[filterIndex]);
    }
    copy->BitsChanged();
    // The cel helpers cut by these counts, so the copy needs the source's grid.
    copy->celRows = image->celRows;
    copy->celColumns = image->celColumns;
    return copy;
}
} // namespace

Tavo::Image* GetFilteredImage(Tavo::Image* image, int filterIndex)
{
    if (image == nullptr || filterIndex < 0 || filterIndex >= kFilterCount)
        return image;
    FilteredImageCache& cache = Cache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        auto found = cache.copies[filterIndex].find(image);
        if (found != cache.copies[filterIndex].end())
            return found->second.get();
    }
    // Registered before a copy enters the cache, so that a source destroyed later takes its copy
    // along.
    Tavo::SetImageDestroyedListener(&DropCopiesOf);
    std::unique_ptr<Tavo::MemoryImage> copy = MakeFilteredCopy(image, filterIndex);
    std::lock_guard<std::mutex> guard(cache.lock);
    // A copy already there wins; the new one is deleted after the lock is released.
    auto [entry, added] = cache.copies[filterIndex].try_emplace(image, nullptr);
    if (added)
        entry->second = std::move(copy);
    return entry->second.get();
}

Tavo::MemoryImage* GetFilteredImage(Tavo::MemoryImage* image, int filterIndex)
{
    if (image == nullptr || filterIndex < 0 || filterIndex >= kFilterCount)
        return image;
    // The cast holds because the test above leaves only valid filters, for which the other
    // overload returns a cached MemoryImage.
    return static_cast<Tavo::MemoryImage*>(GetFilteredImage(static_cast<Tavo::Image*>(image), filterIndex));
}

void FreeFilteredImages()
{
    std::vector<std::unique_ptr<Tavo::MemoryImage>> dropped;
    FilteredImageCache& cache = Cache();
    // Locals are destroyed in reverse order, so the guard unlocks before the dropped copies are
    // deleted.
    std::lock_guard<std::mutex> guard(cache.lock);
    for (auto& map : cache.copies)
    {
        for (auto& entry : map)
            dropped.push_back(std::move(entry.second));
        map.clear();
    }
}

size_t FilteredImageCount()
{
    FilteredImageCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    size_t count = 0;
    for (const auto& map : cache.copies)
        count += map.size();
    return count;
}
