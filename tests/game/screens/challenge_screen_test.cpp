/*
 * Tests the challenge selection screen against a fake host that answers its questions and logs
 * what it asks for. Records, the finished count and the host's profile are set first, then a
 * screen is built and its buttons, tooltip, unlock state and the host's logs are read. The order
 * matters, because building a screen can use up the profile's news flags. A second fixture extends
 * the first, draws single cards into a memory image and checks pixels and recorded font calls.
 */
#include "game/screens/challenge_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/button_widget.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/sound_effects.h"
#include "game/data/challenge_table.h"
#include "game/player/player_profile.h"
#include "game/screens/challenge_screen_host.h"
#include "game/services/tool_tip.h"
#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "game/data/resource_globals.h"
#include "tests/support/board_fixture.h"
#include "tests/support/pointer_script.h"
#include "tests/support/recording_widget.h"
#include "tests/support/test_font.h"

namespace
{

using TestSupport::BoardFixture;

// The application's answers recorded: the player, a clock and the pointer the test sets, and the
// screens and sounds the challenge screen asks for.
class FakeChallengeHost : public ChallengeScreenHost
{
public:
    PlayerProfile* GetProfile() const override { return profile; }
    MusicPlayer* GetMusicPlayer() override { return nullptr; }
    // The clock stands still unless a test moves it, which lets the click test choose exact gaps.
    uint32_t GetUpdateCount() const override { return updateCount; }
    bool IsPointerInActiveWindow() const override { return pointerIn; }
    int32_t GetMouseX() const override { return mouseX; }
    int32_t GetMouseY() const override { return mouseY; }
    // Handing back the caller's default leaves the screen with its own built-in settings.
    int32_t GetInteger(const std::string&, int32_t defaultValue) const override { return defaultValue; }
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }
    // Loads, kills, menu returns and game starts share one list, so a test also checks their
    // order, such as "kill" before "start 17 resume".
    void LoadResourceGroup(const std::string& name) override { calls.push_back("load " + name); }
    void PlaySample(int soundId) override { samples.push_back(soundId); }
    void PlaySoundEffect(int32_t kind) override { sounds.push_back(kind); }
    void KillChallengeScreen() override { calls.push_back("kill"); }
    void ReturnToMainMenu() override { calls.push_back("main menu"); }
    void StartGame(GameMode mode, bool resume) override
    {
        calls.push_back("start " + std::to_string(mode) + (resume ? " resume" : ""));
    }

    PlayerProfile* profile = nullptr;
    uint32_t updateCount = 1000;
    bool pointerIn = true;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    std::vector<std::string> calls;
    std::vector<int> samples;
    std::vector<int32_t> sounds;
};

// Subtracts the table's start from the found entry, so the mode must be in the table. A row is not
// simply mode - 1: mode 70 sits in row 69, but mode 72 in row 70.
int32_t RowOf(int32_t mode)
{
    return int32_t(FindChallengeDefinition(mode) - ChallengeTable.data());
}

// Owns the host that the screens refer to, and gives the tests a way to set records, build a
// screen and sum up a card's state in one string.
class ChallengeScreenTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // The text is made from the key itself, so a wrong tooltip names the key that was used
        // instead.
        for (const char* key : {"FINISH_ADVENTURE_TOOLTIP", "ONE_MORE_SPOOKY_POTS_TOOLTIP", "ONE_MORE_IZOMBIE_TOOLTIP",
                                "10_SURVIVAL_TOOLTIP", "ONE_MORE_SURVIVAL_TOOLTIP", "ONE_MORE_CHALLENGE_TOOLTIP"})
            app.SetString(key, std::string("text of ") + key);
        host.profile = profile;
    }

    // Builds a new screen on each call, so changes made to the profile beforehand are seen. The
    // 800 by 600 size matches the picture and the widget manager used further down.
    std::unique_ptr<ChallengeScreen> Make(int32_t page)
    {
        auto screen = std::make_unique<ChallengeScreen>(host, page);
        screen->Resize(0, 0, 800, 600);
        return screen;
    }

    // "open", "blank", or the tooltip of a card next in line.
    std::string Look(int32_t mode)
    {
        const int32_t row = RowOf(mode);
        auto screen = Make(ChallengeTable[size_t(row)].mPage);
        const Tavo::ButtonWidget& button = *screen->mButtons[size_t(row)];
        // The count picks the look: 0 is open, 1 is next in line and more is blank. The button's
        // disabled flag has to agree, and a mismatch returns "unexpected", which equals no
        // expected look and so fails the caller's comparison.
        const int32_t shown = screen->ShownTrophiesNeeded(row);
        if (shown == 0 && !button.disabled && screen->MoreTrophiesNeeded(row) == 0)
            return "open";
        if (shown > 1 && button.disabled)
            return "blank";
        if (shown != 1 || !button.disabled)
            return "unexpected";
        // Points at the middle of the card. The tooltip must then sit at that same x, but at the
        // card's top edge.
        host.mouseX = button.x + button.width / 2;
        host.mouseY = button.y + button.height / 2;
        screen->UpdateToolTip();
        const ToolTip& tip = *screen->mToolTip;
        if (!tip.mVisible || tip.mX != button.x + button.width / 2 || tip.mY != button.y)
            return "next without a tooltip";
        return tip.mLabel;
    }

    // Clears all records before setting the listed ones, so one case leaves nothing behind for the
    // next. Records are indexed by mode, not by table row.
    void SetRecords(const std::vector<std::pair<int32_t, int32_t>>& records, int32_t finished)
    {
        for (int32_t& record : profile->mChallengeRecords)
            record = 0;
        for (auto [mode, record] : records)
            profile->mChallengeRecords[mode] = record;
        profile->FinishedAdventure() = finished;
    }

    FakeChallengeHost host;
};

