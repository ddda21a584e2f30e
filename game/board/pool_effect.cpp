/*
 * Prepares the pool's water once and then draws it as three layers over a grid of 15 by 5 cells.
 * The base and shading pictures stay in place while waves shift their texture coordinates; the
 * third layer is a small white image whose alpha is computed again at each draw from two scrolling
 * samples of the intensity table. All movement comes from mPoolCounter, which is only read here,
 * so a counter that stands still gives a still picture. The table is copied at creation, and
 * drawing does not need the source picture again.
 */
#include "game/board/pool_effect.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/util/log.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
} // namespace

std::unique_ptr<PoolEffect> MakePoolEffect(YarvApp* app, Tavo::MemoryImage* causticPicture)
{
    if (causticPicture == nullptr)
    {
        EmitLogLine(1, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is not loaded");
        return nullptr;
    }
    const int pictureWidth = causticPicture->GetWidth();
    const int pictureHeight = causticPicture->GetHeight();
    // The table is read 256 texels to the row; a narrower picture would be read past its end.
    if (pictureWidth < PoolEffect::kCausticSize || pictureHeight < PoolEffect::kCausticSize)
    {
        EmitLogLine(1, fmt::format("Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is {} x {}, needs {} x {}",
                                   pictureWidth, pictureHeight, PoolEffect::kCausticSize, PoolEffect::kCausticSize));
        return nullptr;
    }

    auto effect = std::make_unique<PoolEffect>();
    effect->mApp = app;
    effect->mCausticGrayscale = std::make_unique<uint8_t[]>(PoolEffect::kCausticTexels);
    // Pixels in order, as the picture's rows lie in memory: a wider picture contributes its first
    // 65536 pixels.
    const uint32_t* pixels = causticPicture->GetBits();
    // The size check above guarantees at least 256 * 256 = 65536 pixels, so this loop stays inside
    // the picture.
    for (int k = 0; k < PoolEffect::kCausticTexels; ++k)
        effect->mCausticGrayscale[k] = static_cast<uint8_t>(pixels[k] & 0xFF);

    auto image = std::make_unique<Tavo::MemoryImage>();
    image->Create(PoolEffect::kImageWidth, PoolEffect::kImageHeight);
    uint32_t* bits = image->GetBits();
    // The colour stays white for good: UpdateCaustic replaces only the top byte of each pixel.
    for (int i = 0; i < PoolEffect::kImageWidth * PoolEffect::kImageHeight; ++i)
        bits[i] = kOpaqueWhite;
    image->BitsChanged();
    // Declared rather than found: the drawing rewrites the alpha bytes at every draw.
    image->SetAlphaFlags(true, true);
    // The caustic grid's texture coordinates run from 0 to 2, so the image has to tile.
    image->storageFlags |= Tavo::IMAGEFLAG_REPEAT;
    effect->mCausticImage = std::move(image);
    return effect;
}

namespace
{
constexpr int kColumns = 15;
constexpr int kRows = 5;
constexpr int kTriangles = kColumns * kRows * 2;
// The least common period, in steps, of every wave below: the counter wraps there seamlessly.
constexpr uint32_t kWavePeriod = 316800;

constexpr float kPoolX = 35.0f;
constexpr float kPoolY = 279.0f;
constexpr float kCausticX = 45.0f;
constexpr float kCausticY = 288.0f;
constexpr float kCausticStepX = 46.933334f;
constexpr float kCausticStepY = 30.0f;

constexpr uint32_t kClippedVertex = 0x00FFFFFF;
constexpr uint32_t kCausticBorder = 0x20FFFFFF;
constexpr uint32_t kCausticNight = 0x30FFFFFF;
constexpr uint32_t kCausticDayLeft = 0xC0FFFFFF;
constexpr uint32_t kCausticDayRight = 0x80FFFFFF;

// One layer's grid: the position and texture coordinates of every point (j across, i down).
struct PoolGrid
{
    float x[kColumns + 1][kRows + 1];
    float y[kColumns + 1][kRows + 1];
    float u[kColumns + 1][kRows + 1];
    float v[kColumns + 1][kRows + 1];
};

bool IsInnerPoint(int j, int i)
{
    return j >= 1 && j <= kColumns - 1 && i >= 1 && i <= kRows - 1;
}

// Border points keep their exact texture coordinates, so the mesh's edges stay on the texture's.
void FillGrid(PoolGrid& grid, float left, float top, float stepX, float stepY, float repeat,
              const float (&rowShift)[kRows + 1], const float (&columnShift)[kColumns + 1])
{
    for (int j = 0; j <= kColumns; ++j)
    {
        for (int i = 0; i <= kRows; ++i)
        {
            grid.x[j][i] = left + float(j) * stepX;
            grid.y[j][i] = top + float(i) * stepY;
            grid.u[j][i] = repeat * float(j) / float(kColumns);
            grid.v[j][i] = repeat * float(i) / float(kRows);
            if (IsInnerPoint(j, i))
            {
                grid.u[j][i] += rowShift[i];
                grid.v[j][i] += columnShift[j];
            }
        }
    }
}

// The right and bottom edges are outside, as usual for a rectangle of this kind.
bool InsideClip(const Tavo::Rect& clip, float x, float y)
{
    const int px = int(x);
    const int py = int(y);
    return clip.x <= px && px < clip.x + clip.width && clip.y <= py && py < clip.y + clip.height;
}

// The left, right and top borders are faint by day and by night, while the bottom row takes the
// full value. By day columns 1 to 7 are stronger (0xC0) than columns 8 to 14 (0x80).
uint32_t CausticColour(int j, int i, bool night)
{
    if (j == 0 || j == kColumns || i == 0)
        return kCausticBorder;
    if (night)
        return kCausticNight;
    return j <= 7 ? kCausticDayLeft : kCausticDayRight;
}

void MakeTriangles(Tavo::TriVertex (&triangles)[kTriangles][3], const PoolGrid& grid, const Tavo::Rect& clip,
                   bool caustic, bool night)
{
    const auto vertex = [&](int j, int i) {
        Tavo::TriVertex point;
        point.x = grid.x[j][i];
        point.y = grid.y[j][i];
        point.u = grid.u[j][i];
        point.v = grid.v[j][i];
        // A vertex outside the clip gets alpha 0, so a triangle crossing the edge fades towards
        // it.
        if (!InsideClip(clip, point.x, point.y))
            point.color = kClippedVertex;
        else
            point.color = caustic ? CausticColour(j, i, night) : kOpaqueWhite;
        return point;
    };
    for (int c = 0; c < kColumns; ++c)
    {
        for (int r = 0; r < kRows; ++r)
        {
            // Cells are numbered down each column, two triangles to a cell that share the diagonal
            // from top left to bottom right. Column 2, row 3 is cell 13 and fills triangles 26 and
            // 27; the last cell is 74 and fills 148 and 149.
            const int n = c * kRows + r;
            triangles[2 * n][0] = vertex(c, r);
            triangles[2 * n][1] = vertex(c, r + 1);
            triangles[2 * n][2] = vertex(c + 1, r + 1);
            triangles[2 * n + 1][0] = vertex(c, r);
            triangles[2 * n + 1][1] = vertex(c + 1, r + 1);
            triangles[2 * n + 1][2] = vertex(c + 1, r);
        }
    }
}

void DrawLayer(Tavo::Graphics* g, Tavo::Image* image, const Tavo::TriVertex (&triangles)[kTriangles][3])
{
    // A picture that is not loaded drops only its own layer.
    if (image == nullptr || g->destination == nullptr)
        return;
    g->destination->DrawTrianglesTex(image, triangles, kTriangles, g->clipRect, g->ImageTint(), g->drawMode,
                                     g->translateX, g->translateY, g->linearFilter);
}

// Texel (row, column) of the table; both wrap at 256.
uint32_t Texel(const uint8_t* table, uint32_t row, uint32_t column)
{
    return table[(row & 0xFF) * PoolEffect::kCausticSize + (column & 0xFF)];
}
} // namespace

void PoolEffect::Draw(Tavo::Graphics* g, bool night)
{
    const double pi = std::numbers::pi;
    // Reducing the counter before the conversion keeps the angle small enough for a float to
    // resolve single steps; the raw counter would lose them as it grows.
    const float f = float(double(mPoolCounter % kWavePeriod) * pi);
    const float a = f / 800.0f;
    const float b = f / 150.0f;
    const float c = f / 900.0f;
    const float d = f / 110.0f;

    float baseRow[kRows + 1] = {};
    float shadingRow[kRows + 1] = {};
    float causticRow[kRows + 1] = {};
    // The first and last entries stay 0, and FillGrid ignores them for border points anyway.
    for (int i = 1; i < kRows; ++i)
    {
        const float angle = float(6.0 * pi * i / 5.0);
        baseRow[i] = 0.005f * std::sin(angle + a) + 0.002f * std::sin(angle + b);
        shadingRow[i] = 0.015f * std::sin(0.2f * angle + b) + 0.012f * std::sin(0.2f * angle + a);
        causticRow[i] = 0.004f * std::sin(angle + 1.5f * a) + 0.005f * std::sin(angle + 1.5f * b);
    }
    float baseColumn[kColumns + 1] = {};
    float shadingColumn[kColumns + 1] = {};
    float causticColumn[kColumns + 1] = {};
    for (int j = 1; j < kColumns; ++j)
    {
        const float angle = float(6.0 * pi * j / 15.0);
        baseColumn[j] = 0.005f * std::sin(angle + a) + 0.01f * std::sin(angle + d) + 0.015f * std::sin(angle + c);
        shadingColumn[j] = 0.005f * std::sin(0.2f * angle + d) + 0.015f * std::sin(0.2f * angle + c) +
                           0.02f * std::sin(0.2f * angle + a);
        causticColumn[j] = 0.04f * std::sin(2.0f * angle + 2.5f * c) + 0.005f * std::sin(4.0f * angle + 2.5f * d) +
                           0.02f * std::sin(3.0f * angle + 2.5f * a);
    }

    Tavo::MemoryImage* pool = IMAGE_POOL;
    // Without the picture both steps are 0, and the base and shading grids shrink to a single
    // point with no area. The caustic grid has fixed steps and spans 704 by 150 regardless.
    const float stepX = pool != nullptr ? float(pool->width) / float(kColumns) : 0.0f;
    const float stepY = pool != nullptr ? float(pool->height) / float(kRows) : 0.0f;
    const Tavo::Rect clip = g->clipRect;

    // One grid serves all three layers, so each must be turned into triangles before the next
    // FillGrid overwrites it.
    PoolGrid grid;
    Tavo::TriVertex base[kTriangles][3];
    Tavo::TriVertex shading[kTriangles][3];
    Tavo::TriVertex caustic[kTriangles][3];
    FillGrid(grid, kPoolX, kPoolY, stepX, stepY, 1.0f, baseRow, baseColumn);
    MakeTriangles(base, grid, clip, false, night);
    FillGrid(grid, kPoolX, kPoolY, stepX, stepY, 1.0f, shadingRow, shadingColumn);
    MakeTriangles(shading, grid, clip, false, night);
    FillGrid(grid, kCausticX, kCausticY, kCausticStepX, kCausticStepY, 2.0f, causticRow, causticColumn);
    MakeTriangles(caustic, grid, clip, true, night);

    DrawLayer(g, night ? IMAGE_POOL_BASE_NIGHT : IMAGE_POOL_BASE, base);
    DrawLayer(g, night ? IMAGE_POOL_SHADING_NIGHT : IMAGE_POOL_SHADING, shading);
    // Must come before the caustic layer is drawn, or that layer would show the alpha of the
    // previous draw.
    UpdateCaustic();
    DrawLayer(g, mCausticImage.get(), caustic);
}

void PoolEffect::UpdateCaustic()
{
    if (!mCausticImage || !mCausticGrayscale)
        return;
    const uint8_t* table = mCausticGrayscale.get();
    // Positions are fixed point with 16 fraction bits, so 65536 is one texel. Each counter step
    // scrolls by a tenth, a sixth or an eighth of a texel.
    const uint32_t k = mPoolCounter * 65536u;
    const uint32_t scrollX1 = k / 10;
    const uint32_t scrollX2 = (k + 65536u) / 6;
    const uint32_t scrollY2 = k / 8;
    uint32_t* bits = mCausticImage->GetBits();
    for (uint32_t py = 0; py < uint32_t(kImageHeight); ++py)
    {
        // 131072 is two texels: the 128 pixels across cover the table's 256 columns, and the 64
        // rows cover half its height.
        const uint32_t y = py * 131072u;
        for (uint32_t px = 0; px < uint32_t(kImageWidth); ++px)
        {
            const uint32_t x = px * 131072u;

            // Across only, drifting right.
            const uint32_t rowA = y >> 16;
            const uint32_t xa = x + scrollX1;
            const uint32_t columnA = xa >> 16;
            const uint32_t fa = xa & 0xFFFE;
            // Clearing the lowest bit of the fraction keeps fa + 1 at 65535 or less, so the
            // products fit in 32 bits. Halfway between two texels of 200 the weights are 32766 and
            // 32768, giving 99 + 100 = 199; the rounding always goes down.
            const uint32_t w0 = ((65535u - fa) * 65535u) >> 16;
            const uint32_t w1 = ((fa + 1) * 65535u) >> 16;
            const uint32_t sampleA =
                (((Texel(table, rowA, columnA) * w0) >> 16) + ((Texel(table, rowA, columnA + 1) * w1) >> 16)) & 0xFF;

            // Bilinear, drifting left and up.
            const uint32_t xb = x - scrollX2;
            // Unsigned wrap-around is harmless here, because Texel keeps only the low 8 bits of
            // the row and column.
            const uint32_t yb = scrollY2 - y;
            const uint32_t columnB = xb >> 16;
            const uint32_t rowB = yb >> 16;
            const uint32_t fx = xb & 0xFFFE;
            const uint32_t fy = yb & 0xFFFE;
            // The same as fx + 1, since the lowest bit was cleared.
            const uint32_t gx = fx | 1;
            const uint32_t gy = fy | 1;
            const uint32_t sampleB =
                (((Texel(table, rowB, columnB) * (((65535u - fx) * (65535u - fy)) >> 16)) >> 16) +
                 ((Texel(table, rowB + 1, columnB) * (((65535u - fx) * gy) >> 16)) >> 16) +
                 ((Texel(table, rowB, columnB + 1) * ((gx * (65535u - fy)) >> 16)) >> 16) +
                 ((Texel(table, rowB + 1, columnB + 1) * ((gx * gy) >> 16)) >> 16)) &
                0xFF;

            // Averages below 128 stay dark, 128 to 159 climb from 0 to 155, and from 160 the light
            // starts at 255 and falls to 65 at 255. This draws bright lines where the two samples
            // together are of middling strength.
            const uint32_t mixed = (sampleA + sampleB) >> 1;
            uint32_t light = 0;
            if (mixed >= 160)
                light = 255 - 2 * (mixed - 160);
            else if (mixed >= 128)
                light = 5 * (mixed - 128);
            uint32_t& pixel = bits[py * uint32_t(kImageWidth) + px];
            // A third of the light becomes the alpha, at most 85: an average of 140 gives light 60
            // and alpha 20.
            pixel = (pixel & 0x00FFFFFFu) | ((light / 3) << 24);
        }
    }
    mCausticImage->BitsChanged();
}
