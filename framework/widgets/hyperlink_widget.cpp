/*
 * Draws a button's label centred in its box and underlined by stacked one-pixel rows, in a colour
 * that follows the mouse.
 */
#include "framework/widgets/hyperlink_widget.h"

#include "framework/graphics/graphics.h"

namespace Tavo
{

HyperlinkWidget::HyperlinkWidget(int linkId, ButtonListener* linkListener) : ButtonWidget(linkId, linkListener)
{
    doFinger = true;
}

void HyperlinkWidget::Draw(Graphics* g)
{
    EnsureFont();
    if (font == nullptr)
        return;
    const int labelWidth = font->StringWidth(label);
    const int labelX = (width - labelWidth) / 2;
    // Centres the ascent alone: height 20 with ascent 10 gives 15, so the text goes to 14 and, at
    // the default offset 3, the underline starts at 17.
    const int baseline = (height + font->GetAscent()) / 2;
    g->color = isOver ? overColor : color;
    font->DrawString(g, labelX, baseline - 1, label, g->color);
    for (int row = 0; row < underlineSize; ++row)
        g->FillRect(labelX, baseline + underlineOffset - 1 + row, labelWidth, 1);
}

// The link has no opaque face: what lies behind it is drawn again.
void HyperlinkWidget::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirtyFull();
}

} // namespace Tavo
