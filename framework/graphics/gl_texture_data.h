#pragma once

#include <cstdint>
#include <vector>

namespace Tavo
{

class ImageRegistry;
class MemoryImage;
struct Matrix3;
struct Rect;
struct TriVertex;

enum GLTextureFormat : int
{
    GLTEXFMT_NONE = 0,
    GLTEXFMT_RGBA8888 = 1,
    GLTEXFMT_RGBA4444 = 2,
    GLTEXFMT_RGB565 = 4,
};

// The image flags that shape the textures (the low five bits of MemoryImage::storageFlags).
inline constexpr uint32_t kGLTextureImageFlags = 0x1F;

struct GLTextureTile
{
    uint32_t texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
};

// The texture tiles of one image: no tile may exceed the GL maximum texture size, and each is a
// power of two chosen to waste little memory.
class GLTextureData
{
public:
    // Flushes the batch first: queued draws may still sample these textures.
    void DeleteTextures();
    void Upload(MemoryImage* image);
    void LayoutTiles(MemoryImage* image);
    static void ComputeTileSize(int& width, int& height, bool exact, uint32_t imageFlags);

    // Queues the transformed source rectangle tile by tile; clipped into fans where it leaves clipRect.
    void DrawMatrix(const Matrix3& matrix, const Rect& srcRect, uint32_t packedColor, const Rect* clipRect,
                    float offsetX, float offsetY, bool centered);
    // Queues textured triangles, cut at tile borders.
    void DrawTriangles(const TriVertex (*triangles)[3], int triangleCount, uint32_t packedColor, float offsetX,
                       float offsetY, bool clamp, const uint8_t* additiveFlags);

    std::vector<GLTextureTile> tiles;
    int uploadedWidth = 0;
    int uploadedHeight = 0;
    int columns = 0;
    int rows = 0;
    int strideWidth = 64;
    int strideHeight = 64;
    uint32_t changeCount = 0;
    float maxU = 0;
    float maxV = 0;
    int format = GLTEXFMT_NONE;
    int flags = 0;
    // The registry of the interface that made the textures: its set of textured images lists the
    // owner image, and its main thread is the only one that may delete them. Null when the
    // interface has none.
    ImageRegistry* registry = nullptr;
};

// Process-wide tile limits; set by GLInterface::Init, changeable by tests.
extern int GLMaxTextureSize;
extern int GLMaxTileWidth;
extern int GLMaxTileHeight;
extern int GLMinTileWidth;
extern int GLMinTileHeight;
extern int GLTextureFormatMask;
// Drops the tile-size table so that it is rebuilt for a new maximum texture size.
void GLResetTileSizeTable();

// Converts one tile of the image into texels of the given format (tw by th, padded); pure CPU.
std::vector<uint8_t> GLConvertTile(MemoryImage* image, int format, int x, int y, int coveredWidth,
                                   int coveredHeight, int textureWidth, int textureHeight, bool padRight,
                                   bool padBottom);

// Copies the tiles back into the image's pixels (already allocated by GetBits). Main thread only.
bool GLReadBackBits(MemoryImage* image);

} // namespace Tavo