TEST_F(ChallengeScreenTest, CardsOpenLockOrHideByTheTrophiesHeld)
{
    using Records = std::vector<std::pair<int32_t, int32_t>>;
    const Records vases = {{51, 1}, {52, 1}, {53, 1}};
    const Records fourMiniGames = {{16, 1}, {17, 1}, {18, 1}, {19, 1}};
    // Gives the first survival modes just enough for a trophy: a record of 5 up to mode 5, and 10
    // above it. With held = 7, modes 1 to 5 get 5, and modes 6 and 7 get 10.
    auto survival = [](int held) {
        Records records;
        for (int32_t mode = 1; mode <= held; ++mode)
            records.push_back({mode, mode <= 5 ? 5 : 10});
        return records;
    };
    struct Expect
    {
        int32_t mode;
        const char* look;
    };
    // One player state and the looks expected of some cards in it. Without a profile the records
    // are still written, but the host hides them from the screen.
    struct Case
    {
        const char* name;
        bool withProfile;
        Records records;
        int32_t finished;
        std::vector<Expect> expects;
    };
    // Expect stores only a character pointer, so this string has to outlive the table below that
    // points into it.
    const std::string finish = "text of FINISH_ADVENTURE_TOOLTIP";
    // The cases stand on both sides of a threshold. With six survival trophies mode 10 lacks one
    // and mode 13 is blank; with seven, mode 10 opens and mode 13 shows its tooltip; with ten,
    // mode 13 opens. The last case takes the adventure away again, and mode 13 goes blank in spite
    // of its ten trophies.
    const Case cases[] = {
        {"new player",
         true,
         {},
         0,
         {{1, "open"}, {2, "open"}, {3, "open"}, {4, "text of FINISH_ADVENTURE_TOOLTIP"}, {5, "blank"}, {6, "blank"},
          {13, "blank"}, {16, "open"}, {18, "open"}, {19, "text of FINISH_ADVENTURE_TOOLTIP"}, {20, "blank"},
          {51, "open"}, {52, "text of ONE_MORE_SPOOKY_POTS_TOOLTIP"}, {53, "blank"}, {61, "open"},
          {62, "text of ONE_MORE_IZOMBIE_TOOLTIP"}, {63, "blank"}, {36, "open"}, {11, "open"}, {49, "open"},
          {72, "open"}}},
        {"no player",
         false,
         {},
         0,
         {{3, "open"}, {4, "text of FINISH_ADVENTURE_TOOLTIP"}, {52, "text of ONE_MORE_SPOOKY_POTS_TOOLTIP"}}},
        {"three vase trophies",
         true,
         vases,
         0,
         {{54, "text of FINISH_ADVENTURE_TOOLTIP"}, {55, "blank"}, {59, "blank"}, {60, "blank"}, {61, "open"}}},
        {"three vase trophies, adventure finished",
         true,
         vases,
         1,
         {{54, "open"}, {55, "text of ONE_MORE_SPOOKY_POTS_TOOLTIP"}, {56, "blank"}}},
        {"four mini-game trophies after the finish",
         true,
         fourMiniGames,
         1,
         {{22, "open"}, {23, "text of ONE_MORE_CHALLENGE_TOOLTIP"}, {24, "blank"}, {35, "blank"}}},
        {"six survival trophies", true, survival(6), 1, {{13, "blank"}, {10, "text of ONE_MORE_SURVIVAL_TOOLTIP"}}},
        {"seven survival trophies", true, survival(7), 1, {{13, "text of 10_SURVIVAL_TOOLTIP"}, {10, "open"}}},
        {"ten survival trophies", true, survival(10), 1, {{13, "open"}}},
        {"ten survival trophies, adventure not finished", true, survival(10), 0, {{13, "blank"}, {4, finish.c_str()}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetRecords(c.records, c.finished);
        host.profile = c.withProfile ? profile : nullptr;
        for (const Expect& e : c.expects)
        {
            SCOPED_TRACE(e.mode);
            EXPECT_EQ(Look(e.mode), e.look);
        }
    }
}

TEST_F(ChallengeScreenTest, LockedCardsShowNoHandAndOnlyThePagesCardsShow)
{
    auto screen = Make(CHALLENGE_PAGE_CHALLENGE);
    // Covers the whole table, not just the shown page: there is a button for each row, its id is
    // the base plus the row, and the page only decides whether it is visible.
    for (size_t k = 0; k < ChallengeTable.size(); ++k)
    {
        SCOPED_TRACE(k);
        const Tavo::ButtonWidget& button = *screen->mButtons[k];
        EXPECT_EQ(button.id, CHALLENGE_BUTTON_MODE + int(k));
        EXPECT_EQ(button.visible, ChallengeTable[k].mPage == CHALLENGE_PAGE_CHALLENGE);
        EXPECT_EQ(button.doFinger, !button.disabled);
    }
    EXPECT_EQ(screen->mButtons[size_t(RowOf(19))]->disabled, true);
    // Mode 24 takes column 3, row 1, counted from zero, in a grid that starts at (38, 93) with
    // steps of 155 and 119, which gives (503, 212).
    EXPECT_EQ((Tavo::Rect{screen->mButtons[size_t(RowOf(24))]->x, screen->mButtons[size_t(RowOf(24))]->y, 104, 115}),
              (Tavo::Rect{38 + 155 * 3, 93 + 119, 104, 115}));
    // Mode 13 lies on a grid with other steps: 125 + 145 * 2 = 415. It is compared here although
    // its button belongs to a page that may be hidden.
    EXPECT_EQ(screen->mButtons[size_t(RowOf(13))]->y, 125 + 145 * 2);
    for (const auto& page : screen->mPageButtons)
        EXPECT_FALSE(page->visible);
    // Compares the whole list, so building the screen may load this one group and ask for nothing
    // else.
    EXPECT_EQ(host.calls, std::vector<std::string>{"load DelayLoad_ChallengeScreen"});
}

TEST_F(ChallengeScreenTest, TheUnlockAnimationTakesTheLastOpenCardAndThePaperSoundEndsItsShaking)
{
    // Four trophies after the finish open the cards up to mode 22, which makes 22 the newest open
    // one.
    SetRecords({{16, 1}, {17, 1}, {18, 1}, {19, 1}}, 1);
    profile->mHasNewMiniGame = 1;
    auto screen = Make(CHALLENGE_PAGE_CHALLENGE);
    // The flag is used up while the screen is being built, before the first update.
    EXPECT_EQ(profile->mHasNewMiniGame, 0);
    EXPECT_EQ(screen->mUnlockChallengeIndex, RowOf(22));
    EXPECT_EQ(screen->mUnlockState, UNLOCK_SHAKING);
    // Counting from 1 runs one update fewer than kShakeUpdates, which stops just before the
    // change. The single Update after the checks then plays the sound, resets the shake and starts
    // the opening.
    for (int update = 1; update < ChallengeScreen::kShakeUpdates; ++update)
        screen->Update();
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_LE(std::abs(screen->mLockShakeX), 2.0f);
    screen->Update();
    EXPECT_EQ(host.sounds, std::vector<int32_t>{SFX_PAPER});
    EXPECT_EQ(screen->mUnlockState, UNLOCK_OPENING);
    EXPECT_EQ(screen->mLockShakeX, 0.0f);
    for (int update = 0; update < ChallengeScreen::kOpenUpdates; ++update)
        screen->Update();
    EXPECT_EQ(screen->mUnlockState, UNLOCK_OFF);
    // An index of -1 means that no card is being unlocked.
    EXPECT_EQ(screen->mUnlockChallengeIndex, -1);
}

TEST_F(ChallengeScreenTest, ThePuzzlePageOpensTheVaseHalfFirstAndKeepsTheOtherNewsForTheNextVisit)
{
    // One vase trophy opens mode 52 and two I-zombie trophies open mode 63, so both halves of the
    // page have a newest card to show.
    SetRecords({{51, 1}, {61, 1}, {62, 1}}, 0);
    profile->mHasNewSpookyPots = 1;
    profile->mHasNewIZombie = 1;
    // With both flags set, a screen takes one piece of news and leaves the other flag alone. The
    // second screen finds the I-zombie flag still set, and the third finds nothing to show.
    auto first = Make(CHALLENGE_PAGE_PUZZLE);
    EXPECT_EQ(first->mUnlockChallengeIndex, RowOf(52));
    EXPECT_EQ(profile->mHasNewSpookyPots, 0);
    EXPECT_EQ(profile->mHasNewIZombie, 1);
    auto second = Make(CHALLENGE_PAGE_PUZZLE);
    EXPECT_EQ(second->mUnlockChallengeIndex, RowOf(63));
    EXPECT_EQ(profile->mHasNewIZombie, 0);
    auto third = Make(CHALLENGE_PAGE_PUZZLE);
    EXPECT_EQ(third->mUnlockState, UNLOCK_OFF);
}

TEST_F(ChallengeScreenTest, NewsOfAnotherPageOrWithoutAPlayerStartsNothing)
{
    profile->mHasNewSurvival = 1;
    // These temporary screens belong to other pages, so they must leave the survival flag in place
    // for the survival page to use later.
    EXPECT_EQ(Make(CHALLENGE_PAGE_CHALLENGE)->mUnlockState, UNLOCK_OFF);
    EXPECT_EQ(Make(CHALLENGE_PAGE_LIMBO)->mUnlockState, UNLOCK_OFF);
    EXPECT_EQ(profile->mHasNewSurvival, 1);
    // Without a player even the right page stays idle. The flag survives that too, since the
    // screen built after the profile is put back still animates mode 3, the last survival card
    // open without trophies.
    host.profile = nullptr;
    EXPECT_EQ(Make(CHALLENGE_PAGE_SURVIVAL)->mUnlockState, UNLOCK_OFF);
    host.profile = profile;
    auto screen = Make(CHALLENGE_PAGE_SURVIVAL);
    EXPECT_EQ(screen->mUnlockChallengeIndex, RowOf(3));
    EXPECT_EQ(profile->mHasNewSurvival, 0);
}

TEST_F(ChallengeScreenTest, FiveQuickBackgroundClicksRevealTheLimboPage)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> gaps;
        int clicks;
        bool revealed;
    };
    // A gap of 20 updates still counts and 21 starts over. In the third case the count runs 1, 2,
    // 3, falls back to 1 at the long pause and ends at 2. In the last it runs 1, 2, back to 1,
    // then 2, 3, 4, 5.
    for (const Case& c : {Case{"five within 20 updates", {20, 20, 20, 20}, 5, true},
                          Case{"four", {1, 1, 1}, 4, false},
                          Case{"a 21-update pause restarts the count", {20, 20, 21, 20}, 2, false},
                          Case{"restarted count reaches five", {5, 21, 1, 1, 1, 1}, 5, true}})
    {
        SCOPED_TRACE(c.name);
        auto screen = Make(CHALLENGE_PAGE_CHALLENGE);
        host.updateCount = 5000;
        // This click comes before any gap, so a case makes one click more than it lists gaps.
        screen->MouseDownDispatch(400, 30, 1);
        for (uint32_t gap : c.gaps)
        {
            host.updateCount += gap;
            screen->MouseDownDispatch(400, 30, 1);
        }
        EXPECT_EQ(screen->mLimboPageRevealed, c.revealed);
        // The count is compared only while the page is hidden; its value after the reveal is left
        // open.
        if (!c.revealed)
        {
            EXPECT_EQ(screen->mClickCount, c.clicks);
        }
        const Tavo::ButtonWidget& limbo = *screen->mPageButtons[CHALLENGE_PAGE_LIMBO];
        EXPECT_EQ(limbo.visible, c.revealed);
        // The limbo button can be pressed once it shows, while the button of the page already on
        // display is disabled and stays hidden even after the reveal.
        EXPECT_FALSE(limbo.disabled);
        EXPECT_FALSE(screen->mPageButtons[CHALLENGE_PAGE_CHALLENGE]->visible);
        EXPECT_TRUE(screen->mPageButtons[CHALLENGE_PAGE_CHALLENGE]->disabled);
    }
}

