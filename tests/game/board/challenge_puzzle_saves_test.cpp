#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/challenge.h"
#include "game/save/saved_game.h"
#include "tests/game/board/challenge_rules_fixture.h"
#include "tests/game/board/challenge_save_check.h"
#include "tests/support/test_reanim_xml.h"

namespace
{
constexpr int kUpdatesAfterLoad = 2000;
constexpr int kPortalCircleReanim = 104;
constexpr int kPortalSquareReanim = 105;

// The zombie-side puzzles and the portal mode saved in the middle of their rules: a brain half
// eaten, a round of the endless puzzle, a portal closing. Two loads of the same file give the saved
// state back and play on alike.
class PuzzleSaveTest : public TestSupport::ChallengeRulesFixture
{
protected:
    void ExpectLoadsAlike(Board& board)
    {
        ASSERT_EQ(&board, app.mBoard);
        TestSupport::ExpectSavedLevelPlaysOnAlike(app, [this](int updates) { Tick(updates); }, kUpdatesAfterLoad);
    }

    // Buys the packet's zombie on the cell as a press does.
    void Buy(Board& board, int32_t seedType, int32_t col, int32_t row)
    {
        for (int32_t i = 0; i < board.mSeedBank->mNumPackets; ++i)
        {
            SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(i)];
            if (packet.mSeedType != seedType)
                continue;
            packet.mActive = true;
            packet.mRefreshing = false;
            packet.MouseDown();
            board.MouseDownWithPlant(board.GridToPixelX(col, row) + 40, board.GridToPixelY(col, row) + 40, 1);
            return;
        }
        ADD_FAILURE() << "no packet " << seedType;
    }
};

TEST_F(PuzzleSaveTest, APuzzleWithABrainHalfEaten)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_1);
    board.mSun = 2000;
    Buy(board, ZOMBIE_SEED_FOOTBALL_ZOMBIE, 5, 1);
    Buy(board, ZOMBIE_SEED_BUCKETHEAD_ZOMBIE, 6, 3);
    Tick(300);
    Zombie* eater = board.AddZombieInRow(ZOMBIE, 2, 0);
    ASSERT_NE(eater, nullptr);
    eater->mPosX = float(-eater->mAttackRect.x);
    eater->mX = int32_t(eater->mPosX);
    for (int bite = 0; bite < 35; ++bite)
        ASSERT_TRUE(board.mChallenge->IZombieEatBrain(*eater));
    const GridItem* brain = board.GetGridItemAt(GRIDITEM_IZOMBIE_BRAIN, 0, 2);
    ASSERT_NE(brain, nullptr);
    ASSERT_EQ(brain->mCounter, 35);
    ExpectLoadsAlike(board);
}

TEST_F(PuzzleSaveTest, TheEndlessPuzzleInItsFifthRound)
{
    Board& board = Play(GAMEMODE_I_ZOMBIE_ENDLESS);
    board.mChallenge->mSurvivalStage = 3;
    board.mChallenge->ClearBoardForNextStage();
    board.mChallenge->IZombieSetupLevel();
    board.mSun = 1000;
    Buy(board, ZOMBIE_SEED_LADDER_ZOMBIE, 6, 0);
    Buy(board, ZOMBIE_SEED_BUNGEE_ZOMBIE, 2, 4);
    Tick(400);
    ASSERT_EQ(board.mChallenge->mSurvivalStage, 4);
    ExpectLoadsAlike(board);
}

TEST_F(PuzzleSaveTest, ThePortalLevelWithAPortalClosing)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    // The first zombies are on their way, none yet at a gate.
    Tick(500);
    board.mChallenge->mChallengeStateCounter = 2;
    Tick(3);
    int closing = 0;
    for (const GridItem& item : board.mGridItems)
        closing += !item.mDead && item.mState == kPortalClosingState ? 1 : 0;
    ASSERT_EQ(closing, 1);
    ExpectLoadsAlike(board);
}

} // namespace

// Saved while its gates still grow in, the portal level loads with them growing on: each gate's
// animation runs on to its throb.
TEST_F(PuzzleSaveTest, ThePortalLevelSavedAsItsGatesOpen)
{
    const std::string gate =
        ReanimXmlTest::TestReanimXml(12, 12, {{"anim_appear", 0, 3}, {"anim_pulse", 4, 7}, {"anim_dissapear", 8, 11}});
    for (const int type : {kPortalCircleReanim, kPortalSquareReanim})
        ASSERT_TRUE(resources.Write(gReanimFileTable[type].mFileName, gate));
    Play(GAMEMODE_PORTAL_COMBAT);
    Tick(2);
    std::vector<uint8_t> file;
    ASSERT_TRUE(BuildSavedGame(*app.mBoard, app.mMusicPlayer.get(), file));
    app.MakeNewBoard();
    app.ProcessSafeDeleteList();
    std::string failure;
    ASSERT_TRUE(LoadSavedGame(*app.mBoard, file, app.mMusicPlayer.get(), failure)) << failure;
    app.mGameScene = SCENE_PLAYING;
    Tick(300);
    int gates = 0;
    for (const GridItem& item : app.mBoard->mGridItems)
    {
        if (item.mDead)
            continue;
        ++gates;
        const Reanimation* animation = FindReanimationById(item.mAnimationId);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->mLoopType, LOOP_REPEAT) << "the gate at column " << item.mColumn << " never throbbed";
        EXPECT_EQ(animation->mFrameStart, 4) << "the gate at column " << item.mColumn;
    }
    EXPECT_EQ(gates, 4);
}
