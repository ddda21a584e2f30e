#pragma once

#include <cstddef>
#include <string_view>

#include "framework/graphics/color.h"

namespace Tavo
{

class Graphics;
class _Font;

// Told of the texts a Graphics draws, so that a check over a whole screen can tell a text's glyphs
// from the pictures under them. A Graphics carries at most one; the copies the widget tree makes of
// a Graphics carry it on. Null on the normal path, where the only cost is the pointer's test.
class DrawObserver
{
public:
    virtual ~DrawObserver() = default;

    // Before a text's glyphs go to the destination (which still holds what lies under them), and
    // after the last of them. y is the baseline; colour is the one the text is written in.
    virtual void TextBegins(const Graphics& g, const _Font& font, std::string_view text, int x, int y,
                            const Color& color) = 0;
    virtual void TextEnds(const Graphics& g) = 0;
    // A text laid out into a rectangle went on to a new line: the line drawn ended before byte
    // lineEnd of text and the next begins at byte nextStart (the spaces between them skipped).
    virtual void LineBroken(std::string_view text, size_t lineEnd, size_t nextStart) = 0;
};

} // namespace Tavo
