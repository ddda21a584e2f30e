#include "framework/widgets/button_widget.h"

#include <algorithm>

#include "framework/graphics/graphics.h"
#include "framework/widgets/button_listener.h"
#include "framework/widgets/widget_host_access.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

Point ButtonLabelOffset(_Font& font, std::string_view label, int labelJustify, int width, int height)
{
    Point offset;
    const int labelWidth = font.StringWidth(label);
    if (labelJustify == BUTTONLABEL_CENTER)
        offset.x = (width - labelWidth) / 2;
    else if (labelJustify == BUTTONLABEL_RIGHT)
        offset.x = width - labelWidth;
    const int ascent = font.GetAscent();
    offset.y = (height + ascent - ascent / 6 - 1) / 2;
    return offset;
}

ButtonWidget::ButtonWidget(int buttonId, ButtonListener* buttonListener) : id(buttonId), listener(buttonListener)
{
    colors = {Color{0, 0, 0, 255},       Color{0, 0, 0, 255},       Color{0, 0, 0, 255},
              Color{255, 255, 255, 255}, Color{132, 132, 132, 255}, Color{212, 212, 212, 255}};
    hasAlpha = true;
    MarkDirty();
}

void DrawButtonLook(Graphics* g, Image* sheet, Image* image, const Rect& celRect, int imageX, int imageY)
{
    if (celRect.width != 0)
    {
        if (sheet != nullptr)
            g->DrawImageSrc(sheet, imageX, imageY, celRect);
        return;
    }
    if (image != nullptr)
        g->DrawImage(image, imageX, imageY);
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& celRect, int imageX, int imageY)
{
    DrawButtonLook(g, buttonImage, image, celRect, imageX, imageY);
}

void ButtonWidget::SetFont(const _Font* newFont)
{
    font.reset(newFont != nullptr ? newFont->Duplicate() : nullptr);
}

void ButtonWidget::SetColors(const Colors& newColors)
{
    colors = newColors;
    MarkDirty();
}

void ButtonWidget::SetTextColor(const Color& color)
{
    colors[BUTTONCOLOR_LABEL] = color;
    MarkDirty();
}

void ButtonWidget::SetTextHiliteColor(const Color& color)
{
    colors[BUTTONCOLOR_LABEL_HILITE] = color;
    MarkDirty();
}

void ButtonWidget::SetFillColor(const Color& color)
{
    colors[BUTTONCOLOR_BKG] = color;
    MarkDirty();
}

void ButtonWidget::GetClickAreas(std::vector<ClickArea>& areas) const
{
    if (!visible || disabled || !mouseVisible || width <= 0 || height <= 0)
        return;
    // The manager hit-tests the inset rectangle in the parent's coordinates.
    const Point at = GetAbsPos();
    ClickArea area;
    area.rect = Rect{at.x + insets.left, at.y + insets.top, width - insets.left - insets.right,
                     height - insets.top - insets.bottom};
    area.id = id;
    area.label = label;
    for (const Image* image : {buttonImage, overImage, downImage, disabledImage})
        if (image != nullptr)
            area.faces.push_back(image);
    areas.push_back(std::move(area));
}

bool ButtonWidget::IsButtonDown() const
{
    return isDown && isOver && !disabled;
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (isDown && isOver && listener != nullptr)
        listener->ButtonDownTick(id);

    if (isOver && overAlphaFadeInSpeed > 0.0 && overAlpha < 1.0)
    {
        // Summed in steps, 0.1 reaches 0.9999999999999999 after ten updates: the eleventh caps it.
        overAlpha = std::min(1.0, overAlpha + overAlphaFadeInSpeed);
        MarkDirty();
    }
    else if (!isOver && !isDown && overAlpha > 0.0)
    {
        overAlpha = overAlphaSpeed > 0.0 ? std::max(0.0, overAlpha - overAlphaSpeed) : 0.0;
        MarkDirty();
    }
}

void ButtonWidget::SetDisabled(bool isDisabled)
{
    Widget::SetDisabled(isDisabled);
    if (HasDisabledLook())
        MarkDirty();
}

bool ButtonWidget::CrossingChangesLook() const
{
    return isDown || HasOverLook() || colors[BUTTONCOLOR_LABEL_HILITE] != colors[BUTTONCOLOR_LABEL];
}

void ButtonWidget::MouseEnter()
{
    if (overAlphaFadeInSpeed == 0.0 && overAlpha > 0.0)
        overAlpha = 0.0;
    if (CrossingChangesLook())
        MarkDirty();
    if (listener != nullptr)
        listener->ButtonMouseEnter(id);
}

