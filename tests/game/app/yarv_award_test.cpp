/*
 * Plays levels to their win and checks which award screen follows and where its button leads: the
 * next level, the garden, the credits, a challenge page or the menu. A test sets the player's
 * progress, wins through WinWithCheat, inspects the screen it returns and then continues by click
 * or key. The screen's kind and its achievement flag tell whether a list, a plant, a trophy or a
 * note comes first. The profile and the application are shared within a test, so tests that loop
 * over cases clear up between passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/zen_garden.h"
#include "game/services/game_button.h"
#include "game/data/achievement_table.h"
#include "game/screens/award_screen.h"
#include "game/app/yarv_credit_screens.h"
#include "game/screens/credit_screen.h"
#include "game/screens/game_selector.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

// Levels won the way a developer skips them: the cheat key '!' ends the level, and the updates run
// until the level-won flow has taken the board away.
class AwardFlowTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // With both sets of flags cleared, a list can hold only what the win earns or what the
        // test itself marks as earned.
        for (int32_t id = 0; id < PlayerProfile::kNumAchievements; ++id)
        {
            profile->mAchievements[id] = false;
            profile->mAchievementsShown[id] = false;
        }
    }

    // A test may end with an award or the credits still up, so these screens go before the base
    // fixture takes down what they stand on.
    void TearDown() override
    {
        app.KillAwardScreen();
        KillCreditScreen(app);
        BoardFixture::TearDown();
    }

    // Returns the award screen the win led to, or null if none came up. The profile's progress is
    // set before the board is made, and play has begun before the cheat key is sent.
    AwardScreen* WinWithCheat(GameMode mode, int32_t level, int32_t finished)
    {
        SetProgress(level, finished);
        Board& board = NewBoard(mode);
        BeginPlay();
        // Nothing the board did on the way earns an achievement of the win's own.
        board.mPlantedPeaShooter = true;
        board.mPlantedCatapult = true;
        board.mPlantedMushroom = true;
        board.mOnlyMushrooms = false;
        // Cheat keys are off in a newly built application, so '!' needs them switched on first.
        app.mCheatKeysEnabled = true;
        board.KeyChar('!');
        // The level-won flow takes many updates. The loop stops as soon as the board is gone, and
        // the limit turns a flow that never ends into a failed check below instead of a hang.
        for (int i = 0; i < 2000 && app.mBoard != nullptr; ++i)
            Tick();
        EXPECT_EQ(app.mBoard, nullptr);
        // Runs the pending deletions now, so that the tests start with the old board's widgets
        // gone.
        app.ProcessSafeDeleteList();
        return app.mAwardScreen;
    }

    // The colour at the screen's centre of the screen's first frame: the fade covers it all.
    uint32_t FirstFrameCentre(AwardScreen& screen)
    {
        Tavo::MemoryImage image;
        image.Create(800, 600);
        Tavo::Graphics g(&image);
        screen.Draw(&g);
        // Pixels lie row by row, 800 to a row, so row 300, column 400 is index 240400. The mask
        // drops the top byte and leaves the colour for comparison.
        return image.GetBits()[300 * 800 + 400] & 0xFFFFFF;
    }

    // Lets the list slide in, then releases the pointer on its continue button.
    void ContinueTheList(AwardScreen& screen)
    {
        for (int i = 0; i < 600 && screen.mContinueButton->mHidden; ++i)
            Tick();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_FALSE(screen.mContinueButton->mHidden);
        // The manager's last pointer position is set to the same point as the release, so code
        // that reads either one finds the pointer on the button.
        app.widgetManager->lastMouseX = 400;
        app.widgetManager->lastMouseY = 530;
        screen.MouseUpDispatch(400, 530, 1);
    }
};

TEST_F(AwardFlowTest, FirstLevelShowsTheNewPlantThenTheSecondLevel)
{
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 1, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_AWARD);
    EXPECT_EQ(app.widgetManager->focusWidget, screen);
    EXPECT_EQ(screen->mAwardKind, AWARD_KIND_LEVEL);
    EXPECT_FALSE(screen->mShowAchievements);
    EXPECT_EQ(screen->NextLevel(), 2);
    // The seed type is looked up by the level to come, not the one just won: winning level 1 asks
    // for level 2 and gets seed 1.
    EXPECT_EQ(AwardScreen::NewPlantSeedType(screen->NextLevel()), 1);
    EXPECT_EQ(screen->mMainButton->mLabel, LookupText("[NEXT_LEVEL_BUTTON]"));
    EXPECT_TRUE(screen->mMenuButton->mHidden);
    // A new plant fades in from white; the notes in the tests below fade in from black.
    EXPECT_EQ(FirstFrameCentre(*screen), 0xFFFFFFu);

    // Key 13 is Enter, which acts as the main button does.
    screen->KeyDown(13);
    EXPECT_EQ(app.mAwardScreen, nullptr);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mBoard->mLevel, 2);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
}

TEST_F(AwardFlowTest, AnAreasLastLevelShowsANoteWithThePaperSoundOutOfBlack)
{
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 9, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->ShowsNote());
    EXPECT_EQ(screen->NextLevel(), 10);
    // The test application keeps a list of the sounds it was asked to play, so the paper sound is
    // searched for there.
    EXPECT_NE(std::find(app.sounds.begin(), app.sounds.end(), SFX_PAPER), app.sounds.end());
    EXPECT_EQ(screen->mMainButton->mY, 520);
    EXPECT_EQ(FirstFrameCentre(*screen), 0x000000u);
}

TEST_F(AwardFlowTest, TheAlmanacAwardLeadsOnToLevel15)
{
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 14, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mMainButton->mLabel, LookupText("[VIEW_ALMANAC_BUTTON]"));
    // This one call covers both the almanac and the start of the next level, so the board for
    // level 15 exists when it returns.
    screen->ContinueClicked();
    EXPECT_EQ(app.mAwardScreen, nullptr);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mBoard->mLevel, 15);
}

TEST_F(AwardFlowTest, AShutdownDuringTheAlmanacWaitStartsNothing)
{
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 14, 0);
    ASSERT_NE(screen, nullptr);
    // With a close already requested, the wait must end without starting level 15: no board
    // appears and the award screen stays where it was.
    app.mCloseRequested = true;
    screen->ContinueClicked();
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_EQ(app.mAwardScreen, screen);
    // Taken back so that the tear-down runs on an application that is not closing.
    app.mCloseRequested = false;
}

TEST_F(AwardFlowTest, Level41HandsOutSeed33AndTheNextLevelFollowsTheStore)
{
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 41, 0);
    ASSERT_NE(screen, nullptr);
    // The next level is 42, and that is the number that yields seed 33.
    EXPECT_EQ(AwardScreen::NewPlantSeedType(screen->NextLevel()), 33);
    EXPECT_EQ(screen->mMainButton->mLabel, LookupText("[NEXT_LEVEL_BUTTON]"));
    screen->ContinueClicked();
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mBoard->mLevel, 42);
}

TEST_F(AwardFlowTest, Level49ShowsTheFinalNote)
{
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 49, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->NextLevel(), 50);
    EXPECT_TRUE(screen->ShowsNote());
    EXPECT_EQ(FirstFrameCentre(*screen), 0x000000u);
}

// Winning level 44 makes 45 the next level, and continuing from there opens the garden instead of
// a level. The lesson needs both no finished play-through and no potted plant; each of the other
// two cases breaks one condition.
TEST_F(AwardFlowTest, LevelFortyFiveLeadsToTheGardenWithTheLessonOnlyForAnEmptyFirstGarden)
{
    struct Case
    {
        const char* name;
        int32_t finished;
        int32_t plants;
        bool lesson;
    };
    const Case cases[] = {
        {"first play-through, empty garden", 0, 0, true},
        {"first play-through, a plant already", 0, 1, false},
        {"later play-through, empty garden", 1, 0, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each pass gets a new garden, so nothing the previous pass did in it carries over.
        app.mZenGarden = std::make_unique<ZenGarden>(app.GetBoardHost());
        profile->mNumPottedPlants = 0;
        for (int32_t i = 0; i < test.plants; ++i)
        {
            // The count serves as the index of the new plant and is raised in the same step, so
            // count and array stay in agreement.
            PottedPlant& plant = profile->mPottedPlants[profile->mNumPottedPlants++];
            plant = PottedPlant{};
            plant.mSeedType = MARIGOLD;
            plant.mPlantAge = 3;
            plant.mX = 4;
            plant.mY = 2;
        }
        AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 44, 0);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->NextLevel(), 45);
        // A later play-through's award at 45 (its list of achievements continued) leads on alike.
        profile->FinishedAdventure() = test.finished;
        screen->ContinueClicked();
        app.ProcessSafeDeleteList();
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.mGameMode, GAMEMODE_ZEN_GARDEN);
        EXPECT_EQ(app.mAwardScreen, nullptr);
        // The lesson starts at message 2100; -1 means that the guide shows no message.
        EXPECT_EQ(app.mGuide.mMessageIndex, test.lesson ? 2100 : -1);
        EXPECT_EQ(app.mBoard->mMenuButton->mHidden, test.lesson) << "the plain garden keeps its menu button";
        // The board and the guide's message would otherwise still be there when the next case wins
        // its level.
        app.KillBoard();
        app.GuideRemove();
    }
}

TEST_F(AwardFlowTest, TheFirstFinishListsTheAchievementThenTheSilverTrophyThenTheCreditsNote)
{
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 50, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mAwardKind, AWARD_KIND_LEVEL);
    // Level 50 is the last, so the next level wraps round to 1.
    EXPECT_EQ(screen->NextLevel(), 1);
    ASSERT_TRUE(screen->mShowAchievements);
    ASSERT_EQ(screen->mAchievementEntries.size(), 1u);
    EXPECT_EQ(screen->mAchievementEntries[0].mId, ACHIEVEMENT_HOME_SECURITY);
    EXPECT_TRUE(profile->mAchievementsShown[ACHIEVEMENT_HOME_SECURITY]);

    // The first continue only closes the list: the same screen stays and turns to its trophy. The
    // second continue replaces it with a new screen for the credits note.
    ContinueTheList(*screen);
    EXPECT_EQ(app.mAwardScreen, screen);
    EXPECT_FALSE(screen->mShowAchievements);
    EXPECT_EQ(screen->mMainButton->mLabel, LookupText("[CONTINUE_BUTTON]"));
    EXPECT_TRUE(screen->mMenuButton->mHidden);

    screen->ContinueClicked();
    AwardScreen* note = app.mAwardScreen;
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note, screen);
    EXPECT_EQ(note->mAwardKind, AWARD_KIND_CREDITS);
    EXPECT_FALSE(note->mShowAchievements);
    EXPECT_EQ(note->mMainButton->mLabel, LookupText("[ROLL_CREDITS]"));
    app.ProcessSafeDeleteList();

    // The note's button rolls the credits, which take the whole screen and the focus.
    note->ContinueClicked();
    EXPECT_EQ(app.mAwardScreen, nullptr);
    EXPECT_EQ(app.mGameSelector, nullptr);
    CreditScreen* credits = GetCreditScreen(app);
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(app.mGameScene, SCENE_CREDIT);
    EXPECT_EQ(app.widgetManager->focusWidget, credits);
    EXPECT_EQ(credits->width, 800);
}

TEST_F(AwardFlowTest, LaterFinishesGoStraightToTheCreditsNote)
{
    // The first finish earned and showed its achievement.
    profile->mAchievements[ACHIEVEMENT_HOME_SECURITY] = true;
    profile->mAchievementsShown[ACHIEVEMENT_HOME_SECURITY] = true;
    // One finished play-through and no achievement left to show: the win skips both the list and
    // the trophy and opens the credits note directly.
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 50, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mAwardKind, AWARD_KIND_CREDITS);
    EXPECT_FALSE(screen->mShowAchievements);
    EXPECT_EQ(screen->mMainButton->mLabel, LookupText("[ROLL_CREDITS]"));
    EXPECT_EQ(FirstFrameCentre(*screen), 0x000000u);
}

TEST_F(AwardFlowTest, ALaterPlayThroughListsAPendingAchievementThenPlaysOn)
{
    // Earned but not yet shown is what makes an achievement pending, so only the first of the two
    // flags is set.
    profile->mAchievements[ACHIEVEMENT_SUNNY_DAYS] = true;
    AwardScreen* screen = WinWithCheat(GAMEMODE_ADVENTURE, 12, 1);
    ASSERT_NE(screen, nullptr);
    // In a later play-through the list is the whole award. Continuing it goes straight to level
    // 13, with no plant or note in between.
    EXPECT_EQ(screen->mAwardKind, AWARD_KIND_ACHIEVEMENTS);
    ASSERT_EQ(screen->mAchievementEntries.size(), 1u);
    ContinueTheList(*screen);
    EXPECT_EQ(app.mAwardScreen, nullptr);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mBoard->mLevel, 13);
}

TEST_F(AwardFlowTest, APuzzleOrMiniGameTrophyLeadsToItsPage)
{
    struct Case
    {
        GameMode mode;
        int32_t finished;
        const char* page;
    };
    const Case cases[] = {{GAMEMODE_I_ZOMBIE_1, 0, "challenge 3"}, {GAMEMODE_WAR_AND_PEAS, 1, "challenge 1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        // The test application records the screens it is asked for; clearing the record leaves
        // only this case's entries for the comparison below.
        app.screens.clear();
        AwardScreen* screen = WinWithCheat(c.mode, 5, c.finished);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mAwardKind, AWARD_KIND_LEVEL);
        EXPECT_EQ(screen->mMainButton->mLabel, LookupText("[MAIN_MENU_BUTTON]"));
        EXPECT_TRUE(screen->mMenuButton->mHidden);
        screen->ContinueClicked();
        EXPECT_EQ(app.mAwardScreen, nullptr);
        // The order matters: the award comes first, then the challenge page that belongs to the
        // mode just won.
        EXPECT_EQ(app.screens, (std::vector<std::string>{"award 0 after", c.page}));
        // Continuing has opened a selector page, which must be gone before the next case starts
        // its board.
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(AwardFlowTest, TheMenusHelpButtonShowsTheHelpNoteAndItsButtonGoesBack)
{
    app.ShowGameSelector();
    ASSERT_NE(app.mGameSelector, nullptr);
    app.mGameSelector->ButtonDepress(SELECTOR_BUTTON_HELP);
    EXPECT_EQ(app.mGameSelector, nullptr);
    AwardScreen* screen = app.mAwardScreen;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mAwardKind, AWARD_KIND_HELP);
    EXPECT_FALSE(screen->mShowAchievements);
    EXPECT_EQ(screen->mMainButton->mLabel, LookupText("[MAIN_MENU_BUTTON]"));
    EXPECT_EQ(FirstFrameCentre(*screen), 0x000000u);
    // Key 27 is Escape, which leaves the help note for the menu as its button would.
    screen->KeyDown(27);
    EXPECT_EQ(app.mAwardScreen, nullptr);
    EXPECT_NE(app.mGameSelector, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_MENU);
}

TEST_F(AwardFlowTest, WithoutAPlayerTheHelpNoteStandsAtTheFirstLevel)
{
    // Only the application's pointer is cleared. Without a profile the screen must fall back to
    // level 1 and an unfinished adventure, and Enter must still lead to the menu.
    app.mProfile = nullptr;
    app.ShowAwardScreen(AWARD_KIND_HELP, false);
    AwardScreen* screen = app.mAwardScreen;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->NextLevel(), 1);
    EXPECT_FALSE(screen->FinishedAdventure());
    EXPECT_TRUE(screen->mMenuButton->mHidden);
    screen->KeyDown(13);
    EXPECT_NE(app.mGameSelector, nullptr);
}

} // namespace
