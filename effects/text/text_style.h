#pragma once

#include <cstdint>
#include <string_view>

#include "framework/graphics/color.h"

namespace Tavo
{
class _Font;
}

// A row of the inline style table, and the running style of a text being laid out or drawn. A tag
// "{" + name + "}" in a text switches to its row.
struct TextStyle
{
    const char* mName;
    // Null in every row of the program's table: a tag never changes the font.
    Tavo::_Font** mFont;
    // All four channels 0 means: keep the current colour.
    Tavo::Color mColor;
    // Added to the font's line spacing from the next line on.
    int32_t mLineSpacingOffset;
    uint32_t mFlags;
};
static_assert(sizeof(TextStyle) == 40);

// A line feed in the text counts as a space instead of breaking the line.
inline constexpr uint32_t kTextStyleLineFeedIsSpace = 1;
// No effect on drawing; the almanac rewrites the rows that carry it before it draws a description.
inline constexpr uint32_t kTextStyleMetal = 2;

// The style table, registered by the program's main function before the application starts. It is
// writable on purpose: the almanac changes the colour and spacing of its rows while it runs.
extern TextStyle* gTextFormatTable;
extern int gTextFormatCount;

// The first row whose name is a prefix of the text right after a "{" ("KEYMETAL" takes its own row
// since "KEYWORD" is no prefix of it; "STATS" takes "STAT"), or null.
const TextStyle* FindTextStyle(std::string_view afterBrace);
// Applies the row of the tag (the text after its "{") to a running style: a row's font and
// non-zero colour replace the style's, its spacing and flags always do. No row: nothing changes.
void ApplyTextStyleTag(std::string_view afterBrace, TextStyle& style);

enum TextJustification : int
{
    TEXT_JUSTIFY_LEFT = 0,
    TEXT_JUSTIFY_RIGHT = 1,
    TEXT_JUSTIFY_CENTRE = 2,
    TEXT_JUSTIFY_LEFT_VCENTRE = 3,
    TEXT_JUSTIFY_RIGHT_VCENTRE = 4,
    TEXT_JUSTIFY_CENTRE_VCENTRE = 5,
};

// How far right a line of the given width starts in a line of lineWidth; any justification other
// than the six above is left.
int JustifiedLineOffset(int justification, int lineWidth, int textWidth);
// How far down a text of the given height starts in a rectangle: half the room, rounded toward zero
// (negative when the text is taller), for the vertically centred justifications; else 0.
int JustifiedTextOffset(int justification, int rectHeight, int textHeight);
