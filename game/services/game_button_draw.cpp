/*
 * Paints a button from the state that Update left behind. Draw settles the pressed look once and
 * hands it to either the stone or the image variant; the image variant paints the face first, then
 * the label, then the glow. The hover highlight is asked from IsMouseOver at draw time, while the
 * pressed look and the over image's strength come from the last Update.
 */
#include "framework/graphics/graphics.h"
#include "framework/widgets/button_widget.h"
#include "game/data/resource_globals.h"
#include "game/services/game_button.h"
#include "game/services/stone_look.h"

void GameButton::Draw(Tavo::Graphics* g)
{
    if (mHidden)
        return;
    const bool pressed = mIsDown && mIsOver && !mDisabled;
    // Unequal flags act as an exclusive or: an inverted button at rest looks pressed, and pressing
    // it gives false again.
    const bool pressedLook = pressed != mInverted;
    if (mDrawStoneButton)
        DrawStoneLook(g, pressedLook);
    else
        DrawImageLook(g, pressedLook);
}

void GameButton::DrawStoneLook(Tavo::Graphics* g, bool pressedLook)
{
    const int shift = pressedLook ? 1 : 0;
    const int cornerX = mX + shift;
    const int cornerY = mY + shift;
    DrawStonePieces(g, cornerX, cornerY, mWidth, pressedLook);
    DrawStoneLabel(g, cornerX, cornerY, mWidth, mHeight, mLabel, IsMouseOver());
}

void GameButton::DrawButtonImage(Tavo::Graphics* g, Tavo::Image* image, const Tavo::Rect& celRect, int offset)
{
    Tavo::DrawButtonLook(g, mButtonImage, image, celRect, mButtonOffsetX + offset, mButtonOffsetY + offset);
}

void GameButton::DrawImageLook(Tavo::Graphics* g, bool pressedLook)
{
    // Moves the origin to the button's corner; the same amounts are subtracted at the end, so a
    // return in between would shift whatever is drawn next.
    g->translateX += float(mX);
    g->translateY += float(mY);

    // If the font resource is still null, the label is skipped and the copy is tried again on the
    // next draw.
    if (mFont == nullptr && !mLabel.empty() && FONT_TIKO129 != nullptr)
        mFont.reset(FONT_TIKO129->Duplicate());

    int labelX = mTextOffsetX;
    int labelY = mTextOffsetY;
    if (mFont != nullptr)
    {
        const Tavo::Point offset = Tavo::ButtonLabelOffset(*mFont, mLabel, mLabelJustify, mWidth, mHeight);
        labelX += offset.x;
        labelY += offset.y;
    }

    const bool over = IsMouseOver();
    Tavo::Color labelColor;
    if (pressedLook)
    {
        if (Tavo::HasButtonLook(mDownImage, mDownRect))
            DrawButtonImage(g, mDownImage, mDownRect, 0);
        else if (Tavo::HasButtonLook(mOverImage, mOverRect))
            DrawButtonImage(g, mOverImage, mOverRect, 1);
        else
            DrawButtonImage(g, mButtonImage, mNormalRect, 1);
        labelColor = mColors[1];
        labelX += 1;
        labelY += 1;
    }
    else
    {
        if (mDisabled && Tavo::HasButtonLook(mDisabledImage, mDisabledRect))
        {
            DrawButtonImage(g, mDisabledImage, mDisabledRect, 0);
        }
        else if (mOverAlpha > 0.0 && Tavo::HasButtonLook(mOverImage, mOverRect))
        {
            // During a fade the normal face lies beneath the translucent over image. At strength
            // 0.5 the over image gets alpha 127; at 1 it covers alone.
            if (Tavo::HasButtonLook(mButtonImage, mNormalRect) && mOverAlpha < 1.0)
                DrawButtonImage(g, mButtonImage, mNormalRect, 0);
            g->colorizeImages = true;
            g->color = Tavo::Color{255, 255, 255, int(mOverAlpha * 255)};
            DrawButtonImage(g, mOverImage, mOverRect, 0);
            // Left on, the tint would also affect images drawn later.
            g->colorizeImages = false;
        }
        else if (over && Tavo::HasButtonLook(mOverImage, mOverRect))
        {
            // Reached at strength 0, as when no fade-in speed is set: the over image then appears
            // at full strength at once.
            DrawButtonImage(g, mOverImage, mOverRect, 0);
        }
        else
        {
            DrawButtonImage(g, mButtonImage, mNormalRect, 0);
        }
        labelColor = mColors[over ? 1 : 0];
    }

    if (mFont != nullptr)
    {
        g->font = mFont.get();
        g->color = labelColor;
        mFont->DrawString(g, labelX, labelY, mLabel, g->color);
    }

    if (over && mOverOverlayImage != nullptr)
    {
        g->drawMode = Tavo::DRAWMODE_ADDITIVE;
        // The overlay is its own sheet, cut by the normal cel.
        Tavo::DrawButtonLook(g, mOverOverlayImage, mOverOverlayImage, mNormalRect, mButtonOffsetX, mButtonOffsetY);
        // The normal mode is restored so that later drawing is not added to the screen as well.
        g->drawMode = Tavo::DRAWMODE_NORMAL;
    }

    g->translateX -= float(mX);
    g->translateY -= float(mY);
}
