/*
 * Serves the main menu by passing its requests on to the application, its subsystems and its
 * dialogs. Resources, animations, particles, the player's progress and the screen changes are all
 * reached through the one application reference, and the menu gets plain pointers to objects the
 * application keeps. Opening a dialog and waiting for one are separate matters: DoDialog returns
 * the dialog itself, whereas RunAlmanacDialog returns only after its dialog has finished.
 * MakeMorbexHost is the exception to the forwarding, as it builds a new object for the caller.
 */
#include "game/app/yarv_game_selector_host.h"

#include "framework/resources/resource_manager.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/app/yarv_morbex_host.h"
#include "game/screens/almanac_dialog.h"
#include "game/screens/yarv_dialog.h"

GameDialogHost* YarvGameSelectorHost::GetDialogHost()
{
    // The address of a member of the application, so it stays valid as long as the application
    // does and must not be deleted by the menu.
    return &mApp.mDialogHost;
}

AchievementsWidgetHost* YarvGameSelectorHost::GetAchievementsHost()
{
    return &mApp.mAchievementsHost;
}

std::unique_ptr<MorbexWidgetHost> YarvGameSelectorHost::MakeMorbexHost(GameSelector& menu)
{
    // The caller owns the new host, which keeps references to both the application and this menu;
    // it must therefore be destroyed no later than either of them.
    return std::make_unique<YarvMorbexHost>(mApp, menu);
}

int32_t YarvGameSelectorHost::GetAppHeight() const
{
    return mApp.height;
}

void YarvGameSelectorHost::LoadResourceGroup(const std::string& name)
{
    // Goes through the timed loader rather than calling the resource manager directly.
    Tavo::LoadResourceGroupTimed(mApp.resourceManager.get(), name);
}

EffectSystem* YarvGameSelectorHost::GetEffectSystem()
{
    // A borrowed pointer: the application keeps ownership, and the result is null if it holds no
    // effect system.
    return mApp.mEffectSystem.get();
}

Reanimation* YarvGameSelectorHost::FindReanimation(uint32_t id) const
{
    return mApp.FindReanimation(id);
}

void YarvGameSelectorHost::KillReanimation(uint32_t id)
{
    mApp.KillReanimation(id);
}

ParticleSystem* YarvGameSelectorHost::AddParticleSystem(float x, float y, int32_t renderOrder, int32_t particleType)
{
    return mApp.AddParticleSystem(x, y, renderOrder, particleType);
}

PlayerProfile* YarvGameSelectorHost::GetProfile() const
{
    return mApp.mProfile;
}

GameMode YarvGameSelectorHost::GetGameMode() const
{
    return mApp.mGameMode;
}

void YarvGameSelectorHost::GrantAchievement(int32_t id, bool show)
{
    mApp.GrantAchievement(id, show);
}

int32_t YarvGameSelectorHost::CountTrophiesOnPage(int32_t page) const
{
    return mApp.CountTrophiesOnPage(page);
}

bool YarvGameSelectorHost::HasAllTrophies() const
{
    return mApp.HasAllTrophies();
}

bool YarvGameSelectorHost::HasAllPlants() const
{
    return mApp.HasAllPlants();
}

ZenGarden* YarvGameSelectorHost::GetZenGarden()
{
    // Borrowed in the same way as the effect system, so a caller must not keep it beyond the
    // application's own hold on the garden.
    return mApp.mZenGarden.get();
}

int32_t YarvGameSelectorHost::CheckTypingChecks(int32_t key)
{
    return mApp.CheckTypingChecks(key);
}

void YarvGameSelectorHost::ToggleHiddenMode(int32_t index)
{
    // Taken by reference so that the flip lands in the application's own array. The index must be
    // a valid slot; a negative one would become a huge size_t.
    bool& mode = mApp.mHiddenModes[size_t(index)];
    mode = !mode;
}

bool YarvGameSelectorHost::AreCheatKeysEnabled() const
{
    return mApp.mCheatKeysEnabled;
}

bool YarvGameSelectorHost::FileExists(const std::string& path)
{
    return mApp.FileExists(path);
}

void YarvGameSelectorHost::Redraw()
{
    mApp.Redraw();
}

void YarvGameSelectorHost::PreloadReanimations()
{
    mApp.PreloadReanimations();
}

bool YarvGameSelectorHost::IsDialogOpen(int dialogId) const
{
    // Open means registered with the application under this id, whether or not the dialog has the
    // focus.
    return mApp.GetDialog(dialogId) != nullptr;
}

YarvDialog* YarvGameSelectorHost::DoDialog(int dialogId, bool isModal, const std::string& header,
                                           const std::string& lines, const std::string& footer, int buttonMode)
{
    return mApp.DoDialog(dialogId, isModal, header, lines, footer, buttonMode);
}

int YarvGameSelectorHost::DoModalMessage(int dialogId, const std::string& header, const std::string& lines,
                                         const std::string& yesLabel, const std::string& noLabel, int buttonMode)
{
    return mApp.DoModalMessage(dialogId, header, lines, yesLabel, noLabel, buttonMode);
}

void YarvGameSelectorHost::AddDialogById(int dialogId, YarvDialog* dialog)
{
    mApp.AddDialogById(dialogId, dialog);
}

bool YarvGameSelectorHost::KillDialogById(int dialogId)
{
    return mApp.KillDialogById(dialogId);
}

void YarvGameSelectorHost::SetFocus(Tavo::Widget* widget)
{
    mApp.widgetManager->SetFocus(widget);
}

void YarvGameSelectorHost::DoOptionsDialog(bool fromMenu)
{
    mApp.DoOptionsDialog(fromMenu);
}

void YarvGameSelectorHost::RunAlmanacDialog()
{
    // The returned dialog is used at once and not checked, so DoAlmanacDialog has to deliver one.
    // Both arguments are -1, as in the options dialog's almanac call.
    mApp.DoAlmanacDialog(-1, -1)->WaitForResult(true);
}

bool YarvGameSelectorHost::WaitForStore(int32_t nextLevelMessage, bool backToGame)
{
    return mApp.WaitForStore(nextLevelMessage, backToGame);
}

bool YarvGameSelectorHost::IsClosing() const
{
    // Either flag is enough: a requested close counts as closing even before the shut-down flag is
    // set.
    return mApp.shutdownFlag || mApp.mCloseRequested;
}

const GameSelector* YarvGameSelectorHost::GetGameSelector() const
{
    return mApp.mGameSelector;
}

void YarvGameSelectorHost::KillGameSelector()
{
    mApp.KillGameSelector();
}

void YarvGameSelectorHost::ShowChallengeScreen(int32_t page)
{
    mApp.ShowChallengeScreen(page);
}

void YarvGameSelectorHost::ShowAwardScreen(int32_t awardKind, bool showAchievements)
{
    mApp.ShowAwardScreen(awardKind, showAchievements);
}

void YarvGameSelectorHost::StartGame(GameMode mode, bool resume)
{
    mApp.StartGame(mode, resume);
}
