/*
 * Forwards the challenge screen's reads and requests to the application in mApp. Mouse position
 * and pointer state come from the widget manager, and text and numbers come from the application's
 * lookups with the caller's default passed along.
 */
#include "game/app/yarv_challenge_host.h"

#include "framework/resources/resource_manager.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"

PlayerProfile* YarvChallengeHost::GetProfile() const
{
    return mApp.mProfile;
}

uint32_t YarvChallengeHost::GetUpdateCount() const
{
    return mApp.updateCount;
}

bool YarvChallengeHost::IsPointerInActiveWindow() const
{
    // Both must hold: a pointer over the window does not count while another window has the focus.
    return mApp.widgetManager->mouseIn && mApp.windowHasFocus;
}

int32_t YarvChallengeHost::GetMouseX() const
{
    return mApp.widgetManager->lastMouseX;
}

int32_t YarvChallengeHost::GetMouseY() const
{
    return mApp.widgetManager->lastMouseY;
}

int32_t YarvChallengeHost::GetInteger(const std::string& id, int32_t defaultValue) const
{
    return mApp.GetInteger(id, defaultValue);
}

std::string YarvChallengeHost::GetString(const std::string& id, const std::string& defaultText) const
{
    return mApp.GetString(id, defaultText);
}

void YarvChallengeHost::LoadResourceGroup(const std::string& name)
{
    if (mApp.resourceManager)
        Tavo::LoadResourceGroupTimed(mApp.resourceManager.get(), name);
}

void YarvChallengeHost::KillChallengeScreen()
{
    mApp.KillChallengeScreen();
}

void YarvChallengeHost::ReturnToMainMenu()
{
    // The application's method does not remove the challenge screen; that takes a separate call to
    // KillChallengeScreen.
    mApp.ReturnToMainMenu();
}

void YarvChallengeHost::StartGame(GameMode mode, bool resume)
{
    mApp.StartGame(mode, resume);
}
