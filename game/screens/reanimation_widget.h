#pragma once

#include "framework/widgets/widget.h"

class GameDialogHost;
class YarvDialog;
struct Reanimation;

// A child widget of a game dialog that plays one skeletal animation. It owns the animation: the
// record is freed in its pool when the dialog leaves the widget manager, at the latest when the
// widget is deleted. The mouse passes through it.
class ReanimationWidget : public Tavo::Widget
{
public:
    ReanimationWidget(GameDialogHost* host, Reanimation* reanimation, YarvDialog* ownerDialog);
    ~ReanimationWidget() override;

    void Update() override;
    void Draw(Tavo::Graphics* g) override;

    // Frees the held animation in its pool and forgets it; nothing when none is held.
    void FreeReanimation();

    GameDialogHost* mDialogHost;
    Reanimation* mReanimation;
    YarvDialog* mOwnerDialog;
    // The animation's position inside the dialog.
    float mPosX = 0.0f;
    float mPosY = 0.0f;
};
