/*
 * Looks up inline tags in the registered style table, merges the row found into a running style,
 * and turns a justification code into horizontal and vertical offsets.
 */
#include "effects/text/text_style.h"

TextStyle* gTextFormatTable = nullptr;
int gTextFormatCount = 0;

const TextStyle* FindTextStyle(std::string_view afterBrace)
{
    for (int i = 0; i < gTextFormatCount; ++i)
    {
        const TextStyle& row = gTextFormatTable[i];
        // A row without a name is passed over, since building a string view from a null pointer is
        // undefined.
        if (row.mName != nullptr && afterBrace.starts_with(row.mName))
            return &row;
    }
    return nullptr;
}

void ApplyTextStyleTag(std::string_view afterBrace, TextStyle& style)
{
    const TextStyle* row = FindTextStyle(afterBrace);
    if (row == nullptr)
        return;
    if (row->mFont != nullptr)
        style.mFont = row->mFont;
    if (row->mColor != Tavo::Color(0, 0, 0, 0))
        style.mColor = row->mColor;
    // Assigned, not added up: a second tag replaces the spacing of the first.
    style.mLineSpacingOffset = row->mLineSpacingOffset;
    style.mFlags = row->mFlags;
}

int JustifiedLineOffset(int justification, int lineWidth, int textWidth)
{
    switch (justification)
    {
    case TEXT_JUSTIFY_RIGHT:
    case TEXT_JUSTIFY_RIGHT_VCENTRE:
        return lineWidth - textWidth;
    case TEXT_JUSTIFY_CENTRE:
    case TEXT_JUSTIFY_CENTRE_VCENTRE:
        // A 150 wide text in a 200 wide line starts at 25; a wider text gives a negative offset.
        return (lineWidth - textWidth) / 2;
    default:
        return 0;
    }
}

int JustifiedTextOffset(int justification, int rectHeight, int textHeight)
{
    switch (justification)
    {
    case TEXT_JUSTIFY_LEFT_VCENTRE:
    case TEXT_JUSTIFY_RIGHT_VCENTRE:
    case TEXT_JUSTIFY_CENTRE_VCENTRE:
        return (rectHeight - textHeight) / 2;
    default:
        return 0;
    }
}
