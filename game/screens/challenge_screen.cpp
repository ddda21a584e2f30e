/*
 * Shows the challenge modes as pages of cards, works out which are still locked and starts the one
 * that is clicked. Each row of ChallengeTable has one button, and the row's index serves as the
 * index in mButtons and as the offset in the button id, so the three must stay in step. Locks are
 * derived from the player's trophies and the finished adventure; the constructor disables cards by
 * them, while the tooltip and the unlock animation ask again. The animation is a small state
 * machine that Update drives by a counter.
 */
#include "game/screens/challenge_screen.h"

#include <algorithm>

#include "effects/text/text_table.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"
#include "game/screens/challenge_screen_host.h"
#include "game/screens/new_yarv_button.h"
#include "game/services/tool_tip.h"

namespace
{
constexpr const char* kResourceGroup = "DelayLoad_ChallengeScreen";
constexpr int kCardsPerGridRow = 5;
constexpr Tavo::Color kPageTextColor{255, 240, 0, 255};
constexpr Tavo::Color kPageTextHiliteColor{220, 220, 0, 255};
constexpr Tavo::Color kShownPageTextColor{64, 64, 64, 255};
constexpr Tavo::Color kBackTextColor{42, 42, 90, 255};
constexpr Tavo::Rect kBackButtonRect{18, 568, 111, 26};
// The largest distance the lock is moved either way on each axis.
constexpr float kLockShake = 2.0f;
// Survival trophies that show the endless pool card as next in line, and that open it.
constexpr int32_t kEndlessShownAt = 3;
constexpr int32_t kSurvivalTrophies = 10;
// The puzzle halves: the fourth and later puzzles of a half wait for the finished adventure.
constexpr int32_t kPuzzlesBeforeAdventure = 3;
constexpr int32_t kMaxPuzzleNeed = 9;
// On the survival and mini-game pages the first three cards are open from the start.
constexpr int32_t kOpenFromStart = 3;

// A run of consecutive game modes from the first puzzle to the endless one, which closes the run.
// Offsets within it are used as puzzle numbers, so the modes must stay contiguous and in playing
// order.
struct PuzzleHalf
{
    int32_t first;
    int32_t endless;
};
constexpr PuzzleHalf kVaseBreakerHalf{GAMEMODE_SPOOKY_POTS_1, GAMEMODE_SPOOKY_POTS_ENDLESS};
constexpr PuzzleHalf kZombieSideHalf{GAMEMODE_I_ZOMBIE_1, GAMEMODE_I_ZOMBIE_ENDLESS};

// Both ends count, so the endless mode belongs to its half.
bool InHalf(const PuzzleHalf& half, int32_t mode)
{
    return mode >= half.first && mode <= half.endless;
}

// The card's number on its page, read row by row: row 1, column 2 is 1 * 5 + 2 = 7. The unlocking
// order follows it.
int32_t Position(const ChallengeDefinition& row)
{
    return row.mRow * kCardsPerGridRow + row.mCol;
}
} // namespace

