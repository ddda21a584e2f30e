/*
 * Draws text lines and picture-digit numbers for widgets, and measures wrapped text. The centred
 * lines use the widget's own width and return the rectangle they cover, or an empty one when the
 * graphics has no font. The wrapping calls turn writeColoredString on, so a height measured here
 * follows the same setting as the text that is drawn.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/widgets/widget.h"

namespace Tavo
{

Rect Widget::WriteCenteredLine(Graphics* g, int lineY, std::string_view text)
{
    _Font* font = g->font;
    if (font == nullptr)
        return Rect{};
    const int textWidth = font->StringWidth(text);
    // A widget 200 wide and a text of 60 give 70. A text wider than the widget gives a negative
    // value and sticks out on both sides.
    const int left = (width - textWidth) / 2;
    font->DrawString(g, left, lineY, text, g->color);
    return Rect{left, lineY - font->GetAscent(), textWidth, font->GetHeight()};
}

Rect Widget::WriteCenteredLineShadowed(Graphics* g, int lineY, std::string_view text, const Color& color,
                                       const Color& shadowColor, const Point& shadowOffset)
{
    _Font* font = g->font;
    if (font == nullptr)
        return Rect{};
    const int textWidth = font->StringWidth(text);
    const int left = (width - textWidth) / 2;
    g->color = shadowColor;
    font->DrawString(g, left + shadowOffset.x, lineY + shadowOffset.y, text, g->color);
    g->color = color;
    font->DrawString(g, left, lineY, text, g->color);
    // Covers text and shadow together: an offset of (-2, 3) moves the left edge by -2, leaves the
    // top alone and adds 2 to the width and 3 to the height.
    return Rect{left + std::min(shadowOffset.x, 0), lineY + std::min(shadowOffset.y, 0) - font->GetAscent(),
                textWidth + std::abs(shadowOffset.x), font->GetHeight() + std::abs(shadowOffset.y)};
}

int Widget::WriteString(Graphics* g, std::string_view text, int textX, int textY, int textWidth, int justification,
                        bool draw, int offset, int length)
{
    const bool savedTags = g->writeColoredString;
    g->writeColoredString = true;
    const int result = g->WriteString(text, textX, textY, textWidth, justification, draw, offset, length, -1);
    g->writeColoredString = savedTags;
    return result;
}

int Widget::WriteWordWrapped(Graphics* g, const Rect& rect, std::string_view text, int lineSpacing,
                             int justification)
{
    const bool savedTags = g->writeColoredString;
    g->writeColoredString = true;
    const int result = g->WriteWordWrapped(rect, text, lineSpacing, justification);
    g->writeColoredString = savedTags;
    return result;
}

int Widget::GetWordWrappedHeight(Graphics* g, int wrapWidth, std::string_view text, int lineSpacing) const
{
    // No destination: the text is laid out in full but nothing is drawn.
    Graphics scratch;
    scratch.font = g->font;
    scratch.color = kColorBlack;
    scratch.writeColoredString = true;
    if (scratch.font == nullptr)
        return 0;
    return scratch.WriteWordWrapped(Rect{0, 0, wrapWidth, 0}, text, lineSpacing, -1);
}

int Widget::GetNumDigits(int number) const
{
    int count = 1;
    // 64 bits wide, because a ten-digit number takes the power to 10000000000 before the loop
    // stops. Zero and negative numbers count as one digit.
    int64_t power = 10;
    while (int64_t(number) >= power)
    {
        ++count;
        power *= 10;
    }
    return count;
}

void Widget::WriteNumberFromStrip(Graphics* g, int number, int numberX, int numberY, Image* strip, int spacing)
{
    if (strip == nullptr || number < 0)
        return;
    const int digitWidth = strip->GetWidth() / 10;
    const int step = digitWidth + spacing;
    const int digits = GetNumDigits(number);
    int64_t divisor = 1;
    for (int i = 1; i < digits; ++i)
        divisor *= 10;
    for (int i = 0; i < digits; ++i, divisor /= 10)
    {
        const int digit = int((int64_t(number) / divisor) % 10);
        // A fresh copy for each digit keeps the clip off g. The strip is ten cells of equal width,
        // so for a 7 it is drawn 7 * digitWidth further left, which brings that cell into the
        // clip.
        Graphics digitGraphics(*g);
        digitGraphics.ClipRect(numberX + step * i, numberY, digitWidth, strip->GetHeight());
        digitGraphics.DrawImage(strip, numberX + step * i - digit * digitWidth, numberY);
    }
}

} // namespace Tavo
