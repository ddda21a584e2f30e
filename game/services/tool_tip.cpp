/*
 * Sizes a tooltip to its texts and draws it. CalculateSize sets mLineWidth, wraps the label with
 * it and stores mWidth and mHeight; Draw uses those stored sizes to keep the box on the screen but
 * wraps the label again, so CalculateSize has to run after a text or mMaxWidth changes and before
 * Draw. A missing font measures as 0 and its text isn't drawn.
 */
#include "game/services/tool_tip.h"

#include <algorithm>

#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/screen_size.h"
#include "game/data/resource_globals.h"

namespace
{
using Tavo::kScreenWidth;
constexpr int kMinLineWidth = 100;
constexpr Tavo::Color kBoxColor{255, 255, 200, 255};

int TextWidth(Tavo::_Font* font, std::string_view text)
{
    return font != nullptr ? font->StringWidth(text) : 0;
}

int Ascent(const Tavo::_Font* font)
{
    return font != nullptr ? font->GetAscent() : 0;
}

// Baseline y is given; the text is centred across the box.
void DrawCentred(Tavo::Graphics* g, Tavo::_Font* font, int boxX, int boxWidth, int baseline, std::string_view text,
                 const Tavo::Color& color)
{
    if (font == nullptr)
        return;
    g->font = font;
    g->color = color;
    font->DrawString(g, boxX + (boxWidth - font->StringWidth(text)) / 2, baseline, text, g->color);
}
} // namespace

std::unique_ptr<ToolTip> MakeToolTip()
{
    return std::make_unique<ToolTip>();
}

void ToolTip::CalculateSize()
{
    Tavo::_Font* titleFont = FONT_TINYBOLD;
    Tavo::_Font* bodyFont = FONT_TIKO129;
    int width = std::max(TextWidth(titleFont, mTitle), TextWidth(bodyFont, mWarningText));
    // A title 200 wide gives lines of 170, one 90 wide gives the minimum 100; an mMaxWidth of 120
    // then cuts the 170 to 120.
    mLineWidth = std::max(kMinLineWidth, width - 30);
    if (mMaxWidth > 0)
        mLineWidth = std::min(mLineWidth, mMaxWidth);

    const std::vector<std::string_view> lines = LayoutLines();
    // A line may run past mLineWidth by its last word, so the box widens to the longest one.
    for (std::string_view line : lines)
        width = std::max(width, TextWidth(bodyFont, line));

    int height = 6;
    if (!mTitle.empty())
        height = Ascent(titleFont) + 8;
    if (!mWarningText.empty())
        height += Ascent(titleFont) + 2;
    const int lineCount = int(lines.size());
    mWidth = width + 10;
    // Gaps of 2 lie only between lines: three lines of ascent 10 take 34.
    mHeight = height + Ascent(bodyFont) * lineCount + 2 * (lineCount - 1);
}

void ToolTip::Draw(Tavo::Graphics* g) const
{
    if (!mVisible)
        return;
    // mX and mY are relative to the translation while the limits are screen coordinates: with
    // translateX 50, a box 120 wide at 700 would end at 870 and moves to 630.
    const int translateX = int(g->translateX);
    const int translateY = int(g->translateY);

    int x = mCenter ? mX - mWidth / 2 : mX;
    if (mMinLeft - translateX > x)
        x = mMinLeft - translateX;
    else if (x + mWidth + translateX > kScreenWidth)
        x = kScreenWidth - translateX - mWidth;

    int y = mY;
    if (-translateY > y)
        y = -translateY;
    else if (y + mHeight + translateY > mMaxBottom)
        y = mMaxBottom - translateY - mHeight;

    g->color = kBoxColor;
    g->FillRect(x, y, mWidth, mHeight);
    g->color = Tavo::kColorBlack;
    g->DrawRect(x, y, mWidth - 1, mHeight - 1);

    Tavo::_Font* titleFont = FONT_TINYBOLD;
    Tavo::_Font* bodyFont = FONT_TIKO129;
    const int bodyAscent = Ascent(bodyFont);
    int nextTop = y + 1;
    int bodyTop = y + 3;
    if (!mTitle.empty())
    {
        const int titleAscent = Ascent(titleFont);
        DrawCentred(g, titleFont, x, mWidth, y + titleAscent + 1, mTitle, Tavo::kColorBlack);
        nextTop = y + titleAscent + 3;
        bodyTop = y + titleAscent + 5;
    }
    if (!mWarningText.empty())
    {
        int red = 255;
        // A counter running down shows black from 29 to 20, red from 19 to 10 and black from 9 to
        // 1; at 0 the warning stays red.
        if (mWarningFlashCounter > 0 && mWarningFlashCounter % 20 < 10)
            red = 0;
        DrawCentred(g, bodyFont, x, mWidth, nextTop + bodyAscent, mWarningText, Tavo::Color{red, 0, 0, 255});
        bodyTop += bodyAscent;
    }
    for (std::string_view line : LayoutLines())
    {
        DrawCentred(g, bodyFont, x, mWidth, bodyTop + bodyAscent, line, Tavo::kColorBlack);
        bodyTop += bodyAscent + 2;
    }
}