// The order matters: the resource group comes first because the buttons take their pictures and
// fonts from it, and the unlock animation comes last, once the cards and the page are settled.
ChallengeScreen::ChallengeScreen(ChallengeScreenHost& host, int32_t page) : mHost(host), mPage(page)
{
    clearBeforeDraw = false;
    mHost.LoadResourceGroup(kResourceGroup);

    mBackButton = MakeNewButton(CHALLENGE_BUTTON_BACK, this, "[BACK_TO_MENU]", FONT_FENWABEX12,
                                IMAGE_SEEDCHOOSER_BUTTON2, IMAGE_SEEDCHOOSER_BUTTON2_GLOW,
                                IMAGE_SEEDCHOOSER_BUTTON2_GLOW);
    mBackButton->mTextDownOffsetX = 1;
    mBackButton->mTextDownOffsetY = 1;
    mBackButton->colors[Tavo::BUTTONCOLOR_LABEL] = kBackTextColor;
    mBackButton->colors[Tavo::BUTTONCOLOR_LABEL_HILITE] = kBackTextColor;
    mBackButton->Resize(kBackButtonRect.x, kBackButtonRect.y, kBackButtonRect.width, kBackButtonRect.height);

    // A button is made for every page, though UpdatePageButtons decides which of them can be seen.
    for (int p = 0; p < kNumPages; ++p)
    {
        auto button = std::make_unique<Tavo::ButtonWidget>(CHALLENGE_BUTTON_PAGE + p, this);
        button->doFinger = true;
        button->label = p == CHALLENGE_PAGE_LIMBO ? mHost.GetString("LIMBO_PAGE_BUTTON", "Limbo Page")
                                                  : TranslateWithInt("[PAGE_X]", "{PAGE}", p);
        button->buttonImage = IMAGE_BLANK;
        button->overImage = IMAGE_BLANK;
        button->downImage = IMAGE_BLANK;
        button->SetFont(FONT_FENWABEX12);
        button->colors[Tavo::BUTTONCOLOR_LABEL] = kPageTextColor;
        button->colors[Tavo::BUTTONCOLOR_LABEL_HILITE] = kPageTextHiliteColor;
        button->Resize(kPageButtonX + kPageButtonPitch * p, kPageButtonY, kPageButtonWidth, kPageButtonHeight);
        mPageButtons[size_t(p)] = std::move(button);
    }

    // Cards of all pages are made at once and in table order, and turning a page only changes
    // which are visible. Leaving a row out here would shift the indices of all that follow.
    for (size_t k = 0; k < ChallengeTable.size(); ++k)
    {
        const ChallengeDefinition& row = ChallengeTable[k];
        auto button = std::make_unique<Tavo::ButtonWidget>(CHALLENGE_BUTTON_MODE + int(k), this);
        // The screen draws the card itself.
        button->btnNoDraw = true;
        button->doFinger = true;
        const bool survival = row.mPage == CHALLENGE_PAGE_SURVIVAL;
        const int top = survival ? kSurvivalCardY : kCardY;
        const int pitch = survival ? kSurvivalCardPitchY : kCardPitchY;
        button->Resize(kCardX + kCardPitchX * row.mCol, top + pitch * row.mRow, kCardWidth, kCardHeight);
        // Uses the real need rather than the shown one, so the endless survival card stays
        // disabled while it is displayed as next in line.
        if (MoreTrophiesNeeded(int32_t(k)) != 0)
        {
            button->SetDisabled(true);
            button->doFinger = false;
        }
        mButtons.push_back(std::move(button));
    }

    mToolTip = MakeToolTip();
    mToolTip->mCenter = true;
    mToolTip->mVisible = false;
    UpdatePageButtons();
    StartMusic();
    StartUnlockAnimationOfNews();
}

ChallengeScreen::~ChallengeScreen()
{
    // The buttons belong to smart pointers of this class, so they leave the widget tree before
    // they are freed; otherwise the tree would point at deleted widgets.
    RemoveAllWidgets(false, false);
    mToolTip.reset();
    mButtons.clear();
    for (auto& button : mPageButtons)
        button.reset();
    mBackButton.reset();
}

void ChallengeScreen::StartMusic()
{
    MusicPlayer* music = mHost.GetMusicPlayer();
    // The chooser's tune goes on unless it already plays; a song that failed to load keeps it off.
    if (music != nullptr)
        music->StartTune(MUSIC_TUNE_CHOOSE_SEEDS, GetTuneStartOrder(MUSIC_TUNE_CHOOSE_SEEDS));
}

// Plays the animation for a page with something new and clears that page's flag, so the same news
// is not animated on the next visit.
void ChallengeScreen::StartUnlockAnimationOfNews()
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return;
    if (mPage == CHALLENGE_PAGE_SURVIVAL && profile->mHasNewSurvival != 0)
    {
        StartUnlockAnimation(CHALLENGE_PAGE_SURVIVAL, false);
        profile->mHasNewSurvival = 0;
    }
    else if (mPage == CHALLENGE_PAGE_CHALLENGE && profile->mHasNewMiniGame != 0)
    {
        StartUnlockAnimation(CHALLENGE_PAGE_CHALLENGE, false);
        profile->mHasNewMiniGame = 0;
    }
    else if (mPage == CHALLENGE_PAGE_PUZZLE && profile->mHasNewSpookyPots != 0)
    {
        // One half a visit: the other's news waits for the next.
        StartUnlockAnimation(CHALLENGE_PAGE_PUZZLE, false);
        profile->mHasNewSpookyPots = 0;
    }
    else if (mPage == CHALLENGE_PAGE_PUZZLE && profile->mHasNewIZombie != 0)
    {
        StartUnlockAnimation(CHALLENGE_PAGE_PUZZLE, true);
        profile->mHasNewIZombie = 0;
    }
}

