/*
 * Serves the store screen from the application's state, and also holds the two application methods
 * that open the store. WaitForStore creates the screen through ShowStoreScreen, adjusts its
 * buttons, waits for its result and reports whether the player goes on to the tree. Meanwhile the
 * screen calls back through the host for the profile, the guide, messages and purchases. Such
 * calls can arrive with no board or seed chooser present, so those are checked before use.
 */
#include "game/app/yarv_store_host.h"

#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/zen_garden.h"
#include "game/screens/seed_chooser.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/store_screen.h"

PlayerProfile* YarvStoreHost::GetProfile() const
{
    return mApp.mProfile;
}

bool YarvStoreHost::SaveProfile()
{
    // False covers both a missing profile and a save that did not succeed.
    return mApp.mProfile != nullptr && mApp.mProfile->SaveDetails();
}

ZenGarden* YarvStoreHost::GetZenGarden()
{
    return mApp.mZenGarden.get();
}

bool YarvStoreHost::HasSeedType(int32_t seedType) const
{
    return mApp.HasSeedType(seedType);
}

void YarvStoreHost::GrantAchievement(int32_t id, bool show)
{
    mApp.GrantAchievement(id, show);
}

int64_t YarvStoreHost::GetCurrentTime() const
{
    return mApp.GetCurrentTime();
}

int32_t YarvStoreHost::GetGuideState() const
{
    return mApp.mGuide.mGuideState;
}

int32_t YarvStoreHost::GetGuideMessageIndex() const
{
    return mApp.mGuide.mMessageIndex;
}

void YarvStoreHost::GuideEnter()
{
    mApp.GuideEnter();
}

void YarvStoreHost::GuideRemove()
{
    mApp.GuideRemove();
}

void YarvStoreHost::GuideUpdate()
{
    mApp.GuideUpdate();
}

void YarvStoreHost::GuideTalkIndex(int32_t index)
{
    mApp.GuideTalkIndex(index);
}

bool YarvStoreHost::GuideHasMessage()
{
    return mApp.GuideHasMessage();
}

void YarvStoreHost::GuideStopTalking()
{
    mApp.GuideStopTalking();
}

void YarvStoreHost::GuideDrawMessage(Tavo::Graphics* g)
{
    mApp.GuideDrawMessage(g);
}

void YarvStoreHost::EnsureReanimLoaded(int32_t reanimType)
{
    // The cast makes no range check, so the number must already be a valid ReanimType.
    EnsureReanimDefinitionLoaded(ReanimType(reanimType), true);
}

bool YarvStoreHost::IsSoundEffectActive(int32_t kind) const
{
    // With no sound effects object nothing can be playing, so the answer is false. The :: reaches
    // the free function, which this method's name hides.
    return mApp.mSoundEffects != nullptr && ::IsSoundEffectActive(*mApp.mSoundEffects, kind);
}

void YarvStoreHost::LoadResourceGroup(const std::string& name)
{
    if (mApp.resourceManager)
        Tavo::LoadResourceGroupTimed(mApp.resourceManager.get(), name);
}

std::string YarvStoreHost::GetString(const std::string& key, const std::string& defaultText) const
{
    return mApp.GetString(key, defaultText);
}

int32_t YarvStoreHost::GetUpdateCount() const
{
    return mApp.updateCount;
}

bool YarvStoreHost::IsDemoActive() const
{
    // Recording counts as well as playback, so a caller that branches on this takes the same path
    // in a recording and in its replay.
    return mApp.demoRecording || mApp.demoPlaying;
}

int32_t YarvStoreHost::GetMouseX() const
{
    return mApp.widgetManager->lastMouseX;
}

int32_t YarvStoreHost::GetMouseY() const
{
    return mApp.widgetManager->lastMouseY;
}

void YarvStoreHost::SetCursorSlot(int32_t slot)
{
    mApp.SetCursor(slot);
    mApp.EnforceCursor();
}

int32_t YarvStoreHost::WaitForMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                                      const std::string& footer, int32_t buttonMode)
{
    YarvDialog* dialog = mApp.DoDialog(dialogId, true, header, lines, footer, buttonMode);
    // Only a yes/no dialog has its labels replaced from the text table; other button modes keep
    // what DoDialog gave them.
    if (buttonMode == Tavo::BUTTONS_YES_NO)
    {
        if (dialog->mYesButton)
            dialog->mYesButton->label = LookupText("[DIALOG_BUTTON_YES]");
        if (dialog->mNoButton)
            dialog->mNoButton->label = LookupText("[DIALOG_BUTTON_NO]");
    }
    mApp.widgetManager->SetFocus(dialog);
    const int32_t result = dialog->WaitForResult(true);
    // The wait can also end because the program is closing. Whatever result came back is then
    // replaced by 0, so callers must read 0 as no answer.
    return IsShuttingDown() ? 0 : result;
}

bool YarvStoreHost::IsShuttingDown() const
{
    return mApp.shutdownFlag || mApp.mCloseRequested;
}

void YarvStoreHost::UpdateAfterPurchase(bool seedSlotsChanged)
{
    // The bank of a running level is resized only when the purchase changed the slots, whereas an
    // open seed chooser is refreshed after any purchase.
    if (seedSlotsChanged && mApp.mBoard != nullptr && mApp.mBoard->mSeedBank)
        mApp.mBoard->mSeedBank->SetPacketCountForMode();
    if (mApp.mSeedChooserScreen != nullptr)
        mApp.mSeedChooserScreen->UpdateAfterPurchase();
}

StoreScreen* YarvApp::ShowStoreScreen()
{
    // The caller may use the returned pointer but must not delete it: the store, once added as a
    // dialog, is freed by the deferred deletion.
    auto* store = new StoreScreen(this, *mStoreScreenHost);
    AddDialogById(DIALOG_STORE, store);
    widgetManager->SetFocus(store);
    return store;
}

bool YarvApp::WaitForStore(int32_t nextLevelMessage, bool backToGame)
{
    StoreScreen* store = ShowStoreScreen();
    // A value of -1 means no next-level button; any other value is passed on as its message. Both
    // buttons must be set up before the wait below, which returns only when the store is done.
    if (nextLevelMessage != -1)
        store->SetUpNextLevelButton(nextLevelMessage);
    // A game left for the store goes on afterwards, even when the guide's talk sent the player there.
    if (backToGame)
        store->mBackButton->label = LookupText("[STORE_BACK_TO_GAME]");
    const int result = store->WaitForResult(true);
    // The store stays alive until the deferred deletion; its flag counts only once it was closed.
    const bool toTree = result == StoreScreen::kClosedResult && store->mGoToTreeNow;
    // The wait lasted as long as the player shopped, so frame timing starts afresh instead of
    // counting that span.
    ResetFrameTiming();
    // A shutdown overrides the player's choice: with the tree chosen but mCloseRequested set, the
    // result is false.
    return toTree && !shutdownFlag && !mCloseRequested;
}
