#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/color.h"
#include "framework/graphics/font.h"
#include "framework/graphics/rect.h"
#include "framework/widgets/click_area.h"

namespace Tavo
{
class TavoAppBase;
class Graphics;
class Image;
class Widget;
} // namespace Tavo

// A light-weight button that is not a widget. Its owner (the board or a screen) keeps it, calls
// Update from its own update, Draw from its own draw, and hit-tests clicks with IsMouseOver.
// It looks like an image button, or like a stone button when mDrawStoneButton is set.
class GameButton
{
public:
    explicit GameButton(int32_t id);

    // The label becomes the text of the key.
    void SetLabel(std::string_view key);
    // Never while hidden or disabled, and while a dialog is open only when the focus is on the parent.
    bool IsMouseOver() const;
    void Update();
    void Draw(Tavo::Graphics* g);
    // Appends the button's spot on the screen while it answers clicks (shown and enabled), its
    // state images as its faces; an owner's Tavo::Widget::GetClickAreas hands its buttons on so.
    void AddClickArea(std::vector<Tavo::ClickArea>& areas) const;

    Tavo::TavoAppBase* mApp;
    // The widget the button is drawn in: its position turns the pointer into button coordinates,
    // and its focus lets the button react while dialogs are open. Null for none.
    Tavo::Widget* mParent = nullptr;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mIsOver = false;
    bool mIsDown = false;
    bool mDisabled = false;
    // 0 the label, 1 the label while highlighted or pressed; 2 to 5 are the owner's.
    std::array<Tavo::Color, 6> mColors;
    int32_t mId;
    std::string mLabel;
    // A Tavo::ButtonLabelJustify: centred, right-aligned, anything else left-aligned.
    int32_t mLabelJustify = 0;
    // Made from the small body font on the first draw of a label when none was set.
    std::unique_ptr<Tavo::_Font> mFont;
    // Not owned.
    Tavo::Image* mButtonImage = nullptr;
    Tavo::Image* mOverImage = nullptr;
    Tavo::Image* mDownImage = nullptr;
    Tavo::Image* mDisabledImage = nullptr;
    // Added over everything, while the pointer is over the button.
    Tavo::Image* mOverOverlayImage = nullptr;
    // A cel with a non-zero width is cut out of mButtonImage in place of its state's image.
    Tavo::Rect mNormalRect;
    Tavo::Rect mOverRect;
    Tavo::Rect mDownRect;
    Tavo::Rect mDisabledRect;
    // A toggled button: the pressed look at rest and the normal look while pressed.
    bool mInverted = false;
    // Not drawn and never over.
    bool mHidden = false;
    // Strength of the over image, 0 to 1.
    double mOverAlpha = 0.0;
    // Subtracted per update while the pointer is away; negative drops the over image at once.
    double mOverAlphaSpeed = 0.0;
    // Added per update while the pointer is over; 0 or less shows no fade-in.
    double mOverAlphaFadeInSpeed = 0.0;
    bool mDrawStoneButton = false;
    int32_t mTextOffsetX = 0;
    int32_t mTextOffsetY = 0;
    int32_t mButtonOffsetX = 0;
    int32_t mButtonOffsetY = 0;

private:
    // Presses and the pointer count while no dialog is open or the parent holds the focus.
    bool InputReachesButton() const;
    void DrawStoneLook(Tavo::Graphics* g, bool pressedLook);
    void DrawImageLook(Tavo::Graphics* g, bool pressedLook);
    void DrawButtonImage(Tavo::Graphics* g, Tavo::Image* image, const Tavo::Rect& celRect, int offset);
};

// Screens and the board own their game buttons through these pointers.
inline void DeleteGameButton(std::unique_ptr<GameButton>& button)
{
    button.reset();
}

// The owner takes the new button; the one it held is deleted.
inline void ResetGameButton(std::unique_ptr<GameButton>& button, std::unique_ptr<GameButton> newButton)
{
    button = std::move(newButton);
}