// Without a player the adventure counts as unfinished.
bool ChallengeScreen::AdventureFinished() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    return profile != nullptr && profile->FinishedAdventure() > 0;
}

int32_t ChallengeScreen::TrophiesOnPage(int32_t page) const
{
    return CountTrophiesOnPage(mHost.GetProfile(), page);
}

// Gives 0 for an open card, otherwise how far it is from opening. Puzzles are settled within their
// half; the other pages go by the card's position, with stricter rules until the adventure is
// finished. A result of 1 marks the next card in line, and before the adventure is finished 1 and
// 2 can be mere ranks rather than trophy counts.
int32_t ChallengeScreen::MoreTrophiesNeeded(int32_t rowIndex) const
{
    const ChallengeDefinition& row = ChallengeTable[size_t(rowIndex)];
    const int32_t mode = row.mChallengeMode;
    const PlayerProfile* profile = mHost.GetProfile();
    const bool finished = AdventureFinished();
    for (const PuzzleHalf& half : {kVaseBreakerHalf, kZombieSideHalf})
    {
        if (!InHalf(half, mode))
            continue;
        int32_t held = 0;
        // Stops short of the endless mode, so a trophy there would not count towards opening the
        // half.
        for (int32_t other = half.first; other < half.endless; ++other)
            held += HasTrophyForMode(profile, other) ? 1 : 0;
        const int32_t fourth = half.first + kPuzzlesBeforeAdventure;
        // With three puzzles won, the adventure is what holds the rest back: the fourth is
        // reported as next in line, those after it as farther off.
        if (mode >= fourth && !finished && held >= kPuzzlesBeforeAdventure)
            return mode == fourth ? 1 : 2;
        // Each trophy opens one more puzzle. With 2 held, the third (offset 2) gives 0 and is
        // open, the fourth gives 1 and the fifth 2. Puzzles already passed would come out negative
        // and are raised to 0.
        return std::clamp(mode - half.first - held, 0, kMaxPuzzleNeed);
    }

    const int32_t position = Position(row);
    const bool openingPage = row.mPage == CHALLENGE_PAGE_SURVIVAL || row.mPage == CHALLENGE_PAGE_CHALLENGE;
    // Before the adventure is finished, trophies do not help here: positions 0 to 2 are open, 3 is
    // next in line and later ones are farther off.
    if (openingPage && !finished)
        return position < kOpenFromStart ? 0 : position == kOpenFromStart ? 1 : 2;
    if (row.mPage == CHALLENGE_PAGE_LIMBO)
        return 0;
    int32_t held = TrophiesOnPage(row.mPage);
    // The endless card ignores its position and waits for ten trophies: with 7 held it needs 3.
    if (IsSurvivalEndlessMode(mode))
        return std::max(0, kSurvivalTrophies - held);
    if (openingPage)
        held += kOpenFromStart;
    // On an opening page two trophies give held = 5, so positions 0 to 4 are open, position 5
    // needs 1 and position 6 needs 2.
    return position >= held ? position - held + 1 : 0;
}

// Differs from the real need for the endless survival alone: with 7 to 9 trophies and the
// adventure finished it answers 1, so the card appears as next in line. At ten the trophy test
// fails and the real need of 0 is returned.
int32_t ChallengeScreen::ShownTrophiesNeeded(int32_t rowIndex) const
{
    const int32_t need = MoreTrophiesNeeded(rowIndex);
    const int32_t mode = ChallengeTable[size_t(rowIndex)].mChallengeMode;
    if (IsSurvivalEndlessMode(mode) && need <= kEndlessShownAt &&
        TrophiesOnPage(CHALLENGE_PAGE_SURVIVAL) < kSurvivalTrophies && AdventureFinished())
        return 1;
    return need;
}

