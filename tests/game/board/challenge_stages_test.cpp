/*
 * Plays the ends of rounds in the endless and last-stand modes and checks what carries over into
 * the next one. Some tests call a single step, such as the reward or the clearing, on a prepared
 * board; others run updates until one round has given way to the next. The countdown
 * mNextStageCountdown joins the steps: it stays at 0 while a reward waits to be picked up, and
 * starts from 500 once the round is over. In the vase mode the board is cleared and laid out again
 * when it runs out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/particle_system.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{
constexpr int32_t kSeedPacketFlash = 52;

class ChallengeStagesTest : public TestSupport::ChallengeRulesFixture
{
protected:
    static int CountLiveCoins(const Board& board, int32_t type)
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += !coin.mDead && coin.mType == type ? 1 : 0;
        return count;
    }

    static int CountLivePots(const Board& board)
    {
        int count = 0;
        for (const GridItem& item : board.mGridItems)
            count += !item.mDead && item.mType == GRIDITEM_SCARY_POT ? 1 : 0;
        return count;
    }

    // The coins added by the call, newest last.
    template <typename Call>
    std::vector<const Coin*> CoinsAddedBy(Board& board, Call call)
    {
        // Coins are told apart by id, so the result holds even if the call adds several or removes
        // others. The pointers returned lead into mCoins, so use them before the board changes
        // again.
        std::vector<uint32_t> before;
        for (const Coin& coin : board.mCoins)
            before.push_back(board.mCoins.IdOf(&coin));
        call();
        std::vector<const Coin*> added;
        for (const Coin& coin : board.mCoins)
        {
            if (std::find(before.begin(), before.end(), board.mCoins.IdOf(&coin)) == before.end())
                added.push_back(&coin);
        }
        return added;
    }

    // Tests the condition before each update, so one that is already true costs none, and once
    // more after the last. At most limit updates run: with 700, a countdown of 500 has 200 to
    // spare.
    template <typename Condition>
    bool TickUntil(Condition done, int limit = 3000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Tick();
        return done();
    }

    // Every vase opened, then every zombie they let out struck down; updates until the round has
    // ended one way or the other.
    void PlayOutVaseRound(Board& board)
    {
        // The vases come first, since the zombies they let out must be in mZombies before the
        // second loop strikes. No update runs in here: callers follow with TickUntil to let the
        // round end.
        for (GridItem& item : board.mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_SCARY_POT)
                board.mChallenge->SpookyPotsOpenPot(&item);
        }
        for (Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead)
                zombie.TakeDamage(20000, 0);
        }
    }
};

// The reward's kind follows the one draw and the player's belongings: the plant present needs a
// finished adventure and room in the garden (before the garden is made it counts as full), the
// chocolate the snail and fewer than ten chocolates.
TEST_F(ChallengeStagesTest, TheEndlessRewardsKindFollowsTheDrawAndThePlayer)
{
    struct Case
    {
        const char* name;
        bool player;
        int32_t finished;
        int32_t snail;
        // The stored number sits on a base of 1000: 1005 means five chocolates, and 1010 is the
        // ten that rule the chocolate reward out.
        int32_t chocolates;
        // The kind expected for draws 0 to 14; the next field covers 15 to 29. A draw of 30 or
        // more gives the diamond bag in every case.
        int32_t below15;
        int32_t below30;
        // The main garden's stored plants; -1 for no garden made yet.
        int32_t gardenPlants = -1;
    };
    const Case cases[] = {
        {"a new player without the snail", true, 0, 0, 0, COIN_AWARD_MONEY_BAG, COIN_AWARD_MONEY_BAG},
        {"a finished player with the snail", true, 1, 1, 1005, COIN_AWARD_MONEY_BAG, COIN_AWARD_CHOCOLATE},
        {"the snail and ten chocolates", true, 1, 1, 1010, COIN_AWARD_MONEY_BAG, COIN_AWARD_MONEY_BAG},
        {"no player", false, 0, 0, 0, COIN_AWARD_MONEY_BAG, COIN_AWARD_MONEY_BAG},
        {"a finished player with room in the garden", true, 1, 0, 0, COIN_AWARD_PRESENT, COIN_AWARD_MONEY_BAG, 3},
        {"one spot left", true, 1, 1, 1000, COIN_AWARD_PRESENT, COIN_AWARD_CHOCOLATE, ZenGarden::kMainSpots - 1},
        {"a full garden", true, 1, 0, 0, COIN_AWARD_MONEY_BAG, COIN_AWARD_MONEY_BAG, ZenGarden::kMainSpots},
        {"room, but the adventure unfinished", true, 0, 0, 0, COIN_AWARD_MONEY_BAG, COIN_AWARD_MONEY_BAG, 0},
        {"room, but no player", false, 1, 0, 0, COIN_AWARD_MONEY_BAG, COIN_AWARD_MONEY_BAG, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The profile is shared by the cases, so each one fills the garden from nothing. With
        // gardenPlants at -1 or 0 the loop adds no plant.
        profile->mNumPottedPlants = 0;
        for (int32_t i = 0; i < c.gardenPlants; ++i)
        {
            PottedPlant& plant = profile->mPottedPlants[profile->mNumPottedPlants++];
            // Clears what an earlier case left in this slot before the fields are set.
            plant = {};
            plant.mWhichZenGarden = GARDEN_MAIN;
            // Fills the garden row by row, so that no two plants share a spot: plant i stands in
            // column i % kMainColumns and row i / kMainColumns.
            plant.mX = i % ZenGarden::kMainColumns;
            plant.mY = i / ZenGarden::kMainColumns;
        }
        if (c.gardenPlants < 0)
            app.mZenGarden.reset();
        else
            app.mZenGarden = std::make_unique<ZenGarden>(app.GetBoardHost());
        Board& board = Play(GAMEMODE_SPOOKY_POTS_ENDLESS);
        SetProgress(1, c.finished);
        profile->mPurchases[20] = c.snail;
        profile->mPurchases[26] = c.chocolates;
        // The player is taken away only after Play and the profile's set-up, and put back at the
        // end of the case so that the next one starts with a profile again.
        if (!c.player)
            app.mProfile = nullptr;
        // Keeps a case from passing with a band untested: the 80 seeds together must give draws
        // below 15, from 15 to 29, and from 30 up.
        bool sawEach[3] = {};
        for (uint32_t seed = 1; seed <= 80; ++seed)
        {
            // Looks ahead at the draw, then seeds again so that EndlessRoundReward gets the same
            // number, which works as long as this is the first number it draws. For the finished
            // player with the snail, a draw of 20 misses the first band and falls in the second,
            // so a chocolate is expected.
            SeedRandom(seed);
            const uint32_t draw = gRandom.NextRange(100);
            SeedRandom(seed);
            const std::vector<const Coin*> added =
                CoinsAddedBy(board, [&] { board.mChallenge->EndlessRoundReward(3, 2); });
            ASSERT_EQ(added.size(), 1u);
            const int32_t expected = draw < 15 ? c.below15 : draw < 30 ? c.below30 : COIN_AWARD_BAG_DIAMOND;
            EXPECT_EQ(added[0]->mType, expected) << "draw " << draw;
            EXPECT_EQ(added[0]->mMotion, COIN_MOTION_DROP);
            EXPECT_EQ(added[0]->mPosX, float(board.GridToPixelX(3, 2) + 40));
            sawEach[draw < 15 ? 0 : draw < 30 ? 1 : 2] = true;
        }
        EXPECT_TRUE(sawEach[0] && sawEach[1] && sawEach[2]);
        // Dropping the reward starts no countdown, since the round ends with its pick-up.
        EXPECT_EQ(board.mNextStageCountdown, 0);
        app.mProfile = profile;
    }
}

// The vase mode rewards stages 0, 10 and 20 here, the other endless mode stages 0, 3 and 6.
// Without a reward the countdown starts from 500 at once; with one it stays at 0, because the
// pick-up is what starts it.
TEST_F(ChallengeStagesTest, OnlyEveryFewEndlessRoundsEndsWithAReward)
{
    struct Case
    {
        GameMode mode;
        int32_t stage;
        bool reward;
    };
    const Case cases[] = {
        {GAMEMODE_SPOOKY_POTS_ENDLESS, 0, true},  {GAMEMODE_SPOOKY_POTS_ENDLESS, 1, false},
        {GAMEMODE_SPOOKY_POTS_ENDLESS, 9, false}, {GAMEMODE_SPOOKY_POTS_ENDLESS, 10, true},
        {GAMEMODE_SPOOKY_POTS_ENDLESS, 20, true}, {GAMEMODE_I_ZOMBIE_ENDLESS, 0, true},
        {GAMEMODE_I_ZOMBIE_ENDLESS, 2, false},    {GAMEMODE_I_ZOMBIE_ENDLESS, 3, true},
        {GAMEMODE_I_ZOMBIE_ENDLESS, 4, false},    {GAMEMODE_I_ZOMBIE_ENDLESS, 6, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stage);
        Board& board = Play(c.mode);
        board.mChallenge->mSurvivalStage = c.stage;
        const std::vector<const Coin*> added =
            CoinsAddedBy(board, [&] { board.mChallenge->EndlessRoundReward(0, 1); });
        EXPECT_EQ(added.size(), c.reward ? 1u : 0u);
        EXPECT_EQ(board.mNextStageCountdown, c.reward ? 0 : 500);
    }
}

// Clearing keeps the intro's street zombies and the plants off the ziro, puts a packet in hand back
// before the sweep, loses the packets lying on the ziro and collects the money, sun and finds for
// the player.
TEST_F(ChallengeStagesTest, ClearingSweepsTheZiroForTheNextStage)
{
    Board& board = Play(GAMEMODE_SPOOKY_POTS_ENDLESS);
    Zombie& street = AddZombie(board, ZOMBIE, 1, kZombieFromWaveStreet);
    Zombie& walker = AddZombie(board, ZOMBIE, 2);
    Plant& planted = AddPlant(board, 1, 1, PEASHOOTER);
    Plant& display = AddPlant(board, 2, 2, SUNFLOWER);
    // Marks the sunflower as off the board, so the sweep must leave it while the planted
    // peashooter goes.
    display.mOnBoard = false;
    Coin& seedCoin = *board.AddCoin(300, 300, COIN_SEED_PACKET, COIN_MOTION_FROM_PLANT);
    Coin& heldCoin = *board.AddCoin(200, 300, COIN_SEED_PACKET, COIN_MOTION_FROM_PLANT);
    heldCoin.mSeedType = SQUASH;
    // Picks the packet up, so the cursor holds it from here on. The assertion below makes sure of
    // that before clearing is asked to undo it.
    heldCoin.Collect();
    ASSERT_EQ(board.mCursorObject->mCursorType, 2);
    Coin& silver = *board.AddCoin(310, 300, COIN_SILVER, COIN_MOTION_DROP);
    Coin& sun = *board.AddCoin(320, 300, COIN_SUN, COIN_MOTION_FROM_PLANT);
    Coin& present = *board.AddCoin(330, 300, COIN_PRESENT_PLANT, COIN_MOTION_DROP);
    Coin& bag = *board.AddCoin(340, 300, COIN_AWARD_MONEY_BAG, COIN_MOTION_DROP);
    // Values left as if by a played round, so that the resets checked below can be told from a
    // board that never had them.
    board.mNextStageCountdown = 3;
    board.mStageCleared = true;
    board.mProgressMeter = 90;
    board.DisplayAdvice("[ADVICE_MORE_SCARY_POTS]", 12, -1);
    // Drops the sounds made during set-up, so that the first one in the list is the first that
    // clearing plays.
    app.samples.clear();

    board.mChallenge->ClearBoardForNextStage();

    EXPECT_FALSE(street.mDead);
    EXPECT_TRUE(walker.mDead);
    EXPECT_TRUE(planted.mDead);
    EXPECT_FALSE(display.mDead);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);
    EXPECT_TRUE(seedCoin.mDead);
    EXPECT_FALSE(seedCoin.mCollected);
    EXPECT_TRUE(heldCoin.mDead);
    EXPECT_FALSE(heldCoin.mCollected);
    EXPECT_TRUE(silver.mCollected);
    EXPECT_TRUE(sun.mCollected);
    EXPECT_TRUE(present.mCollected);
    // The award bag is left lying: clearing neither collects it for the player nor removes it.
    EXPECT_FALSE(bag.mCollected);
    EXPECT_FALSE(bag.mDead);
    // Clearing lays out no new vases; SpookyPotsPopulate does that as a separate step.
    EXPECT_EQ(CountLivePots(board), 0);
    EXPECT_EQ(board.mChallenge->mSurvivalStage, 1);
    EXPECT_EQ(board.mNextStageCountdown, 0);
    EXPECT_EQ(board.mProgressMeter, 0);
    EXPECT_FALSE(board.mStageCleared);
    EXPECT_FALSE(board.IsLevelEnding());
    EXPECT_EQ(board.mAdviceShown, -1);
    EXPECT_EQ(board.mMessageBanner->mCountdown, 0);
    EXPECT_EQ(CountLiveParticleSystems(PARTICLE_SCREEN_FLASH), 1);
    ASSERT_FALSE(app.samples.empty());
    EXPECT_EQ(app.samples.front(), SOUND_HUGE_WAVE);
}

// The endless vase mode's rounds: the first ends with a reward, whose pick-up ends the round; the
// board is cleared and laid out again, and the second round is not taken for ending: its last pot
// lets a zombie out, and that zombie's death ends it.
TEST_F(ChallengeStagesTest, TheEndlessVaseRoundsFollowOneAnother)
{
    Board& board = Play(GAMEMODE_SPOOKY_POTS_ENDLESS);
    ASSERT_EQ(CountLivePots(board), 35);
    PlayOutVaseRound(board);
    // The reward's kind depends on a draw, so the wait accepts any of the four kinds.
    ASSERT_TRUE(TickUntil([&] {
        return CountLiveCoins(board, COIN_AWARD_BAG_DIAMOND) + CountLiveCoins(board, COIN_AWARD_MONEY_BAG) +
                   CountLiveCoins(board, COIN_AWARD_CHOCOLATE) + CountLiveCoins(board, COIN_AWARD_PRESENT) >
               0;
    }));
    EXPECT_EQ(board.mNextStageCountdown, 0);
    for (Coin& coin : board.mCoins)
    {
        if (!coin.mDead && coin.mType >= COIN_AWARD_MONEY_BAG && coin.mType <= COIN_AWARD_BAG_DIAMOND)
            coin.Collect();
    }
    EXPECT_EQ(board.mNextStageCountdown, 500);
    // The 700 updates cover the countdown of 500. When the stage reads 1, the board has already
    // been cleared and laid out again, as the counts below show.
    ASSERT_TRUE(TickUntil([&] { return board.mChallenge->mSurvivalStage == 1; }, 700));
    EXPECT_EQ(board.mNextStageCountdown, 0);
    EXPECT_FALSE(board.IsLevelEnding());
    EXPECT_EQ(CountLivePots(board), 35);
    // The challenge keeps its own count of vases, which must agree with those really standing on
    // the board.
    EXPECT_EQ(board.mChallenge->mScaryPotCount, 35);

    // The last pot opened lets a zombie out: the round goes on until it dies.
    PlayOutVaseRound(board);
    // Stage 1 earns no reward, so the countdown starts without a pick-up once the round is over.
    ASSERT_TRUE(TickUntil([&] { return board.mNextStageCountdown > 0; }));
    EXPECT_EQ(CountLiveCoins(board, COIN_AWARD_BAG_DIAMOND) + CountLiveCoins(board, COIN_AWARD_MONEY_BAG), 0);
    EXPECT_TRUE(board.mStageCleared);
}

// A last-stand round won: the packets that were refreshing are ready, the busy plants ready within
// 200 updates, the banner names the flags held, and the next round's zombies come.
TEST_F(ChallengeStagesTest, ALastStandRoundWonReadiesTheNextRound)
{
    app.SetString("SUCCESSFULLY_DEFENDED", "Held {FLAGS}");
    app.SetString("ONE_FLAG", "one flag");
    app.SetString("COUNT_FLAGS", "{COUNT} flags");
    Board& board = Play(GAMEMODE_LAST_STAND);
    board.mSun = 9000;
    SeedBank& bank = *board.mSeedBank;
    // The four packets show how far the refresh reaches: 0 is refreshing and must come ready, 1 is
    // ready already, 2 is empty, and 3 is refreshing and stays so because it lies past the empty
    // slot.
    bank.mNumPackets = 4;
    for (int32_t i : {0, 1, 3})
        bank.mSeedPackets[size_t(i)].mSeedType = PEASHOOTER;
    SeedPacket& halfway = bank.mSeedPackets[0];
    halfway.mRefreshing = true;
    halfway.mActive = false;
    halfway.mRefreshCounter = 400;
    SeedPacket& ready = bank.mSeedPackets[1];
    ready.mRefreshing = false;
    ready.mActive = true;
    bank.mSeedPackets[2].mSeedType = SEED_NONE;
    SeedPacket& beyond = bank.mSeedPackets[3];
    beyond.mRefreshing = true;
    beyond.mActive = false;
    beyond.mRefreshCounter = 400;
    // Plants in a waiting state are cut to at most 200 updates: 4000, 1500 and 500 become 200,
    // while 150 is below the limit and stays. The peashooter's 1000 stays too, since it is in none
    // of those states.
    Plant& digesting = AddPlant(board, 1, 0, CHOMPER);
    digesting.mState = PLANT_STATE_CHOMPER_CHEW;
    digesting.mStateCountdown = 4000;
    Plant& nearlyDone = AddPlant(board, 1, 1, CHOMPER);
    nearlyDone.mState = PLANT_STATE_CHOMPER_CHEW;
    nearlyDone.mStateCountdown = 150;
    Plant& magnet = AddPlant(board, 1, 2, MAGNET_SHROOM);
    magnet.mState = PLANT_STATE_MAGNET_RECHARGING;
    magnet.mStateCountdown = 1500;
    Plant& cob = AddPlant(board, 1, 3, COB_CANNON);
    cob.mState = PLANT_STATE_COB_UNARMED;
    cob.mStateCountdown = 500;
    Plant& shooter = AddPlant(board, 1, 4, PEASHOOTER);
    shooter.mStateCountdown = 1000;
    // Sets up a round at its end: the onslaught is running, the last wave has been reached and the
    // stage is cleared.
    board.mChallenge->mChallengeState = CHALLENGESTATE_LAST_STAND_ONSLAUGHT;
    board.mCurrentWave = board.mNumWaves;
    board.mStageCleared = true;
    // Counted before the win, so that the check sees exactly one new flash, for the one packet
    // that changed, whatever was there before.
    const int flashes = CountLiveParticleSystems(kSeedPacketFlash);

    board.BeginLevelEnd();

    EXPECT_EQ(board.mNextStageCountdown, 500);
    EXPECT_EQ(board.mChallenge->mSurvivalStage, 1);
    EXPECT_EQ(board.mChallenge->mChallengeState, CHALLENGESTATE_NORMAL);
    EXPECT_FALSE(halfway.mRefreshing);
    EXPECT_TRUE(halfway.mActive);
    EXPECT_EQ(halfway.mRefreshCounter, 0);
    EXPECT_TRUE(ready.mActive);
    EXPECT_TRUE(beyond.mRefreshing);
    EXPECT_EQ(CountLiveParticleSystems(kSeedPacketFlash), flashes + 1);
    EXPECT_EQ(digesting.mStateCountdown, 200);
    EXPECT_EQ(nearlyDone.mStateCountdown, 150);
    EXPECT_EQ(magnet.mStateCountdown, 200);
    EXPECT_EQ(cob.mStateCountdown, 200);
    EXPECT_EQ(shooter.mStateCountdown, 1000);
    // With position 0, rfind can match only at the start, so this asks whether the text begins
    // with the word. The wording of the flags is left to the next test.
    EXPECT_EQ(std::string(board.mMessageBanner->mText).rfind("Held ", 0), 0u);
    EXPECT_FALSE(board.mLevelComplete);
    // The next round's waves are built, and its zombies come once the onslaught starts again.
    EXPECT_EQ(board.mCurrentWave, 0);
    EXPECT_FALSE(board.mStageCleared);
    ASSERT_TRUE(TickUntil([&] { return board.mNextStageCountdown == 0; }, 700));
    // The win put the state back to normal, so the onslaught is started by hand once the countdown
    // is over. A zombie countdown of 5 then leaves plenty of room for a wave within 100 updates.
    board.mChallenge->mChallengeState = CHALLENGESTATE_LAST_STAND_ONSLAUGHT;
    board.mZombieCountdown = 5;
    ASSERT_TRUE(TickUntil([&] { return board.mCurrentWave > 0; }, 100));
    EXPECT_GT(board.mZombies.LiveCount(), 0u);
}

TEST_F(ChallengeStagesTest, TheRoundsMessageNamesOneFlagOrTheCount)
{
    app.SetString("SUCCESSFULLY_DEFENDED", "Held {FLAGS}");
    app.SetString("ONE_FLAG", "one flag");
    app.SetString("COUNT_FLAGS", "{COUNT} flags");
    std::vector<int32_t> seen;
    for (int32_t stage : {0, 1, 2})
    {
        SCOPED_TRACE(stage);
        Board& board = Play(GAMEMODE_LAST_STAND);
        board.mChallenge->mSurvivalStage = stage;
        board.mCurrentWave = board.mNumWaves;
        board.mNextStageCountdown = 500;
        // Read before the round is completed, because completing it changes the stage and the wave
        // that were set above.
        const int32_t flags = board.GetSurvivalFlagsCompleted();
        seen.push_back(flags);
        board.mChallenge->SurvivalRoundCompleted();
        const std::string expected = flags == 1 ? "Held one flag" : "Held " + std::to_string(flags) + " flags";
        EXPECT_EQ(std::string(board.mMessageBanner->mText), expected);
    }
    // One of the stages must give exactly one flag, or the singular wording would go untested.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end());
}

} // namespace
