#include <gtest/gtest.h>

#include "framework/widgets/dialog.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/board/cut_scene.h"
#include "game/services/game_button.h"
#include "tests/game/board/cut_scene_fixture.h"

namespace
{

using TestSupport::CutSceneFixture;

constexpr int kAccept = 1000;
constexpr int kDecline = 1001;
constexpr int32_t kShovelCursor = 6;

class CutSceneTalkTest : public CutSceneFixture
{
protected:
    // A level-13 board of the first play-through whose guide offers the seed slot: its talk runs
    // to the offer, which the dialog step answers.
    Board& BoardAtTheOffer(std::function<void(Tavo::Dialog&)> answer)
    {
        SetGuideTexts({1501, 1502, 1503, 1510, 1520});
        profile->mMoney = 100;
        Board& board = NewAdventureBoard(13);
        EXPECT_EQ(board.mCutScene->mGuideMessage, 1501);
        EXPECT_TRUE(RunUntil(board, 2750));
        EXPECT_EQ(app.mGuide.mMessageIndex, 1501);
        board.MouseDownDispatch(400, 300, 1);
        EXPECT_EQ(app.mGuide.mMessageIndex, 1502);
        app.loopStep = [this, answer]() {
            ++offerSteps;
            Tavo::Dialog* dialog = app.GetDialog(DIALOG_GUIDE_MESSAGE);
            if (dialog == nullptr)
                return false;
            offerHeader = dialog->header;
            offerBody = dialog->lines;
            answer(*dialog);
            return offerSteps < 20;
        };
        board.MouseDownDispatch(400, 300, 1);
        app.loopStep = nullptr;
        return board;
    }

