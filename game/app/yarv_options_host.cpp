/*
 * Lets the options dialog read and change the application's settings and start the ways out of a
 * level. Volume, window and text queries go straight to the application. ShowCredits,
 * QuitToMainMenu and RestartLevel instead run several steps whose order matters, recording the
 * board result before the application moves on. AskRestart only asks; the caller has to act on its
 * result.
 */
#include "game/app/yarv_options_host.h"

#include "effects/text/text_table.h"
#include "framework/widgets/dialog_button.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/screens/almanac_dialog.h"
#include "game/board/board.h"
#include "game/screens/new_options_dialog.h"
#include "game/screens/seed_chooser_host.h"

namespace
{
// The award screen's kind that rolls the credits.
constexpr int32_t kCreditsAwardKind = 1;
} // namespace

Board* YarvOptionsHost::GetBoard() const
{
    return mApp.mBoard;
}

PlayerProfile* YarvOptionsHost::GetProfile() const
{
    return mApp.mProfile;
}

GameMode YarvOptionsHost::GetGameMode() const
{
    return mApp.mGameMode;
}

GameScene YarvOptionsHost::GetGameScene() const
{
    return mApp.mGameScene;
}

NewOptionsDialog* YarvOptionsHost::GetOptionsDialog() const
{
    // Yields null both when no dialog has this id and when the one that has it is of another
    // class.
    return dynamic_cast<NewOptionsDialog*>(mApp.GetDialog(DIALOG_OPTIONS));
}

bool YarvOptionsHost::IsShuttingDown() const
{
    return mApp.shutdownFlag || mApp.mCloseRequested;
}

bool YarvOptionsHost::IsWindowed() const
{
    return mApp.windowed;
}

double YarvOptionsHost::GetMusicVolume() const
{
    return mApp.GetMusicVolume();
}

void YarvOptionsHost::SetMusicVolume(double volume)
{
    mApp.SetMusicVolume(volume);
}

double YarvOptionsHost::GetSfxVolume() const
{
    return mApp.GetSfxVolume();
}

void YarvOptionsHost::SetSfxVolume(double volume)
{
    mApp.SetSfxVolume(volume);
}

void YarvOptionsHost::ApplyMusicVolumeToSoundEffects()
{
    // Passes both current volumes, so call it after the new volume has been set, or the effects
    // would be given the old one.
    if (mApp.mSoundEffects)
        SetMusicFollowingVolume(*mApp.mSoundEffects, mApp.GetMusicVolume(), mApp.GetSfxVolume());
}

int32_t YarvOptionsHost::GetInteger(const std::string& id, int32_t defaultValue) const
{
    return mApp.GetInteger(id, defaultValue);
}

double YarvOptionsHost::GetDouble(const std::string& id, double defaultValue) const
{
    return mApp.GetDouble(id, defaultValue);
}

std::string YarvOptionsHost::GetString(const std::string& id, const std::string& defaultText) const
{
    return mApp.GetString(id, defaultText);
}

void YarvOptionsHost::CheckTypedPhrases(int32_t key)
{
    if (mApp.mBoard != nullptr)
        mApp.mBoard->CheckTypedPhrases(key);
}

void YarvOptionsHost::CloseOptionsDialog()
{
    mApp.CloseOptionsDialog();
}

void YarvOptionsHost::DoAlmanacDialog()
{
    // The almanac opens, and is waited for, the way the seed chooser's button opens it.
    mApp.DoAlmanacDialog(-1, -1)->WaitForResult(true);
}

void YarvOptionsHost::ShowCredits()
{
    // The dialog and the menu are removed before the award screen is shown, so neither is left
    // over the credits.
    mApp.CloseOptionsDialog();
    mApp.KillGameSelector();
    mApp.ShowAwardScreen(kCreditsAwardKind, false);
}

void YarvOptionsHost::DoLeaveGameDialog()
{
    mApp.DoLeaveGameDialog();
}

void YarvOptionsHost::QuitToMainMenu()
{
    // The result is set first, so that it is already in place for anything ReturnToMainMenu does.
    mApp.mBoardResult = BOARDRESULT_QUIT;
    mApp.ReturnToMainMenu();
}

int YarvOptionsHost::AskRestart(const std::string& header, const std::string& lines)
{
    YarvDialog* dialog = mApp.DoDialog(DIALOG_RESTART_CONFIRM, true, header, lines, std::string(), Tavo::BUTTONS_YES_NO);
    // The labels are replaced after the dialog is built but before it is waited for, so the player
    // sees the new words. Each button is checked because a dialog may lack it.
    if (dialog->mYesButton)
        dialog->mYesButton->label = mApp.GetString("RESTART_LABEL", "RESTART");
    if (dialog->mNoButton)
        dialog->mNoButton->label = LookupText("[DIALOG_BUTTON_CANCEL]");
    // The result identifies the player's choice; nothing has been restarted at this point.
    return dialog->WaitForResult(false);
}

void YarvOptionsHost::RestartLevel()
{
    // Music and paused effects are dealt with before the new game starts, so that they do not
    // carry over into it. Either service may be missing.
    if (mApp.mMusicPlayer)
        mApp.mMusicPlayer->StopAll();
    if (mApp.mSoundEffects)
        ReleasePausedSoundEffects(*mApp.mSoundEffects);
    mApp.CloseOptionsDialog();
    // Marks how the board ended before StartGame is called.
    mApp.mBoardResult = BOARDRESULT_RESTART;
    // Copied before StartGame, while the old board can still be read: if its yeti was killed, the
    // application remembers that for the restarted level. With no board the earlier value stays.
    if (mApp.mBoard != nullptr)
        mApp.mYetiCarryOver = mApp.mBoard->mYetiKilled;
    // The mode is unchanged, and resume is false so that the level begins anew.
    mApp.StartGame(mApp.mGameMode, false);
}
