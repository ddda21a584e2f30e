/*
 * Connects the avatar editor to two objects: the application, for the profile, texts and messages,
 * and the main menu, for sliding and focus. StartSlide only fills in the menu's slide fields, and
 * GetSlideCounter reads back the same counter, so the editor can follow a slide it has started.
 */
#include "game/app/yarv_morbex_host.h"

#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/player/player_profile.h"
#include "game/screens/game_selector.h"

PlayerProfile* YarvMorbexHost::GetProfile() const
{
    return mApp.mProfile;
}

void YarvMorbexHost::SaveProfile()
{
    // With no current player there is nothing to save, and the outcome of the save is not passed
    // on.
    if (mApp.mProfile != nullptr)
        mApp.mProfile->SaveDetails();
}

std::string YarvMorbexHost::GetString(const std::string& key, const std::string& defaultText) const
{
    return mApp.GetString(key, defaultText);
}

int YarvMorbexHost::DoModalMessage(int dialogId, const std::string& header, const std::string& lines,
                                   const std::string& yesLabel, const std::string& noLabel, int buttonMode)
{
    return mApp.DoModalMessage(dialogId, header, lines, yesLabel, noLabel, buttonMode);
}

bool YarvMorbexHost::IsShuttingDown() const
{
    return mApp.shutdownFlag || mApp.mCloseRequested;
}

int32_t YarvMorbexHost::GetSlideCounter() const
{
    return mMenu.mSlideCounter;
}

void YarvMorbexHost::StartSlide(int32_t targetX, int32_t targetY)
{
    // The slide starts from where the menu is now, even if another was under way: a menu at (0, 0)
    // sent to (-800, 0) gets that start and destination and a full counter.
    mMenu.mSlideCounter = GameSelector::kSlideUpdates;
    mMenu.mStartX = mMenu.x;
    mMenu.mStartY = mMenu.y;
    mMenu.mDestX = targetX;
    mMenu.mDestY = targetY;
}

void YarvMorbexHost::FocusMenu()
{
    if (mApp.widgetManager)
        mApp.widgetManager->SetFocus(&mMenu);
}
