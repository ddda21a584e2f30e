/*
 * Packs the small images of an animation definition into one texture and makes the keyframes refer
 * to places in it. EnsureReanimAtlasBuilt creates the atlas once for a loaded definition, and
 * Build then collects the distinct images, sorts them, places them and draws them. The order
 * matters: slot numbers are positions in the packed array, so keyframes are rewritten only after
 * packing has dropped what did not fit, and the drawing reads the original images from the slots.
 * The atlas hangs on the definition until FreeReanimAtlas deletes it.
 */
#include "effects/core/reanim_atlas.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>

#include "effects/core/effects_host.h"
#include "effects/draw/image_sanding.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"

static_assert(alignof(Tavo::Image) >= 2, "an atlas slot's tag bit must be free in every image address");

namespace
{
constexpr int64_t kLongAtlasMilliseconds = 20;
// Empty pixels kept between two slots.
constexpr int32_t kSlotGap = 2;

// Gives 1 for anything up to 1 and leaves an exact power as it is: 200 becomes 256, 256 stays 256.
int32_t PowerOfTwoAtLeast(int64_t value)
{
    int64_t power = 1;
    while (power < value)
        power <<= 1;
    return static_cast<int32_t>(power);
}

bool FitsAtlas(const Tavo::Image* image)
{
    return image != nullptr && image->width > 0 && image->height > 0 && image->width <= kMaxAtlasImageSize &&
           image->height <= kMaxAtlasImageSize && image->celRows == 1 && image->celColumns == 1;
}

// Whether the rectangle [x0, x1) × [y0, y1) meets any placed slot grown by one pixel each way.
bool MeetsPlaced(std::span<const ReanimAtlasImage> placed, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (const ReanimAtlasImage& k : placed)
    {
        // Ranges are half open, so rectangles that only share an edge do not meet.
        if (x0 < k.mX + k.mWidth + 1 && k.mX - 1 < x1 && y0 < k.mY + k.mHeight + 1 && k.mY - 1 < y1)
            return true;
    }
    return false;
}

// The first position beside or below a placed slot that keeps the gaps; false when none does.
bool FindPosition(std::span<const ReanimAtlasImage> placed, int32_t atlasWidth, int32_t w, int32_t h, int32_t& x,
                  int32_t& y)
{
    // Every spot to the right is tried before any spot below. The tested rectangle starts at right
    // + 1, just where j's own grown edge ends, so j never blocks its own neighbour. A slot at x 1
    // that is 10 wide has right 11; the new one goes to x 13, leaving columns 11 and 12 empty.
    for (const ReanimAtlasImage& j : placed)
    {
        const int32_t right = j.mX + j.mWidth;
        if (right + w + kSlotGap + 1 <= atlasWidth &&
            !MeetsPlaced(placed, right + 1, j.mY, right + w + kSlotGap + 1, j.mY + h + kSlotGap))
        {
            x = right + kSlotGap;
            y = j.mY;
            return true;
        }
    }
    // Only the width is limited here: the atlas height is not fixed yet and grows to fit.
    for (const ReanimAtlasImage& j : placed)
    {
        const int32_t bottom = j.mY + j.mHeight;
        if (j.mX + w + kSlotGap <= atlasWidth &&
            !MeetsPlaced(placed, j.mX, bottom + 1, j.mX + w + kSlotGap, bottom + h + kSlotGap + 1))
        {
            x = j.mX;
            y = bottom + kSlotGap;
            return true;
        }
    }
    return false;
}

// The images of the definition that go into an atlas, in first use order, at most the slots a
// keyframe can address.
std::vector<ReanimAtlasImage> CollectAtlasImages(const ReanimDefinition& definition)
{
    std::vector<ReanimAtlasImage> slots;
    std::unordered_map<const Tavo::Image*, bool> seen;
    const DefinitionArray<ReanimTrack>& tracks = definition.mTracks;
    // A null item array counts as empty, whatever its count says.
    for (const ReanimTrack& track : std::span(tracks.mItems, tracks.mItems != nullptr ? size_t(tracks.mCount) : 0))
    {
        const DefinitionArray<ReanimKeyframe>& frames = track.mTransforms;
        for (const ReanimKeyframe& frame : std::span(frames.mItems, frames.mItems != nullptr ? size_t(frames.mCount) : 0))
        {
            Tavo::Image* image = frame.mImage.GetImage();
            // The order of the tests matters: an image enters the seen map only once it fits and a
            // slot is free, and a repeated image fails the emplace and is skipped.
            if (!FitsAtlas(image) || slots.size() >= size_t(kMaxAtlasSlots) || !seen.emplace(image, true).second)
                continue;
            slots.push_back(ReanimAtlasImage{0, 0, image->width, image->height, image});
        }
    }
    return slots;
}
} // namespace

