/*
 * Shows the avatar terms in a scrolling window and lets the player go back or accept them. The
 * slider's value from 0 to 1 is the one scroll state: the wheel changes it, and Draw turns it into
 * a pixel offset through ScrollOffset. Accepting needs the ticked checkbox; without it a pulsing
 * arrow appears, which Update fades and a tick removes. A successful accept marks and saves the
 * profile, closes the dialog and opens the avatar widget.
 */
#include "game/screens/morbex_tos.h"

#include <algorithm>

#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/widgets/checkbox.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/slider.h"
#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/screens/game_dialog_host.h"
#include "game/services/image_size.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/options_checkbox.h"

namespace
{
constexpr const char* kTermsKey = "[MORBEX_TOS]";
constexpr int kArrowX = 420;
constexpr int kArrowY = 290;
constexpr int kArrowFullAlpha = 255;
constexpr int kJustifyLeft = 0;
} // namespace

MorbexTOS::MorbexTOS(GameDialogHost* host)
    : YarvDialog(host, DIALOG_AVATAR_TERMS, true, "[MORBEX_TOS_HEADER]", "", "", Tavo::BUTTONS_NONE)
{
    mSlider = std::make_unique<Tavo::Slider>(IMAGE_MORBEX_TOS_SLIDER, IMAGE_MORBEX_TOS_SLIDER_THUMB,
                                             MORBEX_TOS_SLIDER, this);
    mSlider->horizontal = false;
    mSlider->SetValue(0.0);
    mBackButton = MakeNewButton(MORBEX_TOS_BACK, this, "", nullptr, IMAGE_MORBEX_BACK_BUTTON,
                                IMAGE_MORBEX_BACK_BUTTON_HIGHLIGHT, nullptr);
    mAcceptButton = MakeNewButton(MORBEX_TOS_ACCEPT, this, "", nullptr, IMAGE_MORBEX_ACCEPT_BUTTON,
                                  IMAGE_MORBEX_ACCEPT_BUTTON_HIGHLIGHT, nullptr);
    mAcceptCheckbox = MakeCheckbox(MORBEX_TOS_CHECKBOX, this, false);
    std::string text;
    // Terms that cannot be shown must not be accepted, so ButtonDepress checks this flag as well
    // as the button being disabled here.
    mTextMissing = !TryLookupText(kTermsKey, text);
    if (mTextMissing)
    {
        LogFormatted("MorbexTOS: the text table has no {}; accept stays disabled", kTermsKey);
        mAcceptButton->SetDisabled(true);
    }
    // Comes last because Resize also places the child widgets, and skips those not yet created.
    Resize(0, 0, 600, 450);
}

MorbexTOS::~MorbexTOS()
{
    // The children are owned by this class and are released before the base's Cleanup runs.
    mAcceptCheckbox.reset();
    mAcceptButton.reset();
    mBackButton.reset();
    mSlider.reset();
    Cleanup();
}

void MorbexTOS::AddedToManager(Tavo::WidgetManager* manager)
{
    YarvDialog::AddedToManager(manager);
    // The manager side gets raw pointers; ownership stays with the members, which is why
    // RemovedFromManager takes the same four out again.
    AddWidget(mSlider.get());
    AddWidget(mBackButton.get());
    AddWidget(mAcceptButton.get());
    AddWidget(mAcceptCheckbox.get());
}

void MorbexTOS::RemovedFromManager(Tavo::WidgetManager* manager)
{
    YarvDialog::RemovedFromManager(manager);
    RemoveWidget(mSlider.get());
    RemoveWidget(mBackButton.get());
    RemoveWidget(mAcceptButton.get());
    RemoveWidget(mAcceptCheckbox.get());
}

void MorbexTOS::Resize(int newX, int newY, int newWidth, int newHeight)
{
    YarvDialog::Resize(newX, newY, newWidth, newHeight);
    if (mSlider)
        mSlider->Resize(500, 140, 29, 135);
    // Without its image the back button falls back to 98 by 26, and the accept button in turn
    // falls back to the back button's size.
    const int backWidth = IMAGE_MORBEX_BACK_BUTTON != nullptr ? ImageWidth(IMAGE_MORBEX_BACK_BUTTON) : 98;
    const int backHeight = IMAGE_MORBEX_BACK_BUTTON != nullptr ? ImageHeight(IMAGE_MORBEX_BACK_BUTTON) : 26;
    if (mBackButton)
        mBackButton->Resize(40, 344, backWidth, backHeight);
    if (mAcceptButton)
    {
        const int width = IMAGE_MORBEX_ACCEPT_BUTTON != nullptr ? ImageWidth(IMAGE_MORBEX_ACCEPT_BUTTON) : backWidth;
        const int height = IMAGE_MORBEX_ACCEPT_BUTTON != nullptr ? ImageHeight(IMAGE_MORBEX_ACCEPT_BUTTON) : backHeight;
        mAcceptButton->Resize(450, 344, width, height);
    }
    if (mAcceptCheckbox)
        mAcceptCheckbox->Resize(400, 340, 45, 45);
}

