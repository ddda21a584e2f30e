// Converting MemoryImage pixels into texels and uploading them, one texture tile at a time.
#include <cstring>
#include <vector>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/memory_image.h"

namespace Tavo
{

namespace
{

struct FormatInfo
{
    int bytesPerTexel;
    unsigned int glFormat;
    unsigned int glType;
};

FormatInfo InfoOf(int format)
{
    switch (format)
    {
    case GLTEXFMT_RGBA4444:
        return {2, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case GLTEXFMT_RGB565:
        return {2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    default:
        return {4, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

// Uploads all tw by th texels to the texture bound to GL_TEXTURE_2D, so the caller binds it first.
// Without newTexture the storage must already exist and be at least that size.
void UploadTile(MemoryImage* image, int format, int x, int y, int cw, int ch, int tw, int th, bool padRight,
                bool padBottom, bool newTexture)
{
    std::vector<uint8_t> texels = GLConvertTile(image, format, x, y, cw, ch, tw, th, padRight, padBottom);
    FormatInfo info = InfoOf(format);
    if (newTexture)
        gGL.TexImage2D(GL_TEXTURE_2D, 0, int(info.glFormat), tw, th, 0, info.glFormat, info.glType, texels.data());
    else
        gGL.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw, th, info.glFormat, info.glType, texels.data());
    // Counts the whole tile with its padding: 64 by 64 in RGB565 adds 8192 bytes, however little
    // of it the image covers.
    ++GLStats.textureUploads;
    GLStats.textureUploadBytes += int64_t(texels.size());
}

} // namespace

// Builds a tightly packed tw by th tile with the image's cw by ch part in its top left corner;
// texels that are neither covered nor padded stay zero. The part must lie inside both the image
// and the tile, and padding needs cw and ch of at least 1.
std::vector<uint8_t> GLConvertTile(MemoryImage* image, int format, int x, int y, int cw, int ch, int tw, int th,
                                   bool padRight, bool padBottom)
{
    const int bytes = InfoOf(format).bytesPerTexel;
    std::vector<uint8_t> texels(size_t(tw) * size_t(th) * size_t(bytes), 0);
    // The palette is read directly only while there are no 32-bit pixels; once those exist they
    // take precedence.
    const bool paletteForm = image->palette && image->paletteIndices && !image->pixels;
    const uint32_t* bits = paletteForm ? nullptr : image->GetBits();
    const size_t rowBytes = size_t(tw) * size_t(bytes);

    for (int j = 0; j < ch; ++j)
    {
        uint8_t* row = texels.data() + size_t(j) * rowBytes;
        size_t sourceRow = size_t(y + j) * size_t(image->width) + size_t(x);
        for (int i = 0; i < cw; ++i)
        {
            uint32_t argb = paletteForm ? image->palette[image->paletteIndices[sourceRow + size_t(i)]]
                                        : bits[sourceRow + size_t(i)];
            uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            uint8_t* texel = row + size_t(i) * size_t(bytes);
            if (format == GLTEXFMT_RGBA8888)
            {
                // Written byte by byte, so the order is red, green, blue, alpha on any host, as
                // GL_RGBA with GL_UNSIGNED_BYTE expects.
                texel[0] = uint8_t(r);
                texel[1] = uint8_t(g);
                texel[2] = uint8_t(b);
                texel[3] = uint8_t(a);
                continue;
            }
            // Low bits are cut off, not rounded: 0xFF8040C0 becomes 0x84CF in RGBA4444 and 0x8218
            // in RGB565, which drops alpha.
            uint16_t packed = format == GLTEXFMT_RGBA4444
                                  ? uint16_t(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4))
                                  : uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            std::memcpy(texel, &packed, sizeof packed);
        }
        // Repeats the last covered texel once, so that filtering at the image's right edge doesn't
        // blend in the zero texels beyond it.
        if (padRight && cw < tw)
            std::memcpy(row + size_t(cw) * size_t(bytes), row + size_t(cw - 1) * size_t(bytes), size_t(bytes));
    }
    // Runs after the covered rows are finished, so the copies of the last row include its right
    // padding. Unlike the right side, this fills all the remaining rows.
    if (padBottom)
        for (int j = ch; j < th; ++j)
            std::memcpy(texels.data() + size_t(j) * rowBytes, texels.data() + size_t(ch - 1) * rowBytes, rowBytes);
    return texels;
}

void MemoryImage::UploadTileRGBA8888(int x, int y, int coveredWidth, int coveredHeight, int textureWidth,
                                     int textureHeight, bool padRight, bool padBottom, bool newTexture)
{
    UploadTile(this, GLTEXFMT_RGBA8888, x, y, coveredWidth, coveredHeight, textureWidth, textureHeight, padRight,
               padBottom, newTexture);
}

void MemoryImage::UploadTileRGBA4444(int x, int y, int coveredWidth, int coveredHeight, int textureWidth,
                                     int textureHeight, bool padRight, bool padBottom, bool newTexture)
{
    UploadTile(this, GLTEXFMT_RGBA4444, x, y, coveredWidth, coveredHeight, textureWidth, textureHeight, padRight,
               padBottom, newTexture);
}

void MemoryImage::UploadTileRGB565(int x, int y, int coveredWidth, int coveredHeight, int textureWidth,
                                   int textureHeight, bool padRight, bool padBottom, bool newTexture)
{
    UploadTile(this, GLTEXFMT_RGB565, x, y, coveredWidth, coveredHeight, textureWidth, textureHeight, padRight,
               padBottom, newTexture);
}

} // namespace Tavo
