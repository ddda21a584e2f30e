#pragma once

#include <cstdint>
#include <string>

#include "framework/graphics/rect.h"

class PlayerProfile;
namespace Tavo
{
class Widget;
}

// What the achievements page asks of the application: the window's height it scrolls against,
// the pointer and the focus of its widget manager, the player's achievements, texts and a sound.
class AchievementsWidgetHost
{
public:
    virtual ~AchievementsWidgetHost() = default;

    virtual int32_t GetAppHeight() const = 0;
    // The widget manager's last pointer position, in screen coordinates.
    virtual Tavo::Point GetLastMousePosition() const = 0;
    virtual void SetFocus(Tavo::Widget* widget) = 0;
    // The current player; null when there is none.
    virtual const PlayerProfile* GetProfile() const = 0;
    virtual std::string GetString(const std::string& id, const std::string& defaultText) const = 0;
    virtual void PlaySample(int soundId) = 0;

protected:
    AchievementsWidgetHost() = default;
    AchievementsWidgetHost(const AchievementsWidgetHost&) = default;
    AchievementsWidgetHost& operator=(const AchievementsWidgetHost&) = default;
};
