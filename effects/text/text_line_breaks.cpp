/*
 * Decides from fixed code point tables where unspaced text may wrap; a caller has to combine both
 * tests, asking ForbidsBreakAfter about the previous character and OpensBreakBefore about the one
 * that would start the next line.
 */
#include "effects/text/text_line_breaks.h"

#include <algorithm>
#include <array>

namespace
{
struct CodeRange
{
    uint32_t first;
    uint32_t last;
};

constexpr CodeRange kBreakableRanges[] = {
    {0x2018, 0x201D},   {0x2600, 0x27BF},   {0x3000, 0x303F}, {0x3040, 0x30FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF01, 0xFF60},   {0x1F300, 0x1FAFF}, {0x20000, 0x2FA1F},
};

constexpr std::array<uint32_t, 22> kClosingMarks = {
    0x2019, 0x201D, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017,
    0x3019, 0x301B, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D,
};

constexpr std::array<uint32_t, 16> kOpeningMarks = {
    0x2018, 0x201A, 0x201B, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
    0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B,
};

template <size_t N>
bool Contains(const std::array<uint32_t, N>& marks, uint32_t codePoint)
{
    return std::find(marks.begin(), marks.end(), codePoint) != marks.end();
}
} // namespace

bool OpensBreakBefore(uint32_t codePoint)
{
    // The closing marks lie inside the breakable ranges, so they must be ruled out first: 0x3002
    // falls within 0x3000 to 0x303F and would otherwise be allowed to start a line.
    if (Contains(kClosingMarks, codePoint))
        return false;
    return std::any_of(std::begin(kBreakableRanges), std::end(kBreakableRanges),
                       [codePoint](const CodeRange& range) {
                           return codePoint >= range.first && codePoint <= range.last;
                       });
}

bool ForbidsBreakAfter(uint32_t codePoint)
{
    return Contains(kOpeningMarks, codePoint);
}
