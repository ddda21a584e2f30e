/*
 * Checks the level intro as a schedule: the tests tick the app, read the cut scene's clock through
 * Time, and compare the board's position, sod, seed bank, mowers, sounds and scene with what is
 * due at that time. NewAdventureBoard or NewBoard supplies the board, and RunUntil brings it to an
 * exact time before the checks. The clock gains 10 a tick, but holds while the board is paused,
 * the guide talks or the seed chooser waits. Other tests jump ahead with Skip, or set a survival
 * stage by hand and start the intro again.
 */
#include <gtest/gtest.h>

#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/cut_scene.h"
#include "game/services/game_button.h"
#include "game/screens/seed_chooser.h"
#include "tests/game/board/cut_scene_fixture.h"

namespace
{

using TestSupport::CutSceneFixture;

constexpr int32_t kSodRollReanim = 2;
constexpr int32_t kReadySetPlantReanim = 9;

class CutSceneTimelineTest : public CutSceneFixture
{
};

// What the intro shows in one update of adventure level 1 on the first play-through.
struct Frame
{
    int32_t time;
    int boardX;
    // Copied from mInterfaceSlide, which goes from 0 before the sod rolls to 1000 when it is down;
    // at time 7000, halfway through the roll from 6000 to 8000, it is 500.
    int32_t sod;
    int bankY;
    bool mowerVisible;
    // Stays 0.0 as long as row 2 has no mower, so a 0.0 here need not be a position.
    float mowerX;
    GameScene scene;
};

// One run is recorded frame by frame and checked afterwards, so the same record serves both the
// samples at fixed times and the comparisons between neighbouring frames. The schedule it pins
// down is: pan out from 1500 to 3500, board back at 0 by 6000, sod down at 8000, bank in place at
// 8250, mower parked at 8450, play at 8550.
TEST_F(CutSceneTimelineTest, LevelOne_PansRollsTheSodBringsTheBankAndTheMowerAndStartsOnce)
{
    Board& board = NewAdventureBoard(1);
    EXPECT_EQ(board.x, 220) << "the house shows first";
    EXPECT_EQ(board.mSeedBank->mY, -kSeedBankHeight);
    EXPECT_TRUE(board.mMenuButton->mHidden);
    EXPECT_EQ(board.mCutScene->IntroEndTime(), 8550);

    std::vector<Frame> frames;
    // The cap ends the loop if the intro never finishes. A full run takes 856 frames, from 0 to
    // 8550 in tens, so 1000 leaves room. Each frame is taken after its tick, which is why the last
    // one already holds the playing scene.
    for (int i = 0; i < 1000 && app.mGameScene == SCENE_LEVEL_INTRO; ++i)
    {
        Tick();
        const ZiroMower* mower = MowerOfRow(board, 2);
        frames.push_back({Time(board), board.x, board.mInterfaceSlide, board.mSeedBank->mY,
                          mower != nullptr && mower->mVisible, mower != nullptr ? mower->mPosX : 0.0f,
                          app.mGameScene.load()});
    }
    ASSERT_FALSE(frames.empty());
    // The intro starts on the board's second update and then moves 10 a step.
    EXPECT_EQ(frames[0].time, 0);
    EXPECT_EQ(frames[1].time, 10);
    // Finds a frame by its exact time, so it has to be asked for a multiple of 10. A missing time
    // is reported with ADD_FAILURE, because an ASSERT cannot be used in a function that returns a
    // value; the first frame is then returned to keep the reference valid, which relies on the
    // check above that frames is not empty.
    const auto at = [&](int32_t t) -> const Frame& {
        for (const Frame& frame : frames)
        {
            if (frame.time == t)
                return frame;
        }
        ADD_FAILURE() << "no frame at " << t;
        return frames.front();
    };
    struct Expect
    {
        int32_t time;
        int boardX;
        int32_t sod;
        int bankY;
    };
    const Expect expects[] = {
        {1500, 220, 0, -kSeedBankHeight},  {3500, -380, 0, -kSeedBankHeight}, {4500, -380, 0, -kSeedBankHeight},
        {6000, 0, 0, -kSeedBankHeight},    {7000, 0, 500, -kSeedBankHeight},  {8000, 0, 1000, -kSeedBankHeight},
        {8250, 0, 1000, 0},
    };
    for (const Expect& e : expects)
    {
        SCOPED_TRACE(e.time);
        EXPECT_EQ(at(e.time).boardX, e.boardX);
        EXPECT_EQ(at(e.time).sod, e.sod);
        EXPECT_EQ(at(e.time).bankY, e.bankY);
    }
    // The pan to the street runs one way and then back.
    for (size_t i = 1; i < frames.size(); ++i)
    {
        // The lower bound is left out so that the first pair compared is 1510 against 1500, both
        // within the pan. Equal neighbours are accepted, since whole-pixel positions may repeat
        // from one tick to the next.
        if (frames[i].time > 1500 && frames[i].time <= 3500)
        {
            EXPECT_LE(frames[i].boardX, frames[i - 1].boardX) << frames[i].time;
        }
        if (frames[i].time > 8000 && frames[i].time <= 8250)
        {
            EXPECT_GE(frames[i].bankY, frames[i - 1].bankY) << "the bank slides down " << frames[i].time;
        }
    }
    EXPECT_FALSE(at(8200).mowerVisible) << "the row-2 mower waits for its start";
    EXPECT_TRUE(at(8210).mowerVisible);
    // The mower travels 59 pixels, from -80 at 8210 to -21 at 8450. At the midpoint, 8330, the
    // checks ask just for a place strictly between the two, so they do not fix the shape of the
    // movement.
    EXPECT_FLOAT_EQ(at(8450).mowerX, -21.0f);
    EXPECT_FLOAT_EQ(at(8210).mowerX, -80.0f);
    EXPECT_GT(at(8330).mowerX, -80.0f);
    EXPECT_LT(at(8330).mowerX, -21.0f);
    EXPECT_GT(at(8130).bankY, -kSeedBankHeight);
    EXPECT_LT(at(8130).bankY, 0);
    EXPECT_EQ(CountLiveReanims(kSodRollReanim), 1) << "one strip for the one row";
    EXPECT_EQ(CountLiveReanims(kReadySetPlantReanim), 0) << "no ready-set-plant on the first levels";

    // Play begins in the update whose time reaches the end, once.
    EXPECT_EQ(frames.back().time, 8550);
    EXPECT_EQ(frames.back().scene, SCENE_PLAYING);
    EXPECT_EQ(frames[frames.size() - 2].scene, SCENE_LEVEL_INTRO);
    EXPECT_FALSE(board.mMenuButton->mHidden);
    // A hundred more ticks would carry a running clock to 9550.
    Tick(100);
    EXPECT_EQ(Time(board), 8550) << "the playing scene leaves the time alone";
}

// Each start is checked on both sides of its step: nothing at 5990, one strip and one sound at
// 6000. The sound lists are counted over the whole run, so a count of 1 also rules out a restart
// on the ticks between.
TEST_F(CutSceneTimelineTest, LevelOne_SodRollStartsAndStopsTheDiggingSound)
{
    Board& board = NewAdventureBoard(1);
    ASSERT_TRUE(RunUntil(board, 5990));
    EXPECT_EQ(CountLiveReanims(kSodRollReanim), 0);
    EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), 33), 0);
    ASSERT_TRUE(RunUntil(board, 6000));
    EXPECT_EQ(CountLiveReanims(kSodRollReanim), 1);
    EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), 33), 1);
    ASSERT_TRUE(RunUntil(board, 8000));
    EXPECT_EQ(std::count(app.stoppedSounds.begin(), app.stoppedSounds.end(), 33), 1);
}

