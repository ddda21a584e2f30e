// Text against its references: the wrapped layout of a 2 KB paragraph against measuring the same
// bytes with the font's StringWidth, and a text drawn through a matrix against the font's own
// string drawing, both into a memory image.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "effects/draw/draw_helpers.h"
#include "effects/text/text_style.h"
#include "effects/text/wrapped_text.h"
#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/font_builder.h"

namespace
{
TextStyle gRows[] = {
    {"NORMAL", nullptr, {40, 50, 90, 255}, 0, 0},
    {"STAT", nullptr, {204, 36, 29, 255}, 0, 0},
};

// Letters, digits and punctuation of varied widths on one sheet, with a shadow layer.
struct BenchFont
{
    BenchFont()
    {
        std::string chars;
        std::vector<int> widths;
        for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:!?-"))
        {
            chars += std::string("'") + c + "' ";
            widths.push_back(6 + c % 7);
        }
        std::string rects, advances;
        int x = 0;
        for (int w : widths)
        {
            rects += fmt::format("({} 0 {} 16) ", x, w);
            advances += std::to_string(w) + " ";
            x += w;
        }
        images.Add("sheet.png", TestSupport::MakeGlyphSheet(widths, 16));
        auto* data = new Tavo::FontData;
        data->imageSource = &images;
        data->loaded = data->RunDescriptorText(
            "CreateLayer Main; LayerSetImage Main sheet.png; LayerSetAscent Main 13; LayerSetHeight Main 16;"
            "LayerSetImageMap Main (" + chars + ") (" + rects + ");"
            "LayerSetCharWidths Main (" + chars + "' ') (" + advances + "5);"
            "LayerSetKerningPairs Main ('AV' 'To') (-2 -1); LayerSetSpacing Main 1;"
            "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (1 1); LayerSetBaseOrder Shadow -1;");
        if (!data->loaded)
            std::abort();
        font = std::make_unique<Tavo::ImageFont>(data);
    }

    TestSupport::MapImageSource images;
    std::unique_ptr<Tavo::ImageFont> font;
};

std::string Paragraph()
{
    std::string text;
    while (text.size() < 2048)
        text += "{NORMAL}The peas fly {STAT}20{NORMAL} tiles a second; AV To wrap the lines. ";
    return text.substr(0, 2048);
}

void BM_WrappedLayout(benchmark::State& state)
{
    gTextFormatTable = gRows;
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

const char* const kLine = "Tower Card: AV To 1234567890 the quick brown fox";

void BM_DrawStringTransformed(benchmark::State& state)
{
    BenchFont font;
    Tavo::MemoryImage screen;
    screen.Create(800, 100);
    Tavo::Graphics g(&screen);
    Tavo::Matrix3 at;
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
    state.SetItemsProcessed(state.iterations() * int64_t(std::string(kLine).size()));
}
BENCHMARK(BM_DrawStringReference);
} // namespace
