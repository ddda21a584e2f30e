/*
 * Adapts the application to the AchievementsWidgetHost interface. YarvApp holds this object by
 * value and passes itself in while still being constructed, so the constructor may only keep the
 * reference, not use it.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/achievements_widget_host.h"

class YarvApp;

// The achievements page's view of the game application.
class YarvAchievementsHost final : public YarvHostBase<AchievementsWidgetHost>
{
public:
    explicit YarvAchievementsHost(YarvApp& app) : YarvHostBase(app) {}

    int32_t GetAppHeight() const override;
    Tavo::Point GetLastMousePosition() const override;
    void SetFocus(Tavo::Widget* widget) override;
    const PlayerProfile* GetProfile() const override;
    std::string GetString(const std::string& id, const std::string& defaultText) const override;
};