TEST_F(CutSceneTimelineTest, SodStripsFollowTheLevel)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        int strips;
        int32_t sodTime;
    };
    // Levels without sod to roll have a sod time of 0 and start with the slide at 1000, as if the
    // roll were over. Level 2 appears twice: two strips on the first play-through, none once the
    // adventure has been finished.
    const Case cases[] = {{1, 0, 1, 2000}, {2, 0, 2, 2000}, {3, 0, 0, 0}, {4, 0, 2, 2000}, {2, 1, 0, 0}};
    for (const Case& c : cases)
    {
        // Packs both values into one number for the failure text: level 2 with one finish reads
        // 21.
        SCOPED_TRACE(c.level * 10 + c.finished);
        Board& board = NewAdventureBoard(c.level, c.finished);
        EXPECT_EQ(board.mCutScene->mSodTime, c.sodTime);
        EXPECT_EQ(board.mInterfaceSlide, c.sodTime > 0 ? 0 : 1000);
        if (board.ChooseSeedsOnThisLevel())
        {
            // A replay holds at the chooser until the player starts the level.
            ASSERT_TRUE(RunUntil(board, board.mCutScene->mGuideTime + 4250));
            Tick(5);
            EXPECT_EQ(Time(board), board.mCutScene->mGuideTime + 4250);
            // Closing the chooser lets the clock go on; without it RunUntil could not get past
            // 4250 after the guide time.
            app.mSeedChooserScreen->CloseSeedChooser();
        }
        // One tick past the start of the roll, so that strips, if the level has them, exist by
        // now. The count takes no board, so strips left from level 2 would spoil the 0 expected
        // for level 3.
        ASSERT_TRUE(RunUntil(board, board.mCutScene->mGuideTime + 6010));
        EXPECT_EQ(CountLiveReanims(kSodRollReanim), c.strips);
        app.KillBoard();
    }
}

