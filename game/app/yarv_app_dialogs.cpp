/*
 * Opens the game's dialogs, acts on their answers and keeps the board paused while they need it to
 * be. A dialog is built, registered under its id and removed through KillDialogById, which also
 * hands on the focus and lets the board resume. Button presses reach ButtonDepress as a dialog id
 * plus a yes or no offset, and that sum selects the handler. Pausing and resuming share the
 * board's paused flag, and ResumeBoard asks DialogsPauseBoard first, so closing one of several
 * dialogs need not restart play.
 */
#include <string>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/screen_size.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/widgets/checkbox.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/screens/cheat_dialog.h"
#include "game/screens/continue_dialog.h"
#include "game/screens/game_selector.h"
#include "game/services/image_size.h"
#include "game/screens/new_options_dialog.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/yarv_edit_widget.h"

namespace
{
constexpr int kDelayedButtonUpdates = 30;
constexpr int32_t kPausedCoinBankUpdates = 1000;
constexpr int32_t kFreeSunGift = 100;
// The pause dialog's figure: its animation, where it stands and the room the dialog makes for it.
constexpr ReanimType kPauseFigureReanimType = ReanimType(30);
constexpr const char* kPauseFigureTrack = "anim_idle";
constexpr int kPauseFigureX = 72;
constexpr int kPauseFigureY = 42;
constexpr int kPauseFigureSize = 10;
constexpr int kPauseSpaceAfterHeader = 155;
constexpr int kPauseExtraHeight = 10;

// Whether the widget is still somewhere in the tree; compares addresses only, so a widget that
// was deleted meanwhile is never read.
bool IsInTree(const Tavo::WidgetContainer& container, const Tavo::Widget* widget)
{
    // Depth first: a child is compared before its own children are searched. The container passed
    // in is not compared itself, so asking for the root yields false.
    for (const Tavo::Widget* child : container.children)
    {
        if (child == widget || IsInTree(*child, widget))
            return true;
    }
    return false;
}
} // namespace

// Serves both the new-user and the rename dialog, told apart by id. If the id leads to no dialog
// or to one of another type, the cast gives null and the focus stays where it is.
void YarvApp::FocusNameField(int dialogId)
{
    if (auto* entry = dynamic_cast<NewUserDialog*>(GetDialog(dialogId)); entry != nullptr && entry->mEditWidget)
        widgetManager->SetFocus(entry->mEditWidget.get());
}

// Builds and centres only. The caller still has to register the result with AddDialogById, and
// look up the texts beforehand if they are table keys.
YarvDialog* YarvApp::NewDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode)
{
    auto* dialog = new YarvDialog(&mDialogHost, dialogId, isModal, header, lines, footer, buttonMode);
    dialog->CenterOnScreen();
    return dialog;
}

YarvDialog* YarvApp::DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode)
{
    // The parameters are references and might belong to the dialog killed below, so the looked-up
    // copies are taken first.
    const std::string headerText = LookupText(header);
    const std::string linesText = LookupText(lines);
    const std::string footerText = LookupText(footer);
    KillDialogById(dialogId);
    YarvDialog* dialog = NewDialog(dialogId, isModal, headerText, linesText, footerText, buttonMode);
    AddDialogById(dialogId, dialog);
    // A widget that already has the focus keeps it. Callers that need the new dialog focused
    // regardless, as DoModalMessage does, set it themselves.
    if (widgetManager->focusWidget == nullptr)
        widgetManager->SetFocus(dialog);
    return dialog;
}

// Differs from DoDialog in three ways: the texts are handed on as given, the focus is not touched,
// and the buttons stay disabled for the first 30 updates, so a press in that time gives no answer.
YarvDialog* YarvApp::DoDialogDelayed(int dialogId, bool isModal, const std::string& header,
                                     const std::string& lines, const std::string& footer, int buttonMode)
{
    KillDialogById(dialogId);
    YarvDialog* dialog = NewDialog(dialogId, isModal, header, lines, footer, buttonMode);
    AddDialogById(dialogId, dialog);
    dialog->DisableButtonsFor(kDelayedButtonUpdates);
    return dialog;
}