TEST_F(ChallengeScreenTest, ThePageButtonShowsItsPageWithoutRebuildingTheScreen)
{
    auto screen = Make(CHALLENGE_PAGE_CHALLENGE);
    // Sets the flag directly, so this test does not depend on the counting of clicks.
    screen->mLimboPageRevealed = true;
    // A page button's id is the base plus the page number, just as a card's is its base plus the
    // row.
    screen->ButtonDepress(int(CHALLENGE_BUTTON_PAGE) + int(CHALLENGE_PAGE_LIMBO));
    EXPECT_EQ(screen->mPage, CHALLENGE_PAGE_LIMBO);
    // The same screen object is read before and after, so the switch must change the visibility of
    // existing buttons: mode 72 appears and mode 16 disappears.
    EXPECT_TRUE(screen->mButtons[size_t(RowOf(72))]->visible);
    EXPECT_FALSE(screen->mButtons[size_t(RowOf(16))]->visible);
    EXPECT_TRUE(screen->mPageButtons[CHALLENGE_PAGE_LIMBO]->disabled);
    EXPECT_EQ(screen->mPageButtons[CHALLENGE_PAGE_LIMBO]->colors[Tavo::BUTTONCOLOR_LABEL], (Tavo::Color{64, 64, 64, 255}));
    EXPECT_EQ(screen->mPageButtons[CHALLENGE_PAGE_LIMBO]->label, "Limbo Page");
}

