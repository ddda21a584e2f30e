#include <algorithm>
#include <cctype>
#include <string>

#include "tools/sampledata/pixel_font.h"
#include "tools/sampledata/sample_set.h"
#include "tools/writers/png_writer.h"

namespace SampleData
{

namespace
{
// The point size a font's name ends with, or 12.
int NamedPointSize(const std::string& name)
{
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    const std::string number = name.substr(digits, 3);
    const int size = number.empty() ? 0 : std::stoi(number);
    return size >= 6 && size <= 72 ? size : 12;
}

// Names go on to say more than the size (FONT_X18YELLOW): the last digits inside the name count too.
int PointSizeOf(const std::string& name)
{
    size_t end = name.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
    return NamedPointSize(name.substr(0, end));
}

// A character as a quoted value of the description language: the apostrophe goes in double
// quotes, the backslash is escaped.
std::string QuotedChar(char c)
{
    if (c == '\'')
        return "\"'\"";
    if (c == '\\')
        return "'\\\\'";
    return std::string("'") + c + "'";
}

// Fonts the game writes into boxes that its layout fixes and the full face would overrun: the stone
// buttons' captions (a dialog's "Cancel" gets two middle pieces, the continue dialog's "Restart
// Level" three), the store's "Coming soon" (a box 60 pixels wide, which "Coming" must fit whole) and
// the award screen's "Roll credits", centred 33 pixels right of the middle of a button 190 wide.
// They are drawn three quarters as wide. Only these: the others' widths place texts that the
// program runs look for.
bool IsNarrowFont(const std::string& name)
{
    return name == "FONT_DERADAVOZIRIDIZ18GREENINSET" || name == "FONT_DERADAVOZIRIDIZ18BRIGHTGREENINSET" ||
           name == "FONT_GRIMHALL16" || name == "FONT_GRIMHALL20";
}

int AdvanceOf(const std::string& name, int scale)
{
    const int full = kGlyphAdvance * scale;
    return IsNarrowFont(name) && scale > 1 ? (full * 3 + 3) / 4 : full;
}

std::string Description(const std::string& sheetName, const std::string& id, int scale, int advance,
                        int pointSize)
{
    const int count = kLastGlyph - kFirstGlyph + 1;
    std::string text = "# " + id + ": the built-in pixel font at " + std::to_string(scale) + " x its size.\n";
    text += "Define Chars (";
    // Appended piece by piece: GCC 12's restrict check misreads a joined temporary here.
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c)
    {
        if (c != kFirstGlyph)
            text += ' ';
        text += QuotedChar(c);
    }
    text += ");\nDefine Widths (";
    for (int i = 0; i < count; ++i)
    {
        if (i != 0)
            text += ' ';
        text += std::to_string(advance);
    }
    text += ");\n";
    text += "CreateHorzSpanRectList Rects (0 0 " + std::to_string(advance * count) + " " +
            std::to_string(kGlyphLineHeight * scale) + ") Widths;\n";
    text += "CreateLayer Main;\n";
    text += "LayerSetImage Main '" + sheetName + "';\n";
    text += "LayerSetImageMap Main Chars Rects;\n";
    text += "LayerSetCharWidths Main Chars Widths;\n";
    text += "LayerSetAscent Main " + std::to_string(kGlyphAscent * scale) + ";\n";
    text += "SetDefaultPointSize " + std::to_string(pointSize) + ";\n";
    return text;
}

// White glyphs on a transparent strip, in the order of the description's character list.
std::string GlyphSheet(int scale, int advance)
{
    const int count = kLastGlyph - kFirstGlyph + 1;
    Canvas canvas(advance * count, kGlyphLineHeight * scale, 0x00000000u);
    int x = 0;
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c)
    {
        const std::string_view glyph(&c, 1);
        x = advance == kGlyphAdvance * scale ? DrawText(canvas, x, 0, glyph, 0xFFFFFFFFu, scale)
                                             : DrawNarrowText(canvas, x, 0, glyph, 0xFFFFFFFFu, scale, advance);
    }
    return Writers::EncodeArgbPng(canvas.width, canvas.height, canvas.pixels);
}
} // namespace

void AddFontFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files)
{
    for (const ResourceIdEntry& entry : ids)
    {
        if (entry.kind != ResourceKind::kFont)
            continue;
        const int pointSize = PointSizeOf(entry.name);
        const int scale = std::max(1, (pointSize + 4) / 9);
        const std::string sheetName = FileStem(entry) + ".png";
        const int advance = AdvanceOf(entry.name, scale);
        files.push_back({ManifestPath(entry), Description(sheetName, entry.name, scale, advance, pointSize)});
        files.push_back({"fonts/" + sheetName, GlyphSheet(scale, advance)});
    }
}

} // namespace SampleData
