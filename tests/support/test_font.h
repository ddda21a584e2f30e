#pragma once

#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/graphics/color.h"

namespace TestSupport
{

// A font where every code point is `advance` pixels wide. DrawString records each call and draws a
// box per visible character through the context, so text shows up in rendered images.
class TestFont : public Tavo::_Font
{
public:
    struct DrawCall
    {
        int x;
        int y;
        std::string text;
        Tavo::Color color;
    };

    explicit TestFont(int advance = 10, int ascent = 8, int height = 12, int lineSpacingOffset = 2);

    int StringWidth(std::string_view text) override;
    int CharWidth(int codePoint) override;
    int CharWidthKern(int codePoint, int previousCodePoint) override;
    void DrawString(Tavo::Graphics* g, int x, int y, std::string_view text, const Tavo::Color& color) override;
    Tavo::_Font* Duplicate() const override;

    int advance;
    bool drawBoxes = false;
    std::vector<DrawCall> calls;
};

// Number of UTF-8 code points (continuation bytes are not counted).
int CountCodePoints(std::string_view text);

} // namespace TestSupport
