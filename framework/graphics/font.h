#pragma once

#include <string_view>

#include "framework/graphics/color.h"

namespace Tavo
{

class Graphics;

// The abstract font through which every text is measured and drawn. Texts are UTF-8.
class _Font
{
public:
    virtual ~_Font() = default;

    virtual int GetAscent() const { return ascent; }
    virtual int GetAscentPadding() const { return ascentPadding; }
    virtual int GetDescent() const { return height - ascent; }
    virtual int GetHeight() const { return height; }
    virtual int GetLineSpacingOffset() const { return lineSpacingOffset; }
    virtual int GetLineSpacing() const { return height + lineSpacingOffset; }

    virtual int StringWidth(std::string_view text) = 0;
    virtual int CharWidth(int codePoint) = 0;
    // previousCodePoint is 0 at the start of a text.
    virtual int CharWidthKern(int codePoint, int previousCodePoint) = 0;
    // y is the baseline; the text is clipped to the context's clip rectangle.
    virtual void DrawString(Graphics* g, int x, int y, std::string_view text, const Color& color) = 0;
    // A new font owned by the caller.
    virtual _Font* Duplicate() const = 0;

    int ascent = 0;
    int ascentPadding = 0;
    int height = 0;
    int lineSpacingOffset = 0;
};

} // namespace Tavo
