/*
 * Builds the options box, decides which of its buttons show, and passes what the player does on to
 * an OptionsDialogHost. The constructor makes the controls from the host's current settings and
 * hides the buttons that do not fit the place or mode; Resize positions them, and the two manager
 * hooks put them into the widget tree and take them out. Slider moves reach the host at once,
 * while button releases pass through Tavo::Dialog first and then a switch here. Restarting and
 * typed phrases can end this dialog during a host call, so both compare its address with the
 * host's open dialog before going on.
 */
#include "game/screens/new_options_dialog.h"

#include <algorithm>
#include <string>

#include "effects/text/text_table.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/checkbox.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/slider.h"
#include "game/board/board.h"
#include "game/board/cut_scene.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/services/image_size.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/options_checkbox.h"
#include "game/screens/options_dialog_host.h"
#include "game/screens/yarv_stone_button.h"

namespace
{
constexpr int kDialogId = 2;
constexpr int kAlmanacLevel = 15;
constexpr Tavo::Rect kAlmanacButtonRect{107, 241, 209, 46};
// The step is 3 pixels less than the buttons' height of 46, so stacked neighbours overlap by that
// much: almanac at 241, restart at 284, main menu at 327.
constexpr int kStoneButtonPitch = 43;
constexpr int kBackButtonX = 30;
constexpr int kBackButtonY = 381;
constexpr Tavo::Color kLabelColor{107, 109, 145, 255};

// One caption beside a slider or check box. The property can override the right edge, and the two
// heights serve a box opened over a level and one opened from the menu.
struct Label
{
    const char* key;
    const char* defaultText;
    const char* rightEdgeProperty;
    int defaultRightEdge;
    int yFromLevel;
    int yFromMenu;
};

// The two heights of a row differ by the drop of its control in the header: 145 - 140 is
// kMenuMusicSliderDrop, 249 - 229 is kMenuFullScreenBoxDrop. Change them together, or captions and
// controls drift apart.
constexpr Label kLabels[] = {
    {"OPTIONS_MUSIC_LABEL", "Music", "OPTION_DLG_SLIDER_LABELS_OFFSET_X", 186, 140, 145},
    {"OPTIONS_SOUNDFX", "Sound FX", "OPTION_DLG_SLIDER_LABELS_OFFSET_X", 186, 167, 177},
    {"OPTIONS_3D_ACCELERATION", "3D Acceleration", "OPTION_DLG_CHECKBOX_LABELS_OFFSET_X", 274, 197, 212},
    {"OPTIONS_FULL_SCREEN", "Full Screen", "OPTION_DLG_CHECKBOX_LABELS_OFFSET_X", 274, 229, 249},
};

// The text table's entry of the bare key, or the default when it has none.
std::string TableText(const char* key, const char* defaultText)
{
    std::string text;
    if (!TryLookupText(std::string("[") + key + "]", text))
        text = defaultText;
    return LookupText(text);
}

// A missing profile counts as not finished, so callers may pass null.
bool AdventureFinished(const PlayerProfile* profile)
{
    return profile != nullptr && profile->FinishedAdventure() > 0;
}

std::unique_ptr<Tavo::Slider> MakeVolumeSlider(int id, Tavo::SliderListener* listener, double value)
{
    auto slider = std::make_unique<Tavo::Slider>(IMAGE_OPTIONS_SLIDERSLOT, IMAGE_OPTIONS_SLIDERKNOB2, id, listener);
    slider->SetValue(std::clamp(value, 0.0, 1.0));
    slider->hasAlpha = true;
    slider->hasTransparencies = true;
    return slider;
}

// The texts that ask whether to restart, by the kind of the mode.
std::pair<const char*, const char*> RestartTexts(GameMode mode)
{
    if (mode == GAMEMODE_ADVENTURE)
        return {"[RESTART_LEVEL_HEADER]", "[RESTART_LEVEL_BODY]"};
    if (IsSurvivalMode(mode))
        return {"[RESTART_SURVIVAL_HEADER]", "[RESTART_SURVIVAL_BODY]"};
    // A range test, so it relies on the puzzle modes lying together in the enum between these two.
    // Whatever matches no test gets the challenge texts.
    if (mode >= GAMEMODE_SPOOKY_POTS_1 && mode <= GAMEMODE_I_ZOMBIE_ENDLESS)
        return {"[RESTART_PUZZLE_HEADER]", "[RESTART_PUZZLE_BODY]"};
    return {"[RESTART_CHALLENGE_HEADER]", "[RESTART_CHALLENGE_BODY]"};
}
} // namespace