void ButtonWidget::MouseLeave()
{
    if (overAlphaSpeed == 0.0 && overAlpha > 0.0)
        overAlpha = 0.0;
    else if (overAlphaSpeed > 0.0 && overAlpha == 0.0)
        overAlpha = 1.0;
    if (CrossingChangesLook())
        MarkDirty();
    if (listener != nullptr)
        listener->ButtonMouseLeave(id);
}

void ButtonWidget::MouseMove(int mouseX, int mouseY)
{
    if (listener != nullptr)
        listener->ButtonMouseMove(id, mouseX, mouseY);
}

void ButtonWidget::MouseDown(int, int, int, int)
{
    if (listener != nullptr)
        listener->ButtonPress(id);
    MarkDirty();
}

void ButtonWidget::MouseUp(int, int, int, int)
{
    // A release while the window is inactive is the manager letting go of the button, not a click.
    if (isOver && widgetManager != nullptr && widgetManager->appHasFocus && listener != nullptr)
        listener->ButtonDepress(id);
    MarkDirty();
}

void ButtonWidget::EnsureFont()
{
    if (font == nullptr && !label.empty())
        font = CopyDefaultFont(*this);
}

void ButtonWidget::Draw(Graphics* g)
{
    if (btnNoDraw)
        return;
    EnsureFont();
    const bool pressed = isDown && isOver && !disabled;
    const bool pressedLook = pressed != inverted;

    Point labelAt;
    if (font != nullptr)
    {
        labelAt = ButtonLabelOffset(*font, label, labelJustify, width, height);
        g->font = font.get();
    }

    if (buttonImage == nullptr && downImage == nullptr)
        DrawBevel(g, pressedLook, labelAt.x, labelAt.y);
    else
        DrawImages(g, pressedLook, labelAt.x, labelAt.y);
}

void ButtonWidget::DrawBevel(Graphics* g, bool pressedLook, int labelX, int labelY)
{
    if (!frameNoDraw)
    {
        g->color = colors[BUTTONCOLOR_BKG];
        g->FillRect(0, 0, width, height);
        // The light and dark edges trade places when pressed.
        const Color& topLeft = colors[pressedLook ? BUTTONCOLOR_DARK_OUTLINE : BUTTONCOLOR_LIGHT_OUTLINE];
        const Color& bottomRight = colors[pressedLook ? BUTTONCOLOR_LIGHT_OUTLINE : BUTTONCOLOR_DARK_OUTLINE];
        g->color = topLeft;
        g->FillRect(0, 0, width - 1, 1);
        g->FillRect(0, 0, 1, height - 1);
        g->color = bottomRight;
        g->FillRect(0, height - 1, width, 1);
        g->FillRect(width - 1, 0, 1, height);
        g->color = colors[BUTTONCOLOR_MEDIUM_OUTLINE];
        if (pressedLook)
        {
            g->FillRect(1, 1, width - 3, 1);
            g->FillRect(1, 1, 1, height - 3);
        }
        else
        {
            g->FillRect(1, height - 2, width - 2, 1);
            g->FillRect(width - 2, 1, 1, height - 2);
        }
    }
    const int shift = pressedLook ? 1 : 0;
    DrawLabel(g, labelX + shift, labelY + shift, LabelColor());
}

void ButtonWidget::DrawImages(Graphics* g, bool pressedLook, int labelX, int labelY)
{
    if (pressedLook)
    {
        if (HasDownLook())
            DrawButtonImage(g, downImage, downRect, 0, 0);
        else if (HasOverLook())
            DrawButtonImage(g, overImage, overRect, 1, 1);
        else
            DrawButtonImage(g, buttonImage, normalRect, 1, 1);
        DrawLabel(g, labelX + 1, labelY + 1, colors[BUTTONCOLOR_LABEL_HILITE]);
        return;
    }

    if (disabled && HasDisabledLook())
    {
        DrawButtonImage(g, disabledImage, disabledRect, 0, 0);
    }
    else if (overAlpha > 0.0 && HasOverLook())
    {
        if (HasNormalLook() && overAlpha < 1.0)
            DrawButtonImage(g, buttonImage, normalRect, 0, 0);
        g->colorizeImages = true;
        g->color = OverFadeTint();
        DrawButtonImage(g, overImage, overRect, 0, 0);
        g->colorizeImages = false;
    }
    else if ((isOver || isDown) && HasOverLook())
    {
        DrawButtonImage(g, overImage, overRect, 0, 0);
    }
    else if (HasNormalLook())
    {
        DrawButtonImage(g, buttonImage, normalRect, 0, 0);
    }
    DrawLabel(g, labelX, labelY, LabelColor());
}

void ButtonWidget::DrawLabel(Graphics* g, int labelX, int labelY, const Color& color)
{
    g->color = color;
    if (font != nullptr)
        font->DrawString(g, labelX, labelY, label, g->color);
}

} // namespace Tavo
