#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/rect.h"
#include "framework/widgets/widget.h"
#include "game/screens/achievements_home.h"

class AchievementsWidgetHost;

// The back button's hit rectangle, in page coordinates.
inline constexpr Tavo::Rect gAchievementsBackRect{120, 35, 130, 80};

// The achievements page: a tall widget below the main menu, reached by sliding the menu up. It lists
// the twenty achievements on its first screen above a decorated shaft the player scrolls down with
// the arrow keys, the wheel or the more button. Escape or the back button slide the menu home. All
// coordinates are the page's own.
class AchievementsWidget : public Tavo::Widget
{
public:
    // Sized 800 wide and as tall as its pictures make it; its owner places it. The main menu passes
    // a GameSelectorHome of itself. Without a home leaving does nothing.
    AchievementsWidget(AchievementsWidgetHost* host, std::unique_ptr<AchievementsHome> home);
    ~AchievementsWidget() override;

    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void KeyDown(int key) override;
    void MouseDownDispatch(int mouseX, int mouseY, int clickCode) override;
    void MouseUpDispatch(int mouseX, int mouseY, int clickCode) override;
    // The way back, painted on the page's background, and the more spot.
    void GetClickAreas(std::vector<Tavo::ClickArea>& areas) const override;
    void MouseWheel(int delta) override;

    // The lowest y the page scrolls to: the bottom of its last picture meets the bottom of the screen.
    int32_t GetLowestY() const;

    AchievementsWidgetHost* mHost;
    std::unique_ptr<AchievementsHome> mHome;
    // +1 moves the page down, back toward its top; -1 moves it up, toward its bottom.
    int32_t mScrollDirection = -1;
    Tavo::Rect mMoreButtonRect;
    // Pixels per update of the running scroll; it falls by mScrollDecay each update.
    int32_t mScrollSpeed = 0;
    int32_t mScrollDecay = 1;
    // The speed a new scroll impulse starts with, and the cap.
    int32_t mScrollSpeedMax = 30;
    // Set once the more button scrolled the page down; the button then takes it back to the top.
    bool mShowTopButton = false;

private:
    // The pointer in page coordinates, from the widget manager's last position.
    Tavo::Point PointerPosition() const;
    void StartScroll(int32_t speed, int32_t direction);
    void LeavePage();
    void DrawAchievement(Tavo::Graphics* g, int32_t id);
};
