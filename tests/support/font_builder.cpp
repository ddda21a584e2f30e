#include "tests/support/font_builder.h"

namespace TestSupport
{

uint32_t GlyphColor(size_t index)
{
    static const uint32_t kColors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                       0xFFFF00FF, 0xFF00FFFF, 0xFFFF8000, 0xFF8000FF};
    return kColors[index % (sizeof(kColors) / sizeof(kColors[0]))];
}

GlyphSheet MakeGlyphSheet(const std::vector<int>& widths, int height)
{
    GlyphSheet sheet;
    sheet.height = height;
    for (int w : widths)
        sheet.width += w;
    sheet.pixels.assign(size_t(sheet.width) * size_t(height), 0);
    int x = 0;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < widths[i]; ++column)
                sheet.pixels[size_t(row) * size_t(sheet.width) + size_t(x + column)] = GlyphColor(i);
        sheet.rects.push_back(Tavo::Rect{x, 0, widths[i], height});
        x += widths[i];
    }
    return sheet;
}

Tavo::MemoryImage* MapImageSource::GetLayerImage(const std::string& path, bool& created)
{
    requests.push_back(path);
    auto found = images.find(path);
    if (found == images.end())
        return nullptr;
    created = mHandedOut.insert(path).second;
    return found->second.get();
}

Tavo::MemoryImage* MapImageSource::Add(const std::string& path, const GlyphSheet& sheet, Tavo::ImageRegistry* registry)
{
    auto image = std::make_unique<Tavo::MemoryImage>(registry);
    image->SetBits(sheet.pixels.data(), sheet.width, sheet.height, true);
    Tavo::MemoryImage* raw = image.get();
    images[path] = std::move(image);
    return raw;
}

} // namespace TestSupport
