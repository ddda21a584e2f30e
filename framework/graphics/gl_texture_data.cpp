/*
 * Cuts an image into texture tiles, fills them from its pixels and copies them back.
 * GLTextureData::Upload drives the work: it flushes queued draws, picks a texel format, and
 * rebuilds the grid through DeleteTextures and LayoutTiles when size, format or flags differ from
 * the last upload; otherwise it refills the existing textures. GLReadBackBits goes the other way,
 * and only while the change count stored by Upload still matches the image. Tile sizes come from a
 * table built on first use, so a new maximum needs GLResetTileSizeTable.
 */
#include "framework/graphics/gl_texture_data.h"

#include <algorithm>
#include <cstring>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_functions.h"
#include "framework/graphics/memory_image.h"

namespace Tavo
{

int GLMaxTextureSize = 2048;
int GLMaxTileWidth = 2048;
int GLMaxTileHeight = 2048;
int GLMinTileWidth = 8;
int GLMinTileHeight = 8;
// A mask of the GLTextureFormat bits that Upload may choose from; 15 includes the three declared
// formats.
int GLTextureFormatMask = 15;

namespace
{

std::vector<int> gTileSizeTable;

// Smallest power of two not below value: 300 gives 512, 256 stays 256, and zero or less gives 1.
int NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value)
        p <<= 1;
    return p;
}

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// For each size, a tile size that wastes little: the enclosing power of two when that wastes at most
// 64 pixels, else the largest power of two whose remainder is small or itself a power of two.
void BuildTileSizeTable()
{
    int count = std::max(GLMaxTextureSize, 1);
    gTileSizeTable.assign(size_t(count), 0);
    for (int s = 0; s < count; ++s)
    {
        int p = NextPowerOfTwo(s);
        // 450 takes 512, a waste of 62, while 300 would waste 212 and goes on to the search below.
        if (p - s <= 64)
        {
            gTileSizeTable[size_t(s)] = p;
            continue;
        }
        int b = p / 2;
        // Size 300 stops at 256 with remainder 44; 400 leaves 144 there and halves to 128,
        // remainder 16; 384 keeps 256 because its remainder 128 is a power of two.
        while (b > 1 && s % b >= 64 && !IsPowerOfTwo(s % b))
            b /= 2;
        gTileSizeTable[size_t(s)] = b;
    }
}

// With exact set, the result covers d unless the maximum cuts it; without it, the table may return
// less than d and leave the rest to further tiles. The minimum is applied last, so it wins over
// the maximum as well.
int TileDimension(int d, int maximum, int minimum, bool exact)
{
    int result;
    if (d >= maximum)
        result = maximum;
    else if (exact)
        result = NextPowerOfTwo(d);
    else
    {
        if (gTileSizeTable.empty())
            BuildTileSizeTable();
        result = gTileSizeTable[size_t(std::clamp(d, 0, int(gTileSizeTable.size()) - 1))];
    }
    return std::max(result, minimum);
}

} // namespace

void GLResetTileSizeTable()
{
    gTileSizeTable.clear();
}

// width and height go in as the extent to cover and come out as the tile size. The 64-pixel flag
// bypasses both the limits and the table.
void GLTextureData::ComputeTileSize(int& width, int& height, bool exact, uint32_t imageFlags)
{
    if (imageFlags & IMAGEFLAG_TILES_64)
    {
        width = 64;
        height = 64;
        return;
    }
    bool exactSize = exact || (imageFlags & IMAGEFLAG_MINIMIZE_SUBDIVISION) != 0;
    width = TileDimension(width, GLMaxTileWidth, GLMinTileWidth, exactSize);
    height = TileDimension(height, GLMaxTileHeight, GLMinTileHeight, exactSize);
}

