#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "effects/core/effect_system.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{
constexpr int kPlayLimit = 40000;

// The adventure levels that borrow a mini-game's rules: 25 plays little trouble, 45 the bungee
// blitz. Played by a player who strikes every zombie down as it comes, they are won; with no mower
// and nobody in the way, they are lost.
class BorrowedLevelsTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // Waves called early, every zombie struck as it comes, until the award drops. The state hash of
    // the won board.
    uint64_t PlayToWin(int32_t level)
    {
        // Each play from the same state: the generator, and effect ids from a new effect system.
        app.KillBoard();
        app.ProcessSafeDeleteList();
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        app.mBoardResult = BOARDRESULT_NONE;
        app.mGameScene = SCENE_MENU;
        SeedRandom(kSeed);
        Board& board = Play(GAMEMODE_ADVENTURE, level);
        int updates = 0;
        for (; updates < kPlayLimit && !board.mStageCleared; ++updates)
        {
            if (board.mZombieCountdown > 30)
                board.mZombieCountdown = 30;
            Tick();
            for (Zombie& zombie : board.mZombies)
            {
                if (!zombie.mDead && (zombie.mPhase < PHASE_DYING || zombie.mPhase > PHASE_MOWED))
                    zombie.TakeDamage(20000, 0);
            }
        }
        EXPECT_TRUE(board.mStageCleared) << "level " << level << " after " << updates;
        EXPECT_EQ(board.mCurrentWave, board.mNumWaves);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
        int awards = 0;
        for (const Coin& coin : board.mCoins)
            awards += !coin.mDead && coin.mType == COIN_AWARD_MONEY_BAG ? 1 : 0;
        EXPECT_EQ(awards, 1);
        return StateHash();
    }
};

TEST_F(BorrowedLevelsTest, LevelsTwentyFiveAndFortyFiveAreWonAlikeEachTime)
{
    for (int32_t level : {25, 45})
    {
        SCOPED_TRACE(level);
        const uint64_t first = PlayToWin(level);
        EXPECT_EQ(PlayToWin(level), first);
    }
}

TEST_F(BorrowedLevelsTest, LevelsTwentyFiveAndFortyFiveAreLostToAZombieAtTheHouse)
{
    for (int32_t level : {25, 45})
    {
        SCOPED_TRACE(level);
        Board& board = Play(GAMEMODE_ADVENTURE, level);
        for (ZiroMower& mower : board.mZiroMowers)
            mower.Die();
        Zombie& zombie = AddZombie(board, ZOMBIE, 1);
        PlaceAt(zombie, 60.0f);
        for (int i = 0; i < 3000 && app.mGameScene.load() != SCENE_ZOMBIES_WON; ++i)
            Tick();
        EXPECT_EQ(app.mGameScene.load(), SCENE_ZOMBIES_WON);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_LOST);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        app.mGameScene = SCENE_MENU;
    }
}

} // namespace
