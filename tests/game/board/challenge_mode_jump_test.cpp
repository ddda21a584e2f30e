/*
 * Enters special modes through the cheat dialog and checks how they start and how their rounds
 * follow one another. Jump types a mode's text, confirms it with Enter and ticks through the
 * intro; the tests then read the board's allowed zombies, stage number, vases and coins. EndRound
 * moves a mode with several rounds on by one stage, so it needs a board that Jump has already
 * brought into play.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/screens/cheat_dialog.h"
#include "game/screens/yarv_edit_widget.h"
#include "tests/game/board/challenge_rules_fixture.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/choose_seeds.h"

namespace
{
// Counted in ticks. An intro that never reaches play ends in a failed scene check in Jump instead
// of an endless loop.
constexpr int kIntroLimit = 6000;

// The special modes reached as the developer reaches them: cheat keys on, the level jump's mode
// text, the intro played to the start of play, and the end-of-round key.
class ChallengeModeJumpTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // Jumps to the mode ("c31") and plays its intro to the start of play.
    Board& Jump(const std::string& text, int32_t finished = 0)
    {
        SetProgress(50, finished);
        app.mCheatKeysEnabled = true;
        CheatDialog* dialog = ShowCheatDialog(&app.mDialogHost);
        EXPECT_NE(dialog, nullptr);
        dialog->mEditWidget->SetText(text);
        app.widgetManager->KeyDown(Tavo::kKeyEnter);
        app.widgetManager->KeyUp(Tavo::kKeyEnter);
        EXPECT_NE(app.mBoard, nullptr);
        // Taken only after Enter, since the jump supplies the board. The reference is then held
        // through the whole intro.
        Board& board = *app.mBoard;
        for (int i = 0; i < kIntroLimit && app.mGameScene.load() != SCENE_PLAYING; ++i)
        {
            Tick();
            // The guide's talk moves on with a press.
            if (board.mCutScene->IsGuideTalkRunning())
                board.MouseDownDispatch(400, 300, 1);
            // The intro waits here for the player's seeds, so they are picked for it. The flag
            // alone is not enough, as the helper also needs the chooser screen itself.
            if (board.mCutScene->mSeedChoosing && app.mSeedChooserScreen != nullptr)
                TestSupport::ChooseSeedsAndStart(app, board, *app.mSeedChooserScreen);
        }
        EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING)
            << text << " intro time " << board.mCutScene->mCutsceneTime << " dialogs " << app.GetDialogCount();
        return board;
    }

    // The end-of-round key, then updates until the next round has begun.
    void EndRound(Board& board)
    {
        // Read before the key, so that a stage change made by the key itself is noticed too.
        const int32_t stage = board.mChallenge->mSurvivalStage;
        board.KeyChar('!');
        // The stage number changes first, then the countdown to the next round runs out. Neither
        // limit fails the test by itself, so callers check mSurvivalStage afterwards.
        for (int i = 0; i < 2000 && board.mChallenge->mSurvivalStage == stage; ++i)
            Tick();
        for (int i = 0; i < 1000 && board.mNextStageCountdown > 0; ++i)
            Tick();
    }

    static std::set<int32_t> Allowed(const Board& board)
    {
        std::set<int32_t> types;
        for (int32_t type = 0; type < kNumZombieTypeSlots; ++type)
        {
            if (board.mZombieAllowed[type])
                types.insert(type);
        }
        return types;
    }

    // No test reads this; as a member it lives from before the test body until the fixture goes.
    TestSupport::DialogImages pieces;
};

TEST_F(ChallengeModeJumpTest, TheDaySurvivalsSecondRoundAddsItsDrawnKinds)
{
    Board& board = Jump("c1");
    EXPECT_EQ(Allowed(board), (std::set<int32_t>{ZOMBIE, CONEHEAD_ZOMBIE}));
    board.KeyChar('!');
    // Stops as soon as the stage changes, without EndRound's wait for the countdown.
    for (int i = 0; i < 3000 && board.mChallenge->mSurvivalStage == 0; ++i)
        Tick();
    ASSERT_EQ(board.mChallenge->mSurvivalStage, 1);
    const std::set<int32_t> second = Allowed(board);
    // The added kinds are drawn, so only bounds are checked: more than the first round's two, and
    // none numbered above SNORKEL_ZOMBIE.
    EXPECT_GT(second.size(), 2u);
    for (int32_t type : second)
        EXPECT_LE(type, SNORKEL_ZOMBIE);
}

TEST_F(ChallengeModeJumpTest, TheLastStandPlaysItsFiveRounds)
{
    Board& board = Jump("c31");
    // Four ended rounds take the stage from 0 to 4, which leaves the fifth in play.
    for (int32_t round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        EndRound(board);
        EXPECT_EQ(board.mChallenge->mSurvivalStage, round + 1);
        EXPECT_EQ(board.mChallenge->mChallengeState, CHALLENGESTATE_NORMAL);
        EXPECT_FALSE(board.IsLevelEnding());
        EXPECT_EQ(board.mCurrentWave, 0);
    }
    // In the last round the same key starts the level's end; no tick runs before the check.
    board.KeyChar('!');
    EXPECT_GE(board.mLevelEndCountdown, 0);
}

TEST_F(ChallengeModeJumpTest, TheVaseModesStartWithTheirLayouts)
{
    struct Case
    {
        const char* text;
        int32_t pots;
    };
    const Case cases[] = {{"c51", 25}, {"c60", 35}};
    // The second jump starts from a vase mode already in play.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Board& board = Jump(c.text);
        EXPECT_EQ(board.mChallenge->mScaryPotCount, c.pots);
    }
}

TEST_F(ChallengeModeJumpTest, TheWhackAZombieModeAllowsItsKinds)
{
    Board& board = Jump("c30", 2);
    // The player has met the yeti, but not here.
    EXPECT_EQ(Allowed(board), (std::set<int32_t>{ZOMBIE, BUCKETHEAD_ZOMBIE, CONEHEAD_ZOMBIE}));
}

// Ten rounds ended by the key, then the tenth is played out: its end drops the reward.
TEST_F(ChallengeModeJumpTest, TheEndlessVaseModeReachesItsTenthRoundsReward)
{
    Board& board = Jump("c60");
    for (int32_t round = 0; round < 10; ++round)
        EndRound(board);
    ASSERT_EQ(board.mChallenge->mSurvivalStage, 10);
    EXPECT_FALSE(board.IsLevelEnding());
    int32_t gargantuars = 0;
    // Counted while the vases are still closed, from their contents.
    for (const GridItem& item : board.mGridItems)
        gargantuars += !item.mDead && item.mVaseContent == SCARY_POT_ZOMBIE && item.mZombieType == GARGANTUAR ? 1 : 0;
    EXPECT_EQ(gargantuars, 2);
    for (GridItem& item : board.mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_SCARY_POT)
            board.mChallenge->SpookyPotsOpenPot(&item);
    }
    int rewards = 0;
    // Damage is dealt anew before each tick, so zombies that turn up later are hit too. Those in
    // the phases from PHASE_DYING to PHASE_MOWED are left to finish.
    for (int i = 0; i < 3000 && rewards == 0; ++i)
    {
        for (Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead && (zombie.mPhase < PHASE_DYING || zombie.mPhase > PHASE_MOWED))
                zombie.TakeDamage(20000, 0);
        }
        Tick();
        for (const Coin& coin : board.mCoins)
            rewards += !coin.mDead && coin.mType >= COIN_AWARD_MONEY_BAG && coin.mType <= COIN_AWARD_BAG_DIAMOND ? 1 : 0;
    }
    // The loop stops on the first tick with a reward, so 1 means a single coin dropped on that
    // tick.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(board.mNextStageCountdown, 0);
}

} // namespace