TEST_F(CutSceneTimelineTest, Skip_JumpsToTwoUpdatesBeforeTheEnd)
{
    Board& board = NewAdventureBoard(1);
    board.mCutScene->Skip();
    // Two steps of 10 before the end at 8550.
    EXPECT_EQ(Time(board), 8530);
    EXPECT_EQ(board.x, 800 - 1180) << "the street shows";
    EXPECT_EQ(board.mSeedBank->mX, 10);
    EXPECT_EQ(board.mSeedBank->mY, 0);
    EXPECT_FALSE(board.mMenuButton->mHidden);
    EXPECT_TRUE(board.mCutScene->mPlacedFixtures);
    EXPECT_NE(MowerOfRow(board, 2), nullptr);
    // The first tick leaves the time at 8530 and the second brings 8540, so the intro is still on.
    // The next tick reaches 8550 and starts play.
    Tick(2);
    EXPECT_EQ(app.mGameScene, SCENE_LEVEL_INTRO) << "the board's first update waits";
    Tick(2);
    EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
    EXPECT_EQ(CountLiveReanims(kReadySetPlantReanim), 0) << "skipped past the ready-set-plant";
    EXPECT_EQ(CountStreetZombies(board), 0) << "the street is cleared when play begins";
}

TEST_F(CutSceneTimelineTest, LevelFifty_TalkHoldsTheTimeThenTheBossComesAndTheIntroEnds)
{
    // Done before the board is made, because the guide message is already checked on the new board
    // without a tick.
    SetGuideTexts({2300});
    Board& board = NewAdventureBoard(50);
    CutScene& cutScene = *board.mCutScene;
    EXPECT_EQ(cutScene.mGuideMessage, 2300);
    // Later times count from this value: the boss is due at 6500 + 550 + 6000 = 13050, and the end
    // at 18880 is 5830 after that.
    EXPECT_EQ(cutScene.mGuideTime, 6500);
    EXPECT_EQ(cutScene.IntroEndTime(), 18880);
    EXPECT_EQ(board.mMessageBanner->mStyle, 0) << "no house name while the guide talks";
    ASSERT_TRUE(RunUntil(board, 2750));
    EXPECT_EQ(app.mGuide.mMessageIndex, 2300);
    Tick(50);
    EXPECT_EQ(Time(board), 2750) << "held while the guide talks";
    EXPECT_EQ(CountStreetZombies(board), 0) << "no street on the final-boss level";

    // The click moves the guide past its single message, and -1 means no message is left, which
    // releases the clock from 2750.
    board.MouseDownDispatch(400, 300, 1);
    EXPECT_EQ(app.mGuide.mMessageIndex, -1) << "the talk was one message long";
    EXPECT_EQ(CountSamples(kBungeeScream), 1);
    ASSERT_TRUE(RunUntil(board, 13040));
    EXPECT_EQ(board.GetBossZombie(), nullptr);
    Tick();
    EXPECT_EQ(Time(board), 13050);
    EXPECT_NE(board.GetBossZombie(), nullptr) << "the boss enters at G + 550 + 6000";
    ASSERT_TRUE(RunUntil(board, 18870));
    EXPECT_EQ(app.mGameScene, SCENE_LEVEL_INTRO);
    Tick();
    EXPECT_EQ(Time(board), 18880);
    EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
}

TEST_F(CutSceneTimelineTest, PausedBoardFreezesTheIntro)
{
    Board& board = NewAdventureBoard(1);
    ASSERT_TRUE(RunUntil(board, 1000));
    board.mPaused = true;
    Tick(30);
    EXPECT_EQ(Time(board), 1000);
    board.mPaused = false;
    Tick();
    EXPECT_EQ(Time(board), 1010);
}

TEST_F(CutSceneTimelineTest, HouseNameShowsThePlayersNameAsItStands)
{
    app.SetString("PLAYERS_HOUSE", "{PLAYER}'s House");
    // The brackets make the name look like markup, so a banner that processed the name again after
    // inserting it would no longer match.
    profile->mName = "[AB]";
    Board& board = NewAdventureBoard(2);
    EXPECT_STREQ(board.mMessageBanner->mText, "[AB]'s House");
    EXPECT_EQ(board.mMessageBanner->mStyle, 14);
    EXPECT_EQ(board.mAdviceShown, -1);
}