void GLTextureData::LayoutTiles(MemoryImage* image)
{
    const int w = image->width;
    const int h = image->height;
    const uint32_t imageFlags = image->storageFlags & kGLTextureImageFlags;

    int sw = w, sh = h;
    ComputeTileSize(sw, sh, false, imageFlags);
    int lastColumnW = sw, lastColumnH = sh;
    if (w % sw > 0)
    {
        // The remainder must fit in one tile, hence the exact size: 300 pixels at stride 256 leave
        // 44, which gets a 64-wide tile.
        lastColumnW = w % sw;
        ComputeTileSize(lastColumnW, lastColumnH, true, imageFlags);
    }
    int lastRowW = sw, lastRowH = sh;
    if (h % sh > 0)
    {
        lastRowH = h % sh;
        ComputeTileSize(lastRowW, lastRowH, true, imageFlags);
    }
    int cornerW = lastColumnW, cornerH = lastRowH;
    ComputeTileSize(cornerW, cornerH, true, imageFlags);

    strideWidth = sw;
    strideHeight = sh;
    columns = (w + sw - 1) / sw;
    rows = (h + sh - 1) / sh;
    tiles.assign(size_t(columns) * size_t(rows), GLTextureTile{0, sw, sh});
    if (columns > 0 && rows > 0)
    {
        // Order matters: the last row overwrites the end of the last column, so the corner, which
        // belongs to both, is written after them.
        for (int r = 0; r < rows; ++r)
            tiles[size_t(r * columns + columns - 1)] = GLTextureTile{0, lastColumnW, lastColumnH};
        for (int c = 0; c < columns; ++c)
            tiles[size_t((rows - 1) * columns + c)] = GLTextureTile{0, lastRowW, lastRowH};
        tiles.back() = GLTextureTile{0, cornerW, cornerH};
    }
    // Image extent in strides, above 1 when there are several tiles: 300 over 256 gives 1.171875.
    maxU = float(w) / float(sw);
    maxV = float(h) / float(sh);
}

void GLTextureData::Upload(MemoryImage* image)
{
    GLFlushBatch(GLSUBMIT_UPLOAD);
    image->DeleteExtraBuffers();
    image->CommitBits();

    const uint32_t imageFlags = image->storageFlags & kGLTextureImageFlags;
    // Opaque images get RGB565 if the mask allows it and 8888 is not requested. Otherwise 4444
    // needs its flag, 8888 is the usual choice, and 4444 is also the last resort when the mask
    // lacks 8888.
    int chosen = GLTEXFMT_RGB565;
    if (image->hasPartialAlpha || image->hasTransparency || (GLTextureFormatMask & GLTEXFMT_RGB565) == 0 ||
        (imageFlags & IMAGEFLAG_USE_8888) != 0)
    {
        if ((imageFlags & IMAGEFLAG_USE_4444) != 0 && (GLTextureFormatMask & GLTEXFMT_RGBA4444) != 0)
            chosen = GLTEXFMT_RGBA4444;
        else if ((GLTextureFormatMask & GLTEXFMT_RGBA8888) != 0)
            chosen = GLTEXFMT_RGBA8888;
        else
            chosen = GLTEXFMT_RGBA4444;
    }

    bool newTextures = false;
    if (image->width != uploadedWidth || image->height != uploadedHeight || chosen != format ||
        int(imageFlags) != flags)
    {
        // DeleteTextures comes first because LayoutTiles overwrites the tile list, and with it the
        // texture names needed for deletion.
        DeleteTextures();
        format = chosen;
        flags = int(imageFlags);
        LayoutTiles(image);
        newTextures = true;
    }

    const int wrap = (imageFlags & IMAGEFLAG_REPEAT) ? int(GL_REPEAT) : int(GL_CLAMP_TO_EDGE);
    size_t index = 0;
    for (int y = 0; y < image->height; y += strideHeight)
    {
        for (int x = 0; x < image->width; x += strideWidth, ++index)
        {
            GLTextureTile& tile = tiles[index];
            if (newTextures)
                gGL.GenTextures(1, &tile.texture);
            gGL.BindTexture(GL_TEXTURE_2D, tile.texture);
            gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            // The part of the tile that the image covers; where it is smaller than the texture,
            // the padding flags passed below are set.
            int cw = std::min(image->width - x, tile.textureWidth);
            int ch = std::min(image->height - y, tile.textureHeight);
            if (cw <= 0 || ch <= 0)
                continue;
            const int tw = tile.textureWidth, th = tile.textureHeight;
            if (format == GLTEXFMT_RGBA8888)
                image->UploadTileRGBA8888(x, y, cw, ch, tw, th, cw < tw, ch < th, newTextures);
            else if (format == GLTEXFMT_RGBA4444)
                image->UploadTileRGBA4444(x, y, cw, ch, tw, th, cw < tw, ch < th, newTextures);
            else
                image->UploadTileRGB565(x, y, cw, ch, tw, th, cw < tw, ch < th, newTextures);
        }
    }
    uploadedWidth = image->width;
    uploadedHeight = image->height;
    changeCount = uint32_t(image->changeCount);
    // The binds above went straight to GL, so the recorded texture state no longer holds.
    GLApplied.textureValid = false;
}

