/*
 * Paints a dialog's button from an image, either as one cel for each state or as a single
 * stretched picture, and centres the label on it. Draw chooses between the two and leaves the cel
 * for the current state to DrawFrameCels; with no image the base class does all the painting.
 */
#include "framework/widgets/dialog_button.h"

#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"

namespace Tavo
{

DialogButton::DialogButton(Image* image, int buttonId, ButtonListener* buttonListener)
    : ButtonWidget(buttonId, buttonListener), componentImage(image)
{
    doFinger = true;
    colors = {Color{255, 255, 255, 255}, Color{255, 255, 255, 255}, Color{0, 0, 0, 255},
              Color{255, 255, 255, 255}, Color{132, 132, 132, 255}, Color{212, 212, 212, 255}};
}

void DialogButton::DrawFrameCels(Graphics* g, bool pressed)
{
    const Rect box{0, 0, width, height};
    // An empty disabled cel means there is none, and the button then looks as it would when
    // enabled.
    if (disabled && disabledRect.width > 0 && disabledRect.height > 0)
    {
        g->DrawImageBox(disabledRect, box, componentImage);
    }
    else if (pressed)
    {
        g->DrawImageBox(downRect, box, componentImage);
    }
    else if (overAlpha > 0.0)
    {
        // While the fade runs, the normal cel lies beneath the tinted hover cel; at full strength
        // it would be hidden, so it is skipped.
        if (overAlpha < 1.0)
            g->DrawImageBox(normalRect, box, componentImage);
        g->colorizeImages = true;
        g->color = OverFadeTint();
        g->DrawImageBox(overRect, box, componentImage);
        g->colorizeImages = false;
    }
    else
    {
        g->DrawImageBox(isOver ? overRect : normalRect, box, componentImage);
    }
}

void DialogButton::Draw(Graphics* g)
{
    if (btnNoDraw)
        return;
    if (componentImage == nullptr)
    {
        ButtonWidget::Draw(g);
        return;
    }
    EnsureFont();
    const bool pressed = IsButtonDown();

    if (normalRect.width != 0)
    {
        DrawFrameCels(g, pressed);
        if (pressed)
        {
            // The shift comes after the cels, so here only the label moves; in the single-picture
            // branch the picture moves with it.
            g->translateX += float(translateX);
            g->translateY += float(translateY);
        }
    }
    else
    {
        if (pressed)
        {
            g->translateX += float(translateX);
            g->translateY += float(translateY);
        }
        g->DrawImageBox(Rect{0, 0, componentImage->GetWidth(), componentImage->GetHeight()},
                        Rect{0, 0, width, height}, componentImage);
    }

    if (font != nullptr)
    {
        g->font = font.get();
        g->color = LabelColor();
        const int ascent = font->GetAscent();
        const int labelX = (width - font->StringWidth(label)) / 2 + textOffsetX;
        // Gives the baseline that centres the label. Height 24, ascent 12 and ascent padding 2
        // give (24 + 12 - 2 - 2 - 1) / 2 = 15.
        const int labelY = (height + ascent - font->GetAscentPadding() - ascent / 6 - 1) / 2 + textOffsetY;
        font->DrawString(g, labelX, labelY, label, g->color);
    }

    // The caller's Graphics was shifted directly, so the shift has to be taken back.
    if (pressed)
    {
        g->translateX -= float(translateX);
        g->translateY -= float(translateY);
    }
}

} // namespace Tavo
