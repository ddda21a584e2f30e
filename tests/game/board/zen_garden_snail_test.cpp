/*
 * Checks the garden snail's rules: when it is awake, where it starts, which goal it picks, which
 * coins it takes, and how chocolate, clicks and tiredness change it. The fixture builds tiny
 * animation files, a garden board and a fixed clock. A typical test writes the stored times and
 * position into the profile first, because AddSnail reads them, then calls garden methods directly
 * or runs Step. Results are read back from the grid item, its animation and the profile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/message_banner.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/support/board_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/missing_reanims.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_reanim_xml.h"

namespace
{

using TestSupport::BoardFixture;

// This purchase slot does two jobs: 0 means no snail, and otherwise it holds the time of the last
// wake-up, which SetClock writes. A freshly bought snail is stood for by the small value 2.
constexpr int kSnailPurchase = 20;
constexpr int kSnailReanim = 113;
constexpr int kZReanim = 70;
// A garden clock far from 0, so that "never" (time 0) lies long ago.
constexpr int64_t kNow = 1'700'000'000;

// The snail's clips, four frames each, so that a test can tell which one plays.
constexpr const char* kClips[] = {"anim_crawl", "anim_idle", "turn", "anim_in", "anim_out"};
// Clip i covers frames 4i to 4i + 3, so the five clips fill frames 0 to 19 without overlap. Clip()
// relies on this layout to turn a frame range back into a name.
constexpr int kClipFrames = 4;
constexpr int kFrames = int(std::size(kClips)) * kClipFrames;

class ZenGardenSnailTest : public BoardFixture
{
protected:
    // The animation files are written before the board and the garden exist, so a snail added
    // later finds clips with known frames. The garden is then tied to the board and the clock by
    // hand.
    void SetUp() override
    {
        BoardFixture::SetUp();
        std::vector<ReanimXmlTest::TestTrack> tracks;
        for (int i = 0; i < int(std::size(kClips)); ++i)
            tracks.push_back({kClips[i], i * kClipFrames, i * kClipFrames + kClipFrames - 1});
        // Two pixels a frame: at rate 6 the snail crawls 1.8 pixels an update.
        tracks.push_back({"_ground", 0, kFrames - 1, 0, 0, {}, 2});
        // SleepZ looks on this track for the sleeping animation, so its name has to stay the same
        // in both places.
        tracks.push_back({"shell", 0, kFrames - 1, 30, 20});
        InitReanimDefinitions();
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kSnailReanim].mFileName,
                                      ReanimXmlTest::TestReanimXml(12, kFrames, tracks)));
        // Two tracks begin with z in different case and the third does not, which lets the hiding
        // test show that both spellings are matched and the pillow is left alone.
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kZReanim].mFileName,
                                      ReanimXmlTest::TestReanimXml(12, 4, {{"z_small", 0, 3}, {"Z_big", 0, 3},
                                                                           {"pillow", 0, 3}})));
        TestSupport::WriteMissingReanims(resourceDir);
        board = &NewBoard(GAMEMODE_ZEN_GARDEN);
        // The app owns the garden; the fixture's own garden and board members are plain pointers
        // for short access.
        app.mZenGarden = std::make_unique<ZenGarden>(app.GetBoardHost());
        garden = app.mZenGarden.get();
        garden->mBoard = board;
        garden->mNow = kNow;
        // Any non-zero value gives the player the snail. With the placed flag set to 1 as well,
        // AddSnail skips the first-appearance wake-up, so the times a test stores decide whether
        // the snail sleeps.
        profile->mPurchases[kSnailPurchase] = 2;
        profile->mSnorvelPlacedBefore = 1;
    }

    void TearDown() override
    {
        // The base fixture goes first and the definitions last, so that animations are not left
        // with freed definitions while the base is still shutting down.
        BoardFixture::TearDown();
        FreeReanimDefinitions();
    }

    // The last wake-up and chocolate so many seconds before the garden clock.
    void SetClock(int64_t wokenAgo, int64_t chocolateAgo)
    {
        // The profile keeps times in 32 bits, so the cast takes the low half of the 64-bit clock.
        // Times near kNow still fit a signed 32-bit value and come through unchanged. A negative
        // argument gives a future time: -30 stores kNow + 30.
        profile->mPurchases[kSnailPurchase] = int32_t(uint32_t(uint64_t(kNow - wokenAgo)));
        profile->mSnorvelChocolateTime = int32_t(uint32_t(uint64_t(kNow - chocolateAgo)));
    }

    // The reference points into the board's grid items and must not be used after
    // mGridItems.FreeAll(). The check is an EXPECT because a fatal gtest assertion cannot stand in
    // a function that returns a value.
    GridItem& AddSnail()
    {
        garden->AddSnail();
        GridItem* snail = garden->GetSnail();
        EXPECT_NE(snail, nullptr);
        return *snail;
    }

    Reanimation& Anim(const GridItem& snail)
    {
        Reanimation* reanim = FindReanimationById(snail.mAnimationId);
        EXPECT_NE(reanim, nullptr);
        return *reanim;
    }

    // Names the playing clip by its frame range: start 8 with count 4 is i = 2, "turn". A range
    // that fits no clip, such as all 20 frames, gives "whole range".
    std::string Clip(const GridItem& snail)
    {
        const Reanimation& reanim = Anim(snail);
        for (int i = 0; i < int(std::size(kClips)); ++i)
        {
            if (reanim.mFrameStart == i * kClipFrames && reanim.mFrameCount == kClipFrames)
                return kClips[i];
        }
        return "whole range";
    }

    // Returns null when nothing hangs on the shell, which is how tests tell a sleeping snail from
    // one without its Zs.
    Reanimation* SleepZ(const GridItem& snail)
    {
        Reanimation& reanim = Anim(snail);
        return FindAttachedReanimation(reanim.mTrackInstances[reanim.TrackIndexByName("shell")].mAttachmentId);
    }

    // One garden update of the snail: its item (and so its animation), then its rules.
    void Step(GridItem& snail, int updates = 1)
    {
        // The garden clock stands still here however many updates run. A test that needs time to
        // pass changes garden->mNow or the stored times itself. The effect system is not run
        // either, so the animation advances once per step.
        for (int i = 0; i < updates; ++i)
        {
            snail.Update();
            garden->SnailUpdate(snail);
        }
    }

    void HoldChocolate(bool held) { board->mCursorObject->mCursorType = held ? CURSOR_CHOCOLATE : CURSOR_NONE; }

    // A coin lying on the ground at (x, y).
    Coin& LandedCoin(int32_t x, int32_t y, int32_t type)
    {
        Coin* coin = board->AddCoin(x, y, type, 3);
        EXPECT_NE(coin, nullptr);
        // A coin counts as landed when its height equals its ground height, so both are set to y.
        // Tests make it fall again by giving mPosY a smaller value than mGroundY.
        coin->mPosX = float(x);
        coin->mPosY = float(y);
        coin->mGroundY = y;
        return *coin;
    }

    // The fatal assertion leaves this helper but not the calling test, which would go on without
    // the plant.
    void PlantAt(int32_t col, int32_t row)
    {
        Plant* plant = board->NewPlant(col, row, MARIGOLD, SEED_NONE);
        ASSERT_NE(plant, nullptr);
    }

    // Must be declared before resourceFolder, whose initialiser reads its path; members are built
    // in declaration order and destroyed in reverse.
    TestSupport::TempFolder resourceDir;
    TestSupport::ScopedResourceFolder resourceFolder{resourceDir.Path() + "/"};
    Board* board = nullptr;
    ZenGarden* garden = nullptr;
};

// Either time alone keeps the snail awake: a wake-up less than 180 seconds old or chocolate less
// than 3600 seconds old. The cases stand on both sides of each limit, with the other time long
// past so that it cannot decide the result.
TEST_F(ZenGardenSnailTest, AwakeOrAsleepByTheLastWakeUpAndChocolate)
{
    struct Case
    {
        const char* what;
        int64_t wokenAgo;
        int64_t chocolateAgo;
        bool awake;
    };
    const Case cases[] = {
        {"woken 179 s ago", 179, 100000, true},
        {"woken 180 s ago", 180, 100000, false},
        {"chocolate 3599 s ago", 100000, 3599, true},
        {"chocolate 3600 s ago", 100000, 3600, false},
        // The clock set back: a stored time later than now counts as long ago.
        {"woken in the future", -30, 100000, false},
        {"chocolate in the future", 100000, -30, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous case's snail has to go first, or GetSnail could hand back that one instead
        // of the new one.
        board->mGridItems.FreeAll();
        SetClock(c.wokenAgo, c.chocolateAgo);
        // Written again in each case so that no case depends on what an earlier snail left in the
        // profile.
        profile->mSnorvelX = 250;
        profile->mSnorvelY = 300;
        GridItem& snail = AddSnail();
        EXPECT_EQ(snail.mPosX, 250.0f);
        if (c.awake)
        {
            EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_WALKING_LEFT);
            EXPECT_EQ(Clip(snail), "anim_crawl");
            EXPECT_EQ(snail.mPosY, 300.0f);
        }
        else
        {
            // Placed at the bottom of the garden, in its shell with the Zs on it.
            EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_SLEEPING);
            EXPECT_EQ(Clip(snail), "anim_out");
            EXPECT_EQ(Anim(snail).mAnimRate, 0.0f);
            EXPECT_EQ(snail.mPosY, 461.0f);
            EXPECT_NE(SleepZ(snail), nullptr);
        }
        // The height sets the drawing order: an awake snail at 300 gets 270 + 302000 = 302270, a
        // sleeping one at 461 gets 302431.
        EXPECT_EQ(snail.mRenderOrder, int32_t(snail.mPosY - 30.0f) + 302000);
    }
}

// With the placed flag clear, AddSnail sets it and overwrites the purchase value 2 with the clock,
// so the new snail starts awake although 2, read as a time, is long past.
TEST_F(ZenGardenSnailTest, FirstAppearanceWakesTheSnailAndStartsItAtItsFirstGoal)
{
    profile->mSnorvelPlacedBefore = 0;
    profile->mPurchases[kSnailPurchase] = 2;
    GridItem& snail = AddSnail();
    EXPECT_EQ(profile->mSnorvelPlacedBefore, 1);
    EXPECT_EQ(profile->mPurchases[kSnailPurchase], int32_t(uint32_t(kNow)));
    EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_WALKING_LEFT);
    // Never placed (stored x 0): at a spot's foot instead of (0, 0).
    EXPECT_EQ(snail.mPosX, snail.mGoalX);
    EXPECT_EQ(snail.mPosY, snail.mGoalY);
    // The spot is drawn at random, so the test accepts any of the 32. A spot's foot lies 15 right
    // of and 80 below its grid pixel.
    bool atSpot = false;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 8; ++col)
            atSpot = atSpot || (snail.mPosX == float(board->GridToPixelX(col, row) + 15) &&
                                snail.mPosY == float(board->GridToPixelY(col, row) + 80));
    EXPECT_TRUE(atSpot) << snail.mPosX << "," << snail.mPosY;
}

// Ownership and page are tested one at a time: first no purchase on the main page, then a purchase
// on another page.
TEST_F(ZenGardenSnailTest, NothingWithoutTheSnailOrOffTheMainPage)
{
    profile->mPurchases[kSnailPurchase] = 0;
    garden->AddSnail();
    EXPECT_EQ(garden->GetSnail(), nullptr);
    profile->mPurchases[kSnailPurchase] = 2;
    garden->mGardenPage = GARDEN_MUSHROOMS;
    garden->AddSnail();
    EXPECT_EQ(garden->GetSnail(), nullptr);
}

TEST_F(ZenGardenSnailTest, AFarStoredPositionIsBroughtOntoTheScreen)
{
    // A stored y of a million gave the spot weights a sum below 1 and the render order an overflow.
    TestSupport::LogCapture log;
    PlantAt(2, 1);
    PlantAt(5, 3);
    SetClock(10, 100000);
    profile->mSnorvelX = 300;
    profile->mSnorvelY = 1'000'000;
    GridItem& snail = AddSnail();
    // The height is capped at 600, and the render order follows from the capped value: 600 - 30 =
    // 570.
    EXPECT_EQ(snail.mPosY, 600.0f);
    EXPECT_EQ(snail.mRenderOrder, 570 + 302000);
    for (int i = 0; i < 20; ++i)
    {
        // A goal equal to the snail's own position counts as reached, so the next call picks
        // afresh. A far goal would be kept and nothing would be drawn.
        snail.mGoalX = snail.mPosX;
        snail.mGoalY = snail.mPosY;
        garden->SnailPickTarget(snail);
        EXPECT_NE(snail.mGoalX, snail.mPosX);
    }
    EXPECT_FALSE(log.Contains("Weighted pick"));

    board->mGridItems.FreeAll();
    profile->mSnorvelX = -1'000'000;
    profile->mSnorvelY = -1'000'000;
    GridItem& clamped = AddSnail();
    EXPECT_GE(clamped.mPosX, 0.0f);
    EXPECT_GE(clamped.mPosY, 0.0f);
    // A height of at least 0 keeps the order from going below 301970.
    EXPECT_GE(clamped.mRenderOrder, 302000 - 30);
}

// The snail stands near the height of the one planted spot, so that spot's weight far outgrows
// those of the empty ones.
TEST_F(ZenGardenSnailTest, PlantedSpotsNearItsHeightDrawTheSnail)
{
    PlantAt(3, 2);
    SetClock(10, 100000);
    profile->mSnorvelX = 330;
    profile->mSnorvelY = 350;
    GridItem& snail = AddSnail();
    int planted = 0;
    const int draws = 200;
    for (int i = 0; i < draws; ++i)
    {
        snail.mGoalX = snail.mPosX;
        snail.mGoalY = snail.mPosY;
        garden->SnailPickTarget(snail);
        // The comparison adds 1 when the goal is the foot of the planted spot and 0 otherwise.
        planted += snail.mGoalX == float(board->GridToPixelX(3, 2) + 15) &&
                   snail.mGoalY == float(board->GridToPixelY(3, 2) + 80);
    }
    // Weight about 1990 against 31 spots of weight 1.
    EXPECT_GT(planted, draws * 9 / 10);
}

TEST_F(ZenGardenSnailTest, AGoalFarAwayStaysWithoutCoins)
{
    SetClock(10, 100000);
    profile->mSnorvelX = 300;
    profile->mSnorvelY = 300;
    GridItem& snail = AddSnail();
    snail.mGoalX = 100;
    snail.mGoalY = 300;
    // A marker value: choosing a new goal would set the counter, to 100 for a coin, so an
    // unchanged 7 shows that no choice was made.
    snail.mCounter = 7;
    garden->SnailPickTarget(snail);
    EXPECT_EQ(snail.mGoalX, 100.0f);
    EXPECT_EQ(snail.mCounter, 7);
}

// A coin's goal point lies 30 below the coin, at its foot, so coins at height 270 are level with
// the snail at 300. No step is run, so the snail stays at x 300 and the distances in this test
// hold throughout.
TEST_F(ZenGardenSnailTest, CoinsOnTheGroundAreGoalsAndGoldWinsOverNearerSilver)
{
    SetClock(10, 100000);
    profile->mSnorvelX = 300;
    profile->mSnorvelY = 300;
    GridItem& snail = AddSnail();
    // A coin still falling is no goal, however near.
    Coin& falling = LandedCoin(310, 240, COIN_SILVER);
    falling.mPosY = 200.0f;
    garden->SnailPickTarget(snail);
    // The falling coin's foot would be at 200 + 30 = 230.
    EXPECT_FALSE(snail.mGoalX == 310.0f && snail.mGoalY == 230.0f);

    LandedCoin(250, 270, COIN_SILVER); // 50 away
    LandedCoin(390, 270, COIN_GOLD);   // 90 away, less 40
    // Both score 50, since 90 - 40 = 50, and the tie goes to the silver coin.
    garden->SnailPickTarget(snail);
    EXPECT_EQ(snail.mGoalX, 250.0f);
    EXPECT_EQ(snail.mGoalY, 300.0f);
    EXPECT_EQ(snail.mCounter, 100);
    // It sticks to its coin: 20 off for the current goal.
    Coin& gold = LandedCoin(385, 270, COIN_GOLD); // 85 away, less 40
    // The silver coin is now the goal and scores 50 - 20 = 30, while the new gold one scores 85 -
    // 40 = 45, so the goal stays.
    garden->SnailPickTarget(snail);
    EXPECT_EQ(snail.mGoalX, 250.0f);
    // A diamond's larger discount has to bring the distance of 85 below the current goal's 30.
    gold.mType = COIN_DIAMOND;
    garden->SnailPickTarget(snail);
    EXPECT_EQ(snail.mGoalX, 385.0f);
    // A goal to its right turns the snail.
    EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_TURNING_RIGHT);
    EXPECT_EQ(Clip(snail), "turn");
}

// Picking up is separate from choosing a goal: the snail heads for x 100, yet takes what comes
// within reach on both axes. The limit is strict, so exactly 20 is too far.
TEST_F(ZenGardenSnailTest, CoinsWithinTwentyPixelsArePickedUpWhateverTheGoal)
{
    SetClock(10, 100000);
    profile->mSnorvelX = 300;
    profile->mSnorvelY = 300;
    GridItem& snail = AddSnail();
    snail.mGoalX = 100;
    snail.mGoalY = 300;
    Coin& near = LandedCoin(312, 255, COIN_SILVER);  // foot 13 / 15 away: under 20
    Coin& far = LandedCoin(300, 250, COIN_SILVER);   // foot 20 away: not taken
    Coin& falling = LandedCoin(295, 268, COIN_GOLD); // in the air, yet within reach
    // The foot is at 265 + 30 = 295, 5 from the snail, while the ground height of 268 marks the
    // coin as still falling. Such a coin is no goal but can be taken.
    falling.mPosY = 265.0f;
    Step(snail);
    EXPECT_TRUE(near.mCollected);
    EXPECT_FALSE(far.mCollected);
    EXPECT_TRUE(falling.mCollected);
}

// One snail goes through three phases in turn: held chocolate while unfed, no chocolate, and held
// chocolate while fed. Each phase starts from where the one before left it.
TEST_F(ZenGardenSnailTest, ChocolateHeldStopsASlowSnailAndAFastOneLeavesATrail)
{
    SetClock(10, 100000);
    profile->mSnorvelX = 400;
    profile->mSnorvelY = 300;
    GridItem& snail = AddSnail();
    snail.mGoalX = 100;
    snail.mGoalY = 300;
    snail.mCounter = 100;
    HoldChocolate(true);
    Step(snail, 5);
    EXPECT_EQ(Clip(snail), "anim_idle");
    EXPECT_EQ(snail.mPosX, 400.0f);
    EXPECT_EQ(snail.mTrailLength, 0);

    HoldChocolate(false);
    Step(snail, 30);
    EXPECT_EQ(Clip(snail), "anim_crawl");
    EXPECT_LT(snail.mPosX, 400.0f);
    EXPECT_EQ(Anim(snail).mAnimRate, 6.0f);

    // Fed: twice the rate, at least half a pixel an update, a trail of its last twelve places.
    SetClock(10, 5);
    HoldChocolate(true);
    const float before = snail.mPosX;
    Step(snail, 20);
    EXPECT_EQ(Clip(snail), "anim_crawl");
    EXPECT_EQ(Anim(snail).mAnimRate, 12.0f);
    EXPECT_LE(snail.mPosX, before - 20 * 0.5f);
    EXPECT_EQ(snail.mTrailLength, 12);
    // Walking left, older places have larger x, so entry 11 is the oldest and entry 0 the newer
    // end. Twenty steps are more than the twelve entries, so the length has reached its cap.
    EXPECT_GT(snail.mMotionTrail[11].mX, snail.mMotionTrail[0].mX);
}

// A stock of 1000 means none left, so 1001 holds one piece. With 1005 both are fed and 1003
// remains.
TEST_F(ZenGardenSnailTest, ChocolateOverSnailAndPlantFeedsAsManyAsTheStockHolds)
{
    struct Case
    {
        int32_t stock;
        bool snailFed;
        bool plantFed;
        int32_t left;
    };
    // The snail is fed first; each one fed takes one of the stock, and the stock never falls to
    // 1000 minus something (below 1000 reads as never bought).
    const Case cases[] = {
        {1000, false, false, 1000},
        {1001, true, false, 1000},
        {1002, true, true, 1000},
        {1005, true, true, 1003},
    };
    SetClock(100000, 100000);
    GridItem& snail = AddSnail();
    PottedPlant& record = profile->mPottedPlants[0];
    record = PottedPlant{};
    record.mSeedType = MARIGOLD;
    record.mPlantAge = 3;
    profile->mNumPottedPlants = 1;
    Plant* plant = board->NewPlant(2, 1, MARIGOLD, SEED_NONE);
    ASSERT_NE(plant, nullptr);
    // Links the plant on the board to record 0, where the feeding time is written.
    plant->mPottedPlantIndex = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.stock);
        profile->mPurchases[26] = test.stock;
        // Both times go back to 0 so that a feeding from the case before cannot pass for one in
        // this case.
        profile->mSnorvelChocolateTime = 0;
        record.mLastChocolateTime = 0;
        snail.mHighlighted = true;
        plant->mHighlighted = true;
        HoldChocolate(true);
        // The click is at (0, 0), away from both, so the highlight flags set above choose who is
        // fed, not the coordinates.
        garden->MouseDownWithTool(0, 0, CURSOR_CHOCOLATE);
        EXPECT_EQ(profile->mSnorvelChocolateTime, test.snailFed ? int32_t(uint32_t(kNow)) : 0);
        EXPECT_EQ(record.mLastChocolateTime, test.plantFed ? kNow : 0);
        EXPECT_EQ(profile->mPurchases[26], test.left);
        EXPECT_EQ(board->mCursorObject->mCursorType, CURSOR_NONE) << "the chocolate goes back to its button";
    }
}

TEST_F(ZenGardenSnailTest, ChocolateHeldOverASleepingSnailHidesItsZs)
{
    SetClock(100000, 100000);
    profile->mSnorvelX = 250;
    profile->mSnorvelY = 300;
    GridItem& snail = AddSnail();
    Reanimation* z = SleepZ(snail);
    ASSERT_NE(z, nullptr);
    // A render group of -1 hides a track and 0 draws it. The group is read anew at each call, so
    // the same helper serves before and after a step.
    const auto group = [&](const char* name) { return z->mTrackInstances[z->TrackIndexByName(name)].mRenderGroup; };
    HoldChocolate(true);
    Step(snail);
    EXPECT_EQ(group("z_small"), -1);
    EXPECT_EQ(group("Z_big"), -1);
    EXPECT_EQ(group("pillow"), 0);
    HoldChocolate(false);
    Step(snail);
    EXPECT_EQ(group("z_small"), 0);
    EXPECT_EQ(group("Z_big"), 0);
    // Holding chocolate over the snail changes what is drawn but does not wake it.
    EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_SLEEPING);
}

// Adding a sleeping snail that the player has not yet woken shows advice 58; -1 means no advice is
// up.
TEST_F(ZenGardenSnailTest, AClickWakesTheSleepingSnailAndEndsTheSleepingAdvice)
{
    SetClock(100000, 100000);
    profile->mSnorvelWokenByPlayer = 0;
    profile->mSnorvelX = 250;
    profile->mSnorvelY = 300;
    GridItem& snail = AddSnail();
    EXPECT_EQ(board->mAdviceShown, 58);
    Reanimation* z = SleepZ(snail);
    ASSERT_NE(z, nullptr);

    // Waking writes the clock, the player flag and the advice at once, but the snail's state
    // changes only in the next update, hence the Step before the state is checked.
    garden->WakeSnail();
    EXPECT_EQ(profile->mPurchases[kSnailPurchase], int32_t(uint32_t(kNow)));
    EXPECT_EQ(profile->mSnorvelWokenByPlayer, 1);
    EXPECT_EQ(board->mAdviceShown, -1);
    ASSERT_FALSE(app.samples.empty());
    EXPECT_EQ(app.samples.back(), SOUND_TAP);

    Step(snail);
    EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_WAKING_UP);
    EXPECT_EQ(Clip(snail), "anim_out");
    EXPECT_TRUE(z->mDead);
    Step(snail, 200);
    // After waking the snail picks a goal at random, which may lie on either side, so walking
    // either way or turning right is accepted.
    EXPECT_TRUE(snail.mState == GRIDITEM_STATE_SNORVEL_WALKING_LEFT ||
                snail.mState == GRIDITEM_STATE_SNORVEL_TURNING_RIGHT ||
                snail.mState == GRIDITEM_STATE_SNORVEL_WALKING_RIGHT)
        << snail.mState;

    // Once woken by the player, the advice is not shown again.
    board->mGridItems.FreeAll();
    // Clearing the shown flag leaves the woken-by-player flag as the thing that can hold the
    // advice back.
    board->mAdviceShownFlags[58] = false;
    SetClock(100000, 100000);
    AddSnail();
    EXPECT_EQ(board->mAdviceShown, -1);
}

TEST_F(ZenGardenSnailTest, ATiredSnailHeadsDownAndFallsAsleepThere)
{
    // Woken 170 s ago: awake for ten more seconds (1000 updates of the garden clock).
    SetClock(170, 100000);
    profile->mSnorvelX = 300;
    profile->mSnorvelY = 300;
    GridItem& snail = AddSnail();
    snail.mGoalX = 200;
    snail.mGoalY = 300;
    Step(snail, 10);
    EXPECT_EQ(snail.mGoalY, 300.0f);
    // Brings the wake-up from 170 to 180 seconds ago, the first second that counts as tired. The
    // ten steps before this did not move the clock, so the goal was still unchanged.
    garden->mNow += 10;
    Step(snail);
    // The goal lies 10 below the sleeping height of 461, so the snail crosses that line before it
    // arrives.
    EXPECT_EQ(snail.mGoalY, 471.0f);
    // The bound ends the test with a failure instead of a hang if the snail does not fall asleep.
    for (int i = 0; i < 3000 && snail.mState != GRIDITEM_STATE_SNORVEL_SLEEPING; ++i)
        Step(snail);
    EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_SLEEPING);
    EXPECT_GE(snail.mPosY, 461.0f);
    EXPECT_NE(SleepZ(snail), nullptr);
}

TEST_F(ZenGardenSnailTest, AWalkingRightSnailTurnsLeftBeforeItSleeps)
{
    SetClock(10, 100000);
    profile->mSnorvelX = 300;
    // Already below the sleeping height of 461, so the walk down drops out and the turn is what
    // remains before sleep.
    profile->mSnorvelY = 470;
    GridItem& snail = AddSnail();
    // AddSnail starts an awake snail walking left, so the direction is forced here. The clock is
    // moved on afterwards, since a snail added tired would be asleep at once.
    snail.mState = GRIDITEM_STATE_SNORVEL_WALKING_RIGHT;
    snail.mGoalX = 500;
    SetClock(1000, 100000);
    Step(snail);
    EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_TURNING_LEFT);
    EXPECT_EQ(snail.mGoalX, snail.mPosX);
    // Mirrored while turning left: drawn from its right edge.
    Step(snail);
    EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_TURNING_LEFT);
    EXPECT_EQ(Anim(snail).mOverlayMatrix.m[0][0], -0.8f);
    EXPECT_EQ(Anim(snail).mOverlayMatrix.m[0][2], snail.mPosX + 69.0f);
    for (int i = 0; i < 500 && snail.mState != GRIDITEM_STATE_SNORVEL_SLEEPING; ++i)
        Step(snail);
    EXPECT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_SLEEPING);
    // Asleep it faces left again, with the plain positive scale.
    EXPECT_EQ(Anim(snail).mOverlayMatrix.m[0][0], 0.8f);
}

// Draws the bubble on a black screen and samples single pixels. The test images have one flat
// colour each, so a pixel tells which image covers it.
TEST_F(ZenGardenSnailTest, TheChocolateBubbleShowsWhileTheCursorHoldsChocolateTheSnailWants)
{
    constexpr uint32_t kBlack = 0xFF000000;
    constexpr uint32_t kBubble = 0xFFFFFFFF;
    constexpr uint32_t kChocolate = 0xFF804000;
    MakeImage(IMAGE_PLANTSPEECHBUBBLE, 40, 30, kBubble);
    MakeImage(IMAGE_CHOCOLATE, 50, 50, kChocolate);
    SetClock(10, 100000);
    profile->mSnorvelX = 300;
    profile->mSnorvelY = 300;
    GridItem& snail = AddSnail();
    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    // Pixels are stored row by row, 800 to a row, matching the width given to Create.
    const auto pixel = [&](int x, int y) { return screen.GetBits()[y * 800 + x]; };
    // The software blend and the scaled drawing may round a channel by a step or two.
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16, 24})
        {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
                return false;
        }
        return true;
    };
    struct Case
    {
        const char* what;
        int64_t chocolateAgo;
        bool held;
        bool shown;
    };
    const Case cases[] = {
        {"chocolate worn off", 3600, true, true},
        {"still full of chocolate", 3599, true, false},
        {"nothing held", 100000, false, false},
        {"chocolate time in the future", -30, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, kBlack);
        // The pixels were written directly, so the image has to be told before it is drawn on
        // again.
        screen.BitsChanged();
        SetClock(10, c.chocolateAgo);
        HoldChocolate(c.held);
        Tavo::Graphics g(&screen);
        DrawSnailBubble(&g, snail, app.GetBoardHost());
        // The bubble's corner at (350, 264); the chocolate, scaled to 22 pixels, from (363, 272).
        EXPECT_TRUE(near(pixel(352, 266), c.shown ? kBubble : kBlack)) << std::hex << pixel(352, 266);
        // The scaled chocolate spans x 363 to 384, so 374 is inside it and 387 shows bubble again.
        // Unscaled, at 50 pixels, it would cover 387 too. The bubble is 40 wide and ends at 389,
        // and 349 is just left of it.
        EXPECT_TRUE(near(pixel(374, 283), c.shown ? kChocolate : kBlack)) << std::hex << pixel(374, 283);
        EXPECT_TRUE(near(pixel(388, 266), c.shown ? kBubble : kBlack)) << std::hex << pixel(388, 266);
        EXPECT_TRUE(near(pixel(387, 283), c.shown ? kBubble : kBlack)) << std::hex << pixel(387, 283);
        EXPECT_EQ(pixel(349, 266), kBlack);
    }
}

// The snail's animation is an ordinary one: the effect system advances it as well as the snail's
// item does, so a board update plays it twice.
TEST_F(ZenGardenSnailTest, TheEffectSystemAdvancesTheSnailsAnimationToo)
{
    SetClock(10, 100000);
    GridItem& snail = AddSnail();
    ASSERT_EQ(snail.mState, GRIDITEM_STATE_SNORVEL_WALKING_LEFT);
    Reanimation& reanim = Anim(snail);
    EXPECT_FALSE(reanim.mManualUpdate);
    const float start = reanim.mAnimTime;
    Step(snail);
    // One step's advance serves as the yardstick, so the test does not depend on the clip's rate
    // or length.
    const float byItem = reanim.mAnimTime - start;
    EXPECT_GT(byItem, 0.0f);
    ASSERT_NE(g_effectSystem, nullptr);
    g_effectSystem->Update();
    EXPECT_FLOAT_EQ(reanim.mAnimTime - start, 2.0f * byItem);
}

} // namespace
