#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace SampleData
{

// A picture being drawn: 0xAARRGGBB pixels, rows top to bottom.
struct Canvas
{
    Canvas(int w, int h, uint32_t colour);

    void FillRect(int x, int y, int w, int h, uint32_t colour);
    // A frame of the given thickness just inside the rectangle.
    void Frame(int x, int y, int w, int h, int thickness, uint32_t colour);
    // Pixels outside the canvas, or outside the clip rectangle when one is set, are left alone.
    void Plot(int x, int y, uint32_t colour);

    int width;
    int height;
    std::vector<uint32_t> pixels;
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight;
    int clipBottom;
};

// The built-in pixel font: printable ASCII in a 5 × 9 box (7 rows above the baseline, 2 below) on
// a 6-pixel advance, each pixel drawn as scale × scale.
inline constexpr int kGlyphAdvance = 6;
inline constexpr int kGlyphAscent = 7;
inline constexpr int kGlyphLineHeight = 10;
inline constexpr char kFirstGlyph = ' ';
inline constexpr char kLastGlyph = '~';

// Whether pixel (x, y) of the character's box is set; characters outside the font are blank.
bool GlyphPixel(char c, int x, int y);

// Draws text with its top left corner at (x, y); returns the x after the last character.
int DrawText(Canvas& canvas, int x, int y, std::string_view text, uint32_t colour, int scale = 1);
// As DrawText, each glyph squeezed across into the given advance (less a gap of a pixel per two of
// scale) while it keeps its height: a narrower face of the same font.
int DrawNarrowText(Canvas& canvas, int x, int y, std::string_view text, uint32_t colour, int scale, int advance);
int TextWidth(std::string_view text, int scale = 1);

} // namespace SampleData
