/*
 * Saves a board partway through a later stage or round and checks that loading gives it back. Each
 * test brings a level to such a state and hands it to ExpectLoadsAlike, which writes the save
 * once, loads it twice into fresh boards and plays both on for 2000 updates. The hash after a load
 * must equal the saved one, and the two hashes after playing on must equal each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/challenge.h"
#include "game/save/saved_game.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{
constexpr uint32_t kLoadSeed = 5151;
constexpr int kUpdatesAfterLoad = 2000;

// Levels saved in a later stage or round: a load gives the saved state back, and two loads of the
// same file play on alike.
class ChallengeStageSavesTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // Opens closed vases in list order until count of them are open, or fewer if the board runs
    // out.
    void OpenSomePots(Board& board, int count)
    {
        for (GridItem& item : board.mGridItems)
        {
            if (count > 0 && !item.mDead && item.mType == GRIDITEM_SCARY_POT)
            {
                board.mChallenge->SpookyPotsOpenPot(&item);
                --count;
            }
        }
    }

    void ExpectLoadsAlike(Board& board, int32_t stage)
    {
        const uint64_t saved = SavedStateHash(board);
        std::vector<uint8_t> file;
        // The file is built before the loop kills the board; past this line the loaded board is
        // reached through app.mBoard.
        ASSERT_TRUE(BuildSavedGame(board, nullptr, file));
        uint64_t after[2] = {};
        for (uint64_t& hash : after)
        {
            // Each load from the same state: the generator, and effect ids from a new effect system.
            app.KillBoard();
            app.ProcessSafeDeleteList();
            app.mEffectSystem = std::make_unique<EffectSystem>();
            app.mEffectSystem->Init();
            SeedRandom(kLoadSeed);
            app.MakeNewBoard();
            app.ProcessSafeDeleteList();
            ASSERT_NE(app.mBoard, nullptr);
            std::string failure;
            ASSERT_TRUE(LoadSavedGame(*app.mBoard, file, nullptr, failure)) << failure;
            EXPECT_EQ(SavedStateHash(*app.mBoard), saved);
            EXPECT_EQ(app.mBoard->mChallenge->mSurvivalStage, stage);
            app.mGameScene = SCENE_PLAYING;
            Tick(kUpdatesAfterLoad);
            ASSERT_NE(app.mBoard, nullptr);
            hash = StateHash();
        }
        EXPECT_EQ(after[0], after[1]);
    }
};

TEST_F(ChallengeStageSavesTest, TheVaseLevelMidStageOne)
{
    Board& board = Play(GAMEMODE_ADVENTURE, 35);
    // Clearing moves stage 0 on to stage 1 and leaves no vases, so new ones must be laid out
    // before some can be opened.
    board.mChallenge->ClearBoardForNextStage();
    board.mChallenge->SpookyPotsPopulate();
    OpenSomePots(board, 6);
    Tick(150);
    ExpectLoadsAlike(board, 1);
}

TEST_F(ChallengeStageSavesTest, TheEndlessVaseModeInRoundEleven)
{
    Board& board = Play(GAMEMODE_SPOOKY_POTS_ENDLESS);
    // Clearing adds one, so 10 here becomes the 11 expected below.
    board.mChallenge->mSurvivalStage = 10;
    board.mChallenge->ClearBoardForNextStage();
    board.mChallenge->SpookyPotsPopulate();
    OpenSomePots(board, 8);
    Tick(150);
    ExpectLoadsAlike(board, 11);
}

TEST_F(ChallengeStageSavesTest, TheLastStandInRoundThree)
{
    Board& board = Play(GAMEMODE_LAST_STAND);
    ASSERT_NE(board.NewPlant(0, 1, PEASHOOTER, SEED_NONE), nullptr);
    ASSERT_NE(board.NewPlant(1, 2, WALL_NUT, SEED_NONE), nullptr);
    board.mChallenge->mSurvivalStage = 2;
    board.mCurrentWave = board.mNumWaves;
    board.mNextStageCountdown = 500;
    board.mChallenge->SurvivalRoundCompleted();
    // Skips the wait between rounds. Winning the round also drops the onslaught state, so it is
    // set again by hand for the zombies to come.
    board.mNextStageCountdown = 0;
    board.mChallenge->mChallengeState = CHALLENGESTATE_LAST_STAND_ONSLAUGHT;
    board.mZombieCountdown = 5;
    Tick(1000);
    EXPECT_GT(board.mCurrentWave, 0);
    ExpectLoadsAlike(board, 3);
}

} // namespace
