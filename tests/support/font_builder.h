#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/graphics/rect.h"
#include "tests/support/app_fakes.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace Tavo
{
class FontData;
}

namespace TestSupport
{

// Glyphs laid left to right, each a solid block of its own opaque colour.
struct GlyphSheet
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
    std::vector<Tavo::Rect> rects;
};

GlyphSheet MakeGlyphSheet(const std::vector<int>& widths, int height);
// The colour MakeGlyphSheet gives glyph index.
uint32_t GlyphColor(size_t index);

// An application without a window over a resource folder of its own (the folder "data" inside a
// temporary folder, so that a test can put files just outside it): font descriptions and glyph
// sheets (PNG files) are written into it, layer images load through the application's image cache,
// and font errors reach its recording presenter. Fonts made with it must go before it.
class FontResources
{
public:
    FontResources();

    // Write under a name relative to the resource folder; AddSheet as a PNG file.
    void AddSheet(const std::string& name, const GlyphSheet& sheet);
    void AddFile(const std::string& name, const std::string& bytes);
    // Gives data the application, the error prefix the loader gives and its description's path.
    void Attach(Tavo::FontData& data, const std::string& sourcePath = "fonts/f.txt");
    // A new font data attached as above, with description run from text and its result as loaded.
    Tavo::FontData* LoadText(const std::string& description, const std::string& sourcePath = "fonts/f.txt");
    std::vector<std::string> Boxes() { return presenter->Boxes(); }

    TempFolder folder;
    ScopedResourceFolder resourceFolder{folder.Join("data")};
    ScopedPakInterface pak;
    std::unique_ptr<Tavo::TavoAppBase> app;
    RecordingPresenter* presenter = nullptr;
};

} // namespace TestSupport
