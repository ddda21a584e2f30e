/*
 * Breaks the tooltip's label into lines in one pass over its UTF-8 characters, adding up their
 * widths in the body font. A line ends at a newline, at the space where the width has reached
 * mLineWidth, or before a wide character that brings it there, unless the mark tables forbid the
 * break. The lines are views into mLabel, so they hold only until that string changes.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "framework/graphics/font.h"
#include "framework/util/utf8.h"
#include "game/data/resource_globals.h"
#include "game/services/tool_tip.h"

namespace
{
struct CodeRange
{
    uint32_t first;
    uint32_t last;
};

// Characters between which a line may break: CJK, kana, hangul, full-width forms, symbols and
// emoji, and the curly quotes that such texts use.
constexpr std::array<CodeRange, 11> kWideRanges = {{
    {0x2018, 0x201D},
    {0x2600, 0x27BF},
    {0x3000, 0x30FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xAC00, 0xD7AF},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF01, 0xFF60},
    {0x1F300, 0x1FAFF},
    {0x20000, 0x2FA1F},
}};

// Closing marks: a line never starts with one.
constexpr std::array<uint32_t, 22> kNoLineStart = {0x2019, 0x201D, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F,
                                                   0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0xFF01, 0xFF09, 0xFF0C,
                                                   0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D};

// Opening marks: a line never ends with one.
constexpr std::array<uint32_t, 16> kNoLineEnd = {0x2018, 0x201A, 0x201B, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
                                                 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B};

bool IsWide(uint32_t c)
{
    return std::any_of(kWideRanges.begin(), kWideRanges.end(),
                       [c](const CodeRange& range) { return c >= range.first && c <= range.last; });
}

template <size_t N> bool Holds(const std::array<uint32_t, N>& marks, uint32_t c)
{
    return std::find(marks.begin(), marks.end(), c) != marks.end();
}

// In neither mark table, so at the start of a line it forbids no break.
constexpr uint32_t kNoCharacter = 0;
} // namespace

std::vector<std::string_view> ToolTip::LayoutLines() const
{
    std::vector<std::string_view> lines;
    const std::string_view text = mLabel;
    Tavo::_Font* font = FONT_TIKO129;
    size_t lineStart = 0;
    int lineWidth = 0;
    uint32_t previous = kNoCharacter;
    size_t position = 0;
    while (position < text.size())
    {
        const size_t charStart = position;
        uint32_t c = 0;
        // A byte that can't be decoded adds no width but stays inside the line's view.
        if (!Utf8Decode(text.data(), text.size(), position, c))
        {
            ++position;
            continue;
        }
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            // Two newlines in a row give an empty line; one at the very end of the label adds
            // none.
            lines.push_back(text.substr(lineStart, charStart - lineStart));
            lineStart = position;
            lineWidth = 0;
            previous = kNoCharacter;
            continue;
        }

        const int charWidth = font != nullptr ? font->CharWidth(int(c)) : 0;
        lineWidth += charWidth;
        if (c == ' ')
        {
            // The test comes after the word: at mLineWidth 100, words of 60 and 50 with spaces of
            // 5 reach 120 at the second space, and the line keeps both.
            if (lineWidth < mLineWidth)
            {
                previous = c;
                continue;
            }
            lines.push_back(text.substr(lineStart, charStart - lineStart));
            while (position < text.size() && text[position] == ' ')
                ++position;
            lineStart = position;
            lineWidth = 0;
            previous = kNoCharacter;
            continue;
        }

        // With characters 20 wide and mLineWidth 100, the fifth reaches 100 and moves to the next
        // line, leaving four. Requiring charStart > lineStart avoids an empty line when a single
        // character is as wide as the limit.
        const bool breaksBefore = IsWide(c) && !Holds(kNoLineStart, c) && charStart > lineStart &&
                                  !Holds(kNoLineEnd, previous) && lineWidth >= mLineWidth;
        if (breaksBefore)
        {
            lines.push_back(text.substr(lineStart, charStart - lineStart));
            lineStart = charStart;
            lineWidth = charWidth;
        }
        previous = c;
    }
    // An empty label gives no lines at all, not one empty line.
    if (lineStart < text.size())
        lines.push_back(text.substr(lineStart));
    return lines;
}