NewOptionsDialog::NewOptionsDialog(OptionsDialogHost& host, bool fromMenu)
    : Tavo::Dialog(kDialogId, true, "Options", "", "", Tavo::BUTTONS_NONE), mHost(host), mFromMenu(fromMenu)
{
    mMusicVolumeSlider = MakeVolumeSlider(kMusicSlider, this, host.GetMusicVolume());
    // Scaled to the slider's 0 to 1, so a volume of 0.325 stands at 0.5. SliderVal multiplies by
    // the same constant to get the volume back.
    mSfxVolumeSlider = MakeVolumeSlider(kSoundSlider, this, host.GetSfxVolume() / kSoundSliderMax);
    mFullscreenCheckbox = MakeCheckbox(kFullScreenBox, this, !host.IsWindowed());
    mHardwareAccelerationCheckbox = MakeCheckbox(k3DBox, this, true);
    mAlmanacButton = MakeStoneButton(kAlmanacButton, this, "[VIEW_ALMANAC_BUTTON]");
    mMainMenuButton = MakeStoneButton(kMainMenuButton, this, "[MAIN_MENU_BUTTON]");
    mRestartButton = MakeStoneButton(kRestartButton, this, "[RESTART_LEVEL]");
    // Its id is DIALOGBUTTON_YES, so a release is handled by Tavo::Dialog::ButtonDepress as the
    // dialog's OK and needs no case in the switch here. It is also made last, which Resize relies
    // on.
    mBackToGameButton =
        MakeNewButton(kBackButton, this, "[BACK_TO_GAME]", FONT_DERADAVOZIRIDIZ36GREENINSET,
                      IMAGE_OPTIONS_BACKTOGAMEBUTTON0, IMAGE_OPTIONS_BACKTOGAMEBUTTON0, IMAGE_OPTIONS_BACKTOGAMEBUTTON2);
    NewYarvButton& back = *mBackToGameButton;
    back.mHiliteFont = FONT_DERADAVOZIRIDIZ36BRIGHTGREENINSET;
    back.colors[Tavo::BUTTONCOLOR_LABEL] = Tavo::kColorWhite;
    back.colors[Tavo::BUTTONCOLOR_LABEL_HILITE] = Tavo::kColorWhite;
    back.textOffsetX = -2;
    back.textOffsetY = -5;
    back.mTextDownOffsetX = 0;
    back.mTextDownOffsetY = 1;

    const PlayerProfile* profile = host.GetProfile();
    const GameMode mode = host.GetGameMode();
    // From the menu there is no level to restart, and the main-menu button turns into the credits
    // button, shown once the adventure has been finished.
    if (mFromMenu)
    {
        mRestartButton->SetVisible(false);
        back.label = LookupText("[DIALOG_BUTTON_OK]");
        if (AdventureFinished(profile))
            mMainMenuButton->label = LookupText("[CREDITS]");
        else
            mMainMenuButton->SetVisible(false);
    }

    const bool introRunning = host.GetGameScene() == SCENE_LEVEL_INTRO;
    if (mode == GAMEMODE_ICE_LEVEL || mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM)
    {
        mRestartButton->SetVisible(false);
    }
    else if (introRunning)
    {
        // A survival level between its stages can be restarted from its repick.
        const Board* board = host.GetBoard();
        // Without a board or challenge the stage counts as 0, which hides the button during an
        // intro. A survival mode at stage 1 or more leaves it as it was.
        const int32_t stage = board != nullptr && board->mChallenge ? board->mChallenge->mSurvivalStage : 0;
        if (!IsSurvivalMode(mode) || stage < 1)
            mRestartButton->SetVisible(false);
    }

    // The level is read directly, hence the null check in front. A player at level 14 who has
    // never finished the adventure does not get the button; one at level 15 does.
    const bool almanacEarned =
        profile != nullptr && (AdventureFinished(profile) || profile->mLevel >= kAlmanacLevel);
    const bool almanacShown = almanacEarned && !introRunning && mode != GAMEMODE_ZEN_GARDEN &&
                              mode != GAMEMODE_TREE_OF_WISDOM && !mFromMenu;
    if (!almanacShown)
        mAlmanacButton->SetVisible(false);
}

// Members are destroyed after this body has run, and virtual calls made during it still reach this
// class's RemovedFromManager.
NewOptionsDialog::~NewOptionsDialog()
{
    // Leave the tree while the controls still exist, so that they leave it with the dialog.
    if (parent != nullptr)
        parent->RemoveWidget(this);
}

