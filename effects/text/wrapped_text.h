#pragma once

#include <string_view>

#include "effects/text/text_style.h"
#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"

namespace Tavo
{
class Graphics;
class _Font;
}

// Texts drawn word-wrapped into a rectangle, with inline style tags in braces (see text_style.h)
// and the justification codes of TextJustification. The rectangle's height does not limit the
// layout: lines below it are laid out too and the context's clip decides what shows.

// Resolves the text through LookupText; the vertically centred justifications first measure it
// and move the rectangle down by half the room left (negative when the text is taller).
void DrawTextInRect(Tavo::Graphics* g, std::string_view text, const Tavo::Rect& rect, Tavo::_Font* font,
                    const Tavo::Color& color, int justification);
// As DrawTextInRect, with the text as it stands: a text that holds a player's words may begin with
// "[" and must not be read as a key.
void DrawLiteralTextInRect(Tavo::Graphics* g, std::string_view text, const Tavo::Rect& rect, Tavo::_Font* font,
                           const Tavo::Color& color, int justification);

// Lays the text out in lines no wider than the rectangle, draws them when asked, and returns the
// height used: the last baseline's offset from the rectangle's top plus the final font's descent.
int DrawWrappedTextLines(Tavo::Graphics* g, std::string_view text, const Tavo::Rect& rect, Tavo::_Font* font,
                         const Tavo::Color& color, int justification, bool draw);

// Draws (or only measures) one line, the bytes from start for length (negative or past the end:
// to the end), with its tags applied to the caller's running style, and returns its width. The
// whole line uses the style's font as the call starts.
int DrawStyledLine(Tavo::Graphics* g, std::string_view text, int x, int y, TextStyle& style, int lineWidth,
                   int justification, bool draw, int start, int length);
