#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "framework/widgets/dialog_button.h"

// The image button of the newer screens (main menu, challenge pages, avatar editor): images moved
// by an offset, a label that may change font under the pointer, and an optional four-corner hit
// area for buttons whose picture is not a rectangle.
class NewYarvButton : public Tavo::DialogButton
{
public:
    struct Corner
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    NewYarvButton(int id, Tavo::ButtonListener* listener);

    void Draw(Tavo::Graphics* g) override;
    // With a hit area, only points inside it (edges included) hit the button.
    bool IsPointVisible(int localX, int localY) const override;

    // The label's font while the pointer is over the button or it is pressed; the normal font when
    // null. Not owned.
    Tavo::_Font* mHiliteFont = nullptr;
    int mTextDownOffsetX = 0;
    int mTextDownOffsetY = 0;
    int mButtonOffsetX = 0;
    int mButtonOffsetY = 0;
    bool mHasHitArea = false;
    // A convex quadrilateral in button coordinates, clockwise on the screen.
    std::array<Corner, 4> mHitArea{};

private:
    void DrawLook(Tavo::Graphics* g, Tavo::Image* image, const Tavo::Rect& celRect, int offsetX, int offsetY);
};

// A button sized to the normal image, labelled with the text of the key in a copy of the font (the
// small menu font when null). The images are not owned; the caller may move and resize it.
std::unique_ptr<NewYarvButton> MakeNewButton(int id, Tavo::ButtonListener* listener, std::string_view labelKey,
                                             const Tavo::_Font* font, Tavo::Image* normalImage,
                                             Tavo::Image* overImage, Tavo::Image* downImage);
