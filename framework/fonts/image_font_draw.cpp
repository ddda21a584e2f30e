#include <algorithm>
#include <array>
#include <cstdint>

#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/util/utf8.h"

namespace Tavo
{

std::mutex gFontDrawMutex;

namespace
{

constexpr int kMaxGlyphs = 4096;
constexpr int kBucketCount = 256;
// Layer 0 of a character with order 0 lands in the middle, so orders can lift or lower it.
constexpr int64_t kBaseBucket = 128;

struct Glyph
{
    Image* image;
    int x;
    int y;
    Rect source;
    int drawMode;
    Color color;
    int next;
};

// Filled and emptied under gFontDrawMutex; fixed size, so drawing allocates nothing per glyph.
std::array<Glyph, kMaxGlyphs> gGlyphs;
std::array<int, kBucketCount> gBucketFirst;
std::array<int, kBucketCount> gBucketLast;

int ClampChannel(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, 255));
}

int Tinted(int multiply, int channel, int add)
{
    return ClampChannel(int64_t(multiply) * ClampChannel(channel) / 255 + add);
}

// The character at position, or false at the end and at a malformed sequence.
bool NextChar(std::string_view text, size_t& position, uint32_t& codePoint)
{
    return Utf8Decode(text.data(), text.size(), position, codePoint);
}

} // namespace

int ImageFont::CharWidthKern(int codePoint, int previousCodePoint)
{
    EnsurePrepared();
    const uint32_t c = fontData->MapChar(uint32_t(codePoint));
    const uint32_t p = previousCodePoint != 0 ? fontData->MapChar(uint32_t(previousCodePoint)) : 0;
    int widest = 0;
    for (const ActiveFontLayer& active : activeLayers)
    {
        const FontLayer& layer = *active.baseLayer;
        int value = ScaleForLayer(layer.GetCharData(c).width, layer);
        if (p != 0)
            value += ScaleForLayer(int64_t(layer.GetCharData(p).KerningWith(c)) + layer.spacing, layer);
        widest = std::max(widest, value);
    }
    return widest;
}

int ImageFont::CharWidth(int codePoint)
{
    return CharWidthKern(codePoint, 0);
}

int ImageFont::StringWidth(std::string_view text)
{
    int64_t width = 0;
    size_t position = 0;
    uint32_t previous = 0;
    uint32_t c = 0;
    while (NextChar(text, position, c))
    {
        width += CharWidthKern(int(c), int(previous));
        previous = c;
    }
    return int(std::clamp<int64_t>(width, 0, INT32_MAX));
}

void ImageFont::DrawString(Graphics* g, int x, int y, std::string_view text, const Color& color)
{
    DrawStringEx(g, x, y, text, color, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics* g, int x, int y, std::string_view text, const Color& color,
                             std::vector<Rect>* drawnRects, int* width)
{
    std::lock_guard<std::mutex> lock(gFontDrawMutex);
    gBucketFirst.fill(-1);
    gBucketLast.fill(-1);
    if (drawnRects != nullptr)
        drawnRects->clear();
    if (!fontData->loaded)
    {
        if (width != nullptr)
            *width = 0;
        return;
    }
    EnsurePrepared();
    const bool savedColorize = g->colorizeImages;
    g->colorizeImages = true;

    int glyphCount = 0;
    int64_t pen = x;
    size_t position = 0;
    uint32_t c = 0;
    bool haveChar = NextChar(text, position, c);
    bool full = false;
    while (haveChar && !full)
    {
        uint32_t n = 0;
        const bool haveNext = NextChar(text, position, n);
        const uint32_t mapped = fontData->MapChar(c);
        const uint32_t mappedNext = haveNext ? fontData->MapChar(n) : 0;

        int64_t nextPen = pen;
        for (size_t i = 0; i < activeLayers.size(); ++i)
        {
            if (glyphCount == kMaxGlyphs)
            {
                full = true;
                break;
            }
            const ActiveFontLayer& active = activeLayers[i];
            const FontLayer& layer = *active.baseLayer;
            const FontCharData& record = layer.GetCharData(mapped);

            const int64_t glyphX = pen + ScaleForLayer(int64_t(layer.offsetX) + record.offsetX, layer);
            const int64_t glyphY =
                y - int64_t(ScaleForLayer(int64_t(layer.ascent) - layer.offsetY - record.offsetY, layer));
            int64_t advance = ScaleForLayer(record.width, layer);
            if (haveNext)
                advance += ScaleForLayer(int64_t(layer.spacing) + record.KerningWith(mappedNext), layer);

            const Color tint{Tinted(layer.colorMult.red, color.red, layer.colorAdd.red),
                             Tinted(layer.colorMult.green, color.green, layer.colorAdd.green),
                             Tinted(layer.colorMult.blue, color.blue, layer.colorAdd.blue),
                             Tinted(layer.colorMult.alpha, color.alpha, layer.colorAdd.alpha)};
            const int bucket = int(std::clamp<int64_t>(int64_t(record.order) + layer.baseOrder + int64_t(i) + kBaseBucket,
                                                       0, kBucketCount - 1));
            const Rect& source = active.CharRect(mapped);
            const int gx = int(std::clamp<int64_t>(glyphX, INT32_MIN, INT32_MAX));
            const int gy = int(std::clamp<int64_t>(glyphY, INT32_MIN, INT32_MAX));

            gGlyphs[glyphCount] = Glyph{active.image, gx, gy, source, layer.drawMode, tint, -1};
            if (gBucketLast[bucket] < 0)
                gBucketFirst[bucket] = glyphCount;
            else
                gGlyphs[gBucketLast[bucket]].next = glyphCount;
            gBucketLast[bucket] = glyphCount;
            ++glyphCount;

            if (drawnRects != nullptr)
                drawnRects->push_back(Rect{gx, gy, source.width, source.height});
            nextPen = std::max(nextPen, pen + advance);
        }
        pen = nextPen;
        c = n;
        haveChar = haveNext;
    }
    if (width != nullptr)
        *width = int(std::clamp<int64_t>(pen - x, INT32_MIN, INT32_MAX));

    const Color savedColor = g->color;
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        for (int index = gBucketFirst[bucket]; index >= 0; index = gGlyphs[index].next)
        {
            const Glyph& glyph = gGlyphs[index];
            g->color = glyph.color;
            const int savedMode = g->drawMode;
            if (glyph.drawMode != -1)
                g->drawMode = glyph.drawMode;
            g->DrawImageSrc(glyph.image, glyph.x, glyph.y, glyph.source);
            g->drawMode = savedMode;
        }
    }
    g->color = savedColor;
    g->colorizeImages = savedColorize;
}

} // namespace Tavo
