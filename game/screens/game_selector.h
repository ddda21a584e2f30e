#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/widgets/button_listener.h"
#include "framework/widgets/widget.h"

class GameSelectorHost;
class GameSelector;
class NewYarvButton;
class AchievementsWidget;
class MorbexWidget;
class ToolTip;
struct Reanimation;
struct ParticleSystem;

enum SelectorAnimState : int32_t
{
    SELECTOR_OPEN = 0,
    SELECTOR_NEW_USER = 1,
    SELECTOR_SHOW_SIGN = 2,
    SELECTOR_IDLE = 3,
};

enum SelectorButtonId : int32_t
{
    SELECTOR_BUTTON_ADVENTURE = 100,
    SELECTOR_BUTTON_MINIGAMES = 101,
    SELECTOR_BUTTON_PUZZLE = 102,
    SELECTOR_BUTTON_OPTIONS = 103,
    SELECTOR_BUTTON_HELP = 104,
    SELECTOR_BUTTON_QUIT = 105,
    SELECTOR_BUTTON_CHANGE_USER = 106,
    SELECTOR_BUTTON_STORE = 107,
    SELECTOR_BUTTON_ALMANAC = 108,
    SELECTOR_BUTTON_ZEN_GARDEN = 109,
    SELECTOR_BUTTON_SURVIVAL = 110,
    SELECTOR_BUTTON_MORBEX = 111,
    SELECTOR_BUTTON_ACHIEVEMENTS = 112,
};

// Draws the menu's overlay parts above the menu's buttons: the overlay is the menu's last child.
class GameSelectorOverlay : public Tavo::Widget
{
public:
    explicit GameSelectorOverlay(GameSelector* parent);
    void Draw(Tavo::Graphics* g) override;

    GameSelector* mParent;
};

// The main menu: a graveyard scene played by the selector animation, four tombstones that start
// the game modes, wooden signs with the player's name and the smaller buttons around them.
// Effects are kept by id in the effect pools; a stale id is skipped.
class GameSelector : public Tavo::Widget, public Tavo::ButtonListener
{
public:
    static constexpr int kNumClouds = 6;
    static constexpr int kNumFlowers = 3;
    static constexpr int kNumButtons = 13;
    // Updates a slide to the achievements page or the avatar editor takes.
    static constexpr int32_t kSlideUpdates = 75;
    // Updates from the adventure button's release to the launch of the game.
    static constexpr int32_t kAdventureLaunchCounter = 450;
    // The pace of the selector animation's clips and of a cloud's crossing.
    static constexpr float kSelectorFps = 30.0f;
    static constexpr float kCloudRate = 0.5f;

    explicit GameSelector(GameSelectorHost& host);
    ~GameSelector() override;

    void SyncProfile(bool showLoading);
    void UpdateButtonStates();
    void StartTrophySparkle();
    void PlaceButtonAtTrack(NewYarvButton* button, const char* trackName, int32_t offsetX, int32_t offsetY);
    void ClickedAdventure();
    // The avatar button: the terms first for a player who has not accepted them, else the editor.
    void OpenAvatarEditor();

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void OrderInManagerChanged() override;
    // Called by the overlay widget, above the buttons; the widget overlay hooks stay as they are.
    using Tavo::Widget::DrawOverlay;
    void DrawOverlay(Tavo::Graphics* g);
    void KeyChar(char c) override;
    void KeyDown(int key) override;
    void MouseDownDispatch(int mouseX, int mouseY, int clickCode) override;

    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;

    // The thirteen buttons in field order; null entries never occur once built.
    std::array<NewYarvButton*, kNumButtons> Buttons() const;
    Reanimation* FindSelectorReanim() const;

    GameSelectorHost& mHost;
    std::unique_ptr<NewYarvButton> mAdventureButton;
    std::unique_ptr<NewYarvButton> mMinigameButton;
    std::unique_ptr<NewYarvButton> mPuzzleButton;
    std::unique_ptr<NewYarvButton> mOptionsButton;
    std::unique_ptr<NewYarvButton> mQuitButton;
    std::unique_ptr<NewYarvButton> mHelpButton;
    std::unique_ptr<NewYarvButton> mStoreButton;
    std::unique_ptr<NewYarvButton> mAlmanacButton;
    std::unique_ptr<NewYarvButton> mZenGardenButton;
    std::unique_ptr<NewYarvButton> mSurvivalButton;
    std::unique_ptr<NewYarvButton> mChangeUserButton;
    std::unique_ptr<NewYarvButton> mMorbexButton;
    std::unique_ptr<NewYarvButton> mAchievementButton;
    std::unique_ptr<GameSelectorOverlay> mOverlayWidget;
    bool mStartingGame = false;
    int32_t mStartingGameCounter = 0;
    bool mMinigamesLocked = true;
    bool mPuzzleLocked = true;
    bool mSurvivalLocked = true;
    bool mShowStartButton = true;
    uint32_t mTrophyParticleId = 0;
    uint32_t mSelectorReanimId = 0;
    std::array<uint32_t, kNumClouds> mCloudReanimIds{};
    std::array<int32_t, kNumClouds> mCloudCounters{};
    std::array<uint32_t, kNumFlowers> mFlowerReanimIds{};
    uint32_t mLeafReanimId = 0;
    uint32_t mHandReanimId = 0;
    int32_t mLeafCounter = 0;
    SelectorAnimState mSelectorState = SELECTOR_OPEN;
    int32_t mLevel = 1;
    bool mLoading = false;
    std::unique_ptr<ToolTip> mToolTip;
    bool mHasTrophy = false;
    int32_t mSlideCounter = 0;
    int32_t mStartX = 0;
    int32_t mStartY = 0;
    int32_t mDestX = 0;
    int32_t mDestY = 0;
    // Right of the menu; a top-level widget of the manager while the menu is in it.
    std::unique_ptr<MorbexWidget> mMorbexWidget;
    // Below the menu; a top-level widget of the manager while the menu is in it.
    std::unique_ptr<AchievementsWidget> mAchievementsWidget;

private:
    void MakeButtons();
    void StartMenuMusic();
    void UpdateOpenState(Reanimation& selector);
    void UpdateClouds();
    void UpdateGrass(Reanimation& selector);
    void UpdateTrophyToolTip();
    void UpdateSlide();
    void PlaceButtons();
    void LaunchAdventure();
    void ShowQuitDialog();
    void ShowLockedMessage(int id);
    void HandleTypedPhrase(int key);
    void ApplyCheatUnlockAll();
    void DrawLevelNumber(Tavo::Graphics* g, const Reanimation& selector);
    // The speech bubble with a water drop beside the garden button while a garden plant is thirsty.
    void DrawGardenHint(Tavo::Graphics* g) const;
    bool IsLocked(int id) const;
    // Null without a sparkle, or once the particle pool has let it go.
    ParticleSystem* FindTrophySparkle() const;
    // The track's image, where the track exists: an image set by a missing name would land on
    // track 0.
    static void SetTrackImageIfPresent(Reanimation& reanim, const char* trackName, Tavo::Image* image);
    // Kills the menu's animations and the sparkle; each id is cleared.
    void KillEffects();
};

// Readies a new selector animation for the menu's opening: the opening clip once at its own pace,
// the flowers and leaves hidden (they play as animations of their own), the background drawn first
// and the sign's last frame as the base pose.
void StartSelectorOpening(Reanimation& selector);

// The money the debug key 'u' adds.
inline constexpr int32_t kCheatMoney = 50000;
