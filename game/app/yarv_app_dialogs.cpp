#include <string>

#include "effects/text/text_table.h"
#include "framework/util/log.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/screens/game_selector.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/yarv_edit_widget.h"

namespace
{
constexpr int kDelayedButtonUpdates = 30;

// Whether the widget is still somewhere in the tree; compares addresses only, so a widget that
// was deleted meanwhile is never read.
bool IsInTree(const Tavo::WidgetContainer& container, const Tavo::Widget* widget)
{
    for (const Tavo::Widget* child : container.children)
    {
        if (child == widget || IsInTree(*child, widget))
            return true;
    }
    return false;
}
} // namespace

void YarvApp::FocusNameField(int dialogId)
{
    if (auto* entry = dynamic_cast<NewUserDialog*>(GetDialog(dialogId)); entry != nullptr && entry->mNameEditWidget)
        widgetManager->SetFocus(entry->mNameEditWidget.get());
}

YarvDialog* YarvApp::NewDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode)
{
    auto* dialog = new YarvDialog(this, dialogId, isModal, header, lines, footer, buttonMode);
    dialog->CenterOnScreen();
    return dialog;
}

YarvDialog* YarvApp::DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode)
{
    const std::string headerText = LookupText(header);
    const std::string linesText = LookupText(lines);
    const std::string footerText = LookupText(footer);
    KillDialogById(dialogId);
    YarvDialog* dialog = NewDialog(dialogId, isModal, headerText, linesText, footerText, buttonMode);
    AddDialogById(dialogId, dialog);
    if (widgetManager->focusWidget == nullptr)
        widgetManager->SetFocus(dialog);
    return dialog;
}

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
    Tavo::Widget* previousFocus = widgetManager->focusWidget;
    YarvDialog* dialog = DoDialog(dialogId, true, header, lines, yesLabel, buttonMode);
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
    return result;
}

bool YarvApp::KillDialogById(int dialogId)
{
    if (!KillDialogEx(dialogId, true, true))
        return false;
    // waiting: Board (when there is one it takes the focus before the main menu).
    if (dialogMap.empty() && widgetManager->focusWidget == nullptr && mGameSelector != nullptr)
        widgetManager->SetFocus(mGameSelector);
    // waiting: Board (a board paused by the dialogs resumes here, as in ModalClose).
    return true;
}

bool YarvApp::DialogsPauseBoard() const
{
    if (dialogMap.empty() || mGameMode == GAMEMODE_ZEN_GARDEN || mGameMode == GAMEMODE_TREE_OF_WISDOM)
        return false;
    if (dialogMap.size() == 1)
    {
        const int onlyId = dialogMap.begin()->first;
        if (onlyId == DIALOG_CHOOSER_WARNING || onlyId == DIALOG_IMITATER || onlyId == DIALOG_GUIDE_MESSAGE)
            return false;
    }
    return true;
}

void YarvApp::ModalOpen()
{
    // waiting: Board (pausing it when DialogsPauseBoard holds: paused flag, coin bank countdown,
    // paused sound-effect slots and music, the running level saved).
}

void YarvApp::ModalClose()
{
    // waiting: Board (a paused board resumes once DialogsPauseBoard no longer holds).
}

void YarvApp::ButtonDepress(int buttonId)
{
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
        case kDialogNoCode + DIALOG_CONFIRM_DELETE_USER:
            KillDialogById(DIALOG_CONFIRM_DELETE_USER);
            if (Tavo::Dialog* list = GetDialog(DIALOG_USER))
                widgetManager->SetFocus(list);
            break;
        default:
            // waiting: FinishCheatDialog (cancel on the level jump); until then 3035 only closes, as 3029 does.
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
        // waiting: CloseOptionsDialog (applies the options); the dialog is only closed until then.
        KillDialogById(DIALOG_OPTIONS);
        break;
    case kDialogYesCode + DIALOG_RESERVED_5:
    case kDialogYesCode + DIALOG_RESERVED_6:
        break;
    case kDialogYesCode + DIALOG_QUIT:
        KillDialogById(DIALOG_QUIT);
        CloseRequest();
        break;
    case kDialogYesCode + DIALOG_RESERVED_20:
        KillDialogById(DIALOG_RESERVED_20);
        // waiting: Board::AddSunMoney (100 sun)
        break;
    case kDialogYesCode + DIALOG_LEAVE_GAME:
        KillDialogById(DIALOG_LEAVE_GAME);
        // waiting: Board (result BOARDRESULT_QUIT, Board::SaveGame), ReturnToMainMenu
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
        // waiting: FinishCheatDialog (the level jump); the dialog is only closed until then.
        KillDialogById(DIALOG_CHEAT);
        break;
    case kDialogYesCode + DIALOG_NEW_USER_ERROR:
        KillDialogById(DIALOG_NEW_USER_ERROR);
        FocusNameField(DIALOG_NEW_USER);
        break;
    case kDialogYesCode + DIALOG_RENAME_USER_ERROR:
        KillDialogById(DIALOG_RENAME_USER_ERROR);
        FocusNameField(DIALOG_RENAME_USER);
        break;
    case kDialogYesCode + DIALOG_RESTART_LEVEL_CONFIRM:
        // waiting: Board (the yeti-killed flag carried over), KillBoard, StartGame
        KillDialogById(DIALOG_CONTINUE);
        KillDialogById(DIALOG_RESTART_LEVEL_CONFIRM);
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

std::string YarvApp::FormatMessage(const std::string& property, const std::string& defaultText,
                                   const std::string& argument) const
{
    return ReplaceFirstPlaceholder(GetString(property, defaultText), "%s", argument);
}

bool YarvApp::OpenURL(const std::string& url, bool shutdownAfter)
{
    if (!IsWebUrl(url))
    {
        LogFormatted("Not opening '{}': only http and https addresses are opened", url);
        return false;
    }
    const std::string opening = GetString("OPENING_BROWSER", "Opening Browser");
    DoDialog(DIALOG_OPEN_URL, true, opening, opening, std::string(), Tavo::BUTTONS_NONE);
    // Shown before the platform takes over, which may keep the program waiting.
    if (window != nullptr)
        Redraw();
    if (urlPending && pendingUrl == url)
        return true;
    TavoApp::OpenURL(url, shutdownAfter);
    // A replay gets its answer from the recorded loss of focus; nothing is opened.
    if (demoPlaying)
        return true;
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
    if (!demoPlaying)
        SetClipboardText(url);
    DoDialog(DIALOG_OPEN_URL, true, GetString("OPEN_BROWSER", "Open Browser"),
             FormatMessage("OPEN_URL",
                           "Please open the following URL in your browser\n\n%s\n\nFor your convenience, this URL "
                           "has already been copied to your clipboard.",
                           url),
             "[DIALOG_BUTTON_OK]", Tavo::BUTTONS_FOOTER);
}
