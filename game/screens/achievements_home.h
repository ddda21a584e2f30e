#pragma once

#include <cstdint>

class GameSelector;
namespace Tavo
{
class Widget;
}

// The screen the achievements page lies below as the page sees it when the player leaves: the page
// slides it back into view and hands it the keyboard focus.
class AchievementsHome
{
public:
    virtual ~AchievementsHome() = default;

    // The widget that gets the focus back.
    virtual Tavo::Widget* GetHomeWidget() = 0;
    // Updates left of the home screen's running slide; 0 or less while it stands still.
    virtual int32_t GetSlideCounter() const = 0;
    // Starts a slide of this many updates from where the home screen stands to the target; the
    // page is carried along with it.
    virtual void StartSlide(int32_t updates, int32_t targetX, int32_t targetY) = 0;
};

// The main menu as the page's home: its own slide, the one its achievements button starts.
class GameSelectorHome final : public AchievementsHome
{
public:
    explicit GameSelectorHome(GameSelector* menu) : mMenu(menu) {}

    Tavo::Widget* GetHomeWidget() override;
    int32_t GetSlideCounter() const override;
    void StartSlide(int32_t updates, int32_t targetX, int32_t targetY) override;

private:
    GameSelector* mMenu;
};