    int offerSteps = 0;
    std::string offerHeader;
    std::string offerBody;
};

TEST_F(CutSceneTalkTest, ReplayedLevelOne_ClicksAndSpaceMoveTheTalkAndTheTimeWaits)
{
    SetGuideTexts({1601, 1602});
    Board& board = NewAdventureBoard(1, 1);
    EXPECT_EQ(board.mCutScene->mGuideMessage, 1601);
    EXPECT_EQ(board.mCutScene->mGuideTime, 2500);
    ASSERT_TRUE(RunUntil(board, 2000));
    EXPECT_NE(app.mGuide.mGuideState, GUIDE_ABSENT) << "he walks on at 2000";
    board.MouseDownDispatch(400, 300, 1);
    EXPECT_EQ(app.mGuide.mMessageIndex, -1) << "a click before the talk does nothing";
    ASSERT_TRUE(RunUntil(board, 2750));
    EXPECT_EQ(app.mGuide.mMessageIndex, 1601);
    EXPECT_EQ(board.mCutScene->mGuideMessage, -1) << "spoken";
    Tick(20);
    EXPECT_EQ(Time(board), 2750);

    board.MouseDownDispatch(400, 300, 1);
    EXPECT_EQ(app.mGuide.mMessageIndex, 1602);
    board.KeyDown('A');
    EXPECT_EQ(app.mGuide.mMessageIndex, 1602) << "only Space and Enter move the talk";
    board.KeyDown(' ');
    EXPECT_EQ(app.mGuide.mMessageIndex, -1);
    EXPECT_EQ(app.mGuide.mGuideState, GUIDE_LEAVING);
    Tick();
    EXPECT_EQ(Time(board), 2760) << "the time goes on once the talk is over";
}

TEST_F(CutSceneTalkTest, Skip_RunsTheWholeTalkThrough)
{
    SetGuideTexts({1601, 1602, 1603});
    Board& board = NewAdventureBoard(1, 1);
    ASSERT_TRUE(RunUntil(board, 100));
    board.mCutScene->Skip();
    EXPECT_EQ(app.mGuide.mMessageIndex, -1);
    EXPECT_EQ(app.mGuide.mGuideState, GUIDE_ABSENT) << "removed at once";
    EXPECT_EQ(board.mCutScene->mGuideMessage, 1601) << "the field keeps its message; the talk ran through";
    EXPECT_EQ(Time(board), 2500 + 4230) << "a seed-choosing level goes on to the chooser by itself";
}

// The bowling level's first play holds its intro for the shovel lesson; the lesson's end lets the
// intro go on past the guide's marks, so he does not walk on again to stand there, and play begins
// with the menu button, Escape and Space answering.
TEST_F(CutSceneTalkTest, ShovelLesson_TheIntroGoesOnWithoutTheGuideAndPlayBeginsWithTheButtonsUsable)
{
    // The shovel's place in the bank is as large as its picture.
    MakeImage(IMAGE_SHOVELBANK, 70, 72, 0xff604020);
    SetGuideTexts({2400, 2401, 2402, 2403, 2404, 2405, 2406});
    Board& board = NewAdventureBoard(5);
    ASSERT_EQ(board.mCutScene->mGuideMessage, 2400);
    ASSERT_TRUE(RunUntil(board, CutScene::kGuideTalkTime));
    for (int press = 0; press < 10 && board.mTutorialState != TUTORIAL_SHOVEL_PICKUP; ++press)
        board.MouseDownDispatch(400, 300, 1);
    ASSERT_EQ(board.mTutorialState, TUTORIAL_SHOVEL_PICKUP);
    // Without animations his walk off never ends: he goes as its end would take him.
    ASSERT_EQ(app.mGuide.mGuideState, GUIDE_LEAVING);
    app.GuideRemove();

    if (board.CountPlantsOfType(PEASHOOTER) == 0)
        PutPlant(board, PEASHOOTER, 5, 2);
    const Tavo::Rect shovel = board.GetShovelButtonRect();
    for (Plant& plant : board.mPlants)
    {
        if (plant.mDead || plant.mSeedType != PEASHOOTER)
            continue;
        board.MouseDownDispatch(shovel.x + 10, shovel.y + 10, 1);
        board.MouseDownDispatch(plant.mX + 40, plant.mY + 40, 1);
        EXPECT_TRUE(plant.mDead);
    }
    ASSERT_EQ(board.mTutorialState, TUTORIAL_SHOVEL_COMPLETED);
    EXPECT_EQ(Time(board), CutScene::kGuideTalkTime) << "the intro goes on where the lesson held it";

    bool cameBack = false;
    for (int update = 0; update < 5000 && app.mGameScene == SCENE_LEVEL_INTRO; ++update)
    {
        Tick();
        cameBack = cameBack || app.mGuide.mGuideState != GUIDE_ABSENT;
    }
    EXPECT_FALSE(cameBack) << "the guide walked on again";
    ASSERT_EQ(app.mGameScene, SCENE_PLAYING);
    EXPECT_EQ(app.mGuide.mGuideState, GUIDE_ABSENT);
    EXPECT_TRUE(board.CanUseGameButtons());
    EXPECT_FALSE(board.mMenuButton->mHidden);
}

// The lesson's advice points at the shovel as the guide turns to go: from then on the shovel
// answers a press and the plant pressed next is dug, also while he walks off (a quick player's
// press, the advice's first); a dialog over the board still holds it back. The press that ends his
// talk only moves the talk on, wherever it lands.
TEST_F(CutSceneTalkTest, ShovelLesson_TheShovelAnswersFromTheAdviceOnWhileTheGuideWalksOff)
{
    struct Case
    {
        const char* mName;
        bool mGuideGone;
        bool mDialogOpen;
        bool mTaken;
    };
    const Case cases[] = {
        {"while he walks off", false, false, true},
        {"once he has gone", true, false, true},
        {"while he walks off, behind a dialog", false, true, false},
    };
    MakeImage(IMAGE_SHOVELBANK, 70, 72, 0xff604020);
    SetGuideTexts({2400, 2401, 2402, 2403, 2404, 2405, 2406});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Board& board = NewAdventureBoard(5);
        ASSERT_TRUE(RunUntil(board, CutScene::kGuideTalkTime));
        const Tavo::Rect shovel = board.GetShovelButtonRect();
        const int shovelX = shovel.x + shovel.width / 2;
        const int shovelY = shovel.y + shovel.height / 2;
        for (int press = 0; press < 10 && board.mTutorialState != TUTORIAL_SHOVEL_PICKUP; ++press)
        {
            board.MouseDownDispatch(shovelX, shovelY, 1);
            board.MouseUpDispatch(shovelX, shovelY, 1);
        }
        ASSERT_EQ(board.mTutorialState, TUTORIAL_SHOVEL_PICKUP);
        EXPECT_EQ(board.mCursorObject->mCursorType, 0) << "the press that ended the talk took the shovel";
        // Without animations his walk off never ends: he stays leaving until he is taken away.
        ASSERT_EQ(app.mGuide.mGuideState, GUIDE_LEAVING);
        if (c.mGuideGone)
            app.GuideRemove();
        if (c.mDialogOpen)
            app.DoLeaveGameDialog();

        if (board.CountPlantsOfType(PEASHOOTER) == 0)
            PutPlant(board, PEASHOOTER, 5, 2);
        Plant* peashooter = nullptr;
        for (Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mSeedType == PEASHOOTER)
                peashooter = &plant;
        }
        ASSERT_NE(peashooter, nullptr);
        // The mouse over the shovel shows whether it takes the press.
        HitResult hit;
        board.MouseHitTest(shovelX, shovelY, hit);
        EXPECT_EQ(hit.mKind == HIT_SHOVEL, c.mTaken);
        board.MouseDownDispatch(shovelX, shovelY, 1);
        board.MouseUpDispatch(shovelX, shovelY, 1);
        EXPECT_EQ(board.mCursorObject->mCursorType == kShovelCursor, c.mTaken);
        EXPECT_EQ(board.mTutorialState, c.mTaken ? TUTORIAL_SHOVEL_DIG : TUTORIAL_SHOVEL_PICKUP);
        board.MouseDownDispatch(peashooter->mX + 40, peashooter->mY + 40, 1);
        board.MouseUpDispatch(peashooter->mX + 40, peashooter->mY + 40, 1);
        EXPECT_EQ(peashooter->mDead, c.mTaken);

