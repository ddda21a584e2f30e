/*
 * Looks a text up, lays its glyphs out from the origin and draws each glyph's image through the
 * caller's matrix. Glyph positions stay in untransformed text coordinates until DrawImageMatrix
 * gets the product of the matrix and the glyph's own offset.
 */
#include <string>

#include "effects/draw/draw_helpers.h"
#include "effects/text/text_table.h"
#include "framework/fonts/font_data.h"
#include "framework/fonts/glyph_layout.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/draw_observer.h"
#include "framework/graphics/graphics.h"

void DrawStringTransformed(Tavo::Graphics* g, Tavo::ImageFont* font, const Tavo::Matrix3& matrix,
                           std::string_view text, const Tavo::Color& color)
{
    const std::string translated = LookupText(text);
    Tavo::GlyphLayout layout;
    // Returning before TextBegins keeps the observer's begin and end calls paired.
    if (font == nullptr || font->fontData == nullptr || !font->fontData->loaded)
        return;
    font->EnsurePrepared();
    layout.Lay(*font, translated, 0, 0, color, Tavo::GlyphRules::kThroughMatrix, nullptr);
    // The text's origin is where the matrix puts the pen's start.
    if (g->observer != nullptr)
        g->observer->TextBegins(*g, *font, translated, int(matrix.m[0][2]), int(matrix.m[1][2]), color);
    layout.ForEachGlyph([&](const Tavo::LaidGlyph& glyph) {
        if (glyph.image == nullptr)
            return;
        Tavo::Matrix3 toGlyph;
        // A matrix draw centres the source on the origin, so half its size is added: a 10 x 16
        // glyph at (30, -12) gets the offset (35, -4).
        toGlyph.m[0][2] = float(glyph.x) + float(glyph.source.width) / 2;
        toGlyph.m[1][2] = float(glyph.y) + float(glyph.source.height) / 2;
        DrawImageMatrix(g, glyph.image, matrix.Multiply(toGlyph), g->clipRect, glyph.color,
                        glyph.drawMode == -1 ? g->drawMode : glyph.drawMode, glyph.source);
    });
    if (g->observer != nullptr)
        g->observer->TextEnds(*g);
}
