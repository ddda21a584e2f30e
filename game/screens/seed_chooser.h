#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/widgets/widget.h"
#include "game/board/seed_chooser_view.h"

class Board;
class GameButton;
class SeedChooserHost;
class ToolTip;

enum ChosenSeedState : int32_t
{
    SEED_FLYING_TO_BANK = 0,
    SEED_IN_BANK = 1,
    SEED_FLYING_TO_CHOOSER = 2,
    SEED_IN_CHOOSER = 3,
    // Only the imitater, while it copies nothing: its button stands in the grid instead.
    SEED_PACKET_HIDDEN = 4,
};

// Why a seed does not suit the level; any bit makes its packet grey.
enum SeedNotRecommendedFlags : int32_t
{
    NOT_RECOMMENDED_NONE = 0,
    NOT_RECOMMENDED_NOCTURNAL = 1,
    NOT_RECOMMENDED_NEEDS_POOL = 2,
    NOT_RECOMMENDED_NEEDS_GRAVES = 4,
    NOT_RECOMMENDED_NEEDS_FOG = 8,
    NOT_RECOMMENDED_NEEDS_ROOF = 16,
    NOT_RECOMMENDED_NOT_ON_ROOF = 32,
    NOT_RECOMMENDED_AT_NIGHT = 128,
};

enum SeedChooserButtonId : int32_t
{
    SEED_CHOOSER_BUTTON_START = 100,
    SEED_CHOOSER_BUTTON_VIEW_ZIRO = 102,
    SEED_CHOOSER_BUTTON_ALMANAC = 103,
    SEED_CHOOSER_BUTTON_MENU = 104,
    SEED_CHOOSER_BUTTON_STORE = 105,
    SEED_CHOOSER_BUTTON_IMITATER = 106,
};

// The chooser's record of one seed type: where its packet is, where it flies and whether it is in
// the bank. Positions are the chooser's coordinates; a packet is 50 by 70.
struct ChosenSeed
{
    int32_t mX;
    int32_t mY;
    int32_t mTimeStartMotion;
    int32_t mTimeEndMotion;
    int32_t mStartX;
    int32_t mStartY;
    int32_t mEndX;
    int32_t mEndY;
    int32_t mSeedType;
    ChosenSeedState mSeedState;
    int32_t mSeedIndexInBank;
    bool mRefreshing;
    int32_t mRefreshCounter;
    int32_t mImitaterType;
    bool mGuidePicked;
};

// The screen where the player picks the level's seed packets: a grid of every plant he owns below
// the board's seed bank. Packets fly between the grid and the bank; the start button checks the
// choice and hands it to the bank, which lets the level's intro go on. Made and removed by the
// application; the intro slides it in and out through its view.
class SeedChooserScreen : public Tavo::Widget, public SeedChooserView
{
public:
    static constexpr int32_t kNumChosenSeeds = 53;
    // The seed types the chooser shows: every plant up to the imitater.
    static constexpr int32_t kNumChooserSeeds = 49;
    static constexpr int32_t kPacketWidth = 50;
    static constexpr int32_t kPacketHeight = 70;
    static constexpr int32_t kPickFlightUpdates = 25;
    static constexpr int32_t kShiftFlightUpdates = 15;
    static constexpr int32_t kGuideWarningBlink = 70;

    SeedChooserScreen(SeedChooserHost& host);
    ~SeedChooserScreen() override;
    SeedChooserScreen(const SeedChooserScreen&) = delete;
    SeedChooserScreen& operator=(const SeedChooserScreen&) = delete;

    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void MouseDownDispatch(int x, int y, int clickCode) override;
    void MouseUpDispatch(int x, int y, int clickCode) override;
    // Its buttons and the packets a click takes or gives back.
    void GetClickAreas(std::vector<Tavo::ClickArea>& areas) const override;
    void KeyDown(int key) override;
    void KeyChar(char c) override;
    virtual void ButtonDepress(int id);

