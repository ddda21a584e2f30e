#pragma once

#include <memory>
#include <string>

#include "framework/widgets/checkbox_listener.h"
#include "framework/widgets/slider_listener.h"
#include "game/screens/yarv_dialog.h"

class NewYarvButton;
namespace Tavo
{
class Checkbox;
class Slider;
} // namespace Tavo

enum MorbexTOSControlId : int
{
    MORBEX_TOS_CHECKBOX = 500,
    MORBEX_TOS_ACCEPT = 501,
    MORBEX_TOS_BACK = 502,
    MORBEX_TOS_SLIDER = 503,
};

// The terms a player accepts once before the avatar editor opens: the text in a scrolling box with
// a vertical slider, a tick box and the back and accept buttons. Accepting with the box ticked is
// stored in the player's file and opens the editor.
class MorbexTOS : public YarvDialog, public Tavo::SliderListener, public Tavo::CheckboxListener
{
public:
    // The box the text scrolls in, relative to the dialog.
    static constexpr int kTextX = 50;
    static constexpr int kTextY = 130;
    static constexpr int kTextWidth = 435;
    static constexpr int kTextHeight = 160;
    // Pixels one wheel step scrolls.
    static constexpr int kWheelStep = 12;

    explicit MorbexTOS(GameDialogHost* host);
    ~MorbexTOS() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyDown(int key) override;
    void MouseWheel(int delta) override;

    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void SliderVal(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;

    // The first pixel row of the text shown at the top of the box.
    int ScrollOffset() const;

    std::unique_ptr<Tavo::Slider> mSlider;
    std::unique_ptr<NewYarvButton> mBackButton;
    std::unique_ptr<NewYarvButton> mAcceptButton;
    std::unique_ptr<Tavo::Checkbox> mAcceptCheckbox;
    int mTextHeight = 0;
    bool mArrowVisible = false;
    int mArrowAlpha = 0;
    int mArrowStep = 3;
    std::string mText;
    // The terms text is not in the text table: the player cannot accept what was never shown.
    bool mTextMissing = false;
};