void PackAtlasSlots(std::vector<ReanimAtlasImage>& slots, int32_t& width, int32_t& height)
{
    height = 0;
    if (slots.empty())
    {
        width = 1;
        return;
    }
    int64_t area = 0;
    int32_t widest = 0;
    for (const ReanimAtlasImage& slot : slots)
    {
        area += int64_t(slot.mWidth) * slot.mHeight;
        widest = std::max(widest, slot.mWidth);
    }
    const float root = static_cast<float>(std::sqrt(static_cast<double>(area)));
    int64_t side = std::lround(root);
    // Leaves room for the widest slot at x 1 with a pixel free on its right.
    side = std::max<int64_t>(side, widest + kSlotGap);
    // The cap comes last and so wins over the widest slot. It is itself a power of two, so
    // rounding up cannot pass it.
    side = std::min<int64_t>(side, kMaxAtlasWidth);
    // The area ignores the gaps, so this is only an estimate. Four 100 × 100 slots have area 40000
    // and side 200, which gives width 256; they land at (1, 1), (103, 1), (1, 103) and (103, 103),
    // and the lowest edge, 203, makes the height 256.
    width = PowerOfTwoAtLeast(side);

    size_t placed = 0;
    for (size_t i = 0; i < slots.size(); ++i)
    {
        ReanimAtlasImage slot = slots[i];
        const std::span<const ReanimAtlasImage> earlier(slots.data(), placed);
        if (placed == 0)
        {
            slot.mX = 1;
            slot.mY = 1;
        }
        else if (!FindPosition(earlier, width, slot.mWidth, slot.mHeight, slot.mX, slot.mY))
        {
            // Left out: its keyframes keep the image itself, drawn one by one.
            continue;
        }
        height = std::max(height, PowerOfTwoAtLeast(int64_t(slot.mY) + slot.mHeight));
        // Compacts in place: placed never exceeds i, so no unread slot is overwritten.
        slots[placed++] = slot;
    }
    slots.resize(placed);
}

// Defined here, where MemoryImage is a complete type, because the unique_ptr member must be able
// to delete it.
ReanimImageAtlas::ReanimImageAtlas() = default;
ReanimImageAtlas::~ReanimImageAtlas() = default;

