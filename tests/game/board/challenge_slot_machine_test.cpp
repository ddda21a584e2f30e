/*
 * Plays the slot machine mode and checks that a pull costs 25 sun, that the three reels sit in the
 * first three seed packets, and that the stopped reels decide which coins drop. PlaySlots makes
 * the board and PressHandle sends the pull, which moves the challenge from its normal state to
 * rolling and back once the reels stop. Some tests let Tick run that whole way. The payout tests
 * skip the spin: they write the reel types and the rolling state by hand, then call
 * UpdateSlotMachine once and read the coins from the board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/core/attachment.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/challenge_rules_fixture.h"
#include "tests/game/board/challenge_save_check.h"

namespace
{

// Despite the name, this sound is expected once for each paying result, seed packets and suns
// included.
constexpr int32_t kDiamondSound = 15;
constexpr int32_t kSlotMachineReanim = 100;

// A coin taken off the ziro with its animation, as its own fading ends it.
void DropCoin(Coin& coin)
{
    coin.mDead = true;
    // The attached animation is a record of its own, reached by its id, so it is ended separately
    // from the coin's flag.
    KillAttachment(coin.mAttachmentId);
}

class SlotMachineTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // The animation has to be written before PlaySlots makes a board, because the machine picks it
    // up there.
    void SetUp() override
    {
        ChallengeRulesFixture::SetUp();
        // The machine's animation, made with the board: the handle's two clips.
        WriteReanim(ReanimType(kSlotMachineReanim), {{"anim_pull"}, {"anim_return"}});
    }

    Board& PlaySlots()
    {
        Board& board = Play(GAMEMODE_SLOT_MACHINE);
        // Puts the next wave far beyond the longest loop here, 3000 updates, so that no wave
        // arrives during a test that does not set its own countdown.
        board.mZombieCountdown = 100000;
        board.mZombieCountdownStart = 100000;
        // Play has emptied the sounds but not the samples. The buzzer and the machine are counted
        // among the samples, so these start empty too.
        app.samples.clear();
        return board;
    }

    // The handle pressed as the board's press reaches the challenge.
    bool PressHandle(Board& board)
    {
        ChallengeHit hit;
        hit.mKind = HIT_SLOT_MACHINE_HANDLE;
        // The result tells whether the challenge took the press, which is not the same as whether
        // the reels started.
        return board.mChallenge->MouseDown(500, 40, 1, hit);
    }

    // What a test compares of a coin. The seed type is -1 for anything but a seed packet, so
    // expected rows need not know what other coins hold there.
    struct CoinSeen
    {
        int32_t type;
        int32_t x;
        int32_t seedType;
        bool operator==(const CoinSeen&) const = default;
    };

    static std::vector<CoinSeen> Coins(const Board& board)
    {
        // Coins are listed in the order the board holds them, so an expected list has to name them
        // in that order as well.
        std::vector<CoinSeen> coins;
        for (const Coin& coin : board.mCoins)
        {
            // A diamond stands 15 pixels left of the point it was dropped at.
            const int32_t x = int32_t(coin.mPosX) + (coin.mType == COIN_DIAMOND ? 15 : 0);
            if (!coin.mDead)
                coins.push_back({coin.mType, x, coin.mType == COIN_SEED_PACKET ? coin.mSeedType : -1});
        }
        return coins;
    }

    static int CountCoins(const Board& board, int32_t type)
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += !coin.mDead && coin.mType == type ? 1 : 0;
        return count;
    }
};

TEST_F(SlotMachineTest, PullBelowTwentyFiveSunIsTakenWithoutSpinning)
{
    Board& board = PlaySlots();
    board.mSun = 24;
    // The press counts as handled although 24 sun is one short of the price. The refusal shows in
    // the buzzer and the flashing sun counter, while sun, state and roll count stay as they were.
    EXPECT_TRUE(PressHandle(board));
    EXPECT_EQ(board.mSun, 24);
    EXPECT_EQ(board.mChallenge->mChallengeState, CHALLENGESTATE_NORMAL);
    EXPECT_EQ(board.mChallenge->mSlotMachineRollCount, 0);
    EXPECT_EQ(board.mSeedBank->mSeedPackets[0].mReelCountdown, 0);
    EXPECT_EQ(std::count(app.samples.begin(), app.samples.end(), SOUND_BUZZER), 1);
    EXPECT_EQ(board.mSunFlashCountdown, 70);
}

TEST_F(SlotMachineTest, PullSpinsTheReelsAndPressesWhileTheySpinDoNothing)
{
    Board& board = PlaySlots();
    Challenge& challenge = *board.mChallenge;
    board.mSun = 100;
    EXPECT_EQ(board.mTutorialState, TUTORIAL_SLOT_MACHINE_PULL);
    EXPECT_TRUE(PressHandle(board));
    // 100 sun less the price of 25.
    EXPECT_EQ(board.mSun, 75);
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_SLOT_MACHINE_ROLLING);
    EXPECT_EQ(challenge.mSlotMachineRollCount, 1);
    EXPECT_EQ(board.mTutorialState, TUTORIAL_SLOT_MACHINE_COMPLETED);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(board.mSeedBank->mSeedPackets[size_t(i)].mReelCountdown, 300);
        EXPECT_NE(board.mSeedBank->mSeedPackets[size_t(i)].mReelNextType, SEED_NONE);
    }
    EXPECT_EQ(std::count(app.samples.begin(), app.samples.end(), SOUND_SLOT_MACHINE), 1);
    // The pointer is used again after the spin, so one animation has to serve both moves of the
    // handle: rate 36 after the pull, 24 once the reels have stopped.
    const Reanimation* machine = FindReanimationById(challenge.mReanimChallenge);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->mAnimRate, 36.0f);

    EXPECT_FALSE(PressHandle(board)) << "the handle is not the challenge's while the reels spin";
    EXPECT_EQ(board.mSun, 75);
    EXPECT_EQ(challenge.mSlotMachineRollCount, 1);

    // The reels stop together and the machine lets go of the handle.
    for (int i = 0; i < 1000 && challenge.mChallengeState == CHALLENGESTATE_SLOT_MACHINE_ROLLING; ++i)
        Tick();
    // The loop above allows 1000 updates for a countdown of 300, so reels that fail to stop end in
    // a failure here and not in an endless loop.
    EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_NORMAL);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(board.mSeedBank->mSeedPackets[size_t(i)].mReelCountdown, 0);
    EXPECT_EQ(machine->mAnimRate, 24.0f);
}

TEST_F(SlotMachineTest, ResultTablePaysByTheStoppedReels)
{
    // One row of the table: the reels from left to right and the coins expected for them. A text
    // marks a paying row and switches on the banner checks; a null text means that nothing drops.
    struct Case
    {
        const char* name;
        int32_t a, b, c;
        const char* text;
        std::vector<CoinSeen> coins;
    };
    // Each prize starts at x 320 with a step of its own: diamonds 12 apart (320 + 4 * 12 = 368 for
    // the fifth), packets 20 and suns 15. A single prize drops at 360. The pairs stand in first,
    // last and outer position, because a pair pays wherever its two reels are.
    const Case cases[] = {
        {"three diamonds", SLOT_MACHINE_DIAMOND, SLOT_MACHINE_DIAMOND, SLOT_MACHINE_DIAMOND,
         "[ADVICE_SLOT_MACHINE_DIAMOND_JACKPOT]",
         {{COIN_DIAMOND, 320, -1}, {COIN_DIAMOND, 332, -1}, {COIN_DIAMOND, 344, -1}, {COIN_DIAMOND, 356, -1},
          {COIN_DIAMOND, 368, -1}}},
        {"three of a kind", SNOW_PEA, SNOW_PEA, SNOW_PEA, "[ADVICE_SLOT_MACHINE_3_OF_A_KIND]",
         {{COIN_SEED_PACKET, 320, SNOW_PEA}, {COIN_SEED_PACKET, 340, SNOW_PEA}, {COIN_SEED_PACKET, 360, SNOW_PEA}}},
        {"two diamonds, last pair", PEASHOOTER, SLOT_MACHINE_DIAMOND, SLOT_MACHINE_DIAMOND,
         "[ADVICE_SLOT_MACHINE_2_DIAMONDS]", {{COIN_DIAMOND, 360, -1}}},
        {"two suns, outer pair", SLOT_MACHINE_SUN, PEASHOOTER, SLOT_MACHINE_SUN, "[ADVICE_SLOT_MACHINE_2_SUNS]",
         {{COIN_SUN, 320, -1}, {COIN_SUN, 335, -1}, {COIN_SUN, 350, -1}, {COIN_SUN, 365, -1}}},
        {"two of a kind, first pair", WALL_NUT, WALL_NUT, SLOT_MACHINE_SUN, "[ADVICE_SLOT_MACHINE_2_OF_A_KIND]",
         {{COIN_SEED_PACKET, 360, WALL_NUT}}},
        {"two of a kind, last pair", SLOT_MACHINE_SUN, SQUASH, SQUASH, "[ADVICE_SLOT_MACHINE_2_OF_A_KIND]",
         {{COIN_SEED_PACKET, 360, SQUASH}}},
        {"all different", SLOT_MACHINE_SUN, SLOT_MACHINE_DIAMOND, PEASHOOTER, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlaySlots();
        Challenge& challenge = *board.mChallenge;
        // Clears the advice of the level's start, so the banner checked below belongs to the
        // result.
        board.ClearAdvice();
        board.mSun = 100;
        auto& reels = board.mSeedBank->mSeedPackets;
        reels[0].mSeedType = c.a;
        reels[1].mSeedType = c.b;
        reels[2].mSeedType = c.c;
        // The reel countdowns are still 0, as no handle was pulled. With the state set to rolling,
        // one update finds the reels stopped and pays out.
        challenge.mChallengeState = CHALLENGESTATE_SLOT_MACHINE_ROLLING;
        app.sounds.clear();
        challenge.UpdateSlotMachine();
        EXPECT_EQ(challenge.mChallengeState, CHALLENGESTATE_NORMAL);
        EXPECT_EQ(Coins(board), c.coins);
        // One sound for the whole result, however many coins it drops.
        EXPECT_EQ(CountSounds(kDiamondSound), c.text != nullptr ? 1 : 0);
        if (c.text != nullptr)
        {
            EXPECT_EQ(board.mMessageBanner->mStyle, MESSAGE_STYLE_SLOT_MACHINE);
            EXPECT_EQ(board.mAdviceShown, -1);
        }
        // Each row needs a fresh board, so this one is killed and the delete list worked off
        // before PlaySlots makes the next.
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(SlotMachineTest, SunJackpotDropsTwentySuns)
{
    Board& board = PlaySlots();
    Challenge& challenge = *board.mChallenge;
    auto& reels = board.mSeedBank->mSeedPackets;
    for (int i = 0; i < 3; ++i)
        reels[size_t(i)].mSeedType = SLOT_MACHINE_SUN;
    challenge.mChallengeState = CHALLENGESTATE_SLOT_MACHINE_ROLLING;
    challenge.UpdateSlotMachine();
    const std::vector<CoinSeen> coins = Coins(board);
    ASSERT_EQ(coins.size(), 20u);
    // The twenty suns lie 3 pixels apart, from 320 to 320 + 3 * 19 = 377.
    for (size_t i = 0; i < coins.size(); ++i)
        EXPECT_EQ(coins[i], (CoinSeen{COIN_SUN, 320 + 3 * int32_t(i), -1}));
}

TEST_F(SlotMachineTest, TwoThousandOnTheCounterDropsTheAwardAtTheMiddleCell)
{
    Board& board = PlaySlots();
    board.mSun = 1899;
    Tick();
    EXPECT_FALSE(board.mStageCleared);
    EXPECT_NE(board.mAdviceShown, 47);
    board.mSun = 1950;
    Tick();
    EXPECT_EQ(board.mAdviceShown, 47);
    EXPECT_FALSE(board.mStageCleared);
    // The meter runs to 150 at 2000 sun: 1950 * 150 / 2000 is 146.25, cut to 146.
    EXPECT_EQ(board.mProgressMeter, 146);
    board.mSun = 2000;
    Tick();
    EXPECT_TRUE(board.mStageCleared);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    EXPECT_EQ(board.mProgressMeter, 150);
    bool award = false;
    for (const Coin& coin : board.mCoins)
    {
        // Suns may lie on the board as well, so any other live coin is taken for the award.
        if (!coin.mDead && coin.mType != COIN_SUN)
        {
            award = true;
            EXPECT_EQ(coin.mPosX, float(board.GridToPixelX(4, 2) + 40));
        }
    }
    EXPECT_TRUE(award);
}

TEST_F(SlotMachineTest, GlowStopsAfterThreePulls)
{
    Board& board = PlaySlots();
    Challenge& challenge = *board.mChallenge;
    // Four pulls cost 100, so the sun lasts even if no prize is collected.
    board.mSun = 1000;
    for (int pull = 0; pull < 4; ++pull)
    {
        SCOPED_TRACE(pull);
        // Read before each pull, with 0, 1, 2 and 3 rolls behind it; the glow is gone at the third
        // roll.
        EXPECT_EQ(challenge.SlotMachineGlows(), pull < 3);
        ASSERT_TRUE(PressHandle(board));
        EXPECT_FALSE(challenge.SlotMachineGlows()) << "no glow while the reels spin";
        for (int i = 0; i < 1000 && challenge.mChallengeState == CHALLENGESTATE_SLOT_MACHINE_ROLLING; ++i)
            Tick();
        for (Coin& coin : board.mCoins)
            DropCoin(coin);
    }
    EXPECT_EQ(challenge.mSlotMachineRollCount, 4);
    // A click on a reel brings the glow back for the last pulls.
    board.mSeedBank->mSeedPackets[0].MouseDown();
    // The count is set back from 4 to 2, which is again below the three rolls that end the glow.
    EXPECT_EQ(challenge.mSlotMachineRollCount, 2);
    EXPECT_TRUE(challenge.SlotMachineGlows());
}

// Pulled by scripted presses, the machine pays out until the counter holds 2000 sun; zombies left
// alone win it for the other side.
TEST_F(SlotMachineTest, LevelIsWonByPullingAndLostToTheZombies)
{
    Board& board = PlaySlots();
    Challenge& challenge = *board.mChallenge;
    // The pull brings this to 1950 and the 100 added by hand to 2050, past the 2000 that win the
    // level.
    board.mSun = 1975;
    ASSERT_TRUE(PressHandle(board));
    // Enough prize sun is given by hand: the reels' luck is the generator's.
    board.mSun += 100;
    for (int i = 0; i < 1000 && !board.mStageCleared; ++i)
        Tick();
    EXPECT_TRUE(board.mStageCleared);
    EXPECT_EQ(challenge.mSlotMachineRollCount, 1);
    app.KillBoard();
    app.ProcessSafeDeleteList();

    Board& lost = PlaySlots();
    // Without the mowers nothing clears the row, so the zombie set close to the house gets in.
    lost.mZiroMowers.FreeAll();
    Zombie& zombie = AddZombie(lost, ZOMBIE, 2);
    zombie.mPosX = 40.0f;
    for (int i = 0; i < 3000 && app.mGameScene.load() != SCENE_ZOMBIES_WON; ++i)
        Tick();
    EXPECT_EQ(app.mGameScene.load(), SCENE_ZOMBIES_WON);
}

TEST_F(SlotMachineTest, LevelSavedWhileTheReelsSpinLoadsToTheSameStateAndPlaysOnAlike)
{
    SeedRandom(kSeed);
    Board& board = PlaySlots();
    board.mSun = 500;
    // The wave is due soon after the save, so the updates played on after loading cover arriving
    // zombies as well as the end of the spin.
    board.mZombieCountdown = 300;
    ASSERT_TRUE(PressHandle(board));
    Tick(120);
    ASSERT_EQ(board.mChallenge->mChallengeState, CHALLENGESTATE_SLOT_MACHINE_ROLLING);
    ASSERT_GT(board.mSeedBank->mSeedPackets[0].mReelCountdown, 0);
    TestSupport::ExpectSavedLevelPlaysOnAlike(app, [this](int updates) { Tick(updates); });
    // The saved board has been replaced twice by now, so the loaded one is reached through the app
    // and not through the reference above.
    EXPECT_EQ(app.mBoard->mChallenge->mSlotMachineRollCount, 1);
}

} // namespace