TEST_F(ChallengeScreenTest, ACardStartsItsRowsModeResumingAndBackOrEscapeLeaveForTheMenu)
{
    // A key other than 0 sends a key press, otherwise the id is pressed and released. An empty
    // list of calls means that the input must be ignored, as with Enter.
    struct Case
    {
        int id;
        int key;
        std::vector<std::string> calls;
    };
    // Offsets 69 and 70 start modes 70 and 72, which shows that the id carries the table row and
    // the mode is looked up from it.
    for (const Case& c : {Case{CHALLENGE_BUTTON_MODE + 0, 0, {"kill", "start 1 resume"}},
                          Case{CHALLENGE_BUTTON_MODE + 16, 0, {"kill", "start 17 resume"}},
                          Case{CHALLENGE_BUTTON_MODE + 69, 0, {"kill", "start 70 resume"}},
                          Case{CHALLENGE_BUTTON_MODE + 70, 0, {"kill", "start 72 resume"}},
                          Case{CHALLENGE_BUTTON_BACK, 0, {"kill", "main menu"}},
                          Case{0, Tavo::kKeyEscape, {"kill", "main menu"}},
                          Case{0, Tavo::kKeyEnter, {}}})
    {
        SCOPED_TRACE(c.id);
        auto screen = Make(CHALLENGE_PAGE_LIMBO);
        // Building the screen has already logged its resource load, so the logs are emptied to
        // leave only what the input causes.
        host.calls.clear();
        host.samples.clear();
        if (c.key != 0)
        {
            screen->KeyDown(c.key);
        }
        else
        {
            screen->ButtonPress(c.id);
            screen->ButtonDepress(c.id);
            // One click sound for press and release together; a sound played by both would give
            // two entries and fail.
            EXPECT_EQ(host.samples, std::vector<int>{int(SOUND_BUTTONCLICK)});
        }
        EXPECT_EQ(host.calls, c.calls);
    }
}