int YarvApp::DoModalMessage(int dialogId, const std::string& header, const std::string& lines,
                            const std::string& yesLabel, const std::string& noLabel, int buttonMode)
{
    // Saved before DoDialog, which can move the focus. A null is kept too, and is restored as "no
    // focus" at the end.
    Tavo::Widget* previousFocus = widgetManager->focusWidget;
    YarvDialog* dialog = DoDialog(dialogId, true, header, lines, yesLabel, buttonMode);
    // DoDialog takes a single button text, the footer, so the yes label goes in there and the two
    // separate labels are set afterwards. Which of these buttons exist depends on buttonMode,
    // hence the null checks.
    if (dialog->mYesButton)
        dialog->mYesButton->label = LookupText(yesLabel);
    if (dialog->mNoButton)
        dialog->mNoButton->label = LookupText(noLabel);
    widgetManager->SetFocus(dialog);
    // The answer's handler decides whether the dialog closes; the wait keeps it alive meanwhile.
    const int result = dialog->WaitForResult(false);
    // The widget that had the focus may have left the tree during the nested loop.
    if (previousFocus == nullptr || IsInTree(*widgetManager, previousFocus))
        widgetManager->SetFocus(previousFocus);
    // Only the saved number is used after the wait, because the answer's handler may have closed
    // the dialog.
    return result;
}

bool YarvApp::KillDialogById(int dialogId)
{
    if (!KillDialogEx(dialogId, true, true))
        return false;
    // The focus is handed on only when the last dialog has gone and nothing else has taken it.
    // With another dialog still open it may stay null, which is why some answers in ButtonDepress
    // set it explicitly. The board comes before the selector when both exist.
    if (dialogMap.empty() && widgetManager->focusWidget == nullptr)
    {
        if (mBoard != nullptr)
            widgetManager->SetFocus(mBoard);
        else if (mGameSelector != nullptr)
            widgetManager->SetFocus(mGameSelector);
    }
    // A dialog that was not modal never reached ModalClose.
    ResumeBoard();
    return true;
}

// The one rule that both pausing and resuming ask, so that they agree. It looks at the dialogs
// registered at the moment of the call.
bool YarvApp::DialogsPauseBoard() const
{
    if (dialogMap.empty() || mGameMode == GAMEMODE_ZEN_GARDEN || mGameMode == GAMEMODE_TREE_OF_WISDOM)
        return false;
    // The exception holds for a dialog that stands alone. An imitater dialog by itself leaves the
    // board running, but with a second dialog over it the size is 2, this block is skipped and the
    // board pauses.
    if (dialogMap.size() == 1)
    {
        const int onlyId = dialogMap.begin()->first;
        if (onlyId == DIALOG_CHOOSER_WARNING || onlyId == DIALOG_IMITATER || onlyId == DIALOG_GUIDE_MESSAGE)
            return false;
    }
    return true;
}

// The rule has to be checked here, since PauseBoard pauses whatever dialogs are open.
void YarvApp::ModalOpen()
{
    if (mBoard != nullptr && DialogsPauseBoard())
        PauseBoard();
}

// No check is needed here: ResumeBoard looks at the dialogs that remain, so closing the upper of
// two can leave the board paused.
void YarvApp::ModalClose()
{
    ResumeBoard();
}

void YarvApp::PauseBoard()
{
    // A board that is already paused returns here, so a second dialog neither restarts the coin
    // counter nor saves the level again.
    if (mBoard == nullptr || mBoard->mPaused)
        return;
    Board& board = *mBoard;
    board.mPaused = true;
    // The money counter shows while paused; without a player there is no money to show.
    if (mProfile != nullptr && mProfile->mMoney > 0)
        board.mCoinBankCountdown = kPausedCoinBankUpdates;
    // The level intro's sounds and music play on under its dialogs.
    if (mGameScene != SCENE_LEVEL_INTRO)
    {
        if (mSoundEffects)
            PauseSoundEffects(*mSoundEffects);
        if (mMusicPlayer)
            mMusicPlayer->SetPaused(true);
    }
    // Pausing is also a save point, but only in the playing scene and outside these four modes.
    const bool savedMode = mGameMode != GAMEMODE_ICE_LEVEL && mGameMode != GAMEMODE_ZEN_GARDEN &&
                           mGameMode != GAMEMODE_TREE_OF_WISDOM && mGameMode != GAMEMODE_INTRO;
    if (savedMode && mGameScene == SCENE_PLAYING)
        SaveRunningLevel();
}

void YarvApp::ResumeBoard()
{
    // May be called after any dialog closes: it does nothing without a board, on a running board,
    // or while the remaining dialogs still call for a pause.
    if (mBoard == nullptr || !mBoard->mPaused || DialogsPauseBoard())
        return;
    mBoard->mPaused = false;
    if (mSoundEffects)
    {
        // An instance that ended while paused is released first, so that it is not played again.
        ReapFinishedSoundEffects(*mSoundEffects);
        ResumeSoundEffects(*mSoundEffects);
    }
    if (mMusicPlayer)
        mMusicPlayer->SetPaused(false);
}