// secondHalf matters only on the puzzle page, where it selects the half to search. If no card
// qualifies, mUnlockChallengeIndex keeps its earlier value.
void ChallengeScreen::StartUnlockAnimation(int32_t page, bool secondHalf)
{
    mUnlockStateCounter = kShakeUpdates;
    mUnlockState = UNLOCK_SHAKING;
    const PuzzleHalf& half = secondHalf ? kZombieSideHalf : kVaseBreakerHalf;
    for (size_t k = 0; k < ChallengeTable.size(); ++k)
    {
        const ChallengeDefinition& row = ChallengeTable[k];
        if (row.mPage != page)
            continue;
        if (page == CHALLENGE_PAGE_PUZZLE && !InHalf(half, row.mChallengeMode))
            continue;
        // The newly opened card is the last open one in table order.
        if (ShownTrophiesNeeded(int32_t(k)) <= 0)
            mUnlockChallengeIndex = int32_t(k);
    }
}

// Has to run after each change of mPage or mLimboPageRevealed, since visibility is not worked out
// anywhere else.
void ChallengeScreen::UpdatePageButtons()
{
    for (size_t k = 0; k < mButtons.size(); ++k)
        mButtons[k]->SetVisible(ChallengeTable[k].mPage == mPage);
    for (int p = 0; p < kNumPages; ++p)
    {
        Tavo::ButtonWidget& button = *mPageButtons[size_t(p)];
        // Only the limbo page's button can become visible, and not before it has been revealed.
        button.SetVisible(p == CHALLENGE_PAGE_LIMBO && mLimboPageRevealed);
        button.SetDisabled(p == mPage);
        button.colors[Tavo::BUTTONCOLOR_LABEL] = p == mPage ? kShownPageTextColor : kPageTextColor;
    }
}

// Adding lends the buttons to the widget tree; ownership stays here, and RemovedFromManager takes
// the same set out again.
void ChallengeScreen::AddedToManager(Tavo::WidgetManager* manager)
{
    Tavo::Widget::AddedToManager(manager);
    AddWidget(mBackButton.get());
    for (auto& button : mPageButtons)
        AddWidget(button.get());
    for (auto& button : mButtons)
        AddWidget(button.get());
}

void ChallengeScreen::RemovedFromManager(Tavo::WidgetManager* manager)
{
    Tavo::Widget::RemovedFromManager(manager);
    RemoveWidget(mBackButton.get());
    for (auto& button : mPageButtons)
        RemoveWidget(button.get());
    for (auto& button : mButtons)
        RemoveWidget(button.get());
}

// Steps the unlock animation from shaking to opening to off, each stage lasting until the counter
// reaches 0.
void ChallengeScreen::Update()
{
    Tavo::Widget::Update();
    UpdateToolTip();
    // Counted down before the state is checked: a shake of n updates jolts the lock n - 1 times,
    // and the nth update opens it.
    if (mUnlockStateCounter > 0)
        --mUnlockStateCounter;
    if (mUnlockState == UNLOCK_SHAKING)
    {
        if (mUnlockStateCounter != 0)
        {
            // Subtracting half the range centres the jolt on zero, so the lock moves both ways.
            mLockShakeX = RandomFloat(2 * kLockShake) - kLockShake;
            mLockShakeY = RandomFloat(2 * kLockShake) - kLockShake;
        }
        else
        {
            mHost.PlaySoundEffect(SFX_PAPER);
            // Puts the lock back in its place, or it would open at the offset of the last jolt.
            mLockShakeX = 0.0f;
            mLockShakeY = 0.0f;
            mUnlockState = UNLOCK_OPENING;
            mUnlockStateCounter = kOpenUpdates;
        }
    }
    else if (mUnlockState == UNLOCK_OPENING && mUnlockStateCounter == 0)
    {
        mUnlockState = UNLOCK_OFF;
        mUnlockStateCounter = 0;
        // -1 stands for no card being animated.
        mUnlockChallengeIndex = -1;
    }
    MarkDirty();
}

