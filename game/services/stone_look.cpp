/*
 * Draws a button's stone face and its label from global images and fonts. DrawStonePieces lays the
 * pieces left to right, moving on by each piece's own width; DrawStoneLabel centres the text in a
 * box and draws it. A missing image counts as width 0 and is skipped, and a missing font leaves
 * the label out.
 */
#include "game/services/stone_look.h"

#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/button_widget.h"
#include "game/data/resource_globals.h"

namespace
{
int PieceWidth(const Tavo::Image* piece)
{
    return piece != nullptr ? piece->GetWidth() : 0;
}

void DrawPiece(Tavo::Graphics* g, Tavo::Image* piece, int x, int y)
{
    if (piece != nullptr)
        g->DrawImage(piece, x, y);
}
} // namespace

void DrawStonePieces(Tavo::Graphics* g, int x, int y, int width, bool pressedLook)
{
    Tavo::Image* left = pressedLook ? IMAGE_BUTTON_DOWN_LEFT : IMAGE_BUTTON_LEFT;
    Tavo::Image* middle = pressedLook ? IMAGE_BUTTON_DOWN_MIDDLE : IMAGE_BUTTON_MIDDLE;
    Tavo::Image* right = pressedLook ? IMAGE_BUTTON_DOWN_RIGHT : IMAGE_BUTTON_RIGHT;

    const int leftWidth = PieceWidth(left);
    const int middleWidth = PieceWidth(middle);
    int middleCount = 0;
    // An empty middle piece would divide by zero or tile forever without covering anything.
    if (middleWidth > 0 && middle->GetHeight() > 0)
        middleCount = (width - PieceWidth(right) - leftWidth) / middleWidth;

    DrawPiece(g, left, x, y);
    int pieceX = x + leftWidth;
    for (int i = 0; i < middleCount; ++i)
    {
        DrawPiece(g, middle, pieceX, y);
        pieceX += middleWidth;
    }
    // The right cap follows the last middle piece rather than sitting against x + width: for width
    // 100, caps of 20 and a middle of 25, two middles fit and the cap ends at 90.
    DrawPiece(g, right, pieceX, y);
}

void DrawStoneLabel(Tavo::Graphics* g, int x, int y, int width, int height, std::string_view label,
                    bool highlighted)
{
    Tavo::_Font* measure = FONT_DERADAVOZIRIDIZ18GREENINSET;
    Tavo::_Font* font = highlighted ? FONT_DERADAVOZIRIDIZ18BRIGHTGREENINSET : measure;
    if (measure == nullptr || font == nullptr)
        return;
    const Tavo::Point offset = Tavo::ButtonLabelOffset(*measure, label, Tavo::BUTTONLABEL_CENTER, width, height);
    const int labelX = x + 1 + offset.x;
    const int labelY = y - 4 + offset.y;
    // The font and colour stay set on g after the call.
    g->font = font;
    g->color = Tavo::kColorWhite;
    font->DrawString(g, labelX, labelY, label, g->color);
}