// Does not check the mode. PauseBoard does so before calling, while the leave-game answer calls
// this directly.
void YarvApp::SaveRunningLevel()
{
    if (mBoard != nullptr)
        mBoard->SaveGame();
}

void YarvApp::DoPauseDialog()
{
    // Called without asking DialogsPauseBoard, so this dialog pauses the board even in the modes
    // where other dialogs would not.
    PauseBoard();
    YarvDialog* dialog = DoDialog(DIALOG_PAUSE, true, GetString("GAME_PAUSED", "GAME PAUSED"),
                                  GetString("CLICK_TO_RESUME", "Click to resume game"),
                                  GetString("RESUME_GAME", "Resume Game"), Tavo::BUTTONS_FOOTER);
    ReanimationWidget& figure = *dialog->mReanimationWidget;
    figure.Resize(kPauseFigureX, kPauseFigureY, kPauseFigureSize, kPauseFigureSize);
    // Stays null without an effect system or when the allocation fails. The dialog then opens with
    // its widget's animation unchanged.
    Reanimation* reanimation = nullptr;
    if (mEffectSystem && mEffectSystem->mReanimationHolder)
        reanimation = AllocReanimation(mEffectSystem->mReanimationHolder.get(), float(kPauseFigureX),
                                       float(kPauseFigureY), 0, kPauseFigureReanimType);
    if (reanimation != nullptr)
    {
        reanimation->mLoopType = LOOP_REPEAT;
        // The widget updates and frees it; the effect system passes it over.
        reanimation->mManualUpdate = true;
        // The widget's earlier animation is released before its pointer is overwritten, as nothing
        // here would refer to it afterwards.
        figure.FreeReanimation();
        figure.mReanimation = reanimation;
        figure.mPosX = float(kPauseFigureX);
        figure.mPosY = float(kPauseFigureY);
        if (reanimation->HasTrack(kPauseFigureTrack))
            reanimation->PlayAnimRange(kPauseFigureTrack);
    }
    // The gap is set before CalcSize so that the new size can include it. DoDialog centred the
    // dialog at its earlier size, so it has to be centred again.
    dialog->spaceAfterHeader = kPauseSpaceAfterHeader;
    dialog->CalcSize(0, kPauseExtraHeight);
    dialog->CenterOnScreen();
}

// Only asks the question. The yes answer comes back through ButtonDepress, which saves the level
// and returns to the menu; no simply closes the dialog.
void YarvApp::DoLeaveGameDialog()
{
    YarvDialog* dialog =
        DoDialog(DIALOG_LEAVE_GAME, true, GetString("LEAVE_GAME_HEADER", "Leave Game?"),
                 GetString("LEAVE_GAME", "Do you want to return\nto the main menu?\n\nYour game will be saved."),
                 std::string(), Tavo::BUTTONS_YES_NO);
    if (dialog->mYesButton)
        dialog->mYesButton->label = LookupText("[LEAVE_BUTTON]");
    if (dialog->mNoButton)
        dialog->mNoButton->label = LookupText("[DIALOG_BUTTON_CANCEL]");
}

void YarvApp::DoOptionsDialog(bool fromMenu)
{
    auto* dialog = new NewOptionsDialog(*mOptionsDialogHost, fromMenu);
    // The dialog takes the size of its background image, and half of the space left over goes on
    // each side: an image 400 wide on a screen 800 wide would start at x = 200.
    const int dialogWidth = ImageWidth(IMAGE_OPTIONS_MENUBACK);
    const int dialogHeight = ImageHeight(IMAGE_OPTIONS_MENUBACK);
    dialog->Resize((Tavo::kScreenWidth - dialogWidth) / 2, (Tavo::kScreenHeight - dialogHeight) / 2, dialogWidth,
                   dialogHeight);
    AddDialogById(DIALOG_OPTIONS, dialog);
    widgetManager->SetFocus(dialog);
}

bool YarvApp::CloseOptionsDialog()
{
    auto* dialog = dynamic_cast<NewOptionsDialog*>(GetDialog(DIALOG_OPTIONS));
    if (dialog == nullptr)
        return false;
    // The checkboxes belong to the dialog, so they are read before it is killed. The first
    // argument is the opposite of the fullscreen box: checked passes false.
    SwitchScreenModeEx(!dialog->mFullscreenCheckbox->IsChecked(), dialog->mHardwareAccelerationCheckbox->IsChecked(),
                       false);
    KillDialogById(DIALOG_OPTIONS);
    ResetFrameTiming();
    return true;
}

