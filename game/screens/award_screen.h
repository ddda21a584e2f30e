#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/widget.h"
#include "game/services/game_button.h"

class AwardScreenHost;

enum AwardKind : int32_t
{
    // The award of the level just won.
    AWARD_KIND_LEVEL = 0,
    // The zombies' note before the credits.
    AWARD_KIND_CREDITS = 1,
    // The help note of the main menu.
    AWARD_KIND_HELP = 2,
    // Only the list of new achievements; without it the screen shows nothing but its buttons.
    AWARD_KIND_ACHIEVEMENTS = 3,
};

// One line of the new-achievements list: it rises from kStartY to its target between two ticks.
struct AwardAchievementEntry
{
    static constexpr int32_t kStartY = 750;

    int32_t mId;
    int32_t mStartTick;
    int32_t mEndTick;
    int32_t mTargetY;
    int32_t mStartY;
    int32_t mY;
};

enum AwardButtonId : int32_t
{
    AWARD_BUTTON_MAIN = 100,
    AWARD_BUTTON_MENU = 101,
};

// The full-screen widget between levels: the new plant, tool, trophy or note the player has just
// received, the zombies' note before the credits and the help note. Achievements earned and not yet
// announced are listed first. The main button (or Enter, Space, and Escape while the menu button
// is hidden) leads wherever the award points; the menu button goes back to the main menu.
class AwardScreen : public Tavo::Widget
{
public:
    // Loads the groups it draws from, lists the new achievements (marking them shown and saving
    // the player), settles the buttons and starts the paper sound or the award tune.
    AwardScreen(AwardScreenHost& host, AwardKind kind, bool showAchievements);
    ~AwardScreen() override;

    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void KeyDown(int key) override;
    void MouseDownDispatch(int mouseX, int mouseY, int clickCode) override;
    void MouseUpDispatch(int mouseX, int mouseY, int clickCode) override;
    void GetClickAreas(std::vector<Tavo::ClickArea>& areas) const override;

    // The main button's action.
    void ContinueClicked();

    // The player's adventure level, which on this screen is the next level to play; 1 without a
    // player.
    int32_t NextLevel() const;
    bool FinishedAdventure() const;
    // A zombies' note follows the level just won (the adventure's 9th level of each area).
    bool ShowsNote() const;
    // The seed type the new-plant award of the level hands out.
    static int32_t NewPlantSeedType(int32_t level);

    AwardScreenHost& mHost;
    std::unique_ptr<GameButton> mMainButton;
    std::unique_ptr<GameButton> mMenuButton;
    std::unique_ptr<GameButton> mContinueButton;
    // 180 when made, down by one per update: the fade-in.
    int32_t mFadeCounter = 180;
    AwardKind mAwardKind;
    bool mMainButtonWasShown = false;
    bool mMenuButtonWasShown = false;
    bool mShowAchievements;
    int32_t mAchievementTick = 0;
    std::vector<AwardAchievementEntry> mAchievementEntries;
    // The groups the screen loaded, in order.
    std::vector<std::string> mResourceGroups;

private:
    void SetUpButtons();
    void StartSound();
    void LeaveForMenu();
    void OpenAdventureNext(int32_t level);

    // The new-achievements list (award_screen_achievements.cpp).
    void BuildAchievementList();
    void HideButtonsForList();
    void UpdateAchievementList();
    void DrawAchievementList(Tavo::Graphics* g);
    void AchievementListContinue();

    // The award itself (award_screen_draw.cpp).
    void DrawAward(Tavo::Graphics* g);
    void DrawLevelAward(Tavo::Graphics* g);
    void DrawTrophyAward(Tavo::Graphics* g);
    void DrawNote(Tavo::Graphics* g, int32_t level);
    void DrawNewPlantAward(Tavo::Graphics* g);
    void DrawFade(Tavo::Graphics* g);
};

// The award background with its title, name and description.
void DrawAwardTexts(Tavo::Graphics* g, const std::string& title, const std::string& name,
                    const std::string& description);