// The box is as tall as its background picture, whatever width is offered.
int NewOptionsDialog::GetPreferredHeight(int)
{
    return ImageHeight(IMAGE_OPTIONS_MENUBACK);
}

// Testing the back button is enough because the constructor makes it after the other controls:
// once it exists, they do too. Positions are relative to the dialog and do not depend on its size.
void NewOptionsDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Tavo::Dialog::Resize(newX, newY, newWidth, newHeight);
    // The base constructor lays the dialog out before the controls exist.
    if (mBackToGameButton == nullptr)
        return;
    const int musicDrop = mFromMenu ? kMenuMusicSliderDrop : 0;
    const int soundDrop = mFromMenu ? kMenuSoundSliderDrop : 0;
    const int box3DDrop = mFromMenu ? kMenu3DBoxDrop : 0;
    const int fullScreenDrop = mFromMenu ? kMenuFullScreenBoxDrop : 0;
    const GameMode mode = mHost.GetGameMode();
    // In these two modes the column starts one pitch lower: the almanac rectangle moves from 241
    // to 284, and restart and main menu both land at 327.
    const int almanacDrop = mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM ? kStoneButtonPitch : 0;

    auto place = [](Tavo::Widget& widget, const Tavo::Rect& rect, int drop) {
        widget.Resize(rect.x, rect.y + drop, rect.width, rect.height);
    };
    place(*mMusicVolumeSlider, kMusicSliderRect, musicDrop);
    place(*mSfxVolumeSlider, kSoundSliderRect, soundDrop);
    place(*mHardwareAccelerationCheckbox, k3DBoxRect, box3DDrop);
    place(*mFullscreenCheckbox, kFullScreenBoxRect, fullScreenDrop);
    place(*mAlmanacButton, kAlmanacButtonRect, almanacDrop);
    // Placed from the almanac button even when that one is hidden, so the almanac must be resized
    // first and the main-menu button after this one.
    mRestartButton->Resize(mAlmanacButton->x, mAlmanacButton->y + kStoneButtonPitch, kAlmanacButtonRect.width,
                           kAlmanacButtonRect.height);
    // The garden and the tree never show the restart button: their main-menu button takes its
    // place, as one pitch further down it would sit behind the back-to-game button.
    const int mainMenuY = almanacDrop != 0 ? mRestartButton->y : mRestartButton->y + kStoneButtonPitch;
    mMainMenuButton->Resize(mAlmanacButton->x, mainMenuY, kAlmanacButtonRect.width, kAlmanacButtonRect.height);
    // Keeps the size MakeNewButton took from the picture; only the position is set here.
    mBackToGameButton->Resize(kBackButtonX, kBackButtonY, mBackToGameButton->width, mBackToGameButton->height);
}

// The tree receives plain pointers while the unique_ptr members keep ownership. A control added
// here needs its counterpart in RemovedFromManager.
void NewOptionsDialog::AddedToManager(Tavo::WidgetManager* manager)
{
    Tavo::Dialog::AddedToManager(manager);
    AddWidget(mAlmanacButton.get());
    AddWidget(mRestartButton.get());
    AddWidget(mMainMenuButton.get());
    AddWidget(mMusicVolumeSlider.get());
    AddWidget(mSfxVolumeSlider.get());
    AddWidget(mHardwareAccelerationCheckbox.get());
    AddWidget(mFullscreenCheckbox.get());
    AddWidget(mBackToGameButton.get());
}

void NewOptionsDialog::RemovedFromManager(Tavo::WidgetManager* manager)
{
    Tavo::Dialog::RemovedFromManager(manager);
    RemoveWidget(mAlmanacButton.get());
    RemoveWidget(mRestartButton.get());
    RemoveWidget(mMainMenuButton.get());
    RemoveWidget(mMusicVolumeSlider.get());
    RemoveWidget(mSfxVolumeSlider.get());
    RemoveWidget(mHardwareAccelerationCheckbox.get());
    RemoveWidget(mFullscreenCheckbox.get());
    RemoveWidget(mBackToGameButton.get());
}