// Looks for the locked card under the pointer and explains what opens it. The first match ends the
// search; with no match the tip is hidden.
void ChallengeScreen::UpdateToolTip()
{
    if (!mHost.IsPointerInActiveWindow())
    {
        mToolTip->mVisible = false;
        return;
    }
    const int32_t mouseX = mHost.GetMouseX();
    const int32_t mouseY = mHost.GetMouseY();
    const bool finished = AdventureFinished();
    for (size_t k = 0; k < mButtons.size(); ++k)
    {
        const Tavo::ButtonWidget& button = *mButtons[k];
        // Only cards next in line get a tip. Those with a shown need above 1 are passed over, as
        // are enabled cards and those of other pages.
        if (!button.visible || !button.disabled || !button.Contains(mouseX, mouseY) ||
            ShownTrophiesNeeded(int32_t(k)) > 1)
            continue;
        mToolTip->mX = button.x + button.width / 2;
        mToolTip->mY = button.y;
        if (MoreTrophiesNeeded(int32_t(k)) <= 0)
            continue;
        const ChallengeDefinition& row = ChallengeTable[k];
        const int32_t mode = row.mChallengeMode;
        const char* text = nullptr;
        if (row.mPage == CHALLENGE_PAGE_PUZZLE)
        {
            // Checking the fourth puzzle is enough: until the adventure is finished, later puzzles
            // have a need of at least 2 and were passed over above.
            const bool waitsForAdventure =
                (mode == kVaseBreakerHalf.first + kPuzzlesBeforeAdventure ||
                 mode == kZombieSideHalf.first + kPuzzlesBeforeAdventure) && !finished;
            text = waitsForAdventure                  ? "[FINISH_ADVENTURE_TOOLTIP]"
                   : InHalf(kVaseBreakerHalf, mode) ? "[ONE_MORE_SPOOKY_POTS_TOOLTIP]"
                                                      : "[ONE_MORE_IZOMBIE_TOOLTIP]";
        }
        else if (!finished)
        {
            text = "[FINISH_ADVENTURE_TOOLTIP]";
        }
        else if (IsSurvivalEndlessMode(mode))
        {
            text = "[10_SURVIVAL_TOOLTIP]";
        }
        else
        {
            text = row.mPage == CHALLENGE_PAGE_SURVIVAL ? "[ONE_MORE_SURVIVAL_TOOLTIP]" : "[ONE_MORE_CHALLENGE_TOOLTIP]";
        }
        mToolTip->mLabel = LookupText(text);
        // The size depends on the label, so it is computed after the text is set.
        mToolTip->CalculateSize();
        mToolTip->mVisible = true;
        return;
    }
    mToolTip->mVisible = false;
}

void ChallengeScreen::KeyDown(int key)
{
    // Goes straight to the release handler, so the click sound of ButtonPress is not played.
    if (key == Tavo::kKeyEscape)
        ButtonDepress(CHALLENGE_BUTTON_BACK);
}

// Reveals the limbo page after kLimboClicks presses in quick succession, wherever on the screen
// they fall. Once revealed it stays so for the life of this screen, and counting stops.
void ChallengeScreen::MouseDownDispatch(int mouseX, int mouseY, int clickCode)
{
    Tavo::Widget::MouseDownDispatch(mouseX, mouseY, clickCode);
    if (mLimboPageRevealed)
        return;
    const uint32_t now = mHost.GetUpdateCount();
    // The gap is measured from the previous press, not the first. A late press resets the count
    // and is then counted itself, so it starts a new series at 1.
    if (now - mLastClickTick > kLimboClickGap)
        mClickCount = 0;
    ++mClickCount;
    mLastClickTick = now;
    if (mClickCount >= kLimboClicks)
    {
        mLimboPageRevealed = true;
        UpdatePageButtons();
    }
}

void ChallengeScreen::ButtonPress(int)
{
    mHost.PlaySample(SOUND_BUTTONCLICK);
}

// Sorts the id into back, card or page by subtracting each range's base. Cards are tested first,
// so the card ids, one per table row, must not reach into the page ids.
void ChallengeScreen::ButtonDepress(int id)
{
    if (id == CHALLENGE_BUTTON_BACK)
    {
        // The screen only leaves the tree here; it is deleted once this update is over.
        mHost.KillChallengeScreen();
        mHost.ReturnToMainMenu();
        return;
    }
    const int row = id - CHALLENGE_BUTTON_MODE;
    if (row >= 0 && size_t(row) < ChallengeTable.size())
    {
        mHost.KillChallengeScreen();
        // A locked card does not get this far by mouse, because its button is disabled; no need is
        // checked here.
        mHost.StartGame(ChallengeTable[size_t(row)].mChallengeMode, true);
        return;
    }
    const int page = id - CHALLENGE_BUTTON_PAGE;
    if (page >= 0 && page < kNumPages)
    {
        // Only the page changes: the buttons are kept, and the unlock animation is not started
        // again.
        mPage = page;
        UpdatePageButtons();
    }
}
