/*
 * Builds the dialog that ends a lost level and turns its two buttons into the next screen. The
 * frame is sized and centred before the menu button is made, because that button is placed
 * relative to the dialog's own position, and a drag runs the same placement again. The button
 * joins and leaves the widget manager together with the dialog. Either answer closes the dialog
 * and the board first and only then opens what follows.
 */
#include "game/screens/game_over_dialog.h"

#include "effects/text/text_table.h"
#include "framework/widgets/input_codes.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/data/challenge_table.h"
#include "game/screens/game_dialog_host.h"
#include "game/services/game_button.h"

namespace
{
// Where the board's menu button stands on the screen, and its size.
constexpr int kMenuButtonX = 635;
constexpr int kMenuButtonY = -10;
constexpr int kMenuButtonWidth = 163;
constexpr int kMenuButtonHeight = 46;
// Without a message the header moves down into the room the body would take.
constexpr int kNoMessageExtraTop = 15;

// A mode without a table row, or a row without a name, gives an empty header.
std::string ModeNameHeader(GameMode mode)
{
    const ChallengeDefinition* row = FindChallengeDefinition(mode);
    if (row == nullptr || row->mChallengeName == nullptr)
        return {};
    return LookupText(row->mChallengeName);
}
} // namespace

GameOverDialog::GameOverDialog(GameDialogHost* host, const std::string& message, bool showModeName)
    : YarvDialog(host, DIALOG_GAME_OVER, true, "[GAME_OVER]", message, std::string(), Tavo::BUTTONS_FOOTER)
{
    if (mYesButton)
        mYesButton->label = LookupText("[TRY_AGAIN]");
    if (showModeName)
        header = ModeNameHeader(host != nullptr ? host->GetGameMode() : GAMEMODE_ADVENTURE);
    if (message.empty())
        contentInsets.top += kNoMessageExtraTop;
    // The insets must be final before the size is computed, the size before centring, and the
    // centred x and y before PlaceMenuButton reads them.
    CalcSize(0, 0);
    CenterOnScreen();
    // The menu button lies outside the frame.
    clip = false;
    mMenuButton = MakeStoneButton(kMenuButtonId, this, "[MAIN_MENU_BUTTON]");
    PlaceMenuButton();
    if (Board* board = host != nullptr ? host->GetBoard() : nullptr)
    {
        board->mMenuButtonShown = false;
        if (board->mMenuButton)
            board->mMenuButton->mHidden = true;
    }
}

GameOverDialog::~GameOverDialog()
{
    mMenuButton.reset();
    Cleanup();
}

void GameOverDialog::PlaceMenuButton()
{
    // Child coordinates count from the dialog's corner: with the dialog at x 200 the button gets
    // 435, which is 635 on the screen.
    if (mMenuButton)
        mMenuButton->Resize(kMenuButtonX - x, kMenuButtonY - y, kMenuButtonWidth, kMenuButtonHeight);
}

void GameOverDialog::AddedToManager(Tavo::WidgetManager* manager)
{
    YarvDialog::AddedToManager(manager);
    if (mMenuButton)
        AddWidget(mMenuButton.get());
}

void GameOverDialog::RemovedFromManager(Tavo::WidgetManager* manager)
{
    YarvDialog::RemovedFromManager(manager);
    if (mMenuButton)
        RemoveWidget(mMenuButton.get());
}

void GameOverDialog::KeyDown(int key)
{
    if (key == Tavo::kKeyEscape)
    {
        ButtonDepress(kMenuButtonId);
        return;
    }
    YarvDialog::KeyDown(key);
}

void GameOverDialog::MouseDrag(int mouseX, int mouseY)
{
    Tavo::Dialog::MouseDrag(mouseX, mouseY);
    PlaceMenuButton();
}

void GameOverDialog::ButtonDepress(int buttonId)
{
    GameDialogHost* host = mDialogHost;
    if (host == nullptr || (buttonId != kMenuButtonId && buttonId != Tavo::DIALOGBUTTON_YES))
        return;
    // This dialog goes to the deferred delete here; nothing below reads it.
    host->KillDialogById(DIALOG_GAME_OVER);
    host->KillBoard();
    if (buttonId == Tavo::DIALOGBUTTON_YES)
    {
        // The level starts over: no saved game is looked for.
        host->StartLevelIntro();
        return;
    }
    // The board is gone by now, so the mode has to come from the host.
    const GameMode mode = host->GetGameMode();
    if (mode == GAMEMODE_ADVENTURE)
        host->ShowGameSelector();
    else
        host->ShowChallengeScreen(ReturnPageOfMode(mode));
}