// The screen as the application shows it: a card takes a click only when no later card lies over it.
TEST_F(ChallengeScreenTest, EveryCardOfAPageHasItsOwnPlaceAndTakesItsOwnClick)
{
    // Every trophy held and the adventure finished: every card is open.
    std::vector<std::pair<int32_t, int32_t>> all;
    // A record of 10 reaches the higher of the two survival marks and is also more than the single
    // win the other cards need.
    for (int32_t mode = 1; mode <= 70; ++mode)
        all.push_back({mode, 10});
    SetRecords(all, 1);
    for (int32_t page = 0; page < ChallengeScreen::kNumPages; ++page)
    {
        SCOPED_TRACE(page);
        auto screen = Make(page);
        TestSupport::RecordingHost widgetHost;
        Tavo::WidgetManager manager(&widgetHost);
        manager.width = 800;
        manager.height = 600;
        // The manager gets a plain pointer while the unique_ptr keeps ownership, so the screen is
        // removed again at the end of the loop, before either is destroyed.
        manager.AddWidget(screen.get());
        for (size_t k = 0; k < ChallengeTable.size(); ++k)
        {
            if (ChallengeTable[k].mPage != page)
                continue;
            const Tavo::ButtonWidget& card = *screen->mButtons[k];
            const Tavo::Rect rect{card.x, card.y, card.width, card.height};
            SCOPED_TRACE(ChallengeTable[k].mChallengeMode);
            // Starting at k + 1 compares a pair of cards once and keeps a card from being tested
            // against itself.
            for (size_t other = k + 1; other < ChallengeTable.size(); ++other)
            {
                if (ChallengeTable[other].mPage != page)
                    continue;
                const Tavo::ButtonWidget& next = *screen->mButtons[other];
                // Two rectangles are apart when one ends at or before the other's start along
                // either axis, so cards that merely touch are accepted.
                const bool apart = rect.x + rect.width <= next.x || next.x + next.width <= rect.x ||
                                   rect.y + rect.height <= next.y || next.y + next.height <= rect.y;
                EXPECT_TRUE(apart) << "overlaps the card of mode " << ChallengeTable[other].mChallengeMode;
            }
            // Stops the test here, because a disabled card could not answer the click below and
            // would only give a misleading failure.
            ASSERT_FALSE(card.disabled);
            host.calls.clear();
            const int x = card.x + card.width / 2;
            const int y = card.y + card.height / 2;
            // The move, press and release go through the manager rather than to the card, so its
            // choice of the widget under the pointer is tested as well.
            TestSupport::RunPointerScript(manager, {{'m', x, y}, {'d', x, y, 1}, {'u', x, y, 1}});
            EXPECT_EQ(host.calls, (std::vector<std::string>{
                                      "kill", "start " + std::to_string(ChallengeTable[k].mChallengeMode) + " resume"}));
        }
        manager.RemoveWidget(screen.get());
    }
    // The squirrels' card on the limbo page no longer lies under the intro's.
    auto limbo = Make(CHALLENGE_PAGE_LIMBO);
    const Tavo::ButtonWidget& squirrel = *limbo->mButtons[size_t(RowOf(GAMEMODE_SQUIRREL))];
    const Tavo::ButtonWidget& intro = *limbo->mButtons[size_t(RowOf(GAMEMODE_INTRO))];
    // The two cards end up at (503, 331) and (658, 450), a column and a row apart.
    EXPECT_EQ((Tavo::Rect{squirrel.x, squirrel.y, 104, 115}), (Tavo::Rect{38 + 155 * 3, 93 + 119 * 2, 104, 115}));
    EXPECT_EQ((Tavo::Rect{intro.x, intro.y, 104, 115}), (Tavo::Rect{38 + 155 * 4, 93 + 119 * 3, 104, 115}));
}