// Without the font the picture is still drawn, and the return comes before the scale is touched.
void NewOptionsDialog::Draw(Tavo::Graphics* g)
{
    if (IMAGE_OPTIONS_MENUBACK != nullptr)
        g->DrawImage(IMAGE_OPTIONS_MENUBACK, 0, 0);
    Tavo::_Font* font = FONT_DERADAVOZIRIDIZ18;
    if (font == nullptr)
        return;
    const float scale = float(mHost.GetDouble("OPTION_DLG_LABEL_FONT_SCALE", 1.0));
    g->scaleX = scale;
    g->scaleY = scale;
    for (const Label& label : kLabels)
    {
        const std::string text = TableText(label.key, label.defaultText);
        const int rightEdge = mHost.GetInteger(label.rightEdgeProperty, label.defaultRightEdge);
        // Captions are right-aligned: with a right edge of 186, a text 40 wide starts at 146, so
        // longer translations grow to the left, away from the control.
        font->DrawString(g, rightEdge - font->StringWidth(text), mFromMenu ? label.yFromMenu : label.yFromLevel, text,
                         kLabelColor);
    }
    // The scale belongs to the shared graphics object, so it is reset to keep later drawing at
    // normal size.
    g->scaleX = 1.0f;
    g->scaleY = 1.0f;
}

// The sound slider's position is scaled down to its volume, 0.5 giving 0.325. Either slider ends
// in ApplyMusicVolumeToSoundEffects; an unknown id returns before it.
void NewOptionsDialog::SliderVal(int id, double value)
{
    if (id == kMusicSlider)
    {
        mHost.SetMusicVolume(value);
    }
    else if (id == kSoundSlider)
    {
        mHost.SetSfxVolume(value * kSoundSliderMax);
        // A click on the track lets the player hear the new loudness; a drag would play it on
        // every step.
        if (!mSfxVolumeSlider->dragging)
            mHost.PlaySample(SOUND_BUTTONCLICK);
    }
    else
    {
        return;
    }
    mHost.ApplyMusicVolumeToSoundEffects();
}

void NewOptionsDialog::CheckboxChecked(int, bool)
{
    // Applied only when the dialog closes with OK.
}

void NewOptionsDialog::ButtonPress(int)
{
    mHost.PlaySample(SOUND_GRAVEBUTTON);
}

void NewOptionsDialog::ButtonDepress(int buttonId)
{
    // The base acts first. For the back button the switch then falls to its default and reads no
    // member.
    Tavo::Dialog::ButtonDepress(buttonId);
    switch (buttonId)
    {
    case kAlmanacButton:
        mHost.DoAlmanacDialog();
        break;
    case kMainMenuButton:
        if (mFromMenu)
            mHost.ShowCredits();
        else
            LeaveForMainMenu();
        break;
    case kRestartButton:
        Restart();
        break;
    default:
        break;
    }
}

// Asks before leaving when a playable level or a survival repick would be lost. With no board, or
// in any other state, it quits at once.
void NewOptionsDialog::LeaveForMainMenu()
{
    const Board* board = mHost.GetBoard();
    const bool askFirst =
        board != nullptr && (board->IsInPlayableLevel() || (board->mCutScene && board->mCutScene->IsSurvivalRepick()));
    if (askFirst)
        mHost.DoLeaveGameDialog();
    else
        mHost.QuitToMainMenu();
}

void NewOptionsDialog::Restart()
{
    if (mHost.GetBoard() == nullptr)
        return;
    // Both texts are string literals, so the pointers stay valid even if the dialog is gone when
    // the wait ends.
    const auto [header, lines] = RestartTexts(mHost.GetGameMode());
    // The nested wait may close this dialog, delete it or end the level: from here on only locals
    // are read until the dialog is known to be alive.
    OptionsDialogHost& host = mHost;
    const NewOptionsDialog* self = this;
    const int answer = host.AskRestart(header, lines);
    // The saved address is only compared, never followed. The board is looked up again because the
    // level may have ended during the wait.
    if (host.IsShuttingDown() || host.GetOptionsDialog() != self || host.GetBoard() == nullptr)
        return;
    // No and a closed message both leave the level and this dialog as they are.
    if (answer == Tavo::DIALOGBUTTON_YES)
        host.RestartLevel();
}

void NewOptionsDialog::KeyDown(int key)
{
    if (mHost.GetBoard() != nullptr)
    {
        // Both are copied to locals before the call, since mHost could not be read afterwards if
        // the phrase deleted this dialog.
        OptionsDialogHost& host = mHost;
        const NewOptionsDialog* self = this;
        host.CheckTypedPhrases(key);
        // A typed phrase may end the level and this dialog with it.
        if (host.GetOptionsDialog() != self)
            return;
    }
    // Calls the base directly: Space and Enter act as the back button, Escape as a no, for which
    // the box has no button.
    if (key == Tavo::kKeySpace || key == Tavo::kKeyEnter)
        Tavo::Dialog::ButtonDepress(Tavo::DIALOGBUTTON_YES);
    else if (key == Tavo::kKeyEscape)
        Tavo::Dialog::ButtonDepress(Tavo::DIALOGBUTTON_NO);
}
