/*
 * Lays out, measures and draws styled text in a rectangle. The layout adds up character widths and
 * remembers the last place where the line may break; once the width passes the rectangle's, it
 * hands the line to DrawStyledLine, goes back to the break and scans on from there. One running
 * style passes from line to line, so a tag stays in force until another replaces it. Vertically
 * centred text goes through the layout twice, first to learn its height and then to draw.
 */
#include "effects/text/wrapped_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "effects/text/text_line_breaks.h"
#include "effects/text/text_table.h"
#include "framework/graphics/draw_observer.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/util/utf8.h"

namespace
{
Tavo::_Font& FontOf(const TextStyle& style)
{
    // A style holds the address of a font pointer, so both levels must be non-null.
    return **style.mFont;
}

int BaselineOf(const Tavo::_Font& font)
{
    return font.GetAscent() - font.GetAscentPadding();
}

// The position of the "}" closing a tag that opens at pos, or npos: a "{" without one is text.
size_t TagEnd(std::string_view text, size_t pos)
{
    return text[pos] == '{' ? text.find('}', pos + 1) : std::string_view::npos;
}

// The last break opportunity of the line being laid out, and where the next line resumes after it.
struct LineBreak
{
    int64_t offset = -1; // from the line start; -1 none
    size_t resume = 0;
    bool skipSpaces = false;
};

// What drawing a line would do to the running style, for a line scrolled out of view: its colour
// tags must still reach the lines that show.
void ApplyLineTags(std::string_view text, size_t begin, size_t end, TextStyle& style)
{
    for (size_t pos = begin; pos < end; ++pos)
    {
        const size_t close = TagEnd(text, pos);
        if (close == std::string_view::npos)
            continue;
        ApplyTextStyleTag(text.substr(pos + 1), style);
        pos = close;
    }
}

void SkipSpaces(std::string_view text, size_t& pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
}
} // namespace

int DrawStyledLine(Tavo::Graphics* g, std::string_view text, int x, int y, TextStyle& style, int lineWidth,
                   int justification, bool draw, int start, int length)
{
    const bool justified = justification == TEXT_JUSTIFY_RIGHT || justification == TEXT_JUSTIFY_RIGHT_VCENTRE ||
                           justification == TEXT_JUSTIFY_CENTRE || justification == TEXT_JUSTIFY_CENTRE_VCENTRE;
    if (draw && justified)
    {
        // Measured on a copy: the tags of the line would otherwise change the style before the
        // drawing pass, which has to begin with the colour the line begins with.
        TextStyle measuring = style;
        const int measured =
            DrawStyledLine(g, text, x, y, measuring, lineWidth, TEXT_JUSTIFY_LEFT, false, start, length);
        x += JustifiedLineOffset(justification, lineWidth, measured);
    }
    const size_t size = text.size();
    const size_t begin = start < 0 ? 0 : std::min(size, static_cast<size_t>(start));
    // Compared with the bytes left, so the sum is formed only when it stays inside the text: with
    // 10 bytes, a start of 4 and a length of 8, 8 exceeds the 6 left and the end is 10.
    const size_t end = length < 0 || static_cast<size_t>(length) >= size - begin ? size : begin + length;

    Tavo::_Font& font = FontOf(style);
    int width = 0;
    std::string segment;
    auto flush = [&]() {
        if (draw && !segment.empty())
            font.DrawString(g, x + width, y, segment, style.mColor);
        width += font.StringWidth(segment);
        segment.clear();
    };
    size_t pos = begin;
    while (pos < end)
    {
        const char c = text[pos];
        if (c == '{')
        {
            const size_t close = TagEnd(text, pos);
            if (close != std::string_view::npos)
            {
                // The text gathered so far belongs to the old colour and must go out before the
                // tag changes the style.
                flush();
                ApplyTextStyleTag(text.substr(pos + 1), style);
                pos = close + 1;
            }
            else
                ++pos;
            continue;
        }
        if ((style.mFlags & kTextStyleLineFeedIsSpace) != 0 && (c == ' ' || c == '\n'))
            segment += ' ';
        else
            segment += c;
        ++pos;
    }
    flush();
    return width;
}

