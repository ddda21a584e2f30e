#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "effects/draw/draw_helpers.h"
#include "effects/text/text_table.h"
#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/util/utf8.h"

namespace
{
constexpr int kMaxGlyphs = 4096;
constexpr int kBucketCount = 256;
// A glyph of a layer with base order 0 and order 0 lands in the middle, so orders can lift or lower it.
constexpr int64_t kBaseBucket = 128;

struct GlyphRecord
{
    Tavo::Image* image;
    int x;
    int y;
    Tavo::Rect source;
    int drawMode; // -1: the context's
    Tavo::Color color;
    int next;
};

// Fixed, so that a call allocates nothing per glyph; cleared at the start of every call.
std::array<GlyphRecord, kMaxGlyphs> gGlyphRecords;
std::array<int, kBucketCount> gBucketHead;
std::array<int, kBucketCount> gBucketTail;

int TintChannel(int multiplier, int channel, int addend)
{
    return int(std::clamp<int64_t>(int64_t(multiplier) * channel / 255 + addend, 0, 255));
}

int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A scaled offset as a whole number; huge font scales saturate instead of overflowing.
int64_t Whole(double value)
{
    constexpr double kLimit = 1e15;
    if (!(value > -kLimit))
        return int64_t(-kLimit);
    return int64_t(std::min(value, kLimit));
}

// The glyph placement of one layer: where it goes relative to the pen, how far it moves the pen.
struct Placement
{
    int64_t x;
    int64_t y;
    int64_t advance;
};

Placement PlaceGlyph(const Tavo::ImageFont& font, const Tavo::FontLayer& layer, const Tavo::FontCharData& glyph,
                     bool haveNext, uint32_t next)
{
    const int64_t kerning = haveNext ? glyph.KerningWith(next) : 0;
    if (!font.NeedsScaling(layer))
    {
        Placement p{int64_t(glyph.offsetX) + layer.offsetX, int64_t(glyph.offsetY) - layer.ascent + layer.offsetY,
                    glyph.width};
        if (haveNext)
            p.advance += layer.spacing + kerning;
        return p;
    }
    // The font's own scaling, in double precision with the multiplication first, so that glyphs
    // are as wide as the font measures them.
    const double factor = layer.pointSize != 0 ? font.scale * double(font.GetPointSize()) : font.scale;
    const double divisor = layer.pointSize != 0 ? double(layer.pointSize) : 1.0;
    auto scaled = [&](int64_t value) { return double(value) * factor / divisor; };
    Placement p{Whole(std::floor(scaled(int64_t(glyph.offsetX) + layer.offsetX))),
                -Whole(std::floor(scaled(int64_t(layer.ascent) - layer.offsetY - glyph.offsetY))),
                font.ScaleForLayer(glyph.width, layer)};
    if (haveNext)
        p.advance += Whole(std::trunc(scaled(kerning) + double(layer.spacing)));
    return p;
}

bool NextChar(const Tavo::FontData& data, std::string_view text, size_t& position, uint32_t& mapped)
{
    uint32_t codePoint = 0;
    if (!Utf8Decode(text.data(), text.size(), position, codePoint))
        return false;
    mapped = data.MapChar(codePoint);
    return true;
}
} // namespace

void DrawStringTransformed(Tavo::Graphics* g, Tavo::ImageFont* font, const Tavo::Matrix3& matrix,
                           std::string_view text, const Tavo::Color& color)
{
    const std::string translated = LookupText(text);
    gBucketHead.fill(-1);
    gBucketTail.fill(-1);
    if (font == nullptr || font->fontData == nullptr || !font->fontData->loaded)
        return;
    font->EnsurePrepared();
    const Tavo::FontData& data = *font->fontData;

    int count = 0;
    int64_t pen = 0;
    size_t position = 0;
    uint32_t c = 0;
    bool haveChar = NextChar(data, translated, position, c);
    while (haveChar && count < kMaxGlyphs)
    {
        uint32_t next = 0;
        const bool haveNext = NextChar(data, translated, position, next);
        int64_t nextPen = pen;
        for (const Tavo::ActiveFontLayer& active : font->activeLayers)
        {
            if (count == kMaxGlyphs)
                break;
            const auto rect = active.charRects.find(c);
            if (rect == active.charRects.end())
                continue;
            const Tavo::FontLayer& layer = *active.baseLayer;
            const Tavo::FontCharData& glyph = layer.GetCharData(c);
            const Placement place = PlaceGlyph(*font, layer, glyph, haveNext, next);
            const Tavo::Color tint{TintChannel(layer.colorMult.red, color.red, layer.colorAdd.red),
                                   TintChannel(layer.colorMult.green, color.green, layer.colorAdd.green),
                                   TintChannel(layer.colorMult.blue, color.blue, layer.colorAdd.blue),
                                   TintChannel(layer.colorMult.alpha, color.alpha, layer.colorAdd.alpha)};
            gGlyphRecords[size_t(count)] = GlyphRecord{active.image,  ClampToInt(pen + place.x), ClampToInt(place.y),
                                                       rect->second,  layer.drawMode,           tint,
                                                       -1};
            const auto bucket = size_t(
                std::clamp<int64_t>(int64_t(layer.baseOrder) + glyph.order + kBaseBucket, 0, kBucketCount - 1));
            if (gBucketTail[bucket] < 0)
                gBucketHead[bucket] = count;
            else
                gGlyphRecords[size_t(gBucketTail[bucket])].next = count;
            gBucketTail[bucket] = count;
            ++count;
            nextPen = std::max(nextPen, pen + place.advance);
        }
        pen = nextPen;
        c = next;
        haveChar = haveNext;
    }

    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        for (int index = gBucketHead[size_t(bucket)]; index >= 0; index = gGlyphRecords[size_t(index)].next)
        {
            const GlyphRecord& record = gGlyphRecords[size_t(index)];
            if (record.image == nullptr)
                continue;
            Tavo::Matrix3 toGlyph;
            toGlyph.m[0][2] = float(record.x) + float(record.source.width) / 2;
            toGlyph.m[1][2] = float(record.y) + float(record.source.height) / 2;
            DrawImageMatrix(g, record.image, matrix.Multiply(toGlyph), g->clipRect, record.color,
                            record.drawMode == -1 ? g->drawMode : record.drawMode, record.source);
        }
    }
}
