/*
 * Turns a layout string into field offsets and copies the kept fields out of a record image. One
 * recursive walk does the parsing and alignment, and its callbacks decide what happens at a field
 * or a part break: Span ignores both and keeps the end offset, while Pack gathers bytes. Pack
 * measures with Span before it copies, so a malformed or overlong layout is refused with nothing
 * gathered.
 */
#include <cstring>

#include "game/save/saved_game_legacy.h"

namespace LegacyLayout
{
namespace
{
// Walks a layout, calling field(offset, width, kept) for every field in order and part() at each
// '|'. Returns the end of the last field, or 0 when the layout is malformed.
template <typename Field, typename Part>
size_t Walk(std::string_view layout, size_t& at, size_t offset, Field& field, Part& part, int depth)
{
    while (at < layout.size())
    {
        size_t count = 0;
        bool counted = false;
        while (at < layout.size() && layout[at] >= '0' && layout[at] <= '9')
        {
            count = count * 10 + size_t(layout[at++] - '0');
            counted = true;
        }
        if (at >= layout.size())
            return 0;
        if (!counted)
            count = 1;
        const char letter = layout[at++];
        if (letter == ')')
            return depth > 0 && !counted ? offset : 0;
        if (letter == '(')
        {
            // Each pass goes back to the text after the bracket while offset runs on, so alignment
            // is worked out anew: 2(bi) puts its fields at 0, 4, 8 and 12.
            const size_t group = at;
            for (size_t i = 0; i < count; ++i)
            {
                at = group;
                offset = Walk(layout, at, offset, field, part, depth + 1);
                if (offset == 0)
                    return 0;
            }
            continue;
        }
        size_t width = 0;
        size_t align = 0;
        bool kept = true;
        switch (letter)
        {
        case 'p':
            width = align = 8;
            kept = false;
            break;
        case 'i':
        case 'f':
            width = align = 4;
            break;
        case 'x':
            width = align = 4;
            kept = false;
            break;
        case 'b':
            width = align = 1;
            break;
        case 'q':
            width = align = 8;
            break;
        case 'A':
            offset = (offset + 7) & ~size_t{7};
            continue;
        case '|':
            part();
            continue;
        default:
            return 0;
        }
        for (size_t i = 0; i < count; ++i)
        {
            // Rounds up to the alignment, a power of two: after a GameObject header's flag at byte
            // 32, offset 33 becomes (33 + 3) & ~3 = 36.
            offset = (offset + align - 1) & ~(align - 1);
            field(offset, width, kept);
            offset += width;
        }
    }
    // Text that ends inside a bracket lacks its closing one and is malformed.
    return depth == 0 ? offset : 0;
}

template <typename Field, typename Part>
size_t WalkAll(std::string_view layout, Field field, Part part)
{
    size_t at = 0;
    return Walk(layout, at, 0, field, part, 0);
}
} // namespace

size_t Span(std::string_view layout)
{
    return WalkAll(layout, [](size_t, size_t, bool) {}, [] {});
}

bool Pack(std::span<const uint8_t> image, std::string_view layout, std::vector<std::vector<uint8_t>>& parts)
{
    // Opens the first part, so parts.back() exists before a '|' is met; a refused layout leaves
    // this one empty part.
    parts.assign(1, {});
    const size_t end = Span(layout);
    if (end == 0 || end > image.size())
        return false;
    WalkAll(
        layout,
        [&](size_t offset, size_t width, bool kept) {
            if (kept)
                parts.back().insert(parts.back().end(), image.begin() + ptrdiff_t(offset),
                                    image.begin() + ptrdiff_t(offset + width));
        },
        [&] { parts.emplace_back(); });
    return true;
}
} // namespace LegacyLayout