int DrawWrappedTextLines(Tavo::Graphics* g, std::string_view text, const Tavo::Rect& rect, Tavo::_Font* font,
                         const Tavo::Color& color, int justification, bool draw)
{
    // The style needs the address of a font pointer; this local one lives as long as the layout
    // does.
    Tavo::_Font* startFont = font;
    TextStyle style{"", &startFont, color, 0, 0};
    int baseline = BaselineOf(*font);
    int lineHeight = font->GetLineSpacing();
    size_t lineStart = 0;
    LineBreak lastBreak;
    // 64 bits, so that a forced break can set it past any rectangle width.
    int64_t width = 0;
    uint32_t previous = 0;
    bool stopped = false;

    size_t pos = 0;
    while (pos < text.size() && !stopped)
    {
        const size_t close = TagEnd(text, pos);
        if (close != std::string_view::npos)
        {
            // A tag takes no width. If it changes the font, the baseline of the current line moves
            // by the difference between the two fonts.
            const int oldBaseline = BaselineOf(FontOf(style));
            // The colour changes only when the line is drawn.
            const Tavo::Color kept = style.mColor;
            ApplyTextStyleTag(text.substr(pos + 1), style);
            // The scan runs ahead of the break, so a colour tag past it would otherwise tint the
            // line that ends before it.
            style.mColor = kept;
            baseline += BaselineOf(FontOf(style)) - oldBaseline;
            lineHeight = FontOf(style).GetLineSpacing() + style.mLineSpacingOffset;
            pos = close + 1;
            continue;
        }

        const size_t charPos = pos;
        uint32_t codePoint = 0;
        if (!Utf8Decode(text.data(), text.size(), pos, codePoint))
        {
            // A byte that does not decode takes no width, and the scan moves on by exactly one
            // byte.
            pos = charPos + 1;
            continue;
        }
        if (codePoint == '\r')
            continue;

        // Counts bytes, tags included, because it later serves as the length of the line to draw.
        const int64_t offset = static_cast<int64_t>(charPos - lineStart);
        const bool lineFeedIsSpace = (style.mFlags & kTextStyleLineFeedIsSpace) != 0;
        if (codePoint == '\n' && !lineFeedIsSpace)
        {
            // The line feed itself is dropped, but spaces after it stay and indent the next line.
            lastBreak = {offset, pos, false};
            // One more than the rectangle allows, for example 201 for 200, sends even a short line
            // into the break code below.
            width = static_cast<int64_t>(rect.width) + 1;
        }
        else if (codePoint == ' ' || codePoint == '\n')
            lastBreak = {offset, pos, true};
        width += FontOf(style).CharWidthKern(static_cast<int>(codePoint), static_cast<int>(previous));
        // Tested after the width is added, so the character that overflows can carry the break
        // itself: of three 40 wide ideographs in a width of 100, the third starts the next line. A
        // break at the line start is excluded because the scan would return to the same place
        // forever.
        if (codePoint != ' ' && codePoint != '\n' && charPos != lineStart && !ForbidsBreakAfter(previous) &&
            OpensBreakBefore(codePoint))
            lastBreak = {offset, charPos, false};

        if (width <= rect.width)
        {
            previous = codePoint;
            continue;
        }

        size_t next;
        if (lastBreak.offset >= 0)
        {
            const int destinationBaseline =
                g != nullptr ? static_cast<int>(static_cast<float>(rect.y + baseline) + g->translateY) : rect.y + baseline;
            // A baseline up to one line height below the clip still counts, since its letters rise
            // above it: a clip from 100 with height 50 and a line height of 20 accepts baselines
            // 100 to 169.
            const bool visible = g == nullptr || (destinationBaseline >= g->clipRect.y &&
                                                  destinationBaseline < g->clipRect.y + g->clipRect.height + lineHeight);
            if (draw && visible)
                DrawStyledLine(g, text, rect.x, rect.y + baseline, style, rect.width, justification, true,
                               static_cast<int>(lineStart), static_cast<int>(lastBreak.offset));
            else if (draw)
                ApplyLineTags(text, lineStart, lineStart + static_cast<size_t>(lastBreak.offset), style);
            next = lastBreak.resume;
            if (lastBreak.skipSpaces)
                SkipSpaces(text, next);
            // The observer receives the range of bytes dropped at the break; it is empty when the
            // line broke before an ideograph.
            if (draw && g != nullptr && g->observer != nullptr)
                g->observer->LineBroken(text, lineStart + static_cast<size_t>(lastBreak.offset), next);
        }
        else
        {
            // A character wider than the whole line still goes on a line of its own.
            next = charPos == lineStart ? pos : charPos;
            // Without a break opportunity the word is cut before the character that overflowed,
            // and nothing is dropped.
            const int drawn = DrawStyledLine(g, text, rect.x, rect.y + baseline, style, rect.width, justification,
                                             draw, static_cast<int>(lineStart), static_cast<int>(next - lineStart));
            if (drawn < 0)
            {
                stopped = true;
                break;
            }
            if (draw && g != nullptr && g->observer != nullptr)
                g->observer->LineBroken(text, next, next);
        }
        baseline += lineHeight;
        lineStart = next;
        lastBreak = LineBreak();
        width = 0;
        previous = 0;
        // Characters after the break were already measured for the old line. They are scanned
        // again, tags included, with the width and kerning starting afresh.
        pos = next;
    }

    // The line height added here is taken off again in the return, which leaves the last baseline
    // plus the descent. A text that ends in a line feed counts the blank line after it, as the
    // baseline has already moved down.
    int height = baseline + lineHeight;
    if (stopped)
        height = baseline;
    else if (lineStart < text.size())
    {
        const int drawn = DrawStyledLine(g, text, rect.x, rect.y + baseline, style, rect.width, justification, draw,
                                         static_cast<int>(lineStart), -1);
        if (drawn < 0)
            height = baseline;
    }
    return height - lineHeight + FontOf(style).GetDescent();
}

void DrawTextInRect(Tavo::Graphics* g, std::string_view text, const Tavo::Rect& rect, Tavo::_Font* font,
                    const Tavo::Color& color, int justification)
{
    DrawLiteralTextInRect(g, LookupText(text), rect, font, color, justification);
}

void DrawLiteralTextInRect(Tavo::Graphics* g, std::string_view text, const Tavo::Rect& rect, Tavo::_Font* font,
                           const Tavo::Color& color, int justification)
{
    Tavo::Rect placed = rect;
    // Relies on the three vertically centred codes being consecutive.
    if (justification >= TEXT_JUSTIFY_LEFT_VCENTRE && justification <= TEXT_JUSTIFY_CENTRE_VCENTRE)
    {
        const int height = DrawWrappedTextLines(g, text, rect, font, color, justification, false);
        // Only the top moves, so the second pass wraps exactly as the measured one. A height of 60
        // in a rectangle of 100 moves it down 20; a height of 120 moves it up 10.
        placed.y += JustifiedTextOffset(justification, rect.height, height);
    }
    DrawWrappedTextLines(g, text, placed, font, color, justification, true);
}
