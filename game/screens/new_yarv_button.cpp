/*
 * Draws a picture button whose look and label follow its pressed, hovered, fading and disabled
 * states, and tests the mouse against an optional polygon instead of the full rectangle.
 * MakeNewButton fills in pictures, font and label; callers then adjust the public offsets, colours
 * and highlight font, which Draw reads on each call.
 */
#include "game/screens/new_yarv_button.h"

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"

NewYarvButton::NewYarvButton(int id, Tavo::ButtonListener* listener) : Tavo::DialogButton(nullptr, id, listener)
{
}

// Takes the cross product for each edge, the last corner joining back to the first. For the edge
// (0,0) to (10,0), the point (5,5) gives 50 and passes, while (5,-1) gives -10 and fails. Points
// on an edge count as inside. The corners must form a convex shape in clockwise order.
bool NewYarvButton::IsPointVisible(int localX, int localY) const
{
    if (!mHasHitArea)
        return true;
    const float x = float(localX);
    const float y = float(localY);
    for (size_t i = 0; i < mHitArea.size(); ++i)
    {
        const Corner& a = mHitArea[i];
        const Corner& b = mHitArea[(i + 1) % mHitArea.size()];
        // Clockwise on a screen whose y grows downwards keeps every inside point on this side.
        if ((y - a.y) * (b.x - a.x) - (x - a.x) * (b.y - a.y) < 0.0f)
            return false;
    }
    return true;
}

void NewYarvButton::DrawLook(Tavo::Graphics* g, Tavo::Image* image, const Tavo::Rect& celRect, int offsetX,
                             int offsetY)
{
    DrawButtonImage(g, image, celRect, mButtonOffsetX + offsetX, mButtonOffsetY + offsetY);
}

void NewYarvButton::Draw(Tavo::Graphics* g)
{
    if (btnNoDraw)
        return;
    // An inverted button looks pressed while it is up and released while it is down.
    const bool pressedLook = IsButtonDown() != inverted;

    int labelX = textOffsetX + translateX;
    int labelY = textOffsetY + translateY;
    if (font != nullptr)
    {
        const Tavo::Point offset = Tavo::ButtonLabelOffset(*font, label, labelJustify, width, height);
        labelX += offset.x;
        labelY += offset.y;
    }

    const Tavo::Color tint = colors[Tavo::BUTTONCOLOR_BKG];
    g->colorizeImages = true;
    g->color = tint;
    Tavo::_Font* labelFont = font.get();
    Tavo::Color labelColor;
    if (pressedLook)
    {
        // Falls back from the down picture to the over picture and then the normal one; the shift
        // by translateX and translateY still shows the press.
        if (HasDownLook())
            DrawLook(g, downImage, downRect, translateX, translateY);
        else if (HasOverLook())
            DrawLook(g, overImage, overRect, translateX, translateY);
        else
            DrawLook(g, buttonImage, normalRect, translateX, translateY);
        if (mHiliteFont != nullptr)
            labelFont = mHiliteFont;
        labelColor = colors[Tavo::BUTTONCOLOR_LABEL_HILITE];
        labelX += mTextDownOffsetX;
        labelY += mTextDownOffsetY;
    }
    else
    {
        // The order matters: a disabled picture wins over hovering, and a running fade wins over
        // the plain hover look.
        if (disabled && HasDisabledLook())
        {
            DrawLook(g, disabledImage, disabledRect, 0, 0);
        }
        else if (overAlpha > 0.0 && HasOverLook())
        {
            // During a fade the normal picture goes underneath and the over picture is blended on
            // top: an overAlpha of 0.5 gives an alpha of 127. At 1.0 the over picture covers it
            // alone.
            if (HasNormalLook() && overAlpha < 1.0)
                DrawLook(g, buttonImage, normalRect, 0, 0);
            g->color = Tavo::Color{tint.red, tint.green, tint.blue, int(overAlpha * 255)};
            DrawLook(g, overImage, overRect, 0, 0);
            g->color = tint;
        }
        else if ((isOver || isDown) && HasOverLook())
        {
            DrawLook(g, overImage, overRect, 0, 0);
        }
        else
        {
            DrawLook(g, buttonImage, normalRect, 0, 0);
        }
        if (isOver && mHiliteFont != nullptr)
            labelFont = mHiliteFont;
        labelColor = colors[isOver ? Tavo::BUTTONCOLOR_LABEL_HILITE : Tavo::BUTTONCOLOR_LABEL];
    }
    g->colorizeImages = false;

    if (labelFont != nullptr)
    {
        g->font = labelFont;
        g->color = labelColor;
        labelFont->DrawString(g, labelX, labelY, label, g->color);
    }
}

std::unique_ptr<NewYarvButton> MakeNewButton(int id, Tavo::ButtonListener* listener, std::string_view labelKey,
                                             const Tavo::_Font* font, Tavo::Image* normalImage,
                                             Tavo::Image* overImage, Tavo::Image* downImage)
{
    auto button = std::make_unique<NewYarvButton>(id, listener);
    button->colors[Tavo::BUTTONCOLOR_BKG] = Tavo::kColorWhite;
    button->SetFont(font != nullptr ? font : FONT_FENWABEX12);
    button->label = LookupText(labelKey);
    // The normal picture sets the button's size, so a caller that passes null must size the button
    // itself.
    if (normalImage != nullptr)
    {
        button->width = normalImage->GetWidth();
        button->height = normalImage->GetHeight();
    }
    button->buttonImage = normalImage;
    button->overImage = overImage;
    button->downImage = downImage;
    button->hasAlpha = true;
    button->hasTransparencies = true;
    button->translateX = 1;
    button->translateY = 1;
    return button;
}