        app.KillDialogById(DIALOG_LEAVE_GAME);
        app.ProcessSafeDeleteList();
        app.GuideRemove();
        app.KillBoard();
    }
}

// Whatever brought the guide on, the intro's end takes away one who stands there; one walking off
// (as the garden lesson's talk leaves him just before its intro ends) goes his own way.
TEST_F(CutSceneTalkTest, IntroEnd_RemovesAGuideStillStandingAndLetsALeavingOneGo)
{
    struct Case
    {
        const char* mName;
        bool mLeaving;
        GuideState mAfter;
    };
    const Case cases[] = {
        {"standing", false, GUIDE_ABSENT},
        {"walking off", true, GUIDE_LEAVING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Board& board = NewAdventureBoard(1);
        const int32_t end = board.mCutScene->IntroEndTime();
        ASSERT_TRUE(RunUntil(board, end - 100));
        app.GuideEnter();
        if (c.mLeaving)
            app.GuideLeave();
        RunUntil(board, end + 100);
        ASSERT_EQ(app.mGameScene, SCENE_PLAYING);
        EXPECT_EQ(app.mGuide.mGuideState, c.mAfter);
        app.GuideRemove();
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(CutSceneTalkTest, Offer_AcceptBuysTheSlotSavesAndThanks)
{
    Board& board = BoardAtTheOffer([](Tavo::Dialog& dialog) { dialog.ButtonDepress(kAccept); });
    EXPECT_EQ(offerHeader, "$750");
    EXPECT_EQ(board.mCoinBankCountdown > 0, true) << "the money shows";
    EXPECT_EQ(profile->mMoney, 25);
    EXPECT_EQ(profile->mPurchases[21], 1);
    EXPECT_EQ(profile->mUpgradeOffersDeclined, 0);
    EXPECT_EQ(app.mGuide.mMessageIndex, 1510);
    EXPECT_EQ(app.GetDialog(DIALOG_GUIDE_MESSAGE), nullptr) << "the answered offer is closed";

    PlayerProfile saved;
    saved.mId = profile->mId;
    saved.LoadDetails();
    EXPECT_EQ(saved.mPurchases[21], 1);
    EXPECT_EQ(saved.mMoney, 25);
}

TEST_F(CutSceneTalkTest, Offer_TwoDeclinesEndTheOffers)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        BoardAtTheOffer([](Tavo::Dialog& dialog) { dialog.ButtonDepress(kDecline); });
        EXPECT_EQ(profile->mUpgradeOffersDeclined, round + 1);
        EXPECT_EQ(profile->mMoney, 100);
        EXPECT_EQ(profile->mPurchases[21], 0);
        EXPECT_EQ(app.mGuide.mMessageIndex, 1520);
        app.KillBoard();
    }
    Board& third = NewAdventureBoard(13);
    EXPECT_EQ(third.mCutScene->mGuideMessage, -1) << "no third offer";
    EXPECT_EQ(third.mCutScene->mGuideTime, 0);
}

TEST_F(CutSceneTalkTest, Offer_ClosedWithoutAnAnswerChangesNothingAndEndsTheTalk)
{
    BoardAtTheOffer([this](Tavo::Dialog&) { app.KillDialogById(DIALOG_GUIDE_MESSAGE); });
    EXPECT_EQ(profile->mMoney, 100);
    EXPECT_EQ(profile->mPurchases[21], 0);
    EXPECT_EQ(profile->mUpgradeOffersDeclined, 0);
    EXPECT_EQ(app.mGuide.mMessageIndex, -1);
}

TEST_F(CutSceneTalkTest, Offer_AcceptWithoutTheMoneyBuysNothing)
{
    BoardAtTheOffer([this](Tavo::Dialog& dialog) {
        profile->mMoney = 50;
        dialog.ButtonDepress(kAccept);
    });
    EXPECT_EQ(profile->mMoney, 50);
    EXPECT_EQ(profile->mPurchases[21], 0);
    EXPECT_EQ(profile->mUpgradeOffersDeclined, 0) << "not a refusal";
    EXPECT_EQ(app.mGuide.mMessageIndex, 1520);
}

TEST_F(CutSceneTalkTest, FirstMessageFollowsTheLevelAndTheOffersRules)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        int32_t money;
        int32_t slotsBought;
        int32_t declined;
        int32_t message;
        int32_t guideTime;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, -1, 0},        {1, 1, 0, 0, 0, 1601, 2500},   {11, 0, 0, 0, 0, 201, 2500},
        {13, 0, 75, 0, 0, 1501, 2500}, {13, 0, 74, 0, 0, -1, 0},      {13, 0, 500, 0, 2, -1, 0},
        {16, 0, 500, 1, 0, 1551, 2500}, {16, 0, 499, 1, 0, -1, 0},    {13, 1, 500, 0, 0, -1, 0},
        {15, 1, 0, 0, 0, 401, 2500},   {50, 0, 0, 0, 0, 2300, 6500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level * 1000 + c.money);
        profile->mMoney = c.money;
        profile->mPurchases[21] = c.slotsBought;
        profile->mUpgradeOffersDeclined = c.declined;
        Board& board = NewAdventureBoard(c.level, c.finished);
        EXPECT_EQ(board.mCutScene->mGuideMessage, c.message);
        EXPECT_EQ(board.mCutScene->mGuideTime, c.guideTime);
        app.KillBoard();
    }
}

} // namespace

