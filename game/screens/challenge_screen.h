#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/button_listener.h"
#include "framework/widgets/widget.h"

class ChallengeScreenHost;
class NewYarvButton;
class ToolTip;
namespace Tavo
{
class ButtonWidget;
}

enum UnlockState : int32_t
{
    UNLOCK_OFF = 0,
    UNLOCK_SHAKING = 1,
    UNLOCK_OPENING = 2,
};

enum ChallengeButtonId : int32_t
{
    CHALLENGE_BUTTON_BACK = 100,
    // Plus the challenge table's row.
    CHALLENGE_BUTTON_MODE = 200,
    // Plus the page.
    CHALLENGE_BUTTON_PAGE = 300,
};

// A card's name as it is drawn: one line below the threshold of code points (counted up to the first
// malformed sequence), else broken at the first space from the split point on (the first space at
// all, else nowhere); a name that cannot be broken is one line at the place of the first of two.
struct ChallengeNameLines
{
    bool twoLines = false;
    std::string first;
    std::string second;
};
// splitAt: the code point the break is looked for from, below 0 for half the name less one.
ChallengeNameLines SplitChallengeName(const std::string& name, int threshold, int splitAt);

// The full-screen chooser of the modes outside the adventure, one page at a time: a card per row of
// the challenge table with its thumbnail, name and the player's trophy or record. Cards not yet
// earned are locked when they are next in line (with a tooltip saying what is missing) or hidden
// behind a blank card; a card a won level has just opened plays the unlock animation. Which cards
// are open is fixed when the screen is made; drawing and tooltips read the player every frame.
class ChallengeScreen : public Tavo::Widget, public Tavo::ButtonListener
{
public:
    static constexpr int kNumPages = 4;
    static constexpr int32_t kShakeUpdates = 100;
    static constexpr int32_t kOpenUpdates = 50;
    // Background clicks, each within this many updates of the previous one, that reveal the limbo
    // page.
    static constexpr int32_t kLimboClicks = 5;
    static constexpr uint32_t kLimboClickGap = 20;
    // The cards' grid and the page buttons below it, which stand partly over the bottom row's
    // cards: their faces must stay clear there.
    static constexpr int kCardX = 38;
    static constexpr int kCardPitchX = 155;
    static constexpr int kCardY = 93;
    static constexpr int kCardPitchY = 119;
    // The survival page has three rows only, spread further apart.
    static constexpr int kSurvivalCardY = 125;
    static constexpr int kSurvivalCardPitchY = 145;
    static constexpr int kCardWidth = 104;
    static constexpr int kCardHeight = 115;
    static constexpr int kPageButtonX = 200;
    static constexpr int kPageButtonPitch = 100;
    static constexpr int kPageButtonY = 540;
    static constexpr int kPageButtonWidth = 100;
    static constexpr int kPageButtonHeight = 75;

    ChallengeScreen(ChallengeScreenHost& host, int32_t page);
    ~ChallengeScreen() override;

    // 0 open, 1 next in line, 2 or more hidden; never negative.
    int32_t MoreTrophiesNeeded(int32_t row) const;
    // What the drawing and the tooltip use: an endless survival card shows as next in line once
    // seven of the ten survival trophies are held.
    int32_t ShownTrophiesNeeded(int32_t row) const;
    void StartUnlockAnimation(int32_t page, bool secondHalf);
    void UpdatePageButtons();
    void DrawButton(Tavo::Graphics* g, int32_t row);
    void UpdateToolTip();

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void KeyDown(int key) override;
    void MouseDownDispatch(int mouseX, int mouseY, int clickCode) override;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    ChallengeScreenHost& mHost;
    std::unique_ptr<NewYarvButton> mBackButton;
    std::array<std::unique_ptr<Tavo::ButtonWidget>, kNumPages> mPageButtons;
    std::vector<std::unique_ptr<Tavo::ButtonWidget>> mButtons;
    std::unique_ptr<ToolTip> mToolTip;
    int32_t mPage;
    UnlockState mUnlockState = UNLOCK_OFF;
    int32_t mUnlockStateCounter = 0;
    int32_t mUnlockChallengeIndex = -1;
    float mLockShakeX = 0.0f;
    float mLockShakeY = 0.0f;
    bool mLimboPageRevealed = false;
    int32_t mClickCount = 0;
    uint32_t mLastClickTick = 0;

private:
    bool AdventureFinished() const;
    // The page's trophy count, 0 without a player.
    int32_t TrophiesOnPage(int32_t page) const;
    void StartMusic();
    void StartUnlockAnimationOfNews();
    void DrawName(Tavo::Graphics* g, int32_t row, int x, int y, const Tavo::Color& color);
    void DrawRecordOverlay(Tavo::Graphics* g, int32_t row, int x, int y);
};
