/*
 * Drives award screens on the recording host and checks what they load, play, show and lead to,
 * without drawing them. The first half makes a screen from a kind, a mode and the player's
 * progress, then continues, clicks or presses keys and compares the host's log. The second half
 * covers the list of achievements: its lines are collected in the constructor, slid in by Update
 * one after another from tick 150, and its own continue button shows once the last line rests.
 * Since the host leaves the screen alive, one screen can be clicked again after it has left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/services/dialog_id.h"
#include "game/services/sound_effects.h"
#include "game/data/achievement_table.h"
#include "game/data/resource_globals.h"
#include "tests/game/screens/award_screen_fixture.h"

namespace
{

using Calls = std::vector<std::string>;
using TestSupport::AwardScreenFixture;

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int32_t kTapSound = 147;

// The groups every award screen loads, then those of the list.
const std::vector<std::string> kAwardGroups = {"DelayLoad_AwardScreen"};

class AwardScreenTest : public AwardScreenFixture
{
};

TEST_F(AwardScreenTest, EachAwardLoadsItsGroupsLabelsItsButtonsAndStartsItsSound)
{
    struct Case
    {
        const char* name;
        AwardKind kind;
        GameMode mode;
        int32_t level;
        int32_t finished;
        bool list;
        std::vector<std::string> groups;
        const char* label;
        bool menuShown;
        // The paper sound of a note, else the award tune.
        bool paper;
        int32_t mainY;
    };
    // A note loads its background, the paper and then the note itself; the lists are compared in
    // order.
    const std::vector<std::string> note1 = {"DelayLoad_Background1", "DelayLoad_ZombieNote", "DelayLoad_ZombieNote1"};
    const std::vector<std::string> note4 = {"DelayLoad_Background2", "DelayLoad_ZombieNote", "DelayLoad_ZombieNote4"};
    const std::vector<std::string> finalNote = {"DelayLoad_Background1", "DelayLoad_ZombieNote",
                                                "DelayLoad_ZombieFinalNote"};
    const std::vector<std::string> credits = {"DelayLoad_Background6", "DelayLoad_ZombieNote", "DelayLoad_Credits"};
    const std::vector<std::string> help = {"DelayLoad_Background1", "DelayLoad_ZombieNote", "DelayLoad_ZombieNoteHelp"};
    // The menu button is absent on the first play up to level 3 and appears from level 4, or at
    // level 2 once the adventure has been finished. Level 1 after a finish hides it again for the
    // trophy. Notes move the main button from y 500 to 520, the credits note to 525. Level 20 in
    // survival shows no note, so the note levels count in the adventure alone.
    const Case cases[] = {
        {"level 2, first play", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 2, 0, false, {}, "[NEXT_LEVEL_BUTTON]", false,
         false, 500},
        {"level 3 still hides the menu", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 3, 0, false, {}, "[NEXT_LEVEL_BUTTON]",
         false, false, 500},
        {"level 4 shows it", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 4, 0, false, {}, "[NEXT_LEVEL_BUTTON]", true, false,
         500},
        {"level 2 after a finish", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 2, 1, false, {}, "[NEXT_LEVEL_BUTTON]", true,
         false, 500},
        {"first note", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 10, 0, false, note1, "[NEXT_LEVEL_BUTTON]", true, true,
         520},
        {"fourth note", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 40, 1, false, note4, "[NEXT_LEVEL_BUTTON]", true, true,
         520},
        {"final note", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 50, 0, false, finalNote, "[NEXT_LEVEL_BUTTON]", true, true,
         520},
        {"almanac", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 15, 0, false, {}, "[VIEW_ALMANAC_BUTTON]", true, false, 500},
        {"keys", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 25, 0, false, {}, "[CONTINUE_BUTTON]", true, false, 500},
        {"taco", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 35, 0, false, {}, "[CONTINUE_BUTTON]", true, false, 500},
        {"store before 42", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 42, 0, false, {}, "[NEXT_LEVEL_BUTTON]", true, false,
         500},
        {"watering can", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 45, 0, false, {}, "[CONTINUE_BUTTON]", true, false, 500},
        {"silver trophy", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 1, 1, false, {}, "[CONTINUE_BUTTON]", false, false,
         500},
        {"credits note", AWARD_KIND_CREDITS, GAMEMODE_ADVENTURE, 1, 2, false, credits, "[ROLL_CREDITS]", true, true,
         525},
        {"help note", AWARD_KIND_HELP, GAMEMODE_ADVENTURE, 1, 0, false, help, "[MAIN_MENU_BUTTON]", false, true, 520},
        {"survival trophy, no note at 20", AWARD_KIND_LEVEL, GAMEMODE_SURVIVAL_POOL_NORMAL, 20, 1, false, {},
         "[MAIN_MENU_BUTTON]", false, false, 500},
        {"puzzle trophy", AWARD_KIND_LEVEL, GAMEMODE_I_ZOMBIE_3, 7, 0, false, {}, "[MAIN_MENU_BUTTON]", false, false,
         500},
        {"achievements only", AWARD_KIND_ACHIEVEMENTS, GAMEMODE_ADVENTURE, 13, 1, true, {"DelayLoad_ChallengeScreen"},
         "[NEXT_LEVEL_BUTTON]", true, false, 500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.groups.clear();
        host.sounds.clear();
        // The screen made in the round before may have left its tune current, and a note is
        // expected to find none.
        music.StopAll();
        // The silver trophy's grant is not pending on the next award.
        std::fill(std::begin(profile->mAchievements), std::end(profile->mAchievements), false);
        auto screen = MakeScreen(c.kind, c.mode, c.level, c.finished, c.list);
        std::vector<std::string> groups = kAwardGroups;
        groups.insert(groups.end(), c.groups.begin(), c.groups.end());
        EXPECT_EQ(host.groups, groups);
        EXPECT_EQ(screen->mMainButton->mLabel, LookupText(c.label));
        EXPECT_FALSE(screen->mMainButton->mHidden);
        EXPECT_EQ(!screen->mMenuButton->mHidden, c.menuShown);
        EXPECT_EQ(!screen->mMenuButton->mDisabled, c.menuShown);
        EXPECT_TRUE(screen->mContinueButton->mHidden);
        EXPECT_EQ(screen->mMainButton->mY, c.mainY);
        if (c.paper)
        {
            EXPECT_EQ(host.sounds, std::vector<int32_t>{SFX_PAPER});
            EXPECT_EQ(music.mCurTune, MUSIC_TUNE_NONE);
        }
        else
        {
            EXPECT_TRUE(host.sounds.empty());
            EXPECT_EQ(music.mCurTune, MUSIC_TUNE_ZEN_GARDEN);
            EXPECT_EQ(music.mCurMainSong, MUSIC_SONG_MAIN);
            EXPECT_EQ(music.mCurSecondSong, MUSIC_SONG_NONE);
            EXPECT_EQ(musicInterface.songs.at(MUSIC_SONG_MAIN).position & 0xFFFF, 221);
        }
    }
}

TEST_F(AwardScreenTest, CreditsButtonTakesItsOwnLook)
{
    auto screen = MakeScreen(AWARD_KIND_CREDITS, GAMEMODE_ADVENTURE, 1, 1);
    const GameButton& button = *screen->mMainButton;
    EXPECT_EQ((Tavo::Rect{button.mX, button.mY, button.mWidth, button.mHeight}), (Tavo::Rect{325, 525, 190, 73}));
    EXPECT_EQ(button.mTextOffsetX, 33);
    EXPECT_EQ(button.mTextOffsetY, -2);
    EXPECT_EQ(button.mButtonOffsetX, -2);
    EXPECT_EQ(button.mButtonOffsetY, 8);
    EXPECT_EQ(button.mColors[0], (Tavo::Color{255, 255, 255, 255}));
    EXPECT_EQ(button.mColors[1], (Tavo::Color{213, 159, 43, 255}));
    const GameButton& menu = *screen->mMenuButton;
    EXPECT_EQ((Tavo::Rect{menu.mX, menu.mY, menu.mWidth, menu.mHeight}), (Tavo::Rect{677, 16, 111, 26}));
    EXPECT_EQ(menu.mLabel, LookupText("[AWARD_MAIN_MENU_BUTTON]"));
}

TEST_F(AwardScreenTest, TheTuneAlreadyPlayingGoesOn)
{
    music.StartTune(MUSIC_TUNE_ZEN_GARDEN, 221);
    // One past the start, as if the tune had played on. A restart would put the position back to
    // 221, so finding 222 shows that the screen left the tune alone.
    musicInterface.songs.at(MUSIC_SONG_MAIN).position = 222;
    auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 6, 0);
    EXPECT_EQ(musicInterface.songs.at(MUSIC_SONG_MAIN).position, 222);
}

TEST_F(AwardScreenTest, NewPlantSeedFollowsTheLevel)
{
    struct Case
    {
        int32_t level;
        int32_t seed;
    };
    // The gap between level and seed widens: 2 gives 1, one less; 6 gives 4, two less; 11 gives 8,
    // three less; 49 gives 39, ten less. A fixed subtraction would therefore miss, since some
    // levels bring no plant.
    const Case cases[] = {{2, 1}, {3, 2}, {6, 4}, {7, 5}, {9, 7}, {11, 8}, {12, 9}, {42, 33}, {49, 39}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(AwardScreen::NewPlantSeedType(c.level), c.seed);
    }
}

TEST_F(AwardScreenTest, ContinueLeadsWhereTheAwardPoints)
{
    struct Case
    {
        const char* name;
        AwardKind kind;
        GameMode mode;
        int32_t level;
        int32_t finished;
        Calls calls;
    };
    // The almanac and the store are waited for before the screen is killed, because the award has
    // to be current still when they return; the next game, menu or garden starts after the kill.
    // Message 301 goes with level 25, 601 with 35 and 3100 with 42. Level 1 after a finish leads
    // to a second award, the credits note, instead of a game.
    const Case cases[] = {
        {"next level", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 2, 0, {"kill", "start 0"}},
        {"silver trophy to the credits note", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 1, 1, {"kill", "award 1"}},
        {"almanac first", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 15, 0, {"almanac", "kill", "start 0"}},
        {"store at 25", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 25, 0, {"store 301", "kill", "start 0"}},
        {"store at 35", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 35, 0, {"store 601", "kill", "start 0"}},
        {"store at 42", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 42, 0, {"store 3100", "kill", "start 0"}},
        {"garden", AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 45, 0, {"kill", "garden"}},
        {"pending achievements", AWARD_KIND_ACHIEVEMENTS, GAMEMODE_ADVENTURE, 13, 1, {"kill", "start 0"}},
        {"credits", AWARD_KIND_CREDITS, GAMEMODE_ADVENTURE, 1, 2, {"kill", "credits"}},
        {"help", AWARD_KIND_HELP, GAMEMODE_ADVENTURE, 1, 0, {"kill", "menu"}},
        {"survival", AWARD_KIND_LEVEL, GAMEMODE_SURVIVAL_FOG_HARD, 20, 1, {"kill", "challenge 0"}},
        {"vase puzzle", AWARD_KIND_LEVEL, GAMEMODE_SPOOKY_POTS_4, 20, 1, {"kill", "challenge 3"}},
        {"zombie puzzle", AWARD_KIND_LEVEL, GAMEMODE_I_ZOMBIE_ENDLESS, 20, 1, {"kill", "challenge 3"}},
        {"mini-game", AWARD_KIND_LEVEL, GAMEMODE_WAR_AND_PEAS, 20, 1, {"kill", "challenge 1"}},
        {"limbo page mode", AWARD_KIND_LEVEL, GAMEMODE_TREE_OF_WISDOM, 20, 1, {"kill", "challenge 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        auto screen = MakeScreen(c.kind, c.mode, c.level, c.finished);
        screen->ContinueClicked();
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST_F(AwardScreenTest, ContinueIsRefusedWhileTheStoreIsOpen)
{
    // Level 26 brings no wait of its own, and the last check shows that it does lead on, so an
    // empty log means a refusal.
    auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 26, 0);
    host.openDialogs = {DIALOG_STORE};
    screen->ContinueClicked();
    screen->KeyDown(kKeyEnter);
    EXPECT_TRUE(host.calls.empty());
    // The almanac being open does not hold the continue back as the store does.
    host.openDialogs = {DIALOG_ALMANAC};
    screen->ContinueClicked();
    EXPECT_EQ(host.calls, (Calls{"kill", "start 0"}));
}

TEST_F(AwardScreenTest, AShutdownInsideANestedWaitStartsNothing)
{
    for (int32_t level : {15, 25})
    {
        SCOPED_TRACE(level);
        host.calls.clear();
        // The callback of the round before left this false.
        host.current = true;
        auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, level, 0);
        // Runs inside the nested wait, after the continue has been accepted. When the wait returns
        // the screen asks whether it is still current, and with the answer no it must neither kill
        // itself nor start a level.
        host.duringWait = [this] { host.current = false; };
        screen->ContinueClicked();
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_NE(host.calls[0], "kill");
    }
}

TEST_F(AwardScreenTest, KeysRunTheMainButtonOrLeaveForTheMenu)
{
    struct Case
    {
        const char* name;
        int32_t level;
        int key;
        Calls calls;
    };
    // Level 8 shows the menu button and Escape acts for it; level 2 on a first play hides it, and
    // there Escape goes on to the next level as Enter does. An unrelated key leaves the log empty.
    const Case cases[] = {
        {"Escape with the menu button", 8, kKeyEscape, {"kill", "menu"}},
        {"Escape without it acts as Enter", 2, kKeyEscape, {"kill", "start 0"}},
        {"Enter", 8, kKeyEnter, {"kill", "start 0"}},
        {"Space", 8, kKeySpace, {"kill", "start 0"}},
        {"another key", 8, 'A', {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, c.level, 0);
        // No update has run, so a key does not wait for the fade to end.
        screen->KeyDown(c.key);
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST_F(AwardScreenTest, OnlyALeftSingleClickOnAButtonCounts)
{
    auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 8, 0);
    SOUND_TAP = kTapSound;
    PointAt(400, 520);
    // The same point works further down with code 1, so it is the click code that is refused here.
    for (int clickCode : {-1, 2, 3})
    {
        screen->MouseDownDispatch(400, 520, clickCode);
        screen->MouseUpDispatch(400, 520, clickCode);
    }
    EXPECT_TRUE(host.samples.empty());
    EXPECT_TRUE(host.calls.empty());
    PointAt(300, 520);
    screen->MouseDownDispatch(300, 520, 1);
    screen->MouseUpDispatch(300, 520, 1);
    EXPECT_TRUE(host.samples.empty());
    EXPECT_TRUE(host.calls.empty());

    PointAt(400, 520);
    screen->Update();
    EXPECT_EQ(host.cursor, 1);
    // The press plays the tap; leaving is tied to the release.
    screen->MouseDownDispatch(400, 520, 1);
    EXPECT_EQ(host.samples, std::vector<int32_t>{kTapSound});
    screen->MouseUpDispatch(400, 520, 1);
    EXPECT_EQ(host.calls, (Calls{"kill", "start 0"}));

    host.calls.clear();
    PointAt(700, 30);
    // A release with no press before it is enough for the menu button. The screen still answers
    // because its kill was merely recorded.
    screen->MouseUpDispatch(700, 30, 1);
    EXPECT_EQ(host.calls, (Calls{"kill", "menu"}));
}

TEST_F(AwardScreenTest, WhileADialogIsOpenTheButtonsRestAndTheFadeWaits)
{
    auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 8, 0);
    PointAt(400, 520);
    host.openDialogs = {DIALOG_ALMANAC};
    Updates(*screen, 10);
    // 180 is the counter's starting value: ten updates under a dialog have taken nothing from it.
    EXPECT_EQ(screen->mFadeCounter, 180);
    EXPECT_EQ(host.cursor, -1);
    host.openDialogs.clear();
    // Twenty more than the fade needs: the counter stops at zero and does not go negative.
    Updates(*screen, 200);
    EXPECT_EQ(screen->mFadeCounter, 0);
}

// The list of achievements earned and not yet announced.
class AwardListTest : public AwardScreenFixture
{
protected:
    // Sets the earned flag alone. SetUp has cleared the shown flags, so these achievements are the
    // ones the next list picks up.
    void Earn(std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids)
            profile->mAchievements[id] = true;
    }
};

TEST_F(AwardListTest, OneEntryLandsAt246AtTick250AndTheContinueButtonShowsThen)
{
    Earn({ACHIEVEMENT_SUNNY_DAYS});
    auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 8, 0, true);
    ASSERT_TRUE(screen->mShowAchievements);
    ASSERT_EQ(screen->mAchievementEntries.size(), 1u);
    const AwardAchievementEntry& entry = screen->mAchievementEntries[0];
    EXPECT_EQ(entry.mId, ACHIEVEMENT_SUNNY_DAYS);
    EXPECT_EQ(entry.mStartTick, 150);
    EXPECT_EQ(entry.mEndTick, 250);
    // The lines lie 76 apart with their middle at 246: one at 246, two at 208 and 284, four at
    // 132, 208, 284 and 360.
    EXPECT_EQ(entry.mTargetY, 246);
    // Marked as announced while the screen is built, before the line has moved, so leaving early
    // does not bring it back.
    EXPECT_TRUE(profile->mAchievementsShown[ACHIEVEMENT_SUNNY_DAYS]);
    EXPECT_EQ(host.groups, (std::vector<std::string>{"DelayLoad_AwardScreen", "DelayLoad_ChallengeScreen"}));
    // Both buttons of the award wait behind the list.
    EXPECT_TRUE(screen->mMainButton->mHidden);
    EXPECT_TRUE(screen->mMenuButton->mHidden);
    EXPECT_EQ(screen->mContinueButton->mLabel, LookupText("[CONTINUE_BUTTON]"));

    Updates(*screen, 150);
    EXPECT_EQ(entry.mY, 750);
    Updates(*screen, 90);
    EXPECT_LT(entry.mY, 750);
    EXPECT_GT(entry.mY, 246);
    // The doubly eased rise comes to rest on the target a few ticks before its end (rounded to
    // whole pixels); the button shows on the tick the line rests, never before.
    while (entry.mY != 246 && screen->mAchievementTick < 250)
    {
        // The loop is bounded by tick 250, so a line that does not arrive fails the check below
        // instead of hanging the test.
        EXPECT_TRUE(screen->mContinueButton->mHidden);
        screen->Update();
    }
    EXPECT_EQ(entry.mY, 246);
    EXPECT_FALSE(screen->mContinueButton->mHidden);
    EXPECT_FALSE(screen->mContinueButton->mDisabled);
    Updates(*screen, 250 - screen->mAchievementTick);
    EXPECT_EQ(entry.mY, 246);
}

TEST_F(AwardListTest, FourEntriesAreCentredAndTheLastLandsAtTick550)
{
    Earn({ACHIEVEMENT_SPUDOW, ACHIEVEMENT_HOME_SECURITY, ACHIEVEMENT_ZORAVIVU_MODE, ACHIEVEMENT_GROUNDED});
    // Earned and already shown, so it must not take up a fifth line.
    profile->mAchievements[ACHIEVEMENT_IMMORTAL] = true;
    profile->mAchievementsShown[ACHIEVEMENT_IMMORTAL] = true;
    auto screen = MakeScreen(AWARD_KIND_ACHIEVEMENTS, GAMEMODE_ADVENTURE, 13, 1, true);
    struct Expected
    {
        int32_t id;
        int32_t start;
        int32_t target;
    };
    // Sorted by id, not in the order passed to Earn. Line k starts at 150 + 100k and ends 100
    // ticks later; its target is 132 + 76k, so k = 3 runs from 450 to 550 and lands at 360.
    const Expected expected[] = {{0, 150, 132}, {4, 250, 208}, {9, 350, 284}, {19, 450, 360}};
    ASSERT_EQ(screen->mAchievementEntries.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k)
    {
        SCOPED_TRACE(k);
        const AwardAchievementEntry& entry = screen->mAchievementEntries[k];
        EXPECT_EQ(entry.mId, expected[k].id);
        EXPECT_EQ(entry.mStartTick, expected[k].start);
        EXPECT_EQ(entry.mEndTick, expected[k].start + 100);
        EXPECT_EQ(entry.mTargetY, expected[k].target);
        EXPECT_EQ(entry.mStartY, 750);
    }
    // At tick 540 the third line, due at 450, rests, while the fourth is 10 ticks short of its end
    // and still below its target. The button waits for the last line, not the first.
    Updates(*screen, 540);
    EXPECT_TRUE(screen->mContinueButton->mHidden);
    EXPECT_EQ(screen->mAchievementEntries[2].mY, 284);
    EXPECT_GT(screen->mAchievementEntries[3].mY, 360);
    Updates(*screen, 10);
    EXPECT_FALSE(screen->mContinueButton->mHidden);
    EXPECT_EQ(screen->mAchievementEntries[3].mY, 360);
    // The list's continue on a screen made for it leaves at once.
    PointAt(400, 530);
    screen->MouseUpDispatch(400, 530, 1);
    EXPECT_EQ(host.calls, (Calls{"kill", "start 0"}));
}

TEST_F(AwardListTest, ListContinueLeavesForTheModesPage)
{
    struct Case
    {
        GameMode mode;
        const char* call;
    };
    const Case cases[] = {{GAMEMODE_SURVIVAL_DAY_HARD, "challenge 0"},
                          {GAMEMODE_SPOOKY_POTS_2, "challenge 3"},
                          {GAMEMODE_BIG_TIME, "challenge 1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        host.calls.clear();
        Earn({ACHIEVEMENT_SUNNY_DAYS});
        // The screen of the round before marked it as shown; without this the next list would be
        // empty.
        profile->mAchievementsShown[ACHIEVEMENT_SUNNY_DAYS] = false;
        auto screen = MakeScreen(AWARD_KIND_ACHIEVEMENTS, c.mode, 20, 1, true);
        Updates(*screen, 250);
        PointAt(400, 530);
        screen->MouseUpDispatch(400, 530, 1);
        EXPECT_EQ(host.calls, (Calls{"kill", c.call}));
    }
}

TEST_F(AwardListTest, NothingPendingShowsTheAwardAtOnce)
{
    profile->mAchievements[ACHIEVEMENT_SPUDOW] = true;
    profile->mAchievementsShown[ACHIEVEMENT_SPUDOW] = true;
    // The list is asked for but has no lines, so the screen falls back to the award with its
    // buttons in view from the start.
    auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 8, 0, true);
    EXPECT_FALSE(screen->mShowAchievements);
    EXPECT_TRUE(screen->mAchievementEntries.empty());
    EXPECT_FALSE(screen->mMainButton->mHidden);
    EXPECT_FALSE(screen->mMenuButton->mHidden);
}

TEST_F(AwardListTest, TheTrophyAchievementGrantedHereIsListedNextTime)
{
    host.allTrophies = true;
    auto first = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 8, 1, true);
    EXPECT_EQ(host.grants, std::vector<int32_t>{ACHIEVEMENT_NOBEL_PEAS_PRIZE});
    // The grant comes too late for this screen's own list, and the shown flag stays unset, which
    // keeps it for the next one.
    EXPECT_FALSE(first->mShowAchievements);
    EXPECT_FALSE(profile->mAchievementsShown[ACHIEVEMENT_NOBEL_PEAS_PRIZE]);

    // With the trophies gone again, the entry below can only come from the earned flag the first
    // screen left in the profile.
    host.allTrophies = false;
    auto next = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 9, 1, true);
    ASSERT_EQ(next->mAchievementEntries.size(), 1u);
    EXPECT_EQ(next->mAchievementEntries[0].mId, ACHIEVEMENT_NOBEL_PEAS_PRIZE);
    // Outside the adventure the trophies grant nothing here.
    host.grants.clear();
    host.allTrophies = true;
    auto puzzle = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_I_ZOMBIE_1, 9, 1, true);
    EXPECT_TRUE(host.grants.empty());
}

TEST_F(AwardListTest, SpaceDuringTheSlideRunsTheMainButtonAtOnce)
{
    Earn({ACHIEVEMENT_PENNY_PINCHER});
    auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 8, 0, true);
    // Tick 10 is well before the first line starts at 150. The main button is still hidden behind
    // the list, yet the key runs it.
    Updates(*screen, 10);
    screen->KeyDown(kKeySpace);
    EXPECT_EQ(host.calls, (Calls{"kill", "start 0"}));
}

TEST_F(AwardListTest, FirstFinishListsTheAchievementThenShowsTheTrophyThenTheCreditsNote)
{
    // Finishing the adventure earns achievement 0 unannounced; the player starts again at level 1.
    Earn({ACHIEVEMENT_HOME_SECURITY});
    auto screen = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 1, 1, true);
    ASSERT_TRUE(screen->mShowAchievements);
    ASSERT_EQ(screen->mAchievementEntries.size(), 1u);
    EXPECT_TRUE(screen->mMainButton->mHidden);
    Updates(*screen, 250);
    PointAt(400, 530);
    // The same point is clicked twice in this test. The first release meets the list's continue,
    // which brings in the trophy and asks nothing of the host; the second meets the trophy's main
    // button, now shown at that point.
    screen->MouseUpDispatch(400, 530, 1);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(screen->mShowAchievements);
    EXPECT_FALSE(screen->mMainButton->mHidden);
    EXPECT_FALSE(screen->mMainButton->mDisabled);
    EXPECT_EQ(screen->mMainButton->mLabel, LookupText("[CONTINUE_BUTTON]"));
    EXPECT_TRUE(screen->mMenuButton->mHidden);
    EXPECT_TRUE(screen->mContinueButton->mHidden);
    screen->MouseUpDispatch(400, 530, 1);
    EXPECT_EQ(host.calls, (Calls{"kill", "award 1"}));
}

} // namespace
