/*
 * Draws the stone button from shared stone pieces and makes ready-to-use ones. MakeStoneButton
 * sets label, height and colours but no width, so the owner has to size the button before it can
 * show properly.
 */
#include "game/screens/yarv_stone_button.h"

#include "effects/text/text_table.h"
#include "game/services/stone_look.h"

namespace
{
constexpr int kStoneButtonHeight = 33;
}

YarvStoneButton::YarvStoneButton(int id, Tavo::ButtonListener* listener) : Tavo::DialogButton(nullptr, id, listener)
{
}

void YarvStoneButton::Draw(Tavo::Graphics* g)
{
    if (btnNoDraw)
        return;
    // An inverted button looks pressed while it is up and released while it is held down.
    const bool pressedLook = IsButtonDown() != inverted;
    const int shift = pressedLook ? 1 : 0;
    // The face moves right when pressed but never down; the label moves both ways.
    DrawStonePieces(g, shift, 0, width, pressedLook);
    DrawStoneLabel(g, shift, shift, width, height, label, isOver);
}

std::unique_ptr<YarvStoneButton> MakeStoneButton(int id, Tavo::ButtonListener* listener, std::string_view labelKey)
{
    auto button = std::make_unique<YarvStoneButton>(id, listener);
    // Looked up once here, so a later change of text has to set label directly.
    button->label = LookupText(labelKey);
    button->height = kStoneButtonHeight;
    button->hasAlpha = true;
    button->hasTransparencies = true;
    button->colors = {Tavo::Color{255, 255, 255, 255}, Tavo::Color{255, 255, 255, 255}, Tavo::Color{0, 0, 0, 255},
                      Tavo::Color{255, 255, 255, 255}, Tavo::Color{132, 132, 132, 255},
                      Tavo::Color{212, 212, 212, 255}};
    return button;
}
