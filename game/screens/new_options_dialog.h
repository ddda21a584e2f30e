#pragma once

#include <memory>

#include "framework/widgets/button_listener.h"
#include "framework/widgets/checkbox_listener.h"
#include "framework/graphics/rect.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/slider_listener.h"

class NewYarvButton;
class OptionsDialogHost;
class YarvStoneButton;
namespace Tavo
{
class Checkbox;
class Slider;
} // namespace Tavo

// The options box (dialog 2): the music and sound-effect volume sliders, which act at once, the
// full-screen and 3D check boxes, which apply only when the box closes with OK, and the buttons
// whose presence depends on where it was opened (the almanac, restarting the level, the main menu
// or the credits, and leaving the box).
class NewOptionsDialog : public Tavo::Dialog,
                         public Tavo::SliderListener,
                         public Tavo::CheckboxListener
{
public:
    enum ControlId : int
    {
        kAlmanacButton = 0,
        kMainMenuButton = 1,
        kRestartButton = 2,
        kMusicSlider = 4,
        kSoundSlider = 5,
        kFullScreenBox = 6,
        k3DBox = 7,
        kBackButton = Tavo::DIALOGBUTTON_YES,
    };
    // The sound slider's full travel is this sound-effect volume.
    static constexpr double kSoundSliderMax = 0.65;
    // Where the sliders and the check boxes stand; from the menu each sits lower, a little more
    // than the one above it, so their rectangles overlap and their pictures must leave room.
    static constexpr Tavo::Rect kMusicSliderRect{199, 116, 135, 40};
    static constexpr Tavo::Rect kSoundSliderRect{199, 143, 135, 40};
    static constexpr Tavo::Rect k3DBoxRect{283, 175, 46, 45};
    static constexpr Tavo::Rect kFullScreenBoxRect{284, 206, 46, 45};
    static constexpr int kMenuMusicSliderDrop = 5;
    static constexpr int kMenuSoundSliderDrop = 10;
    static constexpr int kMenu3DBoxDrop = 15;
    static constexpr int kMenuFullScreenBoxDrop = 20;

    NewOptionsDialog(OptionsDialogHost& host, bool fromMenu);
    ~NewOptionsDialog() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Draw(Tavo::Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyDown(int key) override;
    int GetPreferredHeight(int preferredWidth) override;

    void ButtonPress(int buttonId) override;
    void ButtonDepress(int buttonId) override;
    void SliderVal(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;

    OptionsDialogHost& mHost;
    std::unique_ptr<Tavo::Slider> mMusicVolumeSlider;
    std::unique_ptr<Tavo::Slider> mSfxVolumeSlider;
    std::unique_ptr<Tavo::Checkbox> mFullscreenCheckbox;
    std::unique_ptr<Tavo::Checkbox> mHardwareAccelerationCheckbox;
    std::unique_ptr<YarvStoneButton> mAlmanacButton;
    std::unique_ptr<YarvStoneButton> mMainMenuButton;
    std::unique_ptr<YarvStoneButton> mRestartButton;
    std::unique_ptr<NewYarvButton> mBackToGameButton;
    bool mFromMenu;

private:
    void Restart();
    void LeaveForMainMenu();
};
