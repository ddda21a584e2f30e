// Runs arbitrary bytes as a font description (every command, no layer images) and measures text with
// the font built from whatever the description made before it stopped; then reads the same bytes as
// the widths file of an image-strip font.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/files/pak_interface.h"
#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/memory_image.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

namespace
{
void Measure(Tavo::FontData* fontData)
{
    Tavo::ImageFont font(fontData);
    font.SetPointSize(font.GetDefaultPointSize() > 0 ? font.GetDefaultPointSize() : 12);
    font.AddTag("bold");
    font.StringWidth("AV a\xC3\xA9 \xF0\x9F\x98\x80 x");
    font.CharWidthKern('a', 'A');
    font.GetDefine("x");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* described = new Tavo::FontData;
    described->sourcePath = "fonts/fuzz.txt";
    described->RunDescriptorText(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& [name, element] : described->defines)
        Tavo::DescParser::DataElementToString(*element);
    // A font whose description failed is never used, but what it made must still be safe to read.
    described->loaded = true;
    Measure(described);

    TestSupport::ScopedPakInterface pak;
    if (pak.Get().MountPakBytes(FuzzArchiveWithEntry("fonts/strip.txt", data, size), "fuzz.pak"))
    {
        Tavo::MemoryImage strip(nullptr);
        const std::vector<uint32_t> pixels(64 * 8, 0xFFFFFFFF);
        strip.SetBits(pixels.data(), 64, 8, true);
        auto* legacy = new Tavo::FontData;
        legacy->LoadLegacy(&strip, "fonts/strip.txt");
        legacy->loaded = true;
        Measure(legacy);
    }
    return 0;
}
