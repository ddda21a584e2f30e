// Measuring and drawing a line of text with an image font into a memory image, each beside its
// reference: the same glyph blits done directly (one DrawImageSrc per glyph rectangle, positions
// from a plain table) and the same advances summed from a plain table. The difference is what the
// font itself costs: decoding UTF-8, the character map, the per-layer records and kerning lookups,
// the draw-order buckets and the draw-state changes around each glyph. Two variants: one layer,
// and two layers (a shadow beneath the text).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"

namespace
{

constexpr int kGlyphHeight = 16;
constexpr char kFirst = ' ';
constexpr char kLast = '~';
const std::string kText = "The quick brown fox jumps over the lazy dog; AVA Tea 0123456789!";

int GlyphWidth(char c)
{
    return 6 + (c * 7) % 6;
}

// Printable ASCII side by side: each glyph a block with a soft rim, so blits blend.
std::unique_ptr<Tavo::MemoryImage> MakeSheet(std::vector<Tavo::Rect>& rects)
{
    int width = 0;
    for (char c = kFirst; c <= kLast; ++c)
        width += GlyphWidth(c);
    std::vector<uint32_t> pixels(size_t(width) * kGlyphHeight, 0);
    int x = 0;
    for (char c = kFirst; c <= kLast; ++c)
    {
        const int w = GlyphWidth(c);
        for (int row = 2; row < kGlyphHeight - 2; ++row)
            for (int column = 1; column < w - 1; ++column)
            {
                const bool rim = row == 2 || row == kGlyphHeight - 3 || column == 1 || column == w - 2;
                pixels[size_t(row) * size_t(width) + size_t(x + column)] = rim ? 0x80FFFFFF : 0xFFFFFFFF;
            }
        rects.push_back(Tavo::Rect{x, 0, w, kGlyphHeight});
        x += w;
    }
    auto sheet = std::make_unique<Tavo::MemoryImage>(nullptr);
    sheet->SetBits(pixels.data(), width, kGlyphHeight, true);
    sheet->Palettize();
    return sheet;
}

struct Setup
{
    explicit Setup(int layerCount)
    {
        sheet = MakeSheet(rects);
        auto* data = new Tavo::FontData;
        for (int i = 0; i < layerCount; ++i)
        {
            Tavo::FontLayer& layer = data->layers.emplace_back(data);
            layer.image.AssignUnshared(sheet.get());
            layer.ascent = 12;
            layer.spacing = 1;
            // The shadow: offset and darkened, beneath the text.
            if (i > 0)
            {
                layer.offsetX = 2;
                layer.offsetY = 2;
                layer.colorMult = Tavo::Color{0, 0, 0, 128};
                layer.baseOrder = -2;
            }
            for (char c = kFirst; c <= kLast; ++c)
            {
                Tavo::FontCharData& record = layer.CharDataForWrite(uint32_t(c));
                record.imageRect = rects[size_t(c - kFirst)];
                record.width = GlyphWidth(c);
            }
            layer.CharDataForWrite('A').kerningOffsets['V'] = -3;
            layer.CharDataForWrite('V').kerningOffsets['A'] = -3;
            layer.CharDataForWrite('T').kerningOffsets['e'] = -2;
        }
        data->loaded = true;
        font = std::make_unique<Tavo::ImageFont>(data);
        font->EnsurePrepared();

        // The reference's table: every glyph's rectangle and advance, positions worked out by the
        // same rules (spacing and kerning between characters).
        // As the font orders them: the whole shadow first, then the text above it.
        for (int layer = layerCount - 1; layer >= 0; --layer)
        {
            int x = 10;
            for (size_t i = 0; i < kText.size(); ++i)
            {
                const Tavo::FontCharData& record = data->layers.front().GetCharData(uint32_t(kText[i]));
                blits.push_back(Blit{x + 2 * layer, 100 - 12 + 2 * layer, rects[size_t(kText[i] - kFirst)], layer > 0});
                advances[size_t(uint8_t(kText[i]))] = record.width;
                x += record.width;
                if (i + 1 < kText.size())
                    x += 1 + record.KerningWith(uint32_t(kText[i + 1]));
            }
            width = x - 10;
        }
    }

    struct Blit
    {
        int x;
        int y;
        Tavo::Rect source;
        bool shadow;
    };

    std::vector<Tavo::Rect> rects;
    std::unique_ptr<Tavo::MemoryImage> sheet;
    std::unique_ptr<Tavo::ImageFont> font;
    std::vector<Blit> blits;
    std::array<int, 256> advances{};
    int width = 0;
};

void BM_ImageFontDrawString(benchmark::State& state)
{
    Setup setup(int(state.range(0)));
    Tavo::MemoryImage screen(nullptr);
    screen.Create(800, 200);
    Tavo::Graphics g(&screen);
    int width = 0;
    for (auto _ : state)
    {
        setup.font->DrawStringEx(&g, 10, 100, kText, Tavo::kColorWhite, nullptr, &width);
        benchmark::DoNotOptimize(width);
    }
    if (width != setup.width)
        state.SkipWithError("the font and the reference disagree on the width");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kText.size()));
}

void BM_DirectGlyphBlitsReference(benchmark::State& state)
{
    Setup setup(int(state.range(0)));
    Tavo::MemoryImage screen(nullptr);
    screen.Create(800, 200);
    Tavo::Graphics g(&screen);
    g.colorizeImages = true;
    const Tavo::Color shadow{0, 0, 0, 128};
    for (auto _ : state)
    {
        for (const Setup::Blit& blit : setup.blits)
        {
            g.color = blit.shadow ? shadow : Tavo::kColorWhite;
            g.DrawImageSrc(setup.sheet.get(), blit.x, blit.y, blit.source);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kText.size()));
}

void BM_ImageFontStringWidth(benchmark::State& state)
{
    Setup setup(int(state.range(0)));
    int width = 0;
    for (auto _ : state)
    {
        width = setup.font->StringWidth(kText);
        benchmark::DoNotOptimize(width);
    }
    if (width != setup.width)
        state.SkipWithError("the font and the reference disagree on the width");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kText.size()));
}

void BM_TableWidthReference(benchmark::State& state)
{
    Setup setup(int(state.range(0)));
    int width = 0;
    for (auto _ : state)
    {
        width = 0;
        for (char c : kText)
            width += setup.advances[size_t(uint8_t(c))] + 1;
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kText.size()));
}

BENCHMARK(BM_ImageFontDrawString)->Arg(1)->Arg(2);
BENCHMARK(BM_DirectGlyphBlitsReference)->Arg(1)->Arg(2);
BENCHMARK(BM_ImageFontStringWidth)->Arg(1)->Arg(2);
BENCHMARK(BM_TableWidthReference)->Arg(1)->Arg(2);

} // namespace
