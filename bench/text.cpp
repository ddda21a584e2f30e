// Text against its references: the wrapped layout of a 2 KB paragraph against measuring the same
// bytes with the font's StringWidth, and a text drawn through a matrix against the font's own
// string drawing, both into a memory image.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/draw/draw_helpers.h"
#include "effects/text/text_style.h"
#include "effects/text/wrapped_text.h"
#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"

namespace
{
// The names match the tags in Paragraph(). The layout reads the rows through a global pointer, so
// they live at namespace scope.
TextStyle gRows[] = {
    {"NORMAL", nullptr, {40, 50, 90, 255}, 0, 0},
    {"STAT", nullptr, {204, 36, 29, 255}, 0, 0},
};

// Printable ASCII of varied widths on one sheet, white blocks, with a shadow layer beneath.
struct BenchFont
{
    BenchFont()
    {
        std::vector<Tavo::Rect> rects;
        int width = 0;
        // The widths are summed first because the sheet must have its full size before the glyphs
        // are laid edge to edge along it.
        for (char c = kFirst; c <= kLast; ++c)
            width += GlyphWidth(c);
        std::vector<uint32_t> pixels(size_t(width) * kGlyphHeight, 0xFFFFFFFF);
        int x = 0;
        for (char c = kFirst; c <= kLast; ++c)
        {
            rects.push_back(Tavo::Rect{x, 0, GlyphWidth(c), kGlyphHeight});
            x += GlyphWidth(c);
        }
        sheet = std::make_unique<Tavo::MemoryImage>(nullptr);
        sheet->SetBits(pixels.data(), width, kGlyphHeight, true);

        auto* data = new Tavo::FontData;
        // Layer 0 is the text itself. Layer 1 draws the same glyphs one pixel right and down in
        // black at alpha 128, with a lower order that puts it beneath.
        for (int i = 0; i < 2; ++i)
        {
            Tavo::FontLayer& layer = data->layers.emplace_back(data);
            layer.image.AssignUnshared(sheet.get());
            layer.ascent = 13;
            layer.height = kGlyphHeight;
            layer.spacing = 1;
            if (i > 0)
            {
                layer.offsetX = 1;
                layer.offsetY = 1;
                layer.colorMult = Tavo::Color{0, 0, 0, 128};
                layer.baseOrder = -1;
            }
            for (char c = kFirst; c <= kLast; ++c)
            {
                Tavo::FontCharData& record = layer.CharDataForWrite(uint32_t(c));
                // Rectangles are stored from kFirst on, so 'A' (65) finds its own at index 33.
                record.imageRect = rects[size_t(c - kFirst)];
                record.width = GlyphWidth(c);
            }
            // Both pairs occur in the benchmarks' texts, so kerning is part of the measured work.
            // Each layer gets them, which keeps the shadow in step with its text.
            layer.CharDataForWrite('A').kerningOffsets['V'] = -2;
            layer.CharDataForWrite('T').kerningOffsets['o'] = -1;
        }
        // The layers are filled by hand rather than from a file, so the flag is set here as well.
        // Preparing the font now keeps that work out of the timed loops.
        data->loaded = true;
        font = std::make_unique<Tavo::ImageFont>(data);
        font->EnsurePrepared();
    }

    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';
    static constexpr int kGlyphHeight = 16;
    // Widths run from 6 to 12, with 5 for the space: 'A' is 65, 65 % 7 is 2, so it is 8 wide.
    static int GlyphWidth(char c) { return c == ' ' ? 5 : 6 + c % 7; }

    std::unique_ptr<Tavo::MemoryImage> sheet;
    // Declared after its sheet, so that it goes first.
    std::unique_ptr<Tavo::ImageFont> font;
};

std::string Paragraph()
{
    std::string text;
    while (text.size() < 2048)
        text += "{NORMAL}The peas fly {STAT}20{NORMAL} tiles a second; AV To wrap the lines. ";
    // The sentence has 76 bytes, so the loop stops at 27 copies, 2052 bytes, and the cut drops the
    // last four. No tag is split.
    return text.substr(0, 2048);
}

void BM_WrappedLayout(benchmark::State& state)
{
    gTextFormatTable = gRows;
    // The count must match the rows in gRows.
    gTextFormatCount = 2;
    BenchFont font;
    const std::string text = Paragraph();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DrawWrappedTextLines(nullptr, text, {0, 0, 300, 100}, font.font.get(), {0, 0, 0, 255}, 0, false));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_WrappedLayout);

void BM_WrappedLayoutReference(benchmark::State& state)
{
    BenchFont font;
    const std::string text = Paragraph();
    for (auto _ : state)
        benchmark::DoNotOptimize(font.font->StringWidth(text));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_WrappedLayoutReference);

// Every character lies between kFirst and kLast, so each has a glyph in BenchFont.
const char* const kLine = "Tower Card: AV To 1234567890 the quick brown fox";

void BM_DrawStringTransformed(benchmark::State& state)
{
    BenchFont font;
    Tavo::MemoryImage screen;
    screen.Create(800, 100);
    Tavo::Graphics g(&screen);
    Tavo::Matrix3 at;
    // The third column holds the translation, which puts the text at the same 10, 40 that the
    // reference passes as plain coordinates.
    at.m[0][2] = 10;
    at.m[1][2] = 40;
    for (auto _ : state)
        DrawStringTransformed(&g, font.font.get(), at, kLine, {255, 255, 255, 255});
    state.SetItemsProcessed(state.iterations() * int64_t(std::string(kLine).size()));
}
BENCHMARK(BM_DrawStringTransformed);

void BM_DrawStringReference(benchmark::State& state)
{
    BenchFont font;
    Tavo::MemoryImage screen;
    screen.Create(800, 100);
    Tavo::Graphics g(&screen);
    for (auto _ : state)
        font.font->DrawString(&g, 10, 40, kLine, {255, 255, 255, 255});
    // An item is one character, 48 for each drawing of the line, counted the same way in both
    // drawing benchmarks.
    state.SetItemsProcessed(state.iterations() * int64_t(std::string(kLine).size()));
}
BENCHMARK(BM_DrawStringReference);
} // namespace