void GLTextureData::DeleteTextures()
{
    GLFlushBatch(GLSUBMIT_DELETION);
    GLApplied.textureValid = false;
    if (gGL.loaded)
        for (const GLTextureTile& tile : tiles)
            gGL.DeleteTextures(1, &tile.texture);
    tiles.clear();
}

bool GLReadBackBits(MemoryImage* image)
{
    GLFlushBatch(GLSUBMIT_READBACK);
    GLApplied.textureValid = false;
    GLTextureData* data = image->textureData.get();
    if (data == nullptr || uint32_t(image->changeCount) != data->changeCount)
        return false;
    // The 16-bit formats have lost colour bits, so an image with a file path is refused; one
    // without is read back even at that loss.
    if (data->format != GLTEXFMT_RGBA8888 && !image->filePath.empty())
        return false;
    if (!gGL.loaded || !gGL.framebufferObjects || image->pixels == nullptr)
        return false;

    uint32_t* pixels = image->pixels.get();
    for (int r = 0; r < data->rows; ++r)
    {
        for (int c = 0; c < data->columns; ++c)
        {
            const GLTextureTile& tile = data->tiles[size_t(r * data->columns + c)];
            gGL.ActiveTexture(GL_TEXTURE0);
            gGL.BindTexture(GL_TEXTURE_2D, tile.texture);
            unsigned int framebuffer = 0;
            gGL.GenFramebuffers(1, &framebuffer);
            gGL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tile.texture, 0);
            // Tiles copied before a failure here stay written in pixels.
            if (gGL.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            {
                gGL.BindFramebuffer(GL_FRAMEBUFFER, 0);
                gGL.DeleteFramebuffers(1, &framebuffer);
                return false;
            }
            // Leaves out the padding: at stride 256 a 300-wide image reads 44 columns from its
            // second tile.
            int n = std::min(tile.textureHeight, image->height - r * data->strideHeight);
            int m = std::min(tile.textureWidth, image->width - c * data->strideWidth);
            std::vector<uint8_t> buffer(size_t(std::max(n, 0)) * size_t(std::max(m, 0)) * 4, 0);
            if (n > 0 && m > 0)
                gGL.ReadPixels(0, 0, m, n, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
            gGL.BindFramebuffer(GL_FRAMEBUFFER, 0);
            gGL.DeleteFramebuffers(1, &framebuffer);
            for (int j = 0; j < n; ++j)
            {
                uint32_t* out =
                    pixels + size_t(r * data->strideHeight + j) * size_t(image->width) + size_t(c * data->strideWidth);
                const uint8_t* in = buffer.data() + size_t(j) * size_t(m) * 4;
                // RGBA bytes become 0xAARRGGBB: 10 20 30 FF in hex turn into 0xFF102030.
                for (int i = 0; i < m; ++i, in += 4)
                    out[i] = (uint32_t(in[3]) << 24) | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
            }
        }
    }
    return true;
}

} // namespace Tavo