namespace
{

// The bowling level's stripe shows once the player is told of it: from the start of a replay, when
// the first play's talk is skipped (its peashooters go with it), and from message 405 of a talk.
TEST_F(CutSceneTalkTest, BowlingLineShowsFromTheTalkThatTellsOfIt)
{
    SetGuideTexts({2400, 2401, 2411, 2412});
    Board& replay = NewAdventureBoard(5, 1);
    EXPECT_EQ(replay.mCutScene->mGuideMessage, 2411);
    EXPECT_EQ(replay.mChallenge->mShowBowlingLine, 1);
    app.KillBoard();

    Board& first = NewAdventureBoard(5);
    EXPECT_EQ(first.mCutScene->mGuideMessage, 2400);
    EXPECT_EQ(first.mChallenge->mShowBowlingLine, 0);
    ASSERT_TRUE(RunUntil(first, 100));
    first.mCutScene->Skip();
    EXPECT_EQ(first.mChallenge->mShowBowlingLine, 1);
    for (const Plant& plant : first.mPlants)
        EXPECT_TRUE(plant.mDead) << "the lesson's peashooters go";
    app.KillBoard();

    SetGuideTexts({401, 402, 403, 404, 405});
    Board& talk = NewAdventureBoard(15, 1);
    ASSERT_EQ(talk.mCutScene->mGuideMessage, 401);
    ASSERT_TRUE(RunUntil(talk, 2750));
    for (int32_t message = 401; message < 405; ++message)
    {
        SCOPED_TRACE(message);
        EXPECT_EQ(app.mGuide.mMessageIndex, message);
        EXPECT_EQ(talk.mChallenge->mShowBowlingLine, 0);
        talk.MouseDownDispatch(400, 300, 1);
    }
    EXPECT_EQ(app.mGuide.mMessageIndex, 405);
    EXPECT_EQ(talk.mChallenge->mShowBowlingLine, 1);
}

} // namespace
