/*
 * Tracks the pointer for a button that is no widget. Update takes the hover flag from IsMouseOver,
 * derives the pressed flag from the mouse buttons held, and moves the strength of the over image
 * by one step. Both flags pass the same gate, InputReachesButton. IsMouseOver works from the
 * manager's last pointer position, so a hit test does not need Update to have run first.
 */
#include "game/services/game_button.h"

#include <algorithm>

#include "effects/text/text_table.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "framework/app/tavo_app_base.h"

GameButton::GameButton(int32_t id) : mApp(gTavoAppBase), mId(id)
{
    mColors = {Tavo::Color{0, 0, 0, 255},       Tavo::Color{0, 0, 0, 255},       Tavo::Color{0, 0, 0, 255},
               Tavo::Color{255, 255, 255, 255}, Tavo::Color{132, 132, 132, 255}, Tavo::Color{212, 212, 212, 255}};
}

void GameButton::SetLabel(std::string_view key)
{
    mLabel = LookupText(key);
}

// Dereferences mApp and its manager unchecked, so both callers test them for null first.
bool GameButton::InputReachesButton() const
{
    const Tavo::WidgetManager* manager = mApp->widgetManager.get();
    // A parent of null is no focus holder: with a dialog open, a button outside any widget is blocked.
    const bool parentHasFocus = manager->focusWidget != nullptr && manager->focusWidget == mParent;
    return parentHasFocus || mApp->GetDialogCount() == 0;
}

bool GameButton::IsMouseOver() const
{
    if (mDisabled || mHidden || mApp == nullptr || mApp->widgetManager == nullptr)
        return false;
    if (!InputReachesButton())
        return false;
    const Tavo::WidgetManager* manager = mApp->widgetManager.get();
    int pointerX = manager->lastMouseX;
    int pointerY = manager->lastMouseY;
    if (mParent != nullptr)
    {
        // mX and mY are relative to the parent, so the pointer is moved into its coordinates
        // before the test.
        const Tavo::Point origin = mParent->GetAbsPos();
        pointerX -= origin.x;
        pointerY -= origin.y;
    }
    return Tavo::Rect{mX, mY, mWidth, mHeight}.Contains(pointerX, pointerY);
}

void GameButton::AddClickArea(std::vector<Tavo::ClickArea>& areas) const
{
    // Unlike IsMouseOver, this ignores open dialogs and the focus.
    if (mHidden || mDisabled || mWidth <= 0 || mHeight <= 0)
        return;
    const Tavo::Point origin = mParent != nullptr ? mParent->GetAbsPos() : Tavo::Point{0, 0};
    Tavo::ClickArea area;
    area.rect = Tavo::Rect{origin.x + mX, origin.y + mY, mWidth, mHeight};
    area.id = int(mId);
    area.label = mLabel;
    for (const Tavo::Image* image : {mButtonImage, mOverImage, mDownImage, mDisabledImage})
        if (image != nullptr)
            area.faces.push_back(image);
    areas.push_back(std::move(area));
}

void GameButton::Update()
{
    mIsOver = IsMouseOver();
    mIsDown = false;
    // Held anywhere counts: a button pressed outside and dragged onto this one shows it pressed.
    if (mApp != nullptr && mApp->widgetManager != nullptr && InputReachesButton())
        mIsDown = (mApp->widgetManager->downButtons & (Tavo::BUTTONBIT_LEFT | Tavo::BUTTONBIT_MIDDLE)) != 0;

    // While a press is held away from the button, the over image keeps its present strength.
    if (mIsDown && !mIsOver)
        return;
    if (mIsOver)
    {
        // A speed of 0.25 takes the strength from 0 to 1 in four updates; min stops it there.
        if (mOverAlphaFadeInSpeed > 0.0 && mOverAlpha < 1.0)
            mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
    }
    else if (mOverAlpha > 0.0)
    {
        // A speed of 0, the default, leaves the strength where it is.
        mOverAlpha = mOverAlphaSpeed < 0.0 ? 0.0 : std::max(0.0, mOverAlpha - mOverAlphaSpeed);
    }
}
