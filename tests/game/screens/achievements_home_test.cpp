/*
 * Tests leaving the achievements page when its home is the real game selector. The fixture presses
 * the selector's achievements button, runs some updates of the slide and only then adds the page
 * to the widget manager with the focus. Each test leaves by key or click and follows the menu's
 * own slide fields through further updates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/widgets/widget_manager.h"
#include "game/screens/achievements_home.h"
#include "game/screens/achievements_widget.h"
#include "game/screens/game_selector.h"
#include "tests/game/screens/game_selector_fixture.h"

namespace
{

constexpr int kKeyEscape = 27;

// The page over the real main menu, which its achievements button has slid up (or is sliding up).
class GameSelectorHomeTest : public SelectorTest::GameSelectorFixture
{
protected:
    void OpenPage(int slideUpdates)
    {
        AddPlayer("Tess", 4);
        ShowMenu();
        UpdateUntilOpen();
        menu->ButtonDepress(SELECTOR_BUTTON_ACHIEVEMENTS);
        Update(slideUpdates);
        page = std::make_unique<AchievementsWidget>(&app.mAchievementsHost, std::make_unique<GameSelectorHome>(menu));
        app.widgetManager->AddWidget(page.get());
        app.widgetManager->SetFocus(page.get());
    }

    // The widget manager was given a plain pointer, so the page has to be taken out of it before
    // it is destroyed.
    void TearDown() override
    {
        if (page)
            app.widgetManager->RemoveWidget(page.get());
        page.reset();
    }

    std::unique_ptr<AchievementsWidget> page;
};

TEST_F(GameSelectorHomeTest, LeavingSlidesTheMenuBackToTheTopAndFocusesIt)
{
    OpenPage(GameSelector::kSlideUpdates);
    ASSERT_EQ(menu->y, -600);
    ASSERT_EQ(menu->mSlideCounter, 0);

    app.widgetManager->KeyDown(kKeyEscape);
    EXPECT_EQ(app.widgetManager->focusWidget, menu);
    EXPECT_EQ(menu->mSlideCounter, 75);
    EXPECT_EQ(menu->mStartY, -600);
    // 37 of 75 updates is about half way; the wide bounds accept different easing curves.
    Update(37);
    EXPECT_LT(menu->y, -100);
    EXPECT_GT(menu->y, -500);
    Update(38);
    EXPECT_EQ(menu->x, 0);
    EXPECT_EQ(menu->y, 0);
    EXPECT_EQ(menu->mSlideCounter, 0);
}

TEST_F(GameSelectorHomeTest, LeavingDuringTheSlideUpLetsItFinish)
{
    // Ten of the 75 updates are used up, so 65 remain and leaving must not restart them.
    OpenPage(10);
    const int32_t yBefore = menu->y;
    page->MouseUpDispatch(gAchievementsBackRect.x + 1, gAchievementsBackRect.y + 1, 1);
    EXPECT_EQ(app.widgetManager->focusWidget, menu);
    EXPECT_EQ(menu->mSlideCounter, 65);
    EXPECT_EQ(menu->mDestY, -600);
    Update(65);
    EXPECT_LT(menu->y, yBefore);
    EXPECT_EQ(menu->y, -600);
}

} // namespace