TEST_F(ChallengeScreenTest, TheTooltipHidesOutsideTheWindowAndOverOpenCards)
{
    auto screen = Make(CHALLENGE_PAGE_SURVIVAL);
    // Mode 4 is next in line for a player without trophies, so it has a tooltip to show.
    const Tavo::ButtonWidget& locked = *screen->mButtons[size_t(RowOf(4))];
    host.mouseX = locked.x + 5;
    host.mouseY = locked.y + 5;
    screen->UpdateToolTip();
    EXPECT_TRUE(screen->mToolTip->mVisible);
    // Only the window flag changes while the pointer stays over the locked card, so the flag alone
    // must hide the tooltip.
    host.pointerIn = false;
    screen->UpdateToolTip();
    EXPECT_FALSE(screen->mToolTip->mVisible);
    // Put back to true, so that the open card, and not the window flag, is what hides the tooltip
    // in the last check.
    host.pointerIn = true;
    const Tavo::ButtonWidget& open = *screen->mButtons[size_t(RowOf(1))];
    host.mouseX = open.x + 5;
    host.mouseY = open.y + 5;
    screen->UpdateToolTip();
    EXPECT_FALSE(screen->mToolTip->mVisible);
}

TEST(ChallengeNameTest, NamesFromTheThresholdOnBreakAtTheFirstSpaceFromTheSplitPoint)
{
    // A splitAt of -1 leaves the split point to the function. The second part is empty for a name
    // on one line, but also for a long name that has no space to break at.
    struct Case
    {
        const char* name;
        int splitAt;
        bool twoLines;
        const char* first;
        const char* second;
    };
    // "ab cd efghijk lmn" has spaces at 2, 5 and 13: from split point 3 the break falls at 5,
    // while with -1 it falls at 13. "ab cdefghijklmnop" has no space after 2, so the break goes
    // back to that one.
    for (const Case& c : {
             Case{"Twelve chars", -1, false, "Twelve chars", ""},
             Case{"Thirteen char", -1, true, "Thirteen", "char"},
             Case{"Day a Endless Night", 7, true, "Day a Endless", "Night"},
             Case{"ab cd efghijk lmn", -1, true, "ab cd efghijk", "lmn"},
             Case{"ab cd efghijk lmn", 3, true, "ab cd", "efghijk lmn"},
             Case{"ab cdefghijklmnop", -1, true, "ab", "cdefghijklmnop"},
             Case{"Abcdefghijklmnop", -1, true, "Abcdefghijklmnop", ""},
             Case{"Trailing space ", -1, true, "Trailing", "space "},
             // Twelve code points of two bytes each stay on one line.
             Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", -1, false,
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", ""},
             // Counting stops at the malformed byte: four code points, one line.
             Case{"abcd\xFF long name after it", -1, false, "abcd\xFF long name after it", ""},
         })
    {
        SCOPED_TRACE(c.name);
        // With a threshold of 13, a name of 12 code points stays whole and one of 13 is split.
        const ChallengeNameLines lines = SplitChallengeName(c.name, 13, c.splitAt);
        EXPECT_EQ(lines.twoLines, c.twoLines);
        EXPECT_EQ(lines.first, c.first);
        EXPECT_EQ(lines.second, c.second);
    }
}

} // namespace

namespace
{
// Opaque colours that differ widely, so one pixel tells which picture was drawn there. The
// thumbnails are white, which lets a grey tint show up as that same grey.
constexpr uint32_t kScreenBlack = 0xFF000000;
constexpr uint32_t kBlankCard = 0xFF405060;
constexpr uint32_t kThumb = 0xFFFFFFFF;
constexpr uint32_t kLockColour = 0xFF20C0C0;
constexpr uint32_t kTrophyColour = 0xFFE0B020;

// Cards drawn into memory with flat pictures and recording fonts, one row at a time.
class ChallengeCardDrawTest : public ChallengeScreenTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, as it sets up the profile and the tooltip texts that the
        // screens rely on.
        ChallengeScreenTest::SetUp();
        // Texts of the player's own, spaces and all, so the wrapping has words to work on.
        ASSERT_TRUE(ParseStringFile("[LONGEST_STREAK]\nLongest streak: {STREAK}\n[ONE_FLAG]\n1 Flag\n"
                                    "[COUNT_FLAGS]\n{COUNT} Flags\n"));
        MakeImage(IMAGE_CHALLENGE_BLANK, 104, 115, kBlankCard);
        MakeImage(IMAGE_SURVIVAL_THUMBNAILS, 780, 600, kThumb, 10);
        // Ten rows over 600 pixels make a thumbnail 60 high.
        IMAGE_SURVIVAL_THUMBNAILS->celRows = 10;
        MakeImage(IMAGE_CHALLENGE_THUMBNAILS, 780, 600, kThumb, 10);
        IMAGE_CHALLENGE_THUMBNAILS->celRows = 10;
        MakeImage(IMAGE_LOCK, 40, 40, kLockColour);
        MakeImage(IMAGE_MINIGAME_TROPHY, 30, 30, kTrophyColour);
        // The globals point at fonts owned by this fixture, which log the text, position and
        // colour of what is written with them.
        FONT_FENWABEX12 = &nameFont;
        FONT_KELVARBOLD14 = &boldFont;
        FONT_KELVARBOLD14OUTLINE = &outlineFont;
        // As large as the screen, so a button's coordinates can be used directly as pixel
        // coordinates.
        picture.Create(800, 600);
    }

    // Draws the mode's card on a black screen; its button's corner.
    std::pair<int, int> DrawCard(ChallengeScreen& screen, int32_t mode)
    {
        // The fill writes straight into the pixels, so BitsChanged follows it before anything is
        // drawn on the picture.
        uint32_t* bits = picture.GetBits();
        std::fill(bits, bits + 800 * 600, kScreenBlack);
        picture.BitsChanged();
        // Empties the logs of all three fonts, so the counts a test reads belong to this one card.
        for (TestSupport::TestFont* font : {&nameFont, &boldFont, &outlineFont})
            font->calls.clear();
        Tavo::Graphics g(&picture);
        const int32_t row = RowOf(mode);
        // Draws a single row, so pixels outside that card keep the black background and can be
        // tested for it.
        screen.DrawButton(&g, row);
        const Tavo::ButtonWidget& button = *screen.mButtons[size_t(row)];
        return {button.x, button.y};
    }

    // The pixels lie row by row, 800 to a row, so x must be from 0 to 799 and y from 0 to 599.
    uint32_t Pixel(int x, int y) { return picture.GetBits()[y * 800 + x]; }

    // Compares the four channels one by one, alpha included, and allows a difference of 3 for
    // rounding when pictures are scaled or tinted. 0x5C and 0x5F are near, 0x5C and 0x60 are not.
    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16, 24})
        {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
                return false;
        }
        return true;
    }

    // The 10 is the width of a character, on which the expected centred positions below are based.
    TestSupport::TestFont nameFont{10, 8, 12};
    TestSupport::TestFont boldFont{10, 8, 12};
    TestSupport::TestFont outlineFont{10, 8, 12};
    Tavo::MemoryImage picture;
};

