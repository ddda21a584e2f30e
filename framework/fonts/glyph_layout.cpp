/*
 * Turns a text into positioned, tinted glyphs that are ready to draw in draw order. Lay decodes
 * the text with one character of lookahead for kerning, runs each character through the font's
 * active layers, has one of two placement functions scale the offsets, and passes the result to
 * Add. Add stores the glyph in a static table and links it into a bucket for its draw order, which
 * ForEachGlyph later walks. Table and buckets are shared by the whole process, so the constructor
 * takes the lock before it resets the buckets.
 */
#include "framework/fonts/glyph_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/util/utf8.h"

namespace Tavo
{

std::mutex gFontDrawMutex;

namespace
{

// Layer 0 of a character with order 0 lands in the middle, so orders can lift or lower it.
constexpr int64_t kBaseBucket = 128;

// Filled and emptied under gFontDrawMutex.
std::array<LaidGlyph, GlyphLayout::kMaxGlyphs> gGlyphs;
// Indexes into gGlyphs of the head and tail of each bucket's linked list, -1 while the bucket is
// empty. Keeping the tail lets Add append without walking the list, and so preserves the laying
// order.
std::array<int, GlyphLayout::kBucketCount> gBucketFirst;
std::array<int, GlyphLayout::kBucketCount> gBucketLast;

int ClampChannel(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, 255));
}

// The channel is clamped before the multiplication and the sum after it. With multiply 255,
// channel 128 and add 40 the result is 168; with add 200 the sum 328 becomes 255.
int Tinted(int multiply, int channel, int add)
{
    return ClampChannel(int64_t(multiply) * ClampChannel(channel) / 255 + add);
}

int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A scaled offset as a whole number; huge font scales saturate instead of overflowing.
int64_t Whole(double value)
{
    constexpr double kLimit = 1e15;
    // Written as a negation so that NaN, which fails every ordered comparison, also ends at the
    // lower limit instead of reaching the cast.
    if (!(value > -kLimit))
        return int64_t(-kLimit);
    return int64_t(std::min(value, kLimit));
}

// Where one layer's glyph goes relative to the pen and the baseline, and how far it moves the pen.
struct Placement
{
    int64_t x;
    int64_t y;
    int64_t advance;
};

Placement PlaceForFont(const ImageFont& font, const FontLayer& layer, const FontCharData& glyph, bool haveNext,
                       uint32_t next)
{
    // y is negated because the scaled value is a height above the baseline: ascent 20, layer
    // offset 2 and glyph offset 3 give 15 at scale 1, so the glyph's top goes to -15. Width and
    // kerning are truncated separately, as in CharWidthKern.
    Placement p{font.ScaleForLayer(int64_t(layer.offsetX) + glyph.offsetX, layer),
                -int64_t(font.ScaleForLayer(int64_t(layer.ascent) - layer.offsetY - glyph.offsetY, layer)),
                font.ScaleForLayer(glyph.width, layer)};
    if (haveNext)
        p.advance += font.ScaleForLayer(int64_t(layer.spacing) + glyph.KerningWith(next), layer);
    return p;
}

Placement PlaceThroughMatrix(const ImageFont& font, const FontLayer& layer, const FontCharData& glyph,
                             bool haveNext, uint32_t next)
{
    const int64_t kerning = haveNext ? glyph.KerningWith(next) : 0;
    // An unscaled layer stays in whole numbers, with no rounding at all.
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
    // Floor and truncation part ways below zero: an x offset of -3 at half size is -1.5, which
    // becomes -2 here but -1 through ScaleForLayer.
    Placement p{Whole(std::floor(scaled(int64_t(glyph.offsetX) + layer.offsetX))),
                -Whole(std::floor(scaled(int64_t(layer.ascent) - layer.offsetY - glyph.offsetY))),
                font.ScaleForLayer(glyph.width, layer)};
    // The sum is truncated once, after the unscaled spacing is added: kerning -3 at half size with
    // spacing 2 gives 0.5, so the pen gains 0.
    if (haveNext)
        p.advance += Whole(std::trunc(scaled(kerning) + double(layer.spacing)));
    return p;
}

// The character at position through the character map, or false at the end and at a malformed
// sequence.
bool NextChar(const FontData& data, std::string_view text, size_t& position, uint32_t& mapped)
{
    uint32_t codePoint = 0;
    if (!Utf8Decode(text.data(), text.size(), position, codePoint))
        return false;
    mapped = data.MapChar(codePoint);
    return true;
}

} // namespace

