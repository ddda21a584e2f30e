/*
 * Keeps an image's content in whichever form is at hand: plain ARGB pixels, a 256-colour palette
 * with indices, a premultiplied copy for the display, or textures. GetBits is the way back to
 * plain pixels from the other forms, and the display copy and run-length tables are built on first
 * request and then cached. Code that changes pixels must call BitsChanged, which drops those
 * caches, and CommitBits later works out the alpha flags. The registry's lock guards the sets an
 * image is listed in, while texture names released off the main thread are queued there.
 */
#include "framework/graphics/memory_image.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/image_registry.h"
#include "framework/graphics/native_display.h"
#include "framework/util/log.h"

namespace Tavo
{

ImageRegistry* gImageRegistry = nullptr;

namespace
{

// Each byte is the distance to the end of its run of equal class, itself included, capped at 255.
template <typename ClassOf>
void FillRunLengths(uint8_t* out, int width, int height, ClassOf classOf)
{
    // Scanning from the right lets each pixel build on its neighbour's count: classes 0, 0, 1 give
    // 2, 1, 1. Runs stop at the row's end. The starting class of -1 matches no real class, so the
    // last pixel of a row gets 1.
    for (int y = 0; y < height; ++y)
    {
        size_t rowStart = size_t(y) * size_t(width);
        int x = width - 1;
        int run = 0;
        int runClass = -1;
        for (; x >= 0; --x)
        {
            int c = classOf(rowStart + size_t(x));
            run = (c == runClass) ? run + 1 : 1;
            runClass = c;
            out[rowStart + size_t(x)] = uint8_t(std::min(run, 255));
        }
    }
}

// 0 is fully transparent, 1 opaque, 2 anything between.
int AlphaClass(uint32_t argb)
{
    uint32_t alpha = argb >> 24;
    return alpha == 0 ? 0 : (alpha == 255 ? 1 : 2);
}

// Scaling by alpha + 1 and dividing by 256 keeps opaque colours exact: at 8 bits, 255 * 256 >> 8
// is 255, and 200 at alpha 128 becomes 200 * 129 >> 8 = 100. A smaller channel width shifts
// further and drops low bits. Alpha stays in the top byte whatever the display format.
uint32_t Premultiply(uint32_t argb, const NativeDisplay& display)
{
    uint32_t alpha = argb >> 24;
    auto channel = [&](uint32_t c, int bits, int shift, uint32_t mask) {
        return uint32_t((uint64_t(c) * (alpha + 1)) >> (16 - bits) << shift) & mask;
    };
    return (alpha << 24) | channel((argb >> 16) & 0xFF, display.redBits, display.redShift, display.redMask) |
           channel((argb >> 8) & 0xFF, display.greenBits, display.greenShift, display.greenMask) |
           channel(argb & 0xFF, display.blueBits, display.blueShift, display.blueMask);
}

// Recovers the colour only approximately: 100 at alpha 128 gives 100 * 256 / 129 = 198, where 200
// went in, and at alpha 0 the colour is lost. The product needs 64 bits because the channel is
// still in its shifted place.
uint32_t Unpremultiply(uint32_t word, const NativeDisplay& display)
{
    uint32_t alpha = word >> 24;
    auto channel = [&](uint32_t mask, int bits, int shift) {
        uint64_t c = ((uint64_t(word & mask) * 256) / (alpha + 1)) & mask;
        // Moves the channel's top bit to bit 7; a 5-bit channel at shift 0 has down = -3, so 31
        // becomes 248.
        int down = shift + bits - 8;
        return uint32_t(down >= 0 ? c >> down : c << -down) & 0xFF;
    };
    return (alpha << 24) | (channel(display.redMask, display.redBits, display.redShift) << 16) |
           (channel(display.greenMask, display.greenBits, display.greenShift) << 8) |
           channel(display.blueMask, display.blueBits, display.blueShift);
}

const NativeDisplay& StandardDisplay()
{
    static const NativeDisplay display = [] {
        NativeDisplay d;
        d.SetStandardFormat();
        return d;
    }();
    return display;
}

} // namespace

// The global is read once, here; changing it later does not move existing images to another
// registry.
MemoryImage::MemoryImage() : MemoryImage(gImageRegistry) {}

// A null registry leaves the image unlisted. Otherwise the registry must outlive the image, whose
// destructor takes its lock.
MemoryImage::MemoryImage(ImageRegistry* imageRegistry) : registry(imageRegistry)
{
    Register();
}

void MemoryImage::Register()
{
    if (registry == nullptr)
        return;
    std::lock_guard guard(registry->lock);
    registry->memoryImages.insert(this);
}

MemoryImage::~MemoryImage()
{
    if (registry != nullptr)
    {
        std::lock_guard guard(registry->lock);
        registry->memoryImages.erase(this);
        // A pending upload left behind would point at a destroyed image.
        registry->pendingUploads.erase(this);
    }
    ReleaseTextures();
}

// Takes the lock of the registry that made the textures, which may differ from this image's own.
// The names are read from textureData, so they must be deleted or queued before it is reset.
void MemoryImage::ReleaseTextures()
{
    if (!textureData)
        return;
    // The textures belong to the interface that made them, whatever registry this image has.
    ImageRegistry* owner = textureData->registry;
    if (owner == nullptr)
    {
        if (gGL.loaded)
            textureData->DeleteTextures();
        textureData.reset();
        return;
    }
    std::lock_guard guard(owner->lock);
    if (owner->glInterface != nullptr)
    {
        if (owner->IsMainThread())
            textureData->DeleteTextures();
        else
        {
            // GL may only be called on the main thread; it deletes these at its next flush.
            for (const GLTextureTile& tile : textureData->tiles)
                if (tile.texture != 0)
                    owner->pendingTextureDeletes.push_back(tile.texture);
        }
    }
    textureData.reset();
    owner->texturedImages.erase(this);
    owner->pendingUploads.erase(this);
}

// The result stays owned by the image and is valid until the copy is dropped. For a palette image
// it holds 256 converted palette entries to be looked up by index, otherwise one word per pixel
// plus a guard word. The display matters only when the copy is built; a cached copy is returned
// whatever is passed.
uint32_t* MemoryImage::GetNativeData(const NativeDisplay& display)
{
    if (nativeData)
        return nativeData.get();
    CommitBits();
    if (palette)
    {
        auto converted = std::make_unique<uint32_t[]>(256);
        for (int i = 0; i < 256; ++i)
            converted[size_t(i)] = Premultiply(palette[size_t(i)], display);
        nativeData = std::move(converted);
        return nativeData.get();
    }
    const uint32_t* bits = GetBits();
    size_t count = PixelCount();
    auto converted = std::make_unique<uint32_t[]>(count + 1);
    for (size_t i = 0; i < count; ++i)
        converted[i] = Premultiply(bits[i], display);
    converted[count] = kPixelGuardWord;
    nativeData = std::move(converted);
    return nativeData.get();
}

uint8_t* MemoryImage::GetAlphaRunLengths()
{
    if (alphaRunLengths)
        return alphaRunLengths.get();
    CommitBits();
    auto table = std::make_unique<uint8_t[]>(PixelCount() + 1);
    // Classifying through the palette avoids GetBits, which would expand the image and discard its
    // palette.
    if (palette && paletteIndices && !pixels)
    {
        const uint32_t* colors = palette.get();
        const uint8_t* indices = paletteIndices.get();
        FillRunLengths(table.get(), width, height, [&](size_t i) { return AlphaClass(colors[indices[i]]); });
    }
    else
    {
        // Premultiplication keeps the alpha byte, so the display copy serves as well as the pixels.
        const uint32_t* source = nativeData ? nativeData.get() : GetBits();
        FillRunLengths(table.get(), width, height, [&](size_t i) { return AlphaClass(source[i]); });
    }
    alphaRunLengths = std::move(table);
    return alphaRunLengths.get();
}

// Splits pixels into those with no colour bits, which add nothing in an additive draw, and the
// rest; alpha is ignored. The test runs on the premultiplied copy, so a colour that faded to 0
// there counts as empty too.
uint8_t* MemoryImage::GetAdditiveRunLengths(const NativeDisplay& display)
{
    if (additiveRunLengths)
        return additiveRunLengths.get();
    const uint32_t* native = GetNativeData(display);
    uint32_t colorMask = display.redMask | display.greenMask | display.blueMask;
    auto table = std::make_unique<uint8_t[]>(PixelCount() + 1);
    if (palette && paletteIndices)
    {
        const uint8_t* indices = paletteIndices.get();
        FillRunLengths(table.get(), width, height,
                       [&](size_t i) { return (native[indices[i]] & colorMask) == 0 ? 0 : 1; });
    }
    else
    {
        FillRunLengths(table.get(), width, height, [&](size_t i) { return (native[i] & colorMask) == 0 ? 0 : 1; });
    }
    additiveRunLengths = std::move(table);
    return additiveRunLengths.get();
}

// Without textures this only records the wish, and ApplyStorageOptions tries again later. With
// them the pixels are freed, and GetBits has to recover them when next needed.
void MemoryImage::PurgeBits()
{
    purgeWanted = true;
    if (!textureData)
        return;
    // The display copy of a palette image holds the 256 palette entries only; left without the
    // indices it would later be read as pixels, past its end.
    if (palette)
        nativeData.reset();
    pixels.reset();
    paletteIndices.reset();
    palette.reset();
}

void MemoryImage::DeleteExtraBuffers()
{
    // The display copy or a texture may be the only content left, so plain pixels are restored
    // before the copy goes.
    if (!pixels && !paletteIndices)
        GetBits();
    nativeData.reset();
    additiveRunLengths.reset();
    alphaRunLengths.reset();
}

void MemoryImage::DeleteTextureData()
{
    // Texture data exists only while the interface that made it does: its destruction frees them.
    ReleaseTextures();
}

void MemoryImage::DeleteDerivedData()
{
    // Must come first: restoring the pixels may require reading back the textures that the next
    // call releases.
    DeleteExtraBuffers();
    DeleteTextureData();
}

void MemoryImage::ApplyStorageOptions()
{
    // Palettizing needs the pixels, so it runs before they may be purged.
    if (palettized)
        Palettize();
    if (purgeWanted)
        PurgeBits();
}

// To be called after writing through the pointer from GetBits, or the cached copies would keep
// showing the old content. The file path is cleared because a reload would bring back the unedited
// picture. The alpha flags are not recomputed until CommitBits.
void MemoryImage::BitsChanged()
{
    ++changeCount;
    alphaAnalysisPending = true;
    filePath.clear();
    nativeData.reset();
    alphaRunLengths.reset();
    additiveRunLengths.reset();
}

// Does nothing when no change is pending or the flags were set by hand. Alphas of 255, 0 and 128
// set both flags; an image with neither pixels nor palette counts as transparent.
void MemoryImage::CommitBits()
{
    if (!alphaAnalysisPending || alphaFlagsForced)
        return;
    hasPartialAlpha = false;
    auto classify = [&](const uint32_t* colors, size_t count) {
        hasTransparency = false;
        for (size_t i = 0; i < count; ++i)
        {
            uint32_t alpha = colors[i] >> 24;
            if (alpha == 0)
                hasTransparency = true;
            else if (alpha != 255)
                hasPartialAlpha = true;
        }
    };
    if (pixels)
        classify(pixels.get(), PixelCount());
    else if (palette)
        classify(palette.get(), 256); // unused entries are 0 and count as transparent
    else
        hasTransparency = true;
    alphaAnalysisPending = false;
}

void MemoryImage::DeleteNativeData()
{
    if (!pixels && !paletteIndices)
        GetBits();
    nativeData.reset();
    additiveRunLengths.reset();
}

void MemoryImage::ClearBits()
{
    // GetBits also expands a palette image, so no old indices survive the clearing.
    uint32_t* bits = GetBits();
    std::fill(bits, bits + PixelCount(), 0u);
    BitsChanged();
}

// Copies newWidth * newHeight pixels from bits and reuses the present array when the size is
// unchanged. With commit false the alpha analysis waits for a later CommitBits.
void MemoryImage::SetBits(const uint32_t* bits, int newWidth, int newHeight, bool commit)
{
    // The image's own array returns at once without BitsChanged; a caller that edited it in place
    // has to call that itself.
    if (bits != nullptr && bits == pixels.get())
        return;
    paletteIndices.reset();
    palette.reset();
    if (newWidth != width || newHeight != height || !pixels)
    {
        width = std::max(newWidth, 0);
        height = std::max(newHeight, 0);
        pixels = NewPixelArray();
    }
    size_t count = PixelCount();
    if (bits != nullptr)
        std::memcpy(pixels.get(), bits, count * sizeof(uint32_t));
    pixels[count] = kPixelGuardWord;
    BitsChanged();
    if (commit)
        CommitBits();
}

// Takes ownership without copying, so bits must have room for one word beyond the pixels: the
// guard word is written there. Null gives a new array, and negative sizes become 0.
void MemoryImage::TakeBits(PixelArray bits, int newWidth, int newHeight, bool commit)
{
    paletteIndices.reset();
    palette.reset();
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    pixels = bits ? std::move(bits) : NewPixelArray();
    pixels[PixelCount()] = kPixelGuardWord;
    BitsChanged();
    if (commit)
        CommitBits();
}

// Allocates no pixels; the first GetBits does that.
void MemoryImage::Create(int newWidth, int newHeight)
{
    // A palette form left behind would be read by GetBits as the new content, with indices for
    // the old size.
    pixels.reset();
    paletteIndices.reset();
    palette.reset();
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    hasTransparency = true;
    hasPartialAlpha = true;
    BitsChanged();
}

// Tries the sources from nearest to farthest: pixels, palette, display copy, texture, file. If
// none serves, the new array is returned as the image's content, with a log line when a texture or
// file should have supplied it.
uint32_t* MemoryImage::GetBits()
{
    if (pixels)
        return pixels.get();
    pixels = NewPixelArray();
    size_t count = PixelCount();

    if (palette && paletteIndices)
    {
        for (size_t i = 0; i < count; ++i)
            pixels[i] = palette[paletteIndices[i]];
        paletteIndices.reset();
        palette.reset();
        // This copy held palette entries only; with the palette gone it would be read as one word
        // per pixel.
        nativeData.reset();
        return pixels.get();
    }
    if (nativeData)
    {
        const NativeDisplay& display =
            (registry != nullptr && registry->display != nullptr) ? *registry->display : StandardDisplay();
        for (size_t i = 0; i < count; ++i)
            pixels[i] = Unpremultiply(nativeData[i], display);
        return pixels.get();
    }
    // A texture of another size (the image was re-created since) cannot hold this content.
    bool hadTexture = textureData != nullptr && textureData->uploadedWidth == width &&
                      textureData->uploadedHeight == height;
    if (hadTexture && registry != nullptr && registry->glInterface != nullptr && registry->IsMainThread())
    {
        if (GLReadBackBits(this))
            return pixels.get();
    }
    if (!filePath.empty() && registry != nullptr && registry->reloader != nullptr)
    {
        if (registry->reloader->Reload(filePath, fileAlphaColour, width, height, pixels.get()))
        {
            pixels[count] = kPixelGuardWord;
            return pixels.get();
        }
        // A failed reload may have written part of the picture.
        std::fill(pixels.get(), pixels.get() + count, 0u);
    }
    if (hadTexture || !filePath.empty())
        EmitLogLine(1, fmt::format("failed to recover bits for image '{}'", filePath));
    return pixels.get();
}

// CommitBits leaves the flags alone from here on, even after the pixels change.
void MemoryImage::SetAlphaFlags(bool transparency, bool partialAlpha)
{
    alphaFlagsForced = true;
    hasTransparency = transparency;
    hasPartialAlpha = partialAlpha;
}

void MemoryImage::SetOptionFlag(bool value)
{
    optionFlag = value;
}

// Replaces the pixels by one-byte indices when there are at most 256 distinct ARGB values, alpha
// included: colours A, B, A become indices 0, 1, 0. The new buffers are moved in only after the
// whole scan succeeds, so a failure leaves the pixels as they were.
bool MemoryImage::Palettize()
{
    CommitBits();
    if (palette)
        return true;
    const uint32_t* bits = GetBits();
    if (bits == nullptr)
        return false;

    size_t count = PixelCount();
    auto indices = std::make_unique<uint8_t[]>(count + 1);
    auto colors = std::make_unique<uint32_t[]>(256);
    // Distinct colours seen so far, sorted, each with the index of its first appearance.
    std::vector<std::pair<uint32_t, uint8_t>> seen;
    seen.reserve(256);
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t color = bits[i];
        auto it = std::lower_bound(seen.begin(), seen.end(), color,
                                   [](const auto& entry, uint32_t value) { return entry.first < value; });
        if (it != seen.end() && it->first == color)
        {
            indices[i] = it->second;
            continue;
        }
        if (seen.size() == 256)
        {
            // A 257th colour has no index; clearing the option keeps ApplyStorageOptions from
            // repeating the scan.
            palettized = false;
            return false;
        }
        uint8_t index = uint8_t(seen.size());
        // Inserting at the lower bound keeps the list sorted for the search, while the palette
        // keeps order of appearance.
        seen.insert(it, {color, index});
        colors[index] = color;
        indices[i] = index;
    }
    paletteIndices = std::move(indices);
    palette = std::move(colors);
    pixels.reset();
    // This copy was laid out per pixel; GetNativeData must now rebuild it from the palette.
    nativeData.reset();
    palettized = true;
    return true;
}

} // namespace Tavo
