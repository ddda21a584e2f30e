// Runs arbitrary bytes as a font description (every command, no layer images), then measures text
// with the font built from whatever the description made before it stopped.
#include <string>

#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* fontData = new Tavo::FontData;
    fontData->sourcePath = "fonts/fuzz.txt";
    fontData->RunDescriptorText(text);
    for (const auto& [name, element] : fontData->defines)
        Tavo::DescParser::DataElementToString(*element);

    // A font whose description failed is never used, but its data must still be safe to read.
    fontData->loaded = true;
    Tavo::ImageFont font(fontData);
    font.SetPointSize(font.GetDefaultPointSize() > 0 ? font.GetDefaultPointSize() : 12);
    font.AddTag("bold");
    font.StringWidth("AV a\xC3\xA9 \xF0\x9F\x98\x80 x");
    font.CharWidthKern('a', 'A');
    font.GetDefine("x");
    return 0;
}