void YarvApp::DoContinueDialog()
{
    auto* dialog = new ContinueDialog(&mDialogHost);
    dialog->CenterOnScreen();
    AddDialogById(DIALOG_CONTINUE, dialog);
    widgetManager->SetFocus(dialog);
}

void YarvApp::FinishCheatDialog(bool ok)
{
    auto* dialog = dynamic_cast<CheatDialog*>(GetDialog(DIALOG_CHEAT));
    if (dialog == nullptr)
        return;
    // The level the jump leaves is killed under its own mode below, so that its saved game is the
    // one removed, whatever mode the typed text chose.
    const GameMode leftMode = mGameMode;
    // A refused text shows its error and leaves the jump open to be corrected.
    if (ok && !dialog->ApplyLevelText())
        return;
    // The typed text has been applied by now, so the dialog is no longer needed. On cancel this is
    // the only effect.
    KillDialogById(DIALOG_CHEAT);
    if (!ok)
        return;
    if (mMusicPlayer)
        mMusicPlayer->StopAll();
    mBoardResult = BOARDRESULT_CHEAT;
    // Swaps the modes around KillBoard. Jumping from adventure to the ice level, for example, the
    // board is killed with adventure in mGameMode, then the ice level is put back and started.
    const GameMode jumpMode = mGameMode;
    mGameMode = leftMode;
    KillBoard();
    mGameMode = jumpMode;
    StartGame(jumpMode, false);
}

void YarvApp::ButtonDepress(int buttonId)
{
    // Used only to sort the press into yes, no or neither. An id of 20008 thus sorts like 8, while
    // the switches below compare the full buttonId and still tell the two apart.
    const int code = buttonId % 10000;
    if (code < kDialogYesCode)
        return;
    if (code >= kDialogNoCode)
    {
        if (code >= kDialogNoCode + 1000)
            return;
        switch (buttonId)
        {
        case kDialogNoCode + DIALOG_RESERVED_5:
            KillDialogById(DIALOG_RESERVED_5);
            Shutdown();
            break;
        case kDialogNoCode + DIALOG_NEW_USER:
            FinishNewUserDialog(false);
            break;
        case kDialogNoCode + DIALOG_RENAME_USER:
            FinishRenameUserDialog(false);
            break;
        // The user list may still be open underneath. KillDialogById gives away the focus only
        // when no dialog is left, so the list gets it here.
        case kDialogNoCode + DIALOG_CONFIRM_DELETE_USER:
            KillDialogById(DIALOG_CONFIRM_DELETE_USER);
            if (Tavo::Dialog* list = GetDialog(DIALOG_USER))
                widgetManager->SetFocus(list);
            break;
        default:
            // Taking off the offset gives back the dialog id, so a dialog without a case of its
            // own just closes.
            KillDialogById(buttonId - kDialogNoCode);
            break;
        }
        return;
    }

    switch (buttonId)
    {
    case kDialogYesCode + DIALOG_RESERVED_0:
        KillDialogById(DIALOG_RESERVED_0);
        ShowGameSelector();
        break;
    case kDialogYesCode + DIALOG_OPTIONS:
        CloseOptionsDialog();
        break;
    // These answers leave their dialogs open. Without the cases, the default below would kill
    // them.
    case kDialogYesCode + DIALOG_RESERVED_5:
    case kDialogYesCode + DIALOG_RESERVED_6:
        break;
    case kDialogYesCode + DIALOG_QUIT:
        KillDialogById(DIALOG_QUIT);
        CloseRequest();
        break;
    case kDialogYesCode + DIALOG_RESERVED_20:
        KillDialogById(DIALOG_RESERVED_20);
        if (mBoard != nullptr)
            mBoard->AddSunMoney(kFreeSunGift);
        break;
    case kDialogYesCode + DIALOG_LEAVE_GAME:
        KillDialogById(DIALOG_LEAVE_GAME);
        // Without a board there is no level to leave.
        if (mBoard == nullptr)
            break;
        // The save has to precede ReturnToMainMenu, because SaveRunningLevel does nothing once
        // there is no board.
        mBoardResult = BOARDRESULT_QUIT;
        SaveRunningLevel();
        ReturnToMainMenu();
        break;
    case kDialogYesCode + DIALOG_USER:
        DoUserDialog(true);
        break;
    case kDialogYesCode + DIALOG_NEW_USER:
        FinishNewUserDialog(true);
        break;
    case kDialogYesCode + DIALOG_CONFIRM_DELETE_USER:
        FinishDeleteUserDialog(true);
        break;
    case kDialogYesCode + DIALOG_RENAME_USER:
        FinishRenameUserDialog(true);
        break;
    case kDialogYesCode + DIALOG_CHEAT:
        FinishCheatDialog(true);
        break;
    // The name dialog can still be open under the error, so the focus goes back to its text field
    // for another try.
    case kDialogYesCode + DIALOG_NEW_USER_ERROR:
        KillDialogById(DIALOG_NEW_USER_ERROR);
        FocusNameField(DIALOG_NEW_USER);
        break;
    case kDialogYesCode + DIALOG_RENAME_USER_ERROR:
        KillDialogById(DIALOG_RENAME_USER_ERROR);
        FocusNameField(DIALOG_RENAME_USER);
        break;
    case kDialogYesCode + DIALOG_RESTART_LEVEL_CONFIRM:
        KillDialogById(DIALOG_CONTINUE);
        KillDialogById(DIALOG_RESTART_LEVEL_CONFIRM);
        // Without a board there is no level to restart, nor a yeti flag to carry over.
        if (mBoard == nullptr)
            break;
        // Read from the board before KillBoard takes it away, so that the flag reaches the
        // restarted level.
        mYetiCarryOver = mBoard->mYetiKilled;
        KillBoard();
        StartGame(mGameMode, false);
        break;
    case kDialogYesCode + DIALOG_RESERVED_20008:
        KillDialogById(DIALOG_RESERVED_20008);
        KillDialogById(DIALOG_RESERVED_8);
        break;
    default:
        KillDialogById(buttonId - kDialogYesCode);
        break;
    }
}