void ReanimImageAtlas::Build(ReanimDefinition& definition)
{
    mImageArray = CollectAtlasImages(definition);
    // Tallest first, so slots side by side have similar heights. The address settles ties, so the
    // order of equally sized images can differ between runs.
    std::sort(mImageArray.begin(), mImageArray.end(), [](const ReanimAtlasImage& a, const ReanimAtlasImage& b) {
        if (a.mHeight != b.mHeight)
            return a.mHeight > b.mHeight;
        if (a.mWidth != b.mWidth)
            return a.mWidth > b.mWidth;
        return std::greater<const Tavo::Image*>()(a.mOriginalImage, b.mOriginalImage);
    });
    PackAtlasSlots(mImageArray, mWidth, mHeight);

    std::unordered_map<const Tavo::Image*, int32_t> slotOf;
    for (size_t i = 0; i < mImageArray.size(); ++i)
        slotOf.emplace(mImageArray[i].mOriginalImage, int32_t(i) + 1);
    const DefinitionArray<ReanimTrack>& tracks = definition.mTracks;
    for (ReanimTrack& track : std::span(tracks.mItems, tracks.mItems != nullptr ? size_t(tracks.mCount) : 0))
    {
        DefinitionArray<ReanimKeyframe>& frames = track.mTransforms;
        for (ReanimKeyframe& frame : std::span(frames.mItems, frames.mItems != nullptr ? size_t(frames.mCount) : 0))
        {
            // Null is never a key, since FitsAtlas rejects it, so keyframes without an image stay
            // untouched.
            const auto found = slotOf.find(frame.mImage.GetImage());
            if (found != slotOf.end())
                frame.mImage = ReanimImageRef::AtlasSlot(found->second);
        }
    }

    mMemoryImage = std::make_unique<Tavo::MemoryImage>();
    mMemoryImage->Create(mWidth, mHeight);
    mMemoryImage->SetAlphaFlags(true, true);
    // Even with no slots the atlas object remains, with size 1 × 0, so later calls find it and do
    // not build again.
    if (mImageArray.empty())
        return;
    // The gaps are never drawn on, so they must be cleared here.
    std::fill_n(mMemoryImage->GetBits(), size_t(mWidth) * size_t(mHeight), 0u);
    {
        Tavo::Graphics g(mMemoryImage.get());
        for (const ReanimAtlasImage& slot : mImageArray)
            g.DrawImage(slot.mOriginalImage, slot.mX, slot.mY);
    }
    mMemoryImage->BitsChanged();
    SandImage(mMemoryImage.get());
}

const ReanimAtlasImage* ReanimImageAtlas::FindSlot(ReanimImageRef image) const
{
    // Slot numbers start at 1. A 0 wraps to the largest unsigned value and fails the range check
    // below, as negative numbers do.
    const uint32_t index = static_cast<uint32_t>(image.GetAtlasSlot()) - 1u;
    if (index >= uint32_t(kMaxAtlasSlots) || index >= mImageArray.size())
        return nullptr;
    return &mImageArray[index];
}

void EnsureReanimAtlasBuilt(ReanimType type)
{
    // An atlas made before the definition loads would stay empty for good.
    if (!IsReanimDefinitionLoaded(type))
        return;
    ReanimDefinition& definition = g_reanimDefinitions[type];
    if (definition.mReanimAtlas != nullptr || (gReanimFileTable[type].mFlags & REANIM_NO_ATLAS) != 0)
        return;
    EffectsHost& host = GetEffectsHost();
    const uint64_t start = host.GetCounter();
    auto* atlas = new ReanimImageAtlas();
    // The definition owns the atlas from here on.
    definition.mReanimAtlas = atlas;
    atlas->Build(definition);
    const int64_t milliseconds = std::max<int64_t>(0, host.ElapsedMilliseconds(start));
    if (milliseconds > kLongAtlasMilliseconds)
        LogFormatted("LOADING:Long atlas '{}' {} ms on {}", gReanimFileTable[type].mFileName, milliseconds,
                     host.GetAppStateString());
}

void EnsureReanimAtlas(ReanimType type)
{
    EnsureReanimAtlasBuilt(type);
    // The call above returns silently for a type that is not loaded, so the index is checked again
    // before the table is read.
    if (type < 0 || type >= NUM_REANIM_TYPES || g_reanimDefinitions == nullptr)
        return;
    ReanimImageAtlas* atlas = g_reanimDefinitions[type].mReanimAtlas;
    if (atlas != nullptr)
        SandImageIfMarked(atlas->mMemoryImage.get());
}

void FreeReanimAtlas(ReanimDefinition& definition)
{
    // The keyframes keep the slot numbers Build wrote; their original images are not put back.
    delete definition.mReanimAtlas;
    definition.mReanimAtlas = nullptr;
}