GlyphLayout::GlyphLayout() : mLock(gFontDrawMutex)
{
    // Only the buckets need resetting. Old table entries cannot be reached, since Add overwrites
    // an entry before it links it.
    gBucketFirst.fill(-1);
    gBucketLast.fill(-1);
}

int GlyphLayout::BucketFirst(int bucket)
{
    return gBucketFirst[size_t(bucket)];
}

const LaidGlyph& GlyphLayout::GlyphAt(int index)
{
    return gGlyphs[size_t(index)];
}

// The caller must have checked that mCount is below kMaxGlyphs; the table is not tested here.
void GlyphLayout::Add(const LaidGlyph& glyph, int64_t order)
{
    // Order -5 goes to bucket 123. Orders outside the range share an end bucket, so 300 lands in
    // 255 and -200 in 0, where glyphs keep the order they were laid in.
    const auto bucket = size_t(std::clamp<int64_t>(order + kBaseBucket, 0, kBucketCount - 1));
    gGlyphs[size_t(mCount)] = glyph;
    gGlyphs[size_t(mCount)].next = -1;
    if (gBucketLast[bucket] < 0)
        gBucketFirst[bucket] = mCount;
    else
        gGlyphs[size_t(gBucketLast[bucket])].next = mCount;
    gBucketLast[bucket] = mCount;
    ++mCount;
}

int64_t GlyphLayout::Lay(const ImageFont& font, std::string_view text, int64_t x, int64_t y, const Color& color,
                         GlyphRules rules, std::vector<Rect>* drawnRects)
{
    const FontData& data = *font.fontData;
    const bool fontRules = rules == GlyphRules::kFont;
    int64_t pen = x;
    size_t position = 0;
    uint32_t c = 0;
    bool haveChar = NextChar(data, text, position, c);
    // Once the table is full, no later glyph is placed and the pen stays.
    while (haveChar && mCount < kMaxGlyphs)
    {
        uint32_t next = 0;
        // The next character is decoded before this one is placed, because kerning depends on the
        // pair. A malformed sequence counts as the end, so the character before it is laid without
        // spacing or kerning.
        const bool haveNext = NextChar(data, text, position, next);
        bool placed = false;
        int64_t nextPen = pen;
        // The table's limit is tested per layer too, so the last character to fit may get only
        // some of its layers.
        for (size_t i = 0; i < font.activeLayers.size() && mCount < kMaxGlyphs; ++i)
        {
            const ActiveFontLayer& active = font.activeLayers[i];
            const auto rect = active.charRects.find(c);
            if (!fontRules && rect == active.charRects.end())
                continue;
            const Rect& source = rect != active.charRects.end() ? rect->second : active.CharRect(c);
            const FontLayer& layer = *active.baseLayer;
            const FontCharData& glyph = layer.GetCharData(c);
            const Placement place = fontRules ? PlaceForFont(font, layer, glyph, haveNext, next)
                                              : PlaceThroughMatrix(font, layer, glyph, haveNext, next);
            const Color tint{Tinted(layer.colorMult.red, color.red, layer.colorAdd.red),
                             Tinted(layer.colorMult.green, color.green, layer.colorAdd.green),
                             Tinted(layer.colorMult.blue, color.blue, layer.colorAdd.blue),
                             Tinted(layer.colorMult.alpha, color.alpha, layer.colorAdd.alpha)};
            const LaidGlyph laid{active.image, ClampToInt(pen + place.x), ClampToInt(y + place.y), source,
                                 layer.drawMode, tint, -1};
            Add(laid, int64_t(glyph.order) + layer.baseOrder + (fontRules ? int64_t(i) : 0));
            // The rectangle takes the source's size, since a scaled layer's sheet already holds
            // glyphs at their final size. Rectangles are appended; clearing the vector is up to
            // the caller.
            if (drawnRects != nullptr)
                drawnRects->push_back(Rect{laid.x, laid.y, source.width, source.height});

            const int64_t candidate = pen + place.advance;
            // Under kFont the maximum starts from the current pen. Through a matrix the first
            // placed layer replaces it: with the pen at 100 and advances of -4 and -2, the pen
            // goes to 96 and then 98, where kFont would stay at 100.
            nextPen = fontRules || placed ? std::max(nextPen, candidate) : candidate;
            placed = true;
        }
        pen = nextPen;
        c = next;
        haveChar = haveNext;
    }
    return pen;
}

} // namespace Tavo
