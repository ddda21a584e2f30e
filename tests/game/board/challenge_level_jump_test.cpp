#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/screens/cheat_dialog.h"
#include "game/screens/yarv_edit_widget.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{

// The developer's level jump, from a level in play with the cheat keys on, into the weather and
// grave modes; each then plays as its rules say.
class ChallengeLevelJumpTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // Jumps from the first level by the key and the typed text, and starts play as the intro does.
    Board& JumpTo(const std::string& text)
    {
        Board& from = Play(GAMEMODE_ADVENTURE, 1);
        app.mCheatKeysEnabled = true;
        from.KeyChar('l');
        auto* dialog = dynamic_cast<CheatDialog*>(app.GetDialog(DIALOG_CHEAT));
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return from;
        dialog->mEditWidget->SetText(text);
        app.FinishCheatDialog(true);
        Board& board = *app.mBoard;
        EXPECT_NE(&board, &from);
        BeginPlay();
        board.StartLevel();
        return board;
    }

    int CountLive(Board& board, int32_t coinType) const
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += !coin.mDead && coin.mType == coinType ? 1 : 0;
        return count;
    }

    int CountGraves(Board& board) const { return board.CountGraveStones(); }
};

TEST_F(ChallengeLevelJumpTest, RainingSeedsDropsPacketsFromTheSky)
{
    Board& board = JumpTo("C19");
    EXPECT_EQ(app.mGameMode, GAMEMODE_ITS_RAINING_SEEDS);
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 100);
    Tick(99);
    EXPECT_EQ(CountLive(board, COIN_SEED_PACKET), 0);
    Tick(1);
    EXPECT_EQ(CountLive(board, COIN_SEED_PACKET), 1);
    EXPECT_GE(board.mChallenge->mChallengeStateCounter, 500);
    // Splashes keep coming meanwhile.
    EXPECT_GE(board.mChallenge->mRainCounter, 0);
    EXPECT_LE(board.mChallenge->mRainCounter, 20);
}

TEST_F(ChallengeLevelJumpTest, GraveDangerStartsOnANightZiroOfGraves)
{
    Board& board = JumpTo("C45");
    EXPECT_EQ(app.mGameMode, GAMEMODE_GRAVE_DANGER);
    const int graves = CountGraves(board);
    EXPECT_GE(graves, 4);
    EXPECT_LE(graves, 7);
    // A grave raised by the wave rules stands in columns 4 to 8 and rises.
    EXPECT_TRUE(board.mChallenge->SpawnRandomGrave());
    EXPECT_EQ(CountGraves(board), graves + 1);
    EXPECT_TRUE(board.mGravesGrowing);
}

TEST_F(ChallengeLevelJumpTest, DarkStormyNightFlashesAndThundersWhilePlaying)
{
    Board& board = JumpTo("C47");
    EXPECT_EQ(app.mGameMode, GAMEMODE_DARK_STORMY_NIGHT);
    EXPECT_EQ(board.mChallenge->mChallengeState, CHALLENGESTATE_STORM_FLASH_1);
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 400);
    Tick(99);
    EXPECT_EQ(CountSounds(17), 0);
    // The first flash's thunder comes as the counter passes 301, the echo's as it passes 151.
    Tick(1);
    EXPECT_EQ(CountSounds(17), 1);
    Tick(150);
    EXPECT_EQ(CountSounds(17), 2);
    Tick(150);
    // A new flash has been picked once the counter ran out.
    const ChallengeState state = board.mChallenge->mChallengeState;
    EXPECT_GE(state, CHALLENGESTATE_STORM_FLASH_1);
    EXPECT_LE(state, CHALLENGESTATE_STORM_FLASH_3);
    EXPECT_GE(board.mChallenge->mChallengeStateCounter, 449);
}

} // namespace
