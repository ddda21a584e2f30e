/*
 * Plays the aquarium level on a whole board and checks its economy: a press in the tank pays for a
 * brain, one packet buys another snorkel zombie and the other buys the trophy that wins. PlayTank
 * starts a level, then a test sets the sun by hand and either runs the challenge's own step
 * through UpdateRule or lets the whole game run through Tick. The first way keeps zombies from
 * eating the food or starving, so positions and counts can be worked out exactly. The win or loss
 * is read from app, which outlives the single board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/board_interface.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/data/zombie_definitions.h"
#include "game/save/saved_game.h"
#include "tests/game/board/challenge_rules_fixture.h"
#include "tests/game/board/challenge_save_check.h"

namespace
{
// The two ids only have to differ from each other, so that CountSamples cannot take one sound for
// the other.
constexpr int kTapSound = 9101;
constexpr int kBuzzerSound = 9102;
// Counted with CountSounds, apart from the two sample ids above, which are looked up in
// app.samples.
constexpr int32_t kEnterWaterSound = 19;
// Advice numbers are compared with the board's mAdviceShown, where -1 means that no advice is up.
constexpr int32_t kCollectSunAdvice = 49;
constexpr int32_t kClickToFeedAdvice = 50;
constexpr int32_t kBuySnorkelAdvice = 51;
constexpr int32_t kClickTrophyAdvice = 48;
constexpr int32_t kAlmostThereAdvice = 47;

// The aquarium in play: snorkel zombies in a tank, brains bought by clicks, the lesson that points
// at the two packets by the sun collected.
class AquariumTest : public TestSupport::ChallengeRulesFixture
{
protected:
    void SetUp() override
    {
        ChallengeRulesFixture::SetUp();
        SOUND_TAP = kTapSound;
        SOUND_BUZZER = kBuzzerSound;
        // The text needs its {SCORE} mark: the hint test expects the mark to be replaced by the
        // trophy's price, giving "Get 1000 sun".
        app.SetString("ADVICE_FISHCRYPT_COLLECT_SUN", "Get {SCORE} sun");
        // The snorkel zombie's body with the tank's own tracks: it swims, bites and, starved, dies.
        WriteReanim(ReanimType(gZombieDefs[SNORKEL_ZOMBIE].mReanimType),
                    {{"_ground", kGroundDistance / (kFrames - 1)}, {"anim_walk"}, {"anim_idle"}, {"anim_tongue"},
                     {"anim_head1"}, {"anim_head2"}, {"Zombie_outerarm_hand"}, {"Zombie_outerarm_upper"},
                     {"anim_innerarm1"}, {"Zombie_outerarm_lower"}, {"anim_eat"}, {"anim_death"},
                     {"anim_aquarium_swim"}, {"anim_aquarium_bite"}, {"anim_aquarium_death"}});
    }

    // Samples recorded while the level starts are dropped, so a test's counts begin at zero. A
    // test that calls this again stops using its earlier board.
    Board& PlayTank()
    {
        Board& board = Play(GAMEMODE_FISHCRYPT);
        app.samples.clear();
        return board;
    }

    // Returns pointers into the board's own item pool, so a later read of a position sees what the
    // updates have done since. Items already marked dead are left out even while they still sit in
    // the pool.
    static std::vector<GridItem*> Food(Board& board)
    {
        std::vector<GridItem*> food;
        for (GridItem& item : board.mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_AQUARIUM_BRAIN)
                food.push_back(&item);
        }
        return food;
    }

    static int32_t CountLiveZombies(const Board& board)
    {
        // Display zombies are not part of the tank's population, so they are skipped together with
        // the dead ones.
        int32_t count = 0;
        for (const Zombie& zombie : board.mZombies)
            count += zombie.mDead || zombie.IsDisplay() ? 0 : 1;
        return count;
    }

    int CountSamples(int id) const { return int(std::count(app.samples.begin(), app.samples.end(), id)); }

    // The rule's own step, without the zombies that would eat the food or starve.
    static void UpdateRule(Board& board, int updates = 1)
    {
        for (int i = 0; i < updates; ++i)
            board.mChallenge->FishcryptUpdate();
    }

    static SeedPacket& PacketOf(Board& board, int32_t seedType)
    {
        for (int i = 0; i < board.mSeedBank->mNumPackets; ++i)
        {
            if (board.mSeedBank->mSeedPackets[size_t(i)].mSeedType == seedType)
                return board.mSeedBank->mSeedPackets[size_t(i)];
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a packet must
        // still be returned; the first slot stands in for it.
        ADD_FAILURE() << "no packet " << seedType;
        return board.mSeedBank->mSeedPackets[0];
    }
};

TEST_F(AquariumTest, APressInTheTankBuysABrainOnlyInsideTheTank)
{
    struct Case
    {
        int32_t x;
        int32_t y;
        bool bought;
    };
    // The edges belong to the tank: x runs from 80 to 720 and y from 90 to 430. The refused
    // presses lie one pixel outside each of the four edges.
    const Case cases[] = {
        {80, 90, true}, {720, 430, true}, {400, 250, true}, {79, 200, false},
        {721, 200, false}, {400, 89, false}, {400, 431, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // A new level for each press keeps the food and sample counts to that press alone.
        Board& board = PlayTank();
        board.mSun = 50;
        board.mChallenge->FishcryptMouseDown(c.x, c.y);
        const std::vector<GridItem*> food = Food(board);
        ASSERT_EQ(food.size(), c.bought ? 1u : 0u);
        EXPECT_EQ(board.mSun, c.bought ? 45 : 50);
        EXPECT_EQ(CountSamples(kTapSound), c.bought ? 1 : 0);
        if (!c.bought)
            continue;
        // The item's corner lies 15 pixels left of and above the press, so a press at (80, 90)
        // puts the brain at (65, 75).
        EXPECT_FLOAT_EQ(food[0]->mPosX, float(c.x - 15));
        EXPECT_FLOAT_EQ(food[0]->mPosY, float(c.y - 15));
        EXPECT_EQ(food[0]->mRenderOrder, 400000);
        EXPECT_EQ(food[0]->mCounter, 0);
        // Food is placed by its pixels alone; column and row stay 0 wherever the press was.
        EXPECT_EQ(food[0]->mColumn, 0);
        EXPECT_EQ(food[0]->mRow, 0);
    }
}

TEST_F(AquariumTest, AFourthBrainAndABrainWithoutSunCostNothing)
{
    Board& board = PlayTank();
    board.mSun = 100;
    // The presses fall at x 200, 250, 300 and 350, all inside the tank, so only the limit of three
    // brains can refuse the last one.
    for (int i = 0; i < 4; ++i)
        board.mChallenge->FishcryptMouseDown(200 + 50 * i, 200);
    EXPECT_EQ(Food(board).size(), 3u);
    // Three brains at 5 sun each: 100 - 15 = 85.
    EXPECT_EQ(board.mSun, 85);

    Board& poor = PlayTank();
    // One sun short of a brain's price, so the press is answered with the buzzer and the flashing
    // sun counter instead.
    poor.mSun = 4;
    poor.mChallenge->FishcryptMouseDown(300, 300);
    EXPECT_TRUE(Food(poor).empty());
    EXPECT_EQ(poor.mSun, 4);
    EXPECT_EQ(CountSamples(kBuzzerSound), 1);
    EXPECT_GT(poor.mSunFlashCountdown, 0);
}

TEST_F(AquariumTest, AFullItemPoolTakesNoBrainAndNoSun)
{
    Board& board = PlayTank();
    board.mSun = 50;
    // Taking items until Alloc returns null leaves no slot for a brain, while the sun would pay
    // for ten. The purchase must find its slot before it takes the sun.
    while (board.mGridItems.Alloc() != nullptr)
    {
    }
    board.mChallenge->FishcryptMouseDown(300, 300);
    EXPECT_EQ(board.mSun, 50);
    EXPECT_TRUE(Food(board).empty());
}

TEST_F(AquariumTest, TheFirstBrainEndsTheFeedingAdvice)
{
    Board& board = PlayTank();
    // The level opens with this advice, and the check makes sure there is something for the
    // purchase to clear.
    ASSERT_EQ(board.mAdviceShown, kClickToFeedAdvice);
    board.mSun = 50;
    board.mChallenge->FishcryptMouseDown(300, 300);
    EXPECT_EQ(board.mAdviceShown, -1);
}

TEST_F(AquariumTest, FoodSinksUntilItReachesTheBottom)
{
    Board& board = PlayTank();
    board.mSun = 50;
    // Dropped at the top of the tank: y 75.
    board.mChallenge->FishcryptMouseDown(400, 90);
    GridItem* food = Food(board).at(0);
    UpdateRule(board, 100);
    EXPECT_EQ(food->mCounter, 100);
    // 100 updates at 0.15 pixels each move the brain 15 pixels down, while its x stays at 400 - 15
    // = 385.
    EXPECT_NEAR(food->mPosY, 75.0f + 15.0f, 0.01f);
    EXPECT_FLOAT_EQ(food->mPosX, 385.0f);
    int updates = 100;
    // The cap ends the loop if the food never dies, and the check on the count then fails.
    while (!food->mDead && updates < 4000)
    {
        UpdateRule(board);
        ++updates;
    }
    // 425 pixels at 0.15 an update.
    EXPECT_NEAR(updates, 2834, 3);
    // The item is only marked dead here. No whole board update has run, so its last position can
    // still be read.
    EXPECT_GE(food->mPosY, 500.0f);
}

TEST_F(AquariumTest, TheMeterFollowsTheSunUpToTheTrophysPrice)
{
    struct Case
    {
        int32_t sun;
        int32_t meter;
    };
    // The meter is the sun times 150 over 1000, held between 0 and 150: 980 sun gives 147, a debt
    // of 20 gives 0 and 4000 sun still gives 150.
    const Case cases[] = {{0, 0}, {-20, 0}, {100, 15}, {500, 75}, {980, 147}, {1000, 150}, {4000, 150}};
    Board& board = PlayTank();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sun);
        board.mSun = c.sun;
        UpdateRule(board);
        EXPECT_EQ(board.mProgressMeter, c.meter);
    }
}

TEST_F(AquariumTest, TheLessonPointsAtTheSnorkelThenAtTheTrophyAndBack)
{
    Board& board = PlayTank();
    // The steps depend on this order of the packets: snorkel first, trophy second.
    ASSERT_EQ(PacketOf(board, FISHCRYPT_SNORKEL).mIndex, 0);
    ASSERT_EQ(PacketOf(board, FISHCRYPT_TROPHY).mIndex, 1);
    struct Step
    {
        int32_t sun;
        bool buySnorkel;
        int32_t state;
        bool arrow;
        int32_t advice;
    };
    // Sun at 109 is not yet enough; below 100 the snorkel's lesson is forgotten; the trophy is
    // shown at 1000 only after a bought snorkel. A snorkel bought clears only the snorkel's advice.
    const Step steps[] = {
        {109, false, 0, false, kClickToFeedAdvice},
        {110, false, 19, true, kBuySnorkelAdvice},
        {105, false, 19, true, kBuySnorkelAdvice},
        {99, false, 0, false, -1},
        {1000, false, 19, true, kAlmostThereAdvice},
        {1000, true, 20, false, kAlmostThereAdvice},
        {999, false, 20, false, kAlmostThereAdvice},
        {1000, false, 21, true, kClickTrophyAdvice},
        {950, false, 20, false, -1},
        // Each hint once per level: the arrow comes back, the banner stays empty.
        {1200, false, 21, true, -1},
    };
    int index = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(index++);
        board.mSun = step.sun;
        if (step.buySnorkel)
        {
            // The price is added first, so that the sun is back at the step's value once the
            // packet is paid. The press itself moves the lesson on; the rule's step does not run
            // here.
            board.mSun += 100;
            PacketOf(board, FISHCRYPT_SNORKEL).MouseDown();
            EXPECT_EQ(board.mSun, step.sun);
        }
        else
            UpdateRule(board);
        EXPECT_EQ(int32_t(board.mTutorialState), step.state);
        EXPECT_EQ(board.mTutorialArrowId != 0, step.arrow);
        EXPECT_EQ(board.mAdviceShown, step.advice);
    }
}

TEST_F(AquariumTest, TheCollectSunHintWaitsForAnIdleBanner)
{
    Board& board = PlayTank();
    UpdateRule(board);
    EXPECT_EQ(board.mAdviceShown, kClickToFeedAdvice) << "the feeding advice is still showing";
    // Setting the countdown to zero makes the banner count as idle without waiting for the feeding
    // advice to run out.
    board.mMessageBanner->mCountdown = 0;
    UpdateRule(board);
    EXPECT_EQ(board.mAdviceShown, kCollectSunAdvice);
    EXPECT_EQ(std::string(board.mMessageBanner->mText), "Get 1000 sun");
    EXPECT_EQ(board.mMessageBanner->mStyle, 9);
    // Once per level.
    board.ClearAdvice();
    UpdateRule(board);
    EXPECT_EQ(board.mAdviceShown, -1);
}

TEST_F(AquariumTest, TheSnorkelPacketBuysAZombieInTheTank)
{
    Board& board = PlayTank();
    const int32_t zombies = CountLiveZombies(board);
    board.mSun = 150;
    app.sounds.clear();
    PacketOf(board, FISHCRYPT_SNORKEL).MouseDown();
    // The packet costs 100 sun, so 50 of the 150 are left.
    EXPECT_EQ(board.mSun, 50);
    EXPECT_EQ(CountLiveZombies(board), zombies + 1);
    EXPECT_EQ(CountSounds(kEnterWaterSound), 1);
    const Zombie* newest = nullptr;
    for (const Zombie& zombie : board.mZombies)
    {
        if (!zombie.mDead && zombie.mZombieType == SNORKEL_ZOMBIE)
            newest = &zombie;
    }
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->mRow, 0);
    EXPECT_GE(newest->mPosX, 50.0f);
    EXPECT_LE(newest->mPosX, 650.0f);
    EXPECT_GE(newest->mPosY, 100.0f);
    EXPECT_LE(newest->mPosY, 400.0f);

    // Without the price, or with the pool full, nothing is bought and nothing is paid.
    board.mSun = 99;
    PacketOf(board, FISHCRYPT_SNORKEL).MouseDown();
    EXPECT_EQ(board.mSun, 99);
    EXPECT_EQ(CountLiveZombies(board), zombies + 1);
    // With three times the price at hand, only the full pool can refuse this purchase.
    board.mSun = 300;
    while (board.mZombies.Alloc() != nullptr)
    {
    }
    // The filler zombies come straight from Alloc, so the pool's own count is compared rather than
    // CountLiveZombies.
    const uint32_t full = board.mZombies.LiveCount();
    PacketOf(board, FISHCRYPT_SNORKEL).MouseDown();
    EXPECT_EQ(board.mSun, 300);
    EXPECT_EQ(board.mZombies.LiveCount(), full);
    EXPECT_EQ(CountSounds(kEnterWaterSound), 1);
}

TEST_F(AquariumTest, NoSnorkelIsSoldWhileMoreThanAHundredZombiesSwim)
{
    struct Case
    {
        int extra;
        bool sold;
    };
    // The two cases stand on either side of the limit: with 98 extra zombies the packet still
    // sells, with one more it does not.
    for (const Case c : {Case{98, true}, Case{99, false}})
    {
        SCOPED_TRACE(c.extra);
        Board& board = PlayTank();
        for (int i = 0; i < c.extra; ++i)
            board.mChallenge->SpawnFishcryptZombie();
        const int32_t active = board.CountActiveZombies();
        // Exactly the price, so a sale leaves 0 and a refusal can only come from the number of
        // zombies.
        board.mSun = 100;
        PacketOf(board, FISHCRYPT_SNORKEL).MouseDown();
        EXPECT_EQ(board.CountActiveZombies(), c.sold ? active + 1 : active);
        EXPECT_EQ(board.mSun, c.sold ? 0 : 100);
    }
}

TEST_F(AquariumTest, TheTrophyWinsTheLevel)
{
    Board& board = PlayTank();
    board.mSun = 1000;
    // The rule sees the trophy's price reached before the packet is pressed, so the purchase has
    // the lesson's advice to clear.
    UpdateRule(board);
    PacketOf(board, FISHCRYPT_TROPHY).MouseDown();
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    EXPECT_EQ(board.mSun, 0);
    EXPECT_EQ(board.mAdviceShown, -1);
    EXPECT_TRUE(board.IsLevelEnding());
    // The award goes to the player at once, and the tank's zombies live on.
    EXPECT_GT(CountLiveZombies(board), 0);
}

TEST_F(AquariumTest, AnEmptyTankLosesTheLevelUnlessItIsEnding)
{
    Board& ending = PlayTank();
    ending.RemoveAllZombies();
    // A level marked as complete must not turn into a loss when its last zombie goes.
    ending.mLevelComplete = true;
    UpdateRule(ending);
    EXPECT_NE(app.mBoardResult, BOARDRESULT_LOST);

    Board& board = PlayTank();
    board.mSun = 50;
    board.RemoveAllZombies();
    board.mChallenge->FishcryptMouseDown(300, 300);
    const std::vector<GridItem*> food = Food(board);
    ASSERT_EQ(food.size(), 1u);
    // A normal step would lower the brain by 0.15 pixels, so an unchanged y shows that the step
    // stops at the loss.
    const float y = food[0]->mPosY;
    UpdateRule(board);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_LOST);
    EXPECT_FLOAT_EQ(food[0]->mPosY, y) << "nothing else runs in the update of the loss";
}

// Played by presses only: snorkels are bought while the tank holds fewer than six, a brain drops
// every 300 updates, the sun they make is picked up, and at 1000 sun the trophy is bought.
TEST_F(AquariumTest, AScriptedGameIsWonWithTheTrophyAndLostByStarving)
{
    Board& board = PlayTank();
    int updates = 0;
    int bought = 0;
    while (app.mBoardResult != BOARDRESULT_WON && updates < 60000)
    {
        Tick();
        ++updates;
        for (Coin& coin : board.mCoins)
        {
            if (!coin.mDead && !coin.mCollected)
                coin.Collect();
        }
        // The drops move through x 250, 350, 450, 550, 650 and 150 in turn, all within the tank's
        // edges.
        if (updates % 300 == 0)
            board.mChallenge->FishcryptMouseDown(150 + (updates / 300 % 6) * 100, 200);
        // The snorkel is bought only when its 100 sun is there, so a refused press is not counted
        // as bought.
        if (CountLiveZombies(board) < 6 && board.mSun >= 100)
        {
            PacketOf(board, FISHCRYPT_SNORKEL).MouseDown();
            ++bought;
        }
        if (board.mSun >= 1000)
            PacketOf(board, FISHCRYPT_TROPHY).MouseDown();
        // Checked after every update, so a loss stops the test at once and reports the update at
        // which it came.
        ASSERT_NE(app.mBoardResult, BOARDRESULT_LOST) << updates;
    }
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON) << updates;
    EXPECT_GT(bought, 0);

    // Left unfed, the zombies starve and the tank is lost.
    app.mBoardResult = BOARDRESULT_NONE;
    PlayTank();
    int unfed = 0;
    // No food is dropped and no coin is collected in this run, and the cap turns a tank that never
    // empties into a failed check.
    while (app.mBoardResult != BOARDRESULT_LOST && unfed < 40000)
    {
        Tick();
        ++unfed;
    }
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_LOST);
}

TEST_F(AquariumTest, ATankSavedWithFoodSinkingLoadsToTheSameStateAndPlaysOnAlike)
{
    // Seeding before the level starts makes its random choices the same on every run.
    SeedRandom(kSeed);
    Board& board = PlayTank();
    board.mSun = 300;
    Tick(50);
    board.mChallenge->FishcryptMouseDown(300, 150);
    board.mChallenge->FishcryptMouseDown(500, 300);
    Tick(30);
    ASSERT_EQ(Food(board).size(), 2u);
    // The helper is given app and not the board, so app must still hold the board prepared here.
    ASSERT_EQ(&board, app.mBoard);
    // The last callback looks at the loaded board and expects both sinking brains to be there
    // again.
    TestSupport::ExpectSavedLevelPlaysOnAlike(
        app, [this](int updates) { Tick(updates); }, 2000,
        [&](Board& loaded) { EXPECT_EQ(Food(loaded).size(), 2u); });
}

} // namespace
