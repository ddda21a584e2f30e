/*
 * Measures and draws UTF-8 text with the active layers. Measuring adds up, per character, the
 * widest advance among the layers, kerned against the previous character. Drawing first lays out
 * the whole text through GlyphLayout and then sends the glyphs to the Graphics by draw order,
 * since layers of different characters may interleave. The colour, colorize flag and draw mode of
 * the Graphics are borrowed and put back.
 */
#include <algorithm>
#include <cstdint>

#include "framework/fonts/font_data.h"
#include "framework/fonts/glyph_layout.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/draw_observer.h"
#include "framework/graphics/graphics.h"
#include "framework/util/utf8.h"

namespace Tavo
{

namespace
{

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
    // Starting from 0 keeps the result from going negative, even when kerning outweighs the width.
    int widest = 0;
    for (const ActiveFontLayer& active : activeLayers)
    {
        const FontLayer& layer = *active.baseLayer;
        int value = ScaleForLayer(layer.GetCharData(c).width, layer);
        // The previous character's record holds the kerning for the pair. Width 10 with kerning -2
        // and spacing 1 measures 9 at scale 1.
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
        // Passes unmapped code points, because CharWidthKern does the mapping itself. A malformed
        // sequence ends the measuring.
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
    // Declared first so that preparing, laying out and drawing run under one lock, held until
    // return. The observer's callbacks run inside it too, so they must not draw text.
    GlyphLayout layout;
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
    const int64_t pen = layout.Lay(*this, text, x, y, color, GlyphRules::kFont, drawnRects);
    if (width != nullptr)
        *width = int(std::clamp<int64_t>(pen - x, INT32_MIN, INT32_MAX));

    const Color savedColor = g->color;
    if (g->observer != nullptr)
        g->observer->TextBegins(*g, *this, text, x, y, color);
    layout.ForEachGlyph([&](const LaidGlyph& glyph) {
        g->color = glyph.color;
        // Restored after each glyph, so that a layer with mode -1 gets the context's mode and not
        // the one a previous layer set.
        const int savedMode = g->drawMode;
        if (glyph.drawMode != -1)
            g->drawMode = glyph.drawMode;
        g->DrawImageSrc(glyph.image, glyph.x, glyph.y, glyph.source);
        g->drawMode = savedMode;
    });
    if (g->observer != nullptr)
        g->observer->TextEnds(*g);
    g->color = savedColor;
    g->colorizeImages = savedColorize;
}

} // namespace Tavo
