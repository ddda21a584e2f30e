// Reads arbitrary bytes as a text-table file (converted to UTF-8 as the loader does) into a fresh
// string map, then lays the same bytes out as a styled, wrapped text at a width taken from the
// first byte, which must end.
#include <string>
#include <string_view>

#include "effects/core/effects_host.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/files/property_maps.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/util/buffer.h"

namespace
{
class FuzzHost : public EffectsHost
{
public:
    Tavo::PropertyMaps& GetStringProperties() override { return strings; }
    Tavo::PropertyMaps strings;
};

// Every character 7 wide, the space 3, so that widths vary.
class FuzzFont : public Tavo::_Font
{
public:
    FuzzFont()
    {
        ascent = 9;
        height = 12;
        lineSpacingOffset = 1;
    }
    int StringWidth(std::string_view text) override { return static_cast<int>(text.size()) * 7; }
    int CharWidth(int codePoint) override { return codePoint == ' ' ? 3 : 7; }
    int CharWidthKern(int codePoint, int) override { return CharWidth(codePoint); }
    void DrawString(Tavo::Graphics*, int, int, std::string_view, const Tavo::Color&) override {}
    Tavo::_Font* Duplicate() const override { return new FuzzFont(); }
};

TextStyle gFuzzRows[] = {
    {"FLAVOR", nullptr, {143, 67, 27, 255}, 0, kTextStyleLineFeedIsSpace},
    {"SHORT", nullptr, {0, 0, 0, 0}, -30, 0},
    {"STAT", nullptr, {204, 36, 29, 255}, 0, 0},
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzHost host;
    SetEffectsHost(&host);
    gTextFormatTable = gFuzzRows;
    gTextFormatCount = 3;

    Tavo::Buffer buffer;
    buffer.SetData(data, static_cast<int64_t>(size));
    std::string text;
    if (buffer.ToUtf8String(text))
        (void)ParseStringFile(text);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int width = size == 0 ? 0 : static_cast<int>(data[0]) - 16;
    FuzzFont font;
    Tavo::Graphics g;
    g.clipRect = {0, 0, 800, 600};
    for (int justification : {0, 5})
        DrawTextInRect(&g, bytes, {0, 0, width, 100}, &font, {0, 0, 0, 255}, justification);

    SetEffectsHost(nullptr);
    return 0;
}
