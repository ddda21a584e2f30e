#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"

namespace Tavo
{

class Image;
class ImageFont;

// The two ways a text's glyphs are placed. The font's own drawing places every layer of every
// character (a glyph the layer lacks as an empty rectangle), truncates scaled offsets, scales the
// spacing with the kerning, counts a layer's index in its draw order and never moves the pen back.
// Text drawn through a matrix places only the glyphs a layer has, floors scaled offsets, scales the
// kerning but not the spacing, leaves the layer index out of the order and moves the pen to the
// largest advance of the character's layers, backwards too.
enum class GlyphRules
{
    kFont,
    kThroughMatrix,
};

// One glyph of one layer, where it goes and how it is drawn.
struct LaidGlyph
{
    Image* image;
    int x;
    int y;
    Rect source;
    int drawMode; // -1: the context's
    Color color;
    int next; // the next glyph of its draw-order bucket; -1 after the last
};

// Lays a text out into the process-wide glyph table and draw-order buckets, fixed in size so that
// drawing allocates nothing per glyph. A layout holds gFontDrawMutex from construction to
// destruction: a text is laid out and drawn under one lock, and two texts never fill the table at
// once. Laying out or drawing text again on the same thread while a layout lives deadlocks.
class GlyphLayout
{
public:
    GlyphLayout();
    GlyphLayout(const GlyphLayout&) = delete;
    GlyphLayout& operator=(const GlyphLayout&) = delete;

    // Lays text out with the pen starting at (x, y), y on the baseline, each glyph tinted by its
    // layer from color; drawnRects (optional) receives each glyph's rectangle. The font must be
    // prepared and its data loaded. Returns the pen after the last character.
    int64_t Lay(const ImageFont& font, std::string_view text, int64_t x, int64_t y, const Color& color,
                GlyphRules rules, std::vector<Rect>* drawnRects);

    // Every glyph laid out, by draw order from the lowest, in the order laid out within one order.
    template <typename Visit>
    void ForEachGlyph(Visit visit) const
    {
        for (int bucket = 0; bucket < kBucketCount; ++bucket)
            for (int index = BucketFirst(bucket); index >= 0; index = GlyphAt(index).next)
                visit(GlyphAt(index));
    }

    static constexpr int kMaxGlyphs = 4096;
    static constexpr int kBucketCount = 256;

private:
    static int BucketFirst(int bucket);
    static const LaidGlyph& GlyphAt(int index);
    void Add(const LaidGlyph& glyph, int64_t order);

    std::lock_guard<std::mutex> mLock;
    int mCount = 0;
};

} // namespace Tavo