// The survival page for a new player: a held trophy over the first card, no overlay for a record
// below the trophy, the next card in line grey with "?" and the lock, the rest blank; and later the
// endless pool's longest streak in red over white.
TEST_F(ChallengeCardDrawTest, SurvivalCardsShowTrophyLockBlankOrStreak)
{
    // Mode 1 reaches its mark of 5 and earns the trophy, while mode 2 stays below it with 3.
    SetRecords({{1, 5}, {2, 3}, {11, 7}}, 0);
    auto screen = Make(CHALLENGE_PAGE_SURVIVAL);

    auto [x, y] = DrawCard(*screen, 1);
    // The trophy covers the card's left edge at this height, so the same pixel serves below to
    // prove that no trophy was drawn.
    EXPECT_TRUE(Near(Pixel(x, y + 10), kTrophyColour)) << std::hex << Pixel(x, y + 10);
    EXPECT_TRUE(Near(Pixel(x + 60, y + 40), kThumb));
    for (const auto& call : nameFont.calls)
        EXPECT_TRUE(call.color.red == 42 && call.color.green == 42 && call.color.blue == 90) << call.text;

    std::tie(x, y) = DrawCard(*screen, 2);
    EXPECT_TRUE(Near(Pixel(x, y + 10), kScreenBlack)) << "no trophy below its record";
    EXPECT_TRUE(Near(Pixel(x + 38, y + 23), kThumb)) << "and no lock on an open card";
    EXPECT_TRUE(boldFont.calls.empty());

    std::tie(x, y) = DrawCard(*screen, 4);
    // The white thumbnail of a locked card comes out as grey 0x5C.
    EXPECT_TRUE(Near(Pixel(x + 80, y + 50), 0xFF5C5C5C)) << std::hex << Pixel(x + 80, y + 50);
    // The lock scaled 0.7 from (x + 24, y + 9): 28 pixels square.
    EXPECT_TRUE(Near(Pixel(x + 38, y + 23), kLockColour));
    // The lock ends at x + 24 + 28 = x + 52, so x + 54 must already show the grey thumbnail again.
    EXPECT_TRUE(Near(Pixel(x + 24 + 30, y + 23), 0xFF5C5C5C));
    ASSERT_EQ(nameFont.calls.size(), 1u);
    EXPECT_EQ(nameFont.calls[0].text, "?");
    // Centred on x + 52, the middle of the 104 pixel card, less half of the one character's width
    // of 10.
    EXPECT_EQ(nameFont.calls[0].x, x + 52 - 5);
    EXPECT_EQ(nameFont.calls[0].y, y + 96);

    std::tie(x, y) = DrawCard(*screen, 5);
    EXPECT_TRUE(Near(Pixel(x + 1, y + 1), kBlankCard));
    // The last pixel of a 104 by 115 picture is (103, 114); the next check, at x + 104, is the
    // first one outside it.
    EXPECT_TRUE(Near(Pixel(x + 103, y + 114), kBlankCard));
    EXPECT_TRUE(Near(Pixel(x + 104, y + 50), kScreenBlack));
    EXPECT_TRUE(nameFont.calls.empty());

    // The endless pool, open after ten survival trophies and the adventure.
    std::vector<std::pair<int32_t, int32_t>> survival;
    for (int32_t mode = 1; mode <= 10; ++mode)
        survival.push_back({mode, mode <= 5 ? 5 : 10});
    survival.push_back({GAMEMODE_SURVIVAL_POOL_ENDLESS, 7});
    SetRecords(survival, 1);
    auto endless = Make(CHALLENGE_PAGE_SURVIVAL);
    // The card must be open, or the streak checked below would not be expected on it.
    ASSERT_EQ(endless->ShownTrophiesNeeded(RowOf(GAMEMODE_SURVIVAL_POOL_ENDLESS)), 0);
    std::tie(x, y) = DrawCard(*endless, GAMEMODE_SURVIVAL_POOL_ENDLESS);
    EXPECT_TRUE(Near(Pixel(x, y + 10), kScreenBlack)) << "no trophy for an endless survival";
    const std::string streak = TranslateWithInt("[LONGEST_STREAK]", "{STREAK}", 7);
    std::string bold;
    // The wrapped text arrives in several calls, which are joined for the comparison further down.
    // That comparison also catches an empty log, for which this loop would check nothing.
    for (const auto& call : boldFont.calls)
    {
        bold += call.text;
        EXPECT_TRUE(call.color.red == 255 && call.color.green == 0 && call.color.blue == 0);
        EXPECT_GE(call.y, y + 15);
    }
    std::string outline;
    for (const auto& call : outlineFont.calls)
    {
        outline += call.text;
        EXPECT_TRUE(call.color.red == 255 && call.color.green == 255 && call.color.blue == 255);
    }
    // Line breaks may swallow spaces, so both sides are compared without them and the test does
    // not depend on where the text wraps.
    const auto withoutSpaces = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    EXPECT_EQ(withoutSpaces(bold), withoutSpaces(streak));
    EXPECT_EQ(withoutSpaces(outline), withoutSpaces(streak));
}

