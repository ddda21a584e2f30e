/*
 * Answers the almanac's questions from live application state, carries out its requests, and
 * defines the YarvApp method that opens the dialog. Opening registers the dialog under
 * DIALOG_ALMANAC, and CloseAlmanac finds it again by that id. The pointers handed out stay owned
 * by the application and can be null, as when no player is current.
 */
#include "game/app/yarv_almanac_host.h"

#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/board/pool_effect.h"
#include "game/screens/almanac_dialog.h"

PlayerProfile* YarvAlmanacHost::GetProfile() const
{
    return mApp.mProfile;
}

bool YarvAlmanacHost::HasSeedType(int32_t seedType) const
{
    return mApp.HasSeedType(seedType);
}

bool YarvAlmanacHost::IsBoardPaused() const
{
    // Without a board the answer is false, not an error.
    return mApp.mBoard != nullptr && mApp.mBoard->mPaused;
}

PoolEffect* YarvAlmanacHost::GetPoolEffect()
{
    return mApp.mPoolEffect.get();
}

ReanimImageCache* YarvAlmanacHost::GetReanimImageCache()
{
    return mApp.mReanimImageCache.get();
}

int32_t YarvAlmanacHost::GetMouseX() const
{
    return mApp.widgetManager->lastMouseX;
}

int32_t YarvAlmanacHost::GetMouseY() const
{
    return mApp.widgetManager->lastMouseY;
}

void YarvAlmanacHost::SetCursorSlot(int32_t slot)
{
    mApp.SetCursor(slot);
    mApp.EnforceCursor();
}

std::string YarvAlmanacHost::GetString(const std::string& key, const std::string& defaultText) const
{
    return mApp.GetString(key, defaultText);
}

void YarvAlmanacHost::LoadResourceGroup(const std::string& name)
{
    if (mApp.resourceManager != nullptr)
        Tavo::LoadResourceGroupTimed(mApp.resourceManager.get(), name);
}

void YarvAlmanacHost::CloseAlmanac()
{
    // A second close is harmless, and the frame timing is reset only when a dialog was really
    // open.
    if (mApp.GetDialog(DIALOG_ALMANAC) == nullptr)
        return;
    mApp.KillDialogById(DIALOG_ALMANAC);
    mApp.ResetFrameTiming();
}

AlmanacDialog* YarvApp::DoAlmanacDialog(int32_t, int32_t zombieType)
{
    const uint32_t start = clock->GetTicks();
    auto* dialog = new AlmanacDialog(&mDialogHost, *mAlmanacHost);
    // Taken before the dialog is added, so it covers construction alone. The unsigned difference
    // survives a 32-bit wrap: from 4294967290 to 10 gives 16.
    const uint32_t took = clock->GetTicks() - start;
    AddDialogById(DIALOG_ALMANAC, dialog);
    widgetManager->SetFocus(dialog);
    // Only -1 means no zombie; type 0 passes the test and opens the zombie page.
    if (zombieType != -1)
    {
        dialog->mSelectedZombie = zombieType;
        dialog->SetPage(ALMANAC_PAGE_ZOMBIES);
    }
    LogFormatted("almanac load time: {} ms", took);
    return dialog;
}