// Fills one placeholder: "%s Achievement!" with "Explorer" gives "Explorer Achievement!".
std::string YarvApp::FormatMessage(const std::string& property, const std::string& defaultText,
                                   const std::string& argument) const
{
    return ReplaceFirstPlaceholder(GetString(property, defaultText), "%s", argument);
}

// False means only that the address was refused. A failed launch still returns true, as
// URLOpenFailed tells the player about it.
bool YarvApp::OpenURL(const std::string& url, bool shutdownAfter)
{
    if (!IsWebUrl(url))
    {
        LogFormatted("Not opening '{}': only http and https addresses are opened", url);
        return false;
    }
    const std::string opening = GetString("OPENING_BROWSER", "Opening Browser");
    // Has no buttons, so the player cannot answer it; the success or failure handler closes it.
    DoDialog(DIALOG_OPEN_URL, true, opening, opening, std::string(), Tavo::BUTTONS_NONE);
    // Shown before the platform takes over, which may keep the program waiting.
    if (window != nullptr)
        Redraw();
    // The same address is already waiting for its result, so it is not launched a second time.
    if (urlPending && pendingUrl == url)
        return true;
    TavoApp::OpenURL(url, shutdownAfter);
    // A replay gets its answer from the recorded loss of focus; nothing is opened.
    if (demoPlaying)
        return true;
    // Having no launcher counts as a failed launch, so the player still gets the address to open
    // by hand.
    if (mUrlLauncher && mUrlLauncher->Launch(url))
        URLOpenSucceeded(url);
    else
        URLOpenFailed(url);
    return true;
}

void YarvApp::URLOpenSucceeded(const std::string& url)
{
    TavoApp::URLOpenSucceeded(url);
    KillDialogById(DIALOG_OPEN_URL);
}

void YarvApp::URLOpenFailed(const std::string& url)
{
    TavoApp::URLOpenFailed(url);
    KillDialogById(DIALOG_OPEN_URL);
    // A replay leaves the clipboard of whoever is watching untouched.
    if (!demoPlaying)
        SetClipboardText(url);
    // Reuses the id of the waiting dialog, this time with a footer button so that the player can
    // dismiss it.
    DoDialog(DIALOG_OPEN_URL, true, GetString("OPEN_BROWSER", "Open Browser"),
             FormatMessage("OPEN_URL",
                           "Please open the following URL in your browser\n\n%s\n\nFor your convenience, this URL "
                           "has already been copied to your clipboard.",
                           url),
             "[DIALOG_BUTTON_OK]", Tavo::BUTTONS_FOOTER);
}