// A mini-game's trophy stands over its card; the endless vase and I-zombie cards count their flags,
// "[ONE_FLAG]" for one, centred on x + 48 at y + 48, white under red.
TEST_F(ChallengeCardDrawTest, MiniGameTrophiesAndEndlessPuzzleFlags)
{
    SetRecords({{16, 1}}, 1);
    auto miniGames = Make(CHALLENGE_PAGE_CHALLENGE);
    auto [x, y] = DrawCard(*miniGames, 16);
    EXPECT_TRUE(Near(Pixel(x, y + 10), kTrophyColour));

    struct Case
    {
        int32_t mode;
        int32_t record;
        std::string text;
    };
    const Case cases[] = {
        {GAMEMODE_SPOOKY_POTS_ENDLESS, 1, LookupText("[ONE_FLAG]")},
        {GAMEMODE_SPOOKY_POTS_ENDLESS, 12, TranslateWithInt("[COUNT_FLAGS]", "{COUNT}", 12)},
        {GAMEMODE_I_ZOMBIE_ENDLESS, 3, TranslateWithInt("[COUNT_FLAGS]", "{COUNT}", 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.record);
        // The other puzzle modes get a record of 1, which brings the endless card far enough along
        // to be drawn with its flags. The card under test is added last with its own record.
        std::vector<std::pair<int32_t, int32_t>> records;
        for (int32_t mode = GAMEMODE_SPOOKY_POTS_1; mode <= GAMEMODE_I_ZOMBIE_ENDLESS; ++mode)
        {
            if (mode != GAMEMODE_SPOOKY_POTS_ENDLESS && mode != GAMEMODE_I_ZOMBIE_ENDLESS)
                records.push_back({mode, 1});
        }
        records.push_back({c.mode, c.record});
        SetRecords(records, 1);
        auto puzzles = Make(CHALLENGE_PAGE_PUZZLE);
        ASSERT_LE(puzzles->ShownTrophiesNeeded(RowOf(c.mode)), 1);
        std::tie(x, y) = DrawCard(*puzzles, c.mode);
        EXPECT_TRUE(Near(Pixel(x, y + 10), kScreenBlack)) << "no trophy";
        // Exactly one call per font means that the text was not wrapped, and it makes reading
        // calls[0] valid.
        ASSERT_EQ(outlineFont.calls.size(), 1u);
        ASSERT_EQ(boldFont.calls.size(), 1u);
        for (const TestSupport::TestFont* font : {&outlineFont, &boldFont})
        {
            const auto& call = font->calls[0];
            EXPECT_EQ(call.text, c.text);
            // "12 Flags" has 8 characters, so it is 80 wide and starts 40 left of x + 48, at x +
            // 8. "1 Flag" has 6 and starts at x + 18.
            EXPECT_EQ(call.x, x + 48 - 10 * TestSupport::CountCodePoints(c.text) / 2);
            EXPECT_EQ(call.y, y + 48);
        }
        // Green tells the two layers apart: 255 in the white outline and 0 in the red text.
        EXPECT_EQ(outlineFont.calls[0].color.green, 255);
        EXPECT_EQ(boldFont.calls[0].color.red, 255);
        EXPECT_EQ(boldFont.calls[0].color.green, 0);
    }
}
} // namespace
