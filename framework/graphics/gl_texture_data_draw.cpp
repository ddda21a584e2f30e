// Drawing from texture tiles: a source rectangle through a matrix, and textured triangles. Both cut
// their geometry at tile borders on the CPU, since a draw can sample only inside its own tile.
#include <algorithm>
#include <cmath>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_clip.h"
#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/image.h"
#include "framework/util/matrix.h"

namespace Tavo
{

namespace
{

unsigned int CurrentFilter()
{
    return GLLinearFilter != 0 ? GL_LINEAR : GL_NEAREST;
}

} // namespace

// Walks the source rectangle tile by tile, turning each piece into a quad through the matrix. lx
// and ly track the piece in the local space the matrix acts on, while sx and sy track it in the
// image.
void GLTextureData::DrawMatrix(const Matrix3& matrix, const Rect& srcRect, uint32_t packedColor,
                               const Rect* clipRect, float offsetX, float offsetY, bool centered)
{
    const int x = srcRect.x, y = srcRect.y, w = srcRect.width, h = srcRect.height;
    if (w <= 0 || h <= 0)
        return;
    // Outside the tiles there is nothing to sample.
    if (x < 0 || y < 0 || x + w > uploadedWidth || y + h > uploadedHeight)
        return;
    // Puts the matrix origin at the middle of the rectangle: a width of 100 runs from -50 to 50.
    const float ox = centered ? -float(w) / 2 : 0.0f;
    const float oy = centered ? -float(h) / 2 : 0.0f;
    const float (&m)[3][3] = matrix.m;
    auto toScreen = [&](float px, float py, GLVertex& v) {
        v.x = m[0][0] * px + m[0][1] * py + m[0][2] + offsetX;
        v.y = m[1][0] * px + m[1][1] * py + m[1][2] + offsetY;
    };
    // Right and bottom edges count as outside, so a corner exactly on them takes the clipping
    // path. Call it only with a clip rectangle, since it reads through the pointer.
    auto outside = [&](const GLVertex& v) {
        return v.x < float(clipRect->x) || v.x >= float(clipRect->x + clipRect->width) || v.y < float(clipRect->y) ||
               v.y >= float(clipRect->y + clipRect->height);
    };

    gGL.ActiveTexture(GL_TEXTURE0);
    GLCurrentDrawState.useTexture = 1;

    float ly = oy;
    for (int sy = y; sy < y + h;)
    {
        float lx = ox;
        int bandHeight = 0;
        for (int sx = x; sx < x + w;)
        {
            const GLTextureTile& tile = tiles[size_t((sy / strideHeight) * columns + sx / strideWidth)];
            const int tw = tile.textureWidth, th = tile.textureHeight;
            const int ax = sx % strideWidth, ay = sy % strideHeight;
            // The piece ends at the tile's edge or the rectangle's, whichever comes first. In a
            // 300-wide image at stride 256, x 200 and width 100 give 200 to 256 (u 0.78125 to 1),
            // then 0 to 44 in the 64-wide last tile (u 0 to 0.6875).
            const int ex = std::min(tw, ax + (x + w - sx));
            const int ey = std::min(th, ay + (y + h - sy));
            const float u0 = float(ax) / float(tw), u1 = float(ex) / float(tw);
            const float v0 = float(ay) / float(th), v1 = float(ey) / float(th);

            GLCurrentDrawState.texture = tile.texture;
            GLCurrentDrawState.filter = CurrentFilter();
            GLCurrentDrawState.clamp = 1;
            // Slots 0 and 1 hold the low u and v, 2 and 3 the high ones, as the shader's clamp
            // reads them.
            GLSamplingBounds(u0, u1, tw, GLCurrentDrawState.uvBounds[0], GLCurrentDrawState.uvBounds[2]);
            GLSamplingBounds(v0, v1, th, GLCurrentDrawState.uvBounds[1], GLCurrentDrawState.uvBounds[3]);

            const float left = lx, right = lx + float(ex - ax);
            const float top = ly, bottom = ly + float(ey - ay);
            GLVertex topLeft{0, 0, 0, packedColor, u0, v0};
            GLVertex bottomLeft{0, 0, 0, packedColor, u0, v1};
            GLVertex topRight{0, 0, 0, packedColor, u1, v0};
            GLVertex bottomRight{0, 0, 0, packedColor, u1, v1};
            toScreen(left, top, topLeft);
            toScreen(left, bottom, bottomLeft);
            toScreen(right, top, topRight);
            toScreen(right, bottom, bottomRight);

            // The clip rectangle is convex, so four corners inside it mean the whole quad is
            // inside, even when rotated, and needs no cutting.
            if (clipRect != nullptr &&
                (outside(topLeft) || outside(bottomLeft) || outside(topRight) || outside(bottomRight)))
            {
                GLVertexList polygon;
                // The polygon lists its corners around the edge, whereas the strip below needs
                // them in zigzag order.
                polygon.PushBack(topLeft);
                polygon.PushBack(bottomLeft);
                polygon.PushBack(bottomRight);
                polygon.PushBack(topRight);
                GLClipPolygonToRect(*clipRect, polygon);
            }
            else
            {
                const GLVertex strip[4] = {topLeft, bottomLeft, topRight, bottomRight};
                GLOpenRun(GL_TRIANGLE_STRIP);
                GLAppendVertices(strip, 4);
                GLCloseRun();
            }
            sx += ex - ax;
            lx = right;
            // Tiles in one row share a texture height, so the last piece's height serves for the
            // whole band.
            bandHeight = ey - ay;
        }
        sy += bandHeight;
        ly += float(bandHeight);
    }
}

// Texture coordinates span 0 to 1 over the whole image and are scaled by maxU and maxV. An image
// in one tile goes out as a single run; otherwise each triangle is cut against the tiles it may
// touch and sent as one fan per tile. additiveFlags, when given, holds one entry per triangle.
void GLTextureData::DrawTriangles(const TriVertex (*triangles)[3], int triangleCount, uint32_t packedColor,
                                  float offsetX, float offsetY, bool clamp, const uint8_t* additiveFlags)
{
    if (triangleCount <= 0 || tiles.empty())
        return;
    GLCurrentDrawState.useTexture = 1;

    if (maxU <= 1 && maxV <= 1)
    {
        const GLTextureTile& tile = tiles[0];
        gGL.ActiveTexture(GL_TEXTURE0);
        GLCurrentDrawState.texture = tile.texture;
        GLCurrentDrawState.filter = CurrentFilter();
        GLCurrentDrawState.clamp = clamp ? 1 : 0;
        GLSamplingBounds(0, maxU, tile.textureWidth, GLCurrentDrawState.uvBounds[0], GLCurrentDrawState.uvBounds[2]);
        GLSamplingBounds(0, maxV, tile.textureHeight, GLCurrentDrawState.uvBounds[1],
                         GLCurrentDrawState.uvBounds[3]);
        GLOpenRun(GL_TRIANGLES);
        GLAppendTriangles(triangles, triangleCount, packedColor, offsetX, offsetY, maxU, maxV, additiveFlags);
        GLCloseRun();
        return;
    }

    for (int t = 0; t < triangleCount; ++t)
    {
        GLVertex corners[3];
        for (int k = 0; k < 3; ++k)
        {
            const TriVertex& in = triangles[t][k];
            // From here one unit of u is one stride, so the whole part names the column: 0.9 in a
            // 300-wide image becomes 1.0546875, column 1. A vertex colour of 0 means that
            // packedColor applies.
            corners[k] = GLVertex{in.x + offsetX, in.y + offsetY, 0,
                                  in.color == 0 ? packedColor : GLSwapRedBlue(in.color), in.u * maxU, in.v * maxV};
        }
        float lowU = maxU, highU = 0, lowV = maxV, highV = 0;
        for (const GLVertex& c : corners)
        {
            lowU = std::min(lowU, c.u);
            highU = std::max(highU, c.u);
            lowV = std::min(lowV, c.v);
            highV = std::max(highV, c.v);
        }
        // The bounding box in u and v limits the search; holding it to the grid keeps the tile
        // index valid, and what lies beyond the grid is not drawn.
        const int firstColumn = std::max(0, int(std::floor(lowU)));
        const int endColumn = std::min(columns, int(std::ceil(highU)));
        const int firstRow = std::max(0, int(std::floor(lowV)));
        const int endRow = std::min(rows, int(std::ceil(highV)));

        for (int j = firstRow; j < endRow; ++j)
        {
            for (int i = firstColumn; i < endColumn; ++i)
            {
                const GLTextureTile& tile = tiles[size_t(j * columns + i)];
                GLVertexList polygon;
                // Taken by value, since each tile shifts the corners from the same starting point.
                for (GLVertex c : corners)
                {
                    c.u -= float(i);
                    c.v -= float(j);
                    // The last row and column may have smaller textures than the stride, so the
                    // coordinate is stretched to match: 0.0546875 times 256 / 64 is 0.21875, texel
                    // 14 of 64, which is image column 270.
                    if (j == rows - 1)
                        c.v *= float(strideHeight) / float(tile.textureHeight);
                    if (i == columns - 1)
                        c.u *= float(strideWidth) / float(tile.textureWidth);
                    polygon.PushBack(c);
                }
                GLClipPolygonToUnitSquare(polygon);
                // Fewer than three vertices enclose no area in this tile.
                if (polygon.Size() <= 2)
                    continue;
                // Set after clipping so that vertices created by the cut carry the flag too; in
                // mixed blending the shader then clears the alpha.
                if (additiveFlags != nullptr && additiveFlags[t] == 1)
                    for (int k = 0; k < polygon.Size(); ++k)
                        polygon[k].additive = 1;
                GLCurrentDrawState.texture = tile.texture;
                GLCurrentDrawState.filter = CurrentFilter();
                GLCurrentDrawState.clamp = clamp ? 1 : 0;
                GLSamplingBounds(0, 1, tile.textureWidth, GLCurrentDrawState.uvBounds[0],
                                 GLCurrentDrawState.uvBounds[2]);
                GLSamplingBounds(0, 1, tile.textureHeight, GLCurrentDrawState.uvBounds[1],
                                 GLCurrentDrawState.uvBounds[3]);
                GLOpenRun(GL_TRIANGLE_FAN);
                GLAppendVertices(polygon.Data(), polygon.Size());
                GLCloseRun();
            }
        }
    }
}

} // namespace Tavo
