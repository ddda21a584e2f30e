/*
 * Draws and measures text that may carry inline colour tags, and wraps it to a rectangle.
 * WriteWordWrapped finds the byte range of each line and hands it to WriteString, which splits
 * that range at the tags and draws each run in the current colour. Tags change the color member
 * itself, so a colour carries over from one drawn line to the next until the wrapper puts the
 * saved colour back. Both treat a tag as eight bytes without width and "^^" as one caret, and must
 * keep doing so for the wrapping to match what is drawn.
 */
#include <algorithm>
#include <cstddef>
#include <string>

#include "framework/graphics/draw_observer.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/util/utf8.h"

namespace Tavo
{

namespace
{

// A caret, six characters of colour and one closing character, which is skipped unchecked:
// "^FF8000^" selects 0xFF8000.
constexpr size_t kTagLength = 8;

// A character that is no hex digit counts as 0, so a malformed tag still gives a colour: 'b' is
// 11, 'g' is 0.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// The colour a tag at tag[0..7] selects, as 0x..RRGGBB (only red, green and blue are used).
uint32_t TagColor(std::string_view tag, int oldColor)
{
    // 'o' is no hex digit, so it can mark the tag that returns to the caller's colour; any other
    // tag starting with 'o' gives black.
    if (tag[1] == 'o')
        return tag.substr(1, 6) == "oldclr" ? uint32_t(oldColor) : 0u;
    uint32_t rgb = 0;
    for (size_t i = 1; i <= 6; ++i)
        rgb = (rgb << 4) | uint32_t(HexDigit(tag[i]));
    return rgb;
}

struct CodeRange
{
    // Both ends belong to the range, so a single code point appears as both.
    int first;
    int last;
};

// Code points before which a line may break although no space precedes them (ideographs, kana,
// hangul, symbols and opening marks).
constexpr CodeRange kBreakable[] = {
    {0x2018, 0x2018}, {0x201A, 0x201C}, {0x2600, 0x27BF}, {0x3000, 0x3000}, {0x3003, 0x3008},
    {0x300A, 0x300A}, {0x300C, 0x300C}, {0x300E, 0x300E}, {0x3010, 0x3010}, {0x3012, 0x3014},
    {0x3016, 0x3016}, {0x3018, 0x3018}, {0x301A, 0x301A}, {0x301C, 0x30FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF02, 0xFF08},
    {0xFF0A, 0xFF0B}, {0xFF0D, 0xFF0D}, {0xFF0F, 0xFF19}, {0xFF1C, 0xFF1E}, {0xFF20, 0xFF3C},
    {0xFF3E, 0xFF5C}, {0xFF5E, 0xFF60}, {0x1F300, 0x1FAFF}, {0x20000, 0x2FA1F},
};

// Marks that must stay with the character after them.
constexpr int kOpeningMarks[] = {0x2018, 0x201A, 0x201B, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
                                 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B};

bool IsBreakable(int c)
{
    for (const CodeRange& range : kBreakable)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

bool IsOpeningMark(int c)
{
    for (int mark : kOpeningMarks)
        if (c == mark)
            return true;
    return false;
}

} // namespace

// Gathers plain bytes into a run and flushes it at each tag and at the end; the result is the
// summed width of the runs. offset and length count bytes, and a negative length means up to the
// end of the text. Justification 0 centres within width, 1 aligns right, other values start at x.
// When drawing, tags leave color changed on return.
int Graphics::WriteString(std::string_view text, int x, int y, int width, int justification, bool draw, int offset,
                          int length, int oldColor)
{
    if (oldColor == -1)
        oldColor = int(color.ToInt());
    if (draw && (justification == 0 || justification == 1))
    {
        // Passing draw as false keeps this inner call from recursing again and from changing
        // color. With width 100 and a measured 40, centring moves x by 30 and right alignment by
        // 60.
        int measured = WriteString(text, x, y, width, -1, false, offset, length, oldColor);
        if (justification == 0)
            x += (width - measured) / 2;
        else
            x += width - measured;
    }

    size_t begin = offset > 0 ? std::min(size_t(offset), text.size()) : 0;
    size_t end = text.size();
    if (length >= 0 && begin + size_t(length) < end)
        end = begin + size_t(length);
    std::string_view range = text.substr(begin, end - begin);

    int total = 0;
    std::string run;
    // Draws at the width summed so far, then adds the run's own, so the next run starts where this
    // one ended. Without a font the run is dropped and adds nothing.
    auto flushRun = [&] {
        if (run.empty() || font == nullptr)
        {
            run.clear();
            return;
        }
        if (draw)
            font->DrawString(this, x + total, y, run, color);
        total += font->StringWidth(run);
        run.clear();
    };

    for (size_t i = 0; i < range.size();)
    {
        char c = range[i];
        if (c != '^' || !writeColoredString)
        {
            run.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < range.size() && range[i + 1] == '^')
        {
            run.push_back('^');
            i += 2;
            continue;
        }
        // A tag cut short by the end of the range ends the output: "ab^FF" shows only "ab".
        if (range.size() - i < kTagLength)
            break;
        uint32_t rgb = TagColor(range.substr(i, kTagLength), oldColor);
        // The pending run still belongs to the old colour, so it must go out before color changes.
        flushRun();
        if (draw)
        {
            color.red = int((rgb >> 16) & 0xFF);
            color.green = int((rgb >> 8) & 0xFF);
            color.blue = int(rgb & 0xFF);
        }
        i += kTagLength;
    }
    flushRun();
    return total;
}

// Adds up kerned widths and remembers the latest place to break. Once the width passes the
// rectangle, the text up to that place is written and the scan goes back to just after it,
// measuring the carried-over characters again for the new line.
int Graphics::WriteWordWrapped(const Rect& rect, std::string_view text, int lineSpacing, int justification)
{
    if (font == nullptr)
        return 0;
    const Color savedColor = color;
    // Opaque colours drop their alpha byte so that opaque white cannot read as the -1 "no colour".
    const int oldColor = int(color.alpha == 255 ? (color.ToInt() & 0xFFFFFF) : color.ToInt());
    if (lineSpacing == -1)
        lineSpacing = font->GetLineSpacing();

    int currentY = font->GetAscent() - font->GetAscentPadding();
    const size_t size = text.size();
    size_t lineStart = 0;
    int lineCodePoints = 0;
    int lineWidth = 0;
    int previous = 0;
    bool haveBreak = false;
    size_t breakAt = 0;   // the line ends before this byte
    size_t breakNext = 0; // the next line starts at this byte
    bool breakAtSpace = false;

    auto writeLine = [&](size_t from, size_t to, int baseline) {
        WriteString(text, rect.x, baseline, rect.width, justification, true, int(from), int(to - from), oldColor);
    };

    size_t i = 0;
    while (i < size)
    {
        // A tag takes no width, but its bytes stay inside the line's range, where WriteString
        // applies it.
        if (writeColoredString && text[i] == '^' && !(i + 1 < size && text[i + 1] == '^'))
        {
            i += kTagLength;
            continue;
        }
        size_t here = i;
        size_t next = i;
        uint32_t value = 0;
        if (!Utf8Decode(text.data(), size, next, value))
        {
            ++i; // a malformed byte is skipped alone
            continue;
        }
        size_t consumed = next - here;
        if (writeColoredString && text[i] == '^')
            consumed = 2; // "^^" is one caret
        int c = int(value);
        if (c == 13)
        {
            i += consumed;
            continue;
        }
        if (c == 10)
        {
            // Overrides an earlier break at a space; the newline itself falls in neither line.
            haveBreak = true;
            breakAt = here;
            breakNext = here + consumed;
            breakAtSpace = false;
            lineWidth = rect.width + 1; // forces the line to end here
        }
        else if (c == 32)
        {
            lineWidth += font->CharWidthKern(32, previous);
            haveBreak = true;
            breakAt = here;
            breakNext = here + consumed;
            breakAtSpace = true;
        }
        else
        {
            // Without the count test a break could fall at the very start of a line, and the scan
            // would return to the same place for ever.
            if (lineCodePoints > 0 && IsBreakable(c) && !IsOpeningMark(previous))
            {
                haveBreak = true;
                breakAt = here;
                breakNext = here;
                breakAtSpace = false;
            }
            lineWidth += font->CharWidthKern(c, previous);
        }
        previous = c;
        ++lineCodePoints;
        i = here + consumed;

        if (lineWidth <= rect.width)
            continue;

        int baseline = rect.y + currentY;
        if (haveBreak)
        {
            int shown = int(float(baseline) + translateY);
            // The extra lineSpacing keeps a line whose baseline lies just below the clip area,
            // since its upper part may still show.
            if (shown >= clipRect.y && shown < clipRect.y + clipRect.height + lineSpacing)
                writeLine(lineStart, breakAt, baseline);
            i = breakNext;
            if (breakAtSpace)
                while (i < size && text[i] == ' ')
                    ++i;
            if (observer != nullptr)
                observer->LineBroken(text, breakAt, i);
        }
        else
        {
            // A code point wider than the rectangle stands alone on its line.
            size_t cut = lineCodePoints == 1 ? i : here;
            writeLine(lineStart, cut, baseline);
            i = cut;
            if (observer != nullptr)
                observer->LineBroken(text, cut, cut);
        }
        lineStart = i;
        currentY += lineSpacing;
        lineWidth = 0;
        previous = 0;
        lineCodePoints = 0;
        haveBreak = false;
    }

    if (lineStart < size)
    {
        writeLine(lineStart, size, rect.y + currentY);
        currentY += lineSpacing;
    }
    else if (size > 0 && text[size - 1] == '\n')
        currentY += lineSpacing;

    color = savedColor;
    // currentY stands one line past the last baseline here. With a first baseline of 18, spacing
    // 24 and descent 5, two lines give 18 + 48 + 5 - 24 = 47. A final newline counts as one more,
    // empty line.
    return currentY + font->GetDescent() - lineSpacing;
}

} // namespace Tavo