    // What the board sees of it (seed_chooser.cpp).
    bool IsChooserVisible() const override;
    bool ChooserContains(int32_t x, int32_t y) const override;
    bool IsMouseOverSideButton() const override;
    bool HasStoreOrAlmanacButton() const override;
    bool HasImitaterButton() const override;
    void SetChooserMouseVisible(bool visible) override;
    void MoveChooserTo(int32_t y) override;
    GameButton& GetChooserMenuButton() override;
    void FocusChooser(Tavo::WidgetManager& manager) override;
    void BringChooserToFront() override;

    // Layout and records (seed_chooser.cpp).
    void GetSeedPositionInChooser(int32_t seedType, int32_t& x, int32_t& y) const;
    // The grid shows the sixth row, which holds the upgrade plants.
    bool HasSixRows() const;
    void GetBankSlotPosition(int32_t slot, int32_t& x, int32_t& y) const;
    // The seed whose packet box holds the point; -1 when none, or while the screen ignores the mouse.
    int32_t SeedHitTest(int32_t x, int32_t y) const;
    void UpdateCursor();
    void UpdateImitaterButton();
    // A purchase made from the chooser: packets go to their places again (a sixth row may have
    // appeared) and the buttons follow the bank.
    void UpdateAfterPurchase();
    bool IsBankFull() const;
    // Sends a packet from where it stands to the next free bank slot.
    void FlyToBank(ChosenSeed& seed);
    // Lands every packet in flight at once.
    void LandFlyingSeeds();
    // The view-ziro hold at its click point: a click or key moves it on.
    void EndViewZiroHold() override;
    // The view-ziro sequence is in its hold (timer 101 to 250).
    bool IsViewZiroHolding() const;

    // The rules that judge a choice (seed_chooser_rules.cpp).
    int32_t SeedNotRecommended(int32_t seedType) const;
    static bool IsForbiddenInLastStand(int32_t seedType);
    // In the last stand, one of the sun and aquatic seeds that level forbids.
    bool IsSeedForbidden(int32_t seedType) const;
    bool IsSeedChosen(int32_t seedType) const;
    int32_t FindSeedInBank(int32_t slot) const;
    void UpdateToolTip();
    void GuidePickSeeds();
    void OnStartButton();
    bool ShowRepickWarning(const std::string& text);
    bool CheckUpgradeHasBase(int32_t upgrade, int32_t base);
    void CloseSeedChooser();
    // The chooser tune plays again after a nested screen.
    void RestoreChooserTune();

    SeedChooserHost& mHost;
    std::unique_ptr<GameButton> mStartButton;
    std::unique_ptr<GameButton> mViewZiroButton;
    std::unique_ptr<GameButton> mStoreButton;
    std::unique_ptr<GameButton> mAlmanacButton;
    std::unique_ptr<GameButton> mMenuButton;
    std::unique_ptr<GameButton> mImitaterButton;
    std::array<ChosenSeed, kNumChosenSeeds> mChosenSeeds{};
    Board* mBoard;
    int32_t mSeedChooserAge = 0;
    int32_t mSeedsInFlight = 0;
    int32_t mSeedsInBank = 0;
    std::unique_ptr<ToolTip> mToolTip;
    int32_t mToolTipSeed = -1;
    int32_t mLastMouseX = -1;
    int32_t mLastMouseY = -1;
    int32_t mViewZiro = 0;
    int32_t mViewZiroTimer = 0;

private:
    void MakeButtons();
    void UpdateViewZiro();
    void UpdateFlights();
    void LandSeed(ChosenSeed& seed);
    void SendBack(ChosenSeed& seed);
    void SetStartEnabled(bool enabled);
    bool MouseDownOnPreviewZombie(int32_t x, int32_t y);
    bool IsGuideReplay() const;
    int32_t NumBankSlots() const;
    // A nested wait ended: false when the program is closing or this chooser was killed meanwhile.
    bool StillCurrent() const;
    // The level's waves bring a balloon zombie; a cactus or cattail stands, or one (or a blover)
    // is chosen.
    bool HasBalloonInWaves() const;
    bool HasFlyerDefence() const;
    void DrawPacket(Tavo::Graphics* g, const ChosenSeed& seed, float x, float y, int32_t grey) const;
};
