/*
 * Answers the achievements screen's questions by passing each one on to the application or its
 * widget manager.
 */
#include "game/app/yarv_achievements_host.h"

#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"

int32_t YarvAchievementsHost::GetAppHeight() const
{
    return mApp.height;
}

Tavo::Point YarvAchievementsHost::GetLastMousePosition() const
{
    // The widget manager must exist by the time this or SetFocus is called.
    return Tavo::Point{mApp.widgetManager->lastMouseX, mApp.widgetManager->lastMouseY};
}

void YarvAchievementsHost::SetFocus(Tavo::Widget* widget)
{
    mApp.widgetManager->SetFocus(widget);
}

const PlayerProfile* YarvAchievementsHost::GetProfile() const
{
    // Can be null, so the caller has to test it.
    return mApp.mProfile;
}

std::string YarvAchievementsHost::GetString(const std::string& id, const std::string& defaultText) const
{
    return mApp.GetString(id, defaultText);
}