TEST_F(CutSceneTimelineTest, KeysAndClicksNeverSkipTheIntro)
{
    Board& board = NewAdventureBoard(2);
    ASSERT_TRUE(RunUntil(board, 500));
    // 13 is Enter and 27 is Escape. The tick after the input shows that the intro has neither
    // jumped nor stalled.
    for (int key : {int(' '), 13, 27, int('A')})
        board.KeyDown(key);
    board.MouseDownDispatch(100, 100, 1);
    EXPECT_EQ(Time(board), 500);
    EXPECT_EQ(app.mBoard, &board) << "Escape does not leave during the intro";
    Tick();
    EXPECT_EQ(Time(board), 510);
}

// Only a survival mode's later stage, while its intro runs, is a repick.
TEST_F(CutSceneTimelineTest, ARepickIsASurvivalStageAfterTheFirstInItsIntro)
{
    struct Case
    {
        GameMode mode;
        int32_t stage;
        GameScene scene;
        bool repick;
    };
    // Each false row breaks one condition of the true ones: the first stage, a scene already in
    // play, or a mode outside survival.
    const Case cases[] = {
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 1, SCENE_LEVEL_INTRO, true},
        {GAMEMODE_SURVIVAL_ROOF_ENDLESS, 3, SCENE_LEVEL_INTRO, true},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 0, SCENE_LEVEL_INTRO, false},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 1, SCENE_PLAYING, false},
        {GAMEMODE_WAR_AND_PEAS, 1, SCENE_LEVEL_INTRO, false},
        {GAMEMODE_LAST_STAND, 1, SCENE_LEVEL_INTRO, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stage << " scene " << c.scene);
        Board& board = NewBoard(c.mode);
        board.mChallenge->mSurvivalStage = c.stage;
        app.mGameScene = c.scene;
        EXPECT_EQ(board.mCutScene->IsSurvivalRepick(), c.repick);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The intro of a repick stays on the ziro (no pan to the house), brings no mowers and raises no
// graves; on the fog it waits the longer for the fog instead, so the intro lasts as long as the first.
TEST_F(CutSceneTimelineTest, ARepickIntroSkipsTheHouseTheMowersAndTheGraves)
{
    struct Case
    {
        GameMode mode;
        int32_t stage;
        int boardX;
        int32_t mowerTime;
        int32_t graveTime;
        int32_t fogTime;
        int32_t endTime;
    };
    // The end time is 7830 plus the mower, grave and fog times. Night at stage 0 gives 7830 + 550
    // + 1000 = 9380. Fog gives 7830 + 550 + 1400 at stage 0 and 7830 + 1950 at stage 2, both 9780,
    // because the repick's fog wait takes over the 550 of the mowers.
    const Case cases[] = {
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 0, 220, 550, 0, 0, 8380},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 1, 0, 0, 0, 0, 7830},
        {GAMEMODE_SURVIVAL_NIGHT_NORMAL, 0, 220, 550, 1000, 0, 9380},
        {GAMEMODE_SURVIVAL_NIGHT_NORMAL, 1, 0, 0, 0, 0, 7830},
        {GAMEMODE_SURVIVAL_FOG_NORMAL, 0, 220, 550, 0, 1400, 9780},
        {GAMEMODE_SURVIVAL_FOG_NORMAL, 2, 0, 0, 0, 1950, 9780},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stage);
        Board& board = NewBoard(c.mode);
        // A stage ends in play with the ziro in view; the next stage's intro starts from there.
        board.Move(0, 0);
        board.mChallenge->mSurvivalStage = c.stage;
        ASSERT_EQ(app.mGameScene, SCENE_LEVEL_INTRO);
        // Runs the start again now that the stage is set. The first stage moves the board back to
        // 220, while a repick leaves it at the 0 given above.
        board.mCutScene->StartLevelIntro();
        EXPECT_EQ(board.x, c.boardX);
        EXPECT_EQ(board.mCutScene->mZiroMowerTime, c.mowerTime);
        EXPECT_EQ(board.mCutScene->mGraveStoneTime, c.graveTime);
        EXPECT_EQ(board.mCutScene->mFogTime, c.fogTime);
        EXPECT_EQ(board.mCutScene->IntroEndTime(), c.endTime);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}
} // namespace