void MorbexTOS::Update()
{
    YarvDialog::Update();
    if (!mArrowVisible)
        return;
    // The alpha swings between 0 and 255 in steps of 3: 85 updates up, 85 down. The limits clamp
    // the value and turn the step round, so it stays a valid colour component.
    mArrowAlpha += mArrowStep;
    if (mArrowAlpha >= kArrowFullAlpha)
    {
        mArrowAlpha = kArrowFullAlpha;
        mArrowStep = -3;
    }
    else if (mArrowAlpha <= 0)
    {
        mArrowAlpha = 0;
        mArrowStep = 3;
    }
}

int MorbexTOS::ScrollOffset() const
{
    // With 300 pixels of text beyond the window and the slider at 0.5, the text moves up by 150.
    // Text that fits gives 0, wherever the slider stands.
    return int(double(std::max(mTextHeight - kTextHeight, 0)) * mSlider->value);
}

void MorbexTOS::Draw(Tavo::Graphics* g)
{
    YarvDialog::Draw(g);
    if (mText.empty())
        mText = LookupText(kTermsKey);
    // A font that did not load lays out and draws no text.
    if (FONT_TIKO129 != nullptr)
    {
        // The height is measured once and then kept, as wrapping needs a Graphics and the loaded
        // font. Scrolling by wheel depends on this value.
        if (mTextHeight <= 0)
            mTextHeight = DrawWrappedTextLines(g, mText, Tavo::Rect{kTextX, kTextY, kTextWidth, 0}, FONT_TIKO129,
                                               Tavo::kColorWhite, kJustifyLeft, false);
        // The text is drawn at full height, shifted up, and the clip cuts it to the window.
        // Restoring the state lifts the clip before the arrow is drawn.
        g->PushState();
        g->ClipRect(kTextX, kTextY, kTextWidth, kTextHeight);
        DrawLiteralTextInRect(g, mText, Tavo::Rect{kTextX, kTextY - ScrollOffset(), kTextWidth, mTextHeight},
                              FONT_TIKO129, Tavo::kColorWhite, kJustifyLeft);
        g->PopState();
    }
    if (mArrowVisible && IMAGE_MORBEX_TOS_ARROW != nullptr)
    {
        g->colorizeImages = true;
        g->color = Tavo::Color(255, 255, 255, mArrowAlpha);
        g->DrawImage(IMAGE_MORBEX_TOS_ARROW, kArrowX, kArrowY);
        g->colorizeImages = false;
        g->color = Tavo::kColorWhite;
    }
}

// Escape takes the same path as the back button. Other keys are dropped here and not passed to the
// base class.
void MorbexTOS::KeyDown(int key)
{
    if (key == Tavo::kKeyEscape)
        ButtonDepress(MORBEX_TOS_BACK);
}

void MorbexTOS::MouseWheel(int delta)
{
    // Text that fits has nothing to scroll, and its range would be zero or negative as a divisor
    // below.
    if (mTextHeight <= kTextHeight)
        return;
    // In floating point: an integer division would round every step from the start back to 0.
    const double range = double(mTextHeight - kTextHeight);
    // Works in whole pixels and converts back to a fraction; a positive delta moves towards the
    // top. With a range of 300, a value of 0.5 and a step of 30, one notch gives (150 - 30) / 300
    // = 0.4.
    const double value = (double(int(range * mSlider->value)) - double(kWheelStep * delta)) / range;
    mSlider->SetValue(std::clamp(value, 0.0, 1.0));
}

void MorbexTOS::ButtonPress(int)
{
    // The dialog's buttons make no press sound.
}

void MorbexTOS::ButtonDepress(int id)
{
    // Kept in a local because the host is still used after the dialog has been told to close.
    GameDialogHost* host = mDialogHost;
    if (id == MORBEX_TOS_BACK)
    {
        host->KillDialogById(DIALOG_AVATAR_TERMS);
        return;
    }
    if (id != MORBEX_TOS_ACCEPT || mTextMissing)
        return;
    // An unticked box keeps the dialog open and restarts the arrow from transparent, even if it
    // was already pulsing.
    if (!mAcceptCheckbox->checked)
    {
        mArrowVisible = true;
        mArrowAlpha = 0;
        mArrowStep = 3;
        return;
    }
    if (PlayerProfile* profile = host->GetProfile())
    {
        // Marked and saved before the avatar widget is opened. Without a profile nothing is
        // recorded, and the dialog just closes.
        profile->mMorbexTermsAccepted = true;
        profile->SaveDetails();
    }
    // The dialog is freed once the update ends; nothing of it is touched after this.
    host->KillDialogById(DIALOG_AVATAR_TERMS);
    if (host->GetProfile() != nullptr)
        host->OpenMorbexWidget();
}

void MorbexTOS::SliderVal(int, double)
{
    // The value needs no copying, since ScrollOffset reads it from the slider at the next Draw.
    MarkDirty();
}

void MorbexTOS::CheckboxChecked(int id, bool checked)
{
    if (mDialogHost != nullptr)
        mDialogHost->PlaySample(int(SOUND_BUTTONCLICK));
    // Ticking removes the arrow. Unticking does not bring it back; that takes another press of
    // accept.
    if (id == MORBEX_TOS_CHECKBOX && checked)
    {
        mArrowVisible = false;
        mArrowAlpha = 0;
    }
}
