/*
 * Lets the achievements page drive the main menu's own slide fields, starting each slide from
 * where the menu stands at that moment.
 */
#include "game/screens/achievements_home.h"

#include "game/screens/game_selector.h"

Tavo::Widget* GameSelectorHome::GetHomeWidget()
{
    return mMenu;
}

int32_t GameSelectorHome::GetSlideCounter() const
{
    return mMenu->mSlideCounter;
}

void GameSelectorHome::StartSlide(int32_t updates, int32_t targetX, int32_t targetY)
{
    mMenu->mStartX = mMenu->x;
    mMenu->mStartY = mMenu->y;
    mMenu->mSlideCounter = updates;
    mMenu->mDestX = targetX;
    mMenu->mDestY = targetY;
}
