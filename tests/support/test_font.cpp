/*
 * Measures text as its number of UTF-8 code points times one fixed advance, without kerning, so a
 * test can work out a layout by hand. Drawing records the call first and paints only when
 * drawBoxes is set and there is a context.
 */
#include "tests/support/test_font.h"

#include "framework/graphics/graphics.h"

namespace TestSupport
{

int CountCodePoints(std::string_view text)
{
    int count = 0;
    // Continuation bytes have the form 10xxxxxx, so a two-byte letter counts once, at its lead
    // byte.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

TestFont::TestFont(int advanceWidth, int fontAscent, int fontHeight, int spacingOffset) : advance(advanceWidth)
{
    ascent = fontAscent;
    height = fontHeight;
    lineSpacingOffset = spacingOffset;
}

int TestFont::StringWidth(std::string_view text)
{
    return CountCodePoints(text) * advance;
}

int TestFont::CharWidth(int)
{
    return advance;
}

int TestFont::CharWidthKern(int, int)
{
    return advance;
}

void TestFont::DrawString(Tavo::Graphics* g, int x, int y, std::string_view text, const Tavo::Color& color)
{
    calls.push_back(DrawCall{x, y, std::string(text), color});
    if (!drawBoxes || g == nullptr)
        return;
    Tavo::Color saved = g->color;
    g->color = color;
    int pen = x;
    for (char c : text)
    {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue;
        // A space only moves the pen. With advance 10 and ascent 8 the box is 8 by 8, a pixel
        // clear on either side.
        if (c != ' ')
            g->FillRect(pen + 1, y - ascent, advance - 2, ascent);
        pen += advance;
    }
    g->color = saved;
}

Tavo::_Font* TestFont::Duplicate() const
{
    // The recorded calls are not carried over: the copy starts with an empty list.
    auto* copy = new TestFont(advance, ascent, height, lineSpacingOffset);
    copy->ascentPadding = ascentPadding;
    copy->drawBoxes = drawBoxes;
    return copy;
}

} // namespace TestSupport
