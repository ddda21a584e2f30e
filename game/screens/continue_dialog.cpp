/*
 * Lets the player go on with a resumed level, start it anew or leave it, and carries out the
 * choice. The constructor makes two extra buttons above the base dialog's footer button, and
 * Resize places them by measuring from that footer. Clicks and keys both end in ButtonDepress,
 * which works through the host. Continuing only closes the dialog, restarting opens a second
 * question on top, and leaving closes the dialog and then moves to another screen.
 */
#include "game/screens/continue_dialog.h"

#include <string>

#include "effects/text/text_table.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/input_codes.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/screens/game_dialog_host.h"
#include "game/services/image_size.h"

namespace
{
// The rain's looping sound, which leaving the level stopped.
constexpr int32_t kRainSoundKind = 49;
constexpr int32_t kStormyAdventureLevel = 40;
constexpr int kButtonOverhang = 20;
constexpr int kButtonMiddlePieces = 3;

bool IsAdventure(const GameDialogHost& host)
{
    return host.GetGameMode() == GAMEMODE_ADVENTURE;
}

std::string Lines(const GameDialogHost& host)
{
    // The adventure text speaks of restarting the level, the other of a new game; the restart
    // button's label makes the same distinction.
    if (IsAdventure(host))
        return host.GetString("CONTINUE_GAME_OR_RESTART",
                             "Do you want to continue your current game or restart the level?");
    return host.GetString("CONTINUE_GAME", "Do you want to continue your current game or start a new game?");
}

// The levels whose rain plays as a looping sound.
bool HasRain(const GameDialogHost& host)
{
    // This mode is settled before the board is read, so it counts as rainy even without one; the
    // two cases below need a board.
    if (host.GetGameMode() == GAMEMODE_ITS_RAINING_SEEDS)
        return true;
    const Board* board = host.GetBoard();
    if (board == nullptr)
        return false;
    return host.GetGameMode() == GAMEMODE_DARK_STORMY_NIGHT ||
           (IsAdventure(host) && board->mLevel == kStormyAdventureLevel);
}
} // namespace

ContinueDialog::ContinueDialog(GameDialogHost* host)
    : YarvDialog(host, DIALOG_CONTINUE, true, host->GetString("CONTINUE_GAME_HEADER", "CONTINUE GAME?"), Lines(*host),
                 "[DIALOG_BUTTON_CANCEL]", Tavo::BUTTONS_FOOTER)
{
    mContinueButton = MakeStoneButton(kContinueButtonId, this, "[CONTINUE_BUTTON]");
    mRestartButton =
        MakeStoneButton(kRestartButtonId, this, IsAdventure(*host) ? "[RESTART_LEVEL]" : "[NEW_GAME_BUTTON]");
    mTallBottom = true;
    CalcSize(10, 60);
}

ContinueDialog::~ContinueDialog()
{
    // The buttons are freed while the dialog they report to is still whole, ahead of Cleanup and
    // the base destructor.
    mRestartButton.reset();
    mContinueButton.reset();
    Cleanup();
}

int ContinueDialog::GetPreferredHeight(int preferredWidth)
{
    // The extra 40 leaves room for the second row of buttons above the footer.
    return YarvDialog::GetPreferredHeight(preferredWidth) + 40;
}

void ContinueDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    YarvDialog::Resize(newX, newY, newWidth, newHeight);
    // The base constructor lays the dialog out before these buttons exist.
    if (mContinueButton == nullptr || mRestartButton == nullptr || mYesButton == nullptr)
        return;
    const YarvStoneButton& footer = *mYesButton;
    const int buttonWidth = kButtonMiddlePieces * ImageWidth(IMAGE_BUTTON_MIDDLE) + ImageWidth(IMAGE_BUTTON_LEFT) +
                            ImageWidth(IMAGE_BUTTON_RIGHT);
    // The row sits directly on the footer: with a footer at y 300 and height 46, both buttons
    // start at 254 and end at 300.
    const int buttonY = footer.y - footer.height;
    mContinueButton->Resize(footer.x - kButtonOverhang, buttonY, buttonWidth, footer.height);
    // The right edge lands 20 past the footer's right edge, mirroring the other button. With a
    // footer at x 100, 300 wide, and buttons of 160, they span 80 to 240 and 260 to 420.
    mRestartButton->Resize(footer.x + footer.width - buttonWidth + kButtonOverhang, buttonY, buttonWidth,
                           footer.height);
}

void ContinueDialog::AddedToManager(Tavo::WidgetManager* manager)
{
    YarvDialog::AddedToManager(manager);
    // The dialog keeps ownership through its unique pointers; the widget tree gets plain pointers,
    // which RemovedFromManager takes out again.
    AddWidget(mContinueButton.get());
    AddWidget(mRestartButton.get());
}

void ContinueDialog::RemovedFromManager(Tavo::WidgetManager* manager)
{
    YarvDialog::RemovedFromManager(manager);
    RemoveWidget(mContinueButton.get());
    RemoveWidget(mRestartButton.get());
}

void ContinueDialog::KeyDown(int key)
{
    // Keys go through ButtonDepress so that they do exactly what a click does.
    if (key == Tavo::kKeyEnter || key == Tavo::kKeySpace)
        ButtonDepress(kContinueButtonId);
    else if (key == Tavo::kKeyEscape)
        ButtonDepress(Tavo::DIALOGBUTTON_YES);
    else
        YarvDialog::KeyDown(key);
}

void ContinueDialog::ButtonDepress(int buttonId)
{
    // The host is copied to a local because the leaving path goes on using it after this dialog
    // has been given up for deletion.
    GameDialogHost* host = mDialogHost;
    if (buttonId == kContinueButtonId)
    {
        if (HasRain(*host))
            host->PlaySoundEffect(kRainSoundKind);
        // Closing the last dialog over the board lets the loaded level play on.
        host->KillDialogById(DIALOG_CONTINUE);
        return;
    }
    if (buttonId == kRestartButtonId)
    {
        // The answer comes to the application: yes (2039) starts the mode anew, no closes only the
        // question.
        const bool adventure = IsAdventure(*host);
        YarvDialog* question = host->DoDialog(
            DIALOG_RESTART_LEVEL_CONFIRM, true,
            adventure ? "[RESTART_LEVEL_HEADER]" : host->GetString("NEW_GAME_HEADER", "New Game?"),
            adventure ? "[RESTART_LEVEL_BODY]"
                      : host->GetString("NEW_GAME", "Are you sure that you want to start a new game?"),
            std::string(), Tavo::BUTTONS_OK_CANCEL);
        // The default label is replaced by the action's own name, provided the question has such a
        // button.
        if (question->mYesButton)
            question->mYesButton->label = LookupText(adventure ? "[RESTART_BUTTON]" : "[NEW_GAME_BUTTON]");
        return;
    }
    // This dialog goes to the deferred delete here; nothing below reads it.
    host->KillDialogById(DIALOG_CONTINUE);
    host->SetBoardResult(BOARDRESULT_QUIT);
    if (IsAdventure(*host))
    {
        host->ShowGameSelector();
        return;
    }
    // The mode is asked of the host, not of the board, so it can still be read after the board is
    // gone.
    host->KillBoard();
    host->ShowChallengeScreen(ReturnPageOfMode(host->GetGameMode()));
}
