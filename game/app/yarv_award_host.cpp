/*
 * Answers the award screen's questions and carries out its requests by forwarding them to the
 * application object in mApp. Nothing is cached here, so the profile, the game mode and the open
 * dialogs are read afresh at the time of the call. Screen changes go through the application's own
 * show and kill methods, which keep its screen pointers in step with the widgets.
 */
#include "game/app/yarv_award_host.h"

#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"
#include "game/services/music_player.h"
#include "game/app/yarv_app.h"
#include "game/board/zen_garden.h"
#include "game/app/yarv_credit_screens.h"
#include "game/screens/almanac_dialog.h"

PlayerProfile* YarvAwardHost::GetProfile() const
{
    return mApp.mProfile;
}

GameMode YarvAwardHost::GetGameMode() const
{
    return mApp.mGameMode;
}

bool YarvAwardHost::HasAllTrophies() const
{
    return mApp.HasAllTrophies();
}

int32_t YarvAwardHost::CountTrophiesOnPage(int32_t page) const
{
    return mApp.CountTrophiesOnPage(page);
}

void YarvAwardHost::GrantAchievement(int32_t id, bool show)
{
    mApp.GrantAchievement(id, show);
}

std::string YarvAwardHost::GetString(const std::string& id, const std::string& defaultText) const
{
    return mApp.GetString(id, defaultText);
}

void YarvAwardHost::LoadResourceGroup(const std::string& name)
{
    if (mApp.resourceManager)
        Tavo::LoadResourceGroupTimed(mApp.resourceManager.get(), name);
}

int32_t YarvAwardHost::GetDialogCount() const
{
    return int32_t(mApp.GetDialogCount());
}

bool YarvAwardHost::IsDialogOpen(int32_t dialogId) const
{
    return mApp.GetDialog(dialogId) != nullptr;
}

void YarvAwardHost::SetCursorSlot(int32_t slot)
{
    mApp.SetCursor(slot);
    mApp.EnforceCursor();
}

bool YarvAwardHost::IsCurrentAwardScreen(const AwardScreen* screen) const
{
    // False once shutdown or a close request is under way, even for the screen still shown. A
    // removed screen fails the test too, because RemoveScreen clears mAwardScreen before the
    // widget is deleted.
    return !mApp.shutdownFlag && !mApp.mCloseRequested && mApp.mAwardScreen == screen;
}

void YarvAwardHost::KillAwardScreen()
{
    mApp.KillAwardScreen();
}

void YarvAwardHost::ShowAwardScreen(int32_t awardKind, bool showAchievements)
{
    mApp.ShowAwardScreen(awardKind, showAchievements);
}

void YarvAwardHost::ShowGameSelector()
{
    mApp.ShowGameSelector();
}

void YarvAwardHost::ShowChallengeScreen(int32_t page)
{
    mApp.ShowChallengeScreen(page);
}

void YarvAwardHost::StartGame(GameMode mode, bool resume)
{
    mApp.StartGame(mode, resume);
}

void YarvAwardHost::ShowCreditScreen()
{
    ::ShowCreditScreen(mApp);
}

void YarvAwardHost::WaitForAlmanac()
{
    mApp.DoAlmanacDialog(-1, -1)->WaitForResult(true);
}

void YarvAwardHost::WaitForStore(int32_t shopkeeperMessage)
{
    // The leave button leads to the next level; a tree bought there waits for the next visit.
    mApp.WaitForStore(shopkeeperMessage, false);
}

void YarvAwardHost::StartZenGardenTutorial()
{
    // The lesson only as the menu gives it: a later play-through, or a garden already planted, gets
    // the plain garden, whose menu button stays usable.
    const PlayerProfile* profile = mApp.mProfile;
    // Decided before the garden starts, from the player's state at that moment. One potted plant
    // or a finished adventure is enough to make it false, and so is having no profile.
    const bool lesson = profile != nullptr && !profile->HasFinishedAdventure() && profile->mNumPottedPlants == 0;
    // Must come before the tutorial setup, since replacing a board detaches the garden from the
    // old one. Passing false also deletes this mode's saved games when there is a profile.
    mApp.StartGame(GAMEMODE_ZEN_GARDEN, false);
    if (lesson && mApp.mZenGarden)
        mApp.mZenGarden->SetupForZenTutorial();
}
