/*
 * Checks the garden's rules for potted plants: when each one asks for water, fertilizer or care,
 * what tools do to it, how it is sold, and how the lesson and the key shortcuts drive this. The
 * state lives in records inside the player's profile; a board plant points back to its record by
 * index, so tests act on the board and read the result from the record. The fixtures build on one
 * another: a settable clock, then a garden board, then pot animations, then the mouse and the
 * lesson. Records meant to stand on the board are added before it is entered, and the clock is
 * moved through SetNow so that the garden reads the new time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/dialog.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/board/zen_garden.h"
#include "game/services/game_button.h"
#include "game/data/plant_definitions.h"
#include "game/player/player_profile.h"
#include "game/units/plant.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/data/resource_globals.h"
#include "tests/support/board_fixture.h"
#include "tests/support/missing_reanims.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_reanim_xml.h"

namespace
{

using TestSupport::BoardFixture;

// 2026-12-15 23:50:00 UTC, day 348 of 2026.
constexpr int64_t kLateEvening = 1797378600;
// Offsets in whole seconds, the unit of kLateEvening and of the times in the records.
constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

// The garden on a recording's clock: UTC calendars and a time the test sets.
class ZenGardenClockTest : public BoardFixture
{
protected:
    // The app owns the garden, and `garden` only borrows it. The base set-up comes first because
    // the garden is built on the app's board host, and SetNow comes last because it calls into the
    // garden.
    void SetUp() override
    {
        BoardFixture::SetUp();
        app.mZenGarden = std::make_unique<ZenGarden>(app.GetBoardHost());
        garden = app.mZenGarden.get();
        app.demoRecording = true;
        app.demoTimeOffset = 0;
        SetNow(kLateEvening);
    }

    // Recording mode is switched off while the app is still there, before the base fixture takes
    // it down.
    void TearDown() override
    {
        app.demoRecording = false;
        BoardFixture::TearDown();
    }

    // Moves the clock to an absolute time. The update count goes back to zero with the base time,
    // so that updates already counted add nothing to it. RefreshClock must follow, since the
    // garden keeps its own copy in mNow and would go on judging needs by the old time.
    void SetNow(int64_t now)
    {
        app.demoBaseTime = now;
        app.updateCount = 0;
        garden->RefreshClock();
    }

    // Appends a blank record and returns a reference to its slot in the profile, so a test can go
    // on changing it and later read what the garden wrote there. The times start at zero, long
    // past, so no rest after watering or fertilizing holds a need back. Three waterings per growth
    // step is why tests set mTimesFed to 3 for a plant ready for fertilizer. The caller must leave
    // room in the array.
    PottedPlant& Record(int32_t seed, int32_t stage, int32_t page = GARDEN_MAIN)
    {
        PottedPlant& plant = profile->mPottedPlants[profile->mNumPottedPlants++];
        plant = PottedPlant{};
        plant.mSeedType = seed;
        plant.mPlantAge = stage;
        plant.mWhichZenGarden = page;
        plant.mFeedingsPerGrow = 3;
        return plant;
    }

    ZenGarden* garden = nullptr;
};

TEST_F(ZenGardenClockTest, EarlierDatesCompareYearThenDay)
{
    struct Case
    {
        const char* name;
        int64_t time;
        bool earlier;
    };
    // The calendar date decides, not the distance in time: 23 hours back is 00:50 on the same day
    // and not earlier, while 15 minutes ahead is already 00:05 of the next day. Both ends of the
    // 64-bit range are expected to count as earlier, the largest value included.
    const Case cases[] = {
        {"same day, earlier hour", kLateEvening - 23 * kHour, false},
        {"yesterday", kLateEvening - kDay, true},
        {"last year, later day", kLateEvening - 340 * kDay, true},
        // 2027-01-01 has day 0, smaller than day 348, but a later year is not earlier.
        {"next year, smaller day", kLateEvening + 17 * kDay, false},
        {"tomorrow", kLateEvening + 15 * kMinute, false},
        {"far past, held at 1970", std::numeric_limits<int64_t>::min(), true},
        {"beyond the calendar", std::numeric_limits<int64_t>::max(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(garden->IsOnEarlierDate(c.time), c.earlier) << c.name;
}

TEST_F(ZenGardenClockTest, TimeDifferencesSaturateAtTheLimits)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // The second time is taken from the first, as 100 and 40 giving 60 shows. kMax minus kMin
    // would overflow upwards and kMin minus 1 downwards, which is undefined for signed integers,
    // so each result is held at the limit it would pass.
    EXPECT_EQ(ZenGarden::SecondsBetween(kMax, kMin), kMax);
    EXPECT_EQ(ZenGarden::SecondsBetween(kMin, 1), kMin);
    EXPECT_EQ(ZenGarden::SecondsBetween(100, 40), 60);
    // Times at the limits compare without overflowing: the far past is long ago, the far future
    // (a clock set back, until the update clears it) is within the hour.
    PottedPlant& plant = Record(PEASHOOTER, 3);
    plant.mLastWateredTime = kMin;
    plant.mLastFertilizedTime = kMin;
    plant.mLastNeedFulfilledTime = kMin;
    EXPECT_EQ(garden->GetPlantsNeed(plant), PLANTNEED_WATER);
    // Now minus kMax is a huge negative number, so it lies below the 3600 seconds of the
    // fertilizer rest. That rest comes before thirst: the same plant asked for water one check
    // earlier, and its watering time has not changed.
    plant.mLastFertilizedTime = kMax;
    EXPECT_EQ(garden->GetPlantsNeed(plant), PLANTNEED_NONE);
}

TEST_F(ZenGardenClockTest, NeedsFollowTheRestsAfterWateringAndFertilizing)
{
    // The two rests end differently. Watering still holds at exactly 15 seconds and ends at 16,
    // while fertilizing holds at 3599 seconds and has ended at exactly 3600. A change from
    // "greater" to "greater or equal" in either comparison shows up here.
    PottedPlant& plant = Record(PEASHOOTER, 1);
    plant.mTimesFed = 1;
    plant.mLastWateredTime = kLateEvening - 15;
    EXPECT_EQ(garden->GetPlantsNeed(plant), PLANTNEED_NONE) << "watered 15 s ago";
    plant.mLastWateredTime = kLateEvening - 16;
    EXPECT_EQ(garden->GetPlantsNeed(plant), PLANTNEED_WATER) << "watered 16 s ago";

    // Three of three waterings are given, so fertilizer is the next need. The last watering stays
    // 16 seconds back, which keeps the watering rest out of the way and leaves the fertilizer time
    // alone to decide.
    plant.mTimesFed = 3;
    plant.mLastFertilizedTime = kLateEvening - 3599;
    EXPECT_EQ(garden->GetPlantsNeed(plant), PLANTNEED_NONE) << "fertilized 3599 s ago";
    plant.mLastFertilizedTime = kLateEvening - 3600;
    EXPECT_EQ(garden->GetPlantsNeed(plant), PLANTNEED_FERTILIZER) << "fertilized 3600 s ago";
}

TEST_F(ZenGardenClockTest, PlantsThatAskForNothingByKindAndPage)
{
    struct Case
    {
        const char* name;
        int32_t seed;
        int32_t stage;
        int32_t page;
        PottedPlantNeed need;
    };
    // The records here have no waterings and no recent times, so the answer comes from kind, stage
    // and page alone. An aquatic plant past the sprout stage skips watering: in the aquarium it
    // asks for fertilizer with none of its three waterings given. A sprout of the same kind in the
    // main garden still wants water.
    const Case cases[] = {
        {"aquatic sprout in the main garden", LILY_PAD, 0, GARDEN_MAIN, PLANTNEED_WATER},
        {"small aquatic plant in the main garden", LILY_PAD, 1, GARDEN_MAIN, PLANTNEED_NONE},
        {"small aquatic plant in the aquarium", SEA_SHROOM, 1, GARDEN_AQUARIUM, PLANTNEED_FERTILIZER},
        {"grown mushroom in the main garden", PUFF_SHROOM, 2, GARDEN_MAIN, PLANTNEED_NONE},
        {"grown mushroom in the mushroom garden", PUFF_SHROOM, 2, GARDEN_MUSHROOMS, PLANTNEED_WATER},
        {"plant in the wheelbarrow", PEASHOOTER, 1, GARDEN_WHEELBARROW, PLANTNEED_NONE},
    };
    for (const Case& c : cases)
    {
        PottedPlant& plant = Record(c.seed, c.stage, c.page);
        EXPECT_EQ(garden->GetPlantsNeed(plant), c.need) << c.name;
    }
}

TEST_F(ZenGardenClockTest, AGrownPlantServedLateNeedsNothingForAnHourThenWaterAgain)
{
    PottedPlant& plant = Record(MARIGOLD, 3);
    plant.mTimesFed = 3;
    plant.mLastWateredTime = kLateEvening - 10 * kMinute;
    plant.mLastNeedFulfilledTime = kLateEvening;
    plant.mPlantNeed = PLANTNEED_NONE;

    // Midnight passes ten minutes after the need was met, so at 00:49:59 the date is new but only
    // 3599 seconds have gone by, and the hour of rest wins. One second later, at 3600, the plant
    // may ask again.
    SetNow(kLateEvening + 59 * kMinute + 59);
    garden->UpdatePlantNeeds();
    EXPECT_EQ(garden->GetPlantsNeed(plant), PLANTNEED_NONE) << "00:49:59, the next day";

    SetNow(kLateEvening + kHour);
    garden->UpdatePlantNeeds();
    EXPECT_EQ(plant.mTimesFed, 0) << "the new day clears the waterings";
    EXPECT_EQ(garden->GetPlantsNeed(plant), PLANTNEED_WATER) << "00:50";
}

TEST_F(ZenGardenClockTest, ANewDayAsksAgainForWaterOrTheAquaticNeed)
{
    PottedPlant& land = Record(PEASHOOTER, 3);
    land.mTimesFed = 3;
    land.mPlantNeed = PLANTNEED_PHONOGRAPH;
    land.mLastWateredTime = kLateEvening - kDay;
    // A grown aquatic plant is not watered, so the update itself stamps the watering time with the
    // present and picks one of two needs. Either is accepted because the choice is not fixed. The
    // stamp puts the plant in the position of the third record, which was watered today and keeps
    // the need it has.
    PottedPlant& water = Record(LILY_PAD, 3, GARDEN_AQUARIUM);
    water.mLastWateredTime = kLateEvening - kDay;
    PottedPlant& today = Record(SUNFLOWER, 3);
    today.mTimesFed = 3;
    today.mPlantNeed = PLANTNEED_BUGSPRAY;
    today.mLastWateredTime = kLateEvening - 2 * kHour;

    garden->UpdatePlantNeeds();
    EXPECT_EQ(land.mTimesFed, 0);
    EXPECT_EQ(garden->GetPlantsNeed(land), PLANTNEED_WATER) << "not its old need";
    EXPECT_EQ(water.mLastWateredTime, kLateEvening);
    EXPECT_TRUE(water.mPlantNeed == PLANTNEED_BUGSPRAY || water.mPlantNeed == PLANTNEED_PHONOGRAPH);
    EXPECT_EQ(garden->GetPlantsNeed(water), water.mPlantNeed);
    EXPECT_EQ(garden->GetPlantsNeed(today), PLANTNEED_BUGSPRAY) << "watered today: its need stays";
}

// The garden's own board, entered as a garden level enters it.
class ZenGardenBoardTest : public ZenGardenClockTest
{
protected:
    // Starts a garden board and checks that the garden has taken hold of that same board, since
    // its tools, page turns and sales work through mBoard. Records of the shown page become plants
    // during this call.
    Board& Enter()
    {
        Board& board = NewBoard(GAMEMODE_ZEN_GARDEN);
        EXPECT_EQ(garden->mBoard, &board);
        return board;
    }

    // Finds the live plant that stands for a record. Dead plants can still sit in the array with
    // their old index, so they are passed over, and pots carry -1 and match no record. Null means
    // the record has no plant on the shown page. An index found before a sale may name another
    // record after it.
    Plant* BoardPlantOf(Board& board, int32_t index)
    {
        for (Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mPottedPlantIndex == index)
                return &plant;
        }
        return nullptr;
    }

    int CountCoins(Board& board, int32_t type)
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += !coin.mDead && coin.mType == type ? 1 : 0;
        return count;
    }

    // Column and row are grid cells, although the record's fields share the names mX and mY with a
    // board plant, where they are pixels: the record at (1, 0) becomes a plant at (155, 71).
    PottedPlant& At(int32_t seed, int32_t stage, int32_t column, int32_t row, int32_t page = GARDEN_MAIN)
    {
        PottedPlant& plant = Record(seed, stage, page);
        plant.mX = column;
        plant.mY = row;
        return plant;
    }
};

TEST_F(ZenGardenBoardTest, EnteringPlacesTheShownPageWithPotsUnderThePlants)
{
    At(MARIGOLD, 0, 1, 0);
    At(PEASHOOTER, 3, 4, 2);
    At(SUNFLOWER, 2, 0, 0, GARDEN_MUSHROOMS);
    Board& board = Enter();
    ASSERT_EQ(board.mBackground, BACKGROUND_GREENHOUSE);

    Plant* sprout = BoardPlantOf(board, 0);
    ASSERT_NE(sprout, nullptr);
    // At stage 0 the board shows the common sprout whatever the record's seed is, here a marigold;
    // the record alone keeps the real kind.
    EXPECT_EQ(sprout->mSeedType, SPROUT);
    EXPECT_EQ(sprout->mX, 155);
    EXPECT_EQ(sprout->mY, 71);
    // The order is the pixel row plus a base, and the plant's base is one above its pot's: 302072
    // against 302071. The two share a cell and a y, so this one step is what keeps the plant in
    // front of its pot.
    EXPECT_EQ(sprout->mRenderOrder, 71 + 302001);
    Plant* pot = board.GetFlowerPotAt(1, 0);
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->mRenderOrder, 71 + 302000);
    EXPECT_EQ(pot->mPottedPlantIndex, -1);

    ASSERT_NE(BoardPlantOf(board, 1), nullptr);
    EXPECT_EQ(BoardPlantOf(board, 1)->mSeedType, PEASHOOTER);
    EXPECT_EQ(BoardPlantOf(board, 2), nullptr) << "the mushroom garden's plant stays off this page";
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 3000);
}

TEST_F(ZenGardenBoardTest, SpotsIncludeTheirRightAndBottomEdges)
{
    Enter();
    struct Case
    {
        int32_t x;
        int32_t y;
        int32_t column;
        int32_t row;
    };
    // A spot reaches 80 to the right and 85 down with both ends counted, so the first covers x 73
    // to 153 and y 73 to 158. Spot (1, 0) starts at (155, 71) and its last row is 156, which (1,
    // 1) covers too. A point in no spot gives -1 for both column and row.
    const Case cases[] = {
        {73, 73, 0, 0},  {153, 158, 0, 0}, // the far corner of the first spot is still in it
        {154, 159, -1, -1},                // between spots
        {155, 156, 1, 0},                  // overlap of (1,0) and (1,1): the earlier in table order wins
        {691 + 80, 368 + 85, 7, 3},        {0, 0, -1, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(garden->SpotColAt(c.x, c.y), c.column) << c.x << "," << c.y;
        EXPECT_EQ(garden->SpotRowAt(c.x, c.y), c.row) << c.x << "," << c.y;
    }
}

TEST_F(ZenGardenBoardTest, APlantAddedOnAnotherPageWaitsForTheMainPage)
{
    // Purchase slot 18 opens the mushroom garden. Without the aquarium's slot, 25, the pages go
    // from main to mushrooms and straight back, which is why two turns are enough to return.
    profile->mPurchases[18] = 1;
    Board& board = Enter();
    garden->GotoNextGarden();
    ASSERT_EQ(garden->mGardenPage, GARDEN_MUSHROOMS);
    ASSERT_EQ(board.mBackground, BACKGROUND_MUSHROOM_GARDEN);
    PottedPlant sprout{};
    sprout.Init(MARIGOLD);
    ASSERT_TRUE(garden->AddPottedPlant(sprout));
    // The record is filed under the main garden even though the mushroom page is showing, so no
    // board plant may appear until that page is shown again.
    EXPECT_EQ(profile->mPottedPlants[0].mWhichZenGarden, GARDEN_MAIN);
    EXPECT_EQ(BoardPlantOf(board, 0), nullptr);

    // Back to the main page: the new plant is there.
    garden->GotoNextGarden();
    EXPECT_EQ(garden->mGardenPage, GARDEN_MAIN);
    EXPECT_EQ(board.mBackground, BACKGROUND_GREENHOUSE);
    EXPECT_NE(BoardPlantOf(board, 0), nullptr);
}

TEST_F(ZenGardenBoardTest, TheNextPageFollowsThePurchases)
{
    struct Case
    {
        const char* name;
        bool mushrooms;
        bool aquarium;
        GardenPage from;
        GardenPage to;
    };
    const Case cases[] = {
        {"main to mushrooms", true, true, GARDEN_MAIN, GARDEN_MUSHROOMS},
        {"main to aquarium", false, true, GARDEN_MAIN, GARDEN_AQUARIUM},
        {"mushrooms to aquarium", true, true, GARDEN_MUSHROOMS, GARDEN_AQUARIUM},
        {"mushrooms back to main", true, false, GARDEN_MUSHROOMS, GARDEN_MAIN},
        {"aquarium back to main", false, true, GARDEN_AQUARIUM, GARDEN_MAIN},
        {"main stays without purchases", false, false, GARDEN_MAIN, GARDEN_MAIN},
    };
    Enter();
    for (const Case& c : cases)
    {
        profile->mPurchases[18] = c.mushrooms ? 1 : 0;
        profile->mPurchases[25] = c.aquarium ? 1 : 0;
        // The page is set directly so that each case starts where it says, whatever page the case
        // before it ended on. The turn then goes round main, mushrooms and aquarium, leaving out
        // the ones not bought.
        garden->mGardenPage = c.from;
        garden->GotoNextGarden();
        EXPECT_EQ(garden->mGardenPage, c.to) << c.name;
        // A page turn must leave the garden pointing at the app's current board; with a stale
        // pointer, tools and sales would act on the wrong one.
        EXPECT_EQ(garden->mBoard, app.mBoard) << c.name;
    }
}

TEST_F(ZenGardenBoardTest, LeavingAppliesPendingToolsAndPaysCoinsInFlight)
{
    PottedPlant& thirsty = At(PEASHOOTER, 1, 2, 1);
    thirsty.mLastWateredTime = kLateEvening - kHour;
    Board& board = Enter();
    Plant* plant = BoardPlantOf(board, 0);
    ASSERT_NE(plant, nullptr);
    // The can is put together by hand as a tool still at work, aimed at the middle of the plant.
    // Leaving has to apply it at once rather than wait for its animation, and then mark it dead so
    // that it cannot act twice.
    GridItem* can = board.mGridItems.Alloc();
    ASSERT_NE(can, nullptr);
    can->mType = GRIDITEM_ZEN_TOOL;
    can->mState = GRIDITEM_STATE_ZEN_TOOL_WATERING_CAN;
    can->mPosX = float(plant->mX + 40);
    can->mPosY = float(plant->mY + 40);
    Coin* flying = board.AddCoin(100, 100, COIN_GOLD, COIN_MOTION_DROP);
    Coin* lying = board.AddCoin(200, 100, COIN_GOLD, COIN_MOTION_DROP);
    ASSERT_NE(flying, nullptr);
    ASSERT_NE(lying, nullptr);
    // The two coins differ only in this flag. A collected coin is already the player's and its
    // value is paid on leaving, while the other is removed unpaid, so the money rises from 10 by
    // one gold coin and not by two.
    flying->mCollected = true;
    profile->mMoney = 10;

    garden->LeaveGarden();
    EXPECT_EQ(thirsty.mTimesFed, 1) << "the can still waters";
    EXPECT_TRUE(can->mDead);
    EXPECT_EQ(profile->mMoney, 10 + Coin::MoneyValue(COIN_GOLD)) << "only the coin in flight pays";
    EXPECT_TRUE(lying->mDead);
}

TEST_F(ZenGardenBoardTest, ClockSetBackClearsTheRecordsTimes)
{
    PottedPlant& plant = At(PEASHOOTER, 2, 3, 1);
    // Only the watering time lies in the future, yet the fertilizing time, which is a plausible
    // day old, is expected to be cleared as well: one impossible time makes the garden distrust
    // the record's other times too.
    plant.mLastWateredTime = kLateEvening + kDay;
    plant.mLastFertilizedTime = kLateEvening - kDay;
    Board& board = Enter();
    board.mChallenge->mChallengeStateCounter = 3000;
    garden->Update();
    EXPECT_EQ(plant.mLastWateredTime, 0);
    EXPECT_EQ(plant.mLastFertilizedTime, 0);
}

TEST_F(ZenGardenBoardTest, FertilizerOnAThirstyPlantIsUsedUpAndDoesNothing)
{
    PottedPlant& thirsty = At(PEASHOOTER, 1, 2, 1);
    thirsty.mTimesFed = 0;
    Board& board = Enter();
    Plant* plant = BoardPlantOf(board, 0);
    ASSERT_NE(plant, nullptr);
    // Stocks of garden goods are kept as 1000 plus the number left, so 1003 means three and 1000
    // means none. The click takes one from the stock straight away; what the tool does to the
    // plant comes later, here when the garden is left.
    profile->mPurchases[14] = 1003;
    // The tool goes to the highlighted plant. The mouse would set this flag on a real board, so
    // the test sets it by hand.
    plant->mHighlighted = true;
    garden->MouseDownWithTool(plant->mX + 40, plant->mY + 40, CURSOR_FERTILIZER);
    EXPECT_EQ(profile->mPurchases[14], 1002);
    garden->LeaveGarden();
    EXPECT_EQ(thirsty.mPlantAge, 1);
    EXPECT_EQ(thirsty.mTimesFed, 0);
}

TEST_F(ZenGardenBoardTest, ChocolateNeedsOneInStockForEachPlantFed)
{
    PottedPlant& grown = At(MARIGOLD, 3, 2, 1);
    // A need met a minute ago leaves the plant asking for nothing for the rest of the hour, so no
    // other need is open when the chocolate comes.
    grown.mLastNeedFulfilledTime = kLateEvening - kMinute;
    Board& board = Enter();
    Plant* plant = BoardPlantOf(board, 0);
    ASSERT_NE(plant, nullptr);
    plant->mHighlighted = true;

    profile->mPurchases[26] = 1000;
    // The click is at (0, 0), far from the plant, so the target can only come from the highlight.
    // With the stock at 1000 nothing may change: neither the plant's chocolate time nor the count,
    // which must not fall below its base.
    garden->MouseDownWithTool(0, 0, CURSOR_CHOCOLATE);
    EXPECT_EQ(grown.mLastChocolateTime, 0) << "none left";
    EXPECT_EQ(profile->mPurchases[26], 1000);

    profile->mPurchases[26] = 1001;
    // Set again so that the second try does not depend on what the first, refused one did with the
    // highlight.
    plant->mHighlighted = true;
    garden->MouseDownWithTool(0, 0, CURSOR_CHOCOLATE);
    EXPECT_EQ(grown.mLastChocolateTime, kLateEvening);
    EXPECT_EQ(plant->mLaunchCountdown, 60);
    EXPECT_EQ(profile->mPurchases[26], 1000);
}

TEST_F(ZenGardenBoardTest, GoldenCanWatersOnlyThirstyPlantsInReach)
{
    profile->mPurchases[13] = 1;
    PottedPlant& near = At(PEASHOOTER, 1, 2, 1);
    PottedPlant& neighbour = At(PEASHOOTER, 1, 3, 1);
    PottedPlant& wantsFood = At(PEASHOOTER, 1, 2, 2);
    wantsFood.mTimesFed = 3;
    PottedPlant& far = At(PEASHOOTER, 1, 7, 3);
    Board& board = Enter();
    // The aim point lies 60 right of the corner of cell (2, 1), towards (3, 1), so that one pour
    // reaches both plants. The plant at (7, 3) is thirsty as well and shows that the reach is
    // limited.
    const int32_t x = board.GridToPixelX(2, 1) + 60;
    const int32_t y = board.GridToPixelY(2, 1) + 40;
    garden->ApplyTool(x, y, GRIDITEM_STATE_ZEN_TOOL_GOLD_WATERING_CAN);
    EXPECT_EQ(near.mTimesFed, 1);
    EXPECT_EQ(neighbour.mTimesFed, 1);
    EXPECT_EQ(wantsFood.mTimesFed, 3) << "needs fertilizer, not water";
    EXPECT_EQ(far.mTimesFed, 0);
}

TEST_F(ZenGardenBoardTest, TheLessonRefillsFertilizerUntilTheLastSproutGrows)
{
    At(MARIGOLD, 0, 2, 1).mTimesFed = 3;
    At(MARIGOLD, 0, 3, 1).mTimesFed = 3;
    Board& board = Enter();
    board.mTutorialState = TUTORIAL_ZEN_GARDEN_FERTILIZE_PLANTS;
    // Hidden and disabled by hand, since this test starts in the middle of the lesson; the end of
    // the lesson has to undo both.
    board.mMenuButton->mHidden = true;
    board.mMenuButton->mDisabled = true;
    profile->mPurchases[14] = 1000;
    Plant* first = BoardPlantOf(board, 0);
    ASSERT_NE(first, nullptr);
    // Applied directly, past MouseDownWithTool where the stock is charged, so the move from 1000
    // to 1005 is purely the lesson's refill of five. Without it a player who had used up the
    // fertilizer could not finish while a sprout is left.
    garden->ApplyTool(first->mX + 40, first->mY + 40, GRIDITEM_STATE_ZEN_TOOL_FERTILIZER);
    EXPECT_EQ(profile->mPottedPlants[0].mPlantAge, 1);
    EXPECT_EQ(profile->mPurchases[14], 1005) << "a sprout is left and none in stock";
    EXPECT_EQ(board.mTutorialState, TUTORIAL_ZEN_GARDEN_FERTILIZE_PLANTS);

    Plant* second = BoardPlantOf(board, 1);
    ASSERT_NE(second, nullptr);
    garden->ApplyTool(second->mX + 40, second->mY + 40, GRIDITEM_STATE_ZEN_TOOL_FERTILIZER);
    EXPECT_EQ(board.mTutorialState, TUTORIAL_ZEN_GARDEN_COMPLETED);
    EXPECT_FALSE(board.mMenuButton->mHidden);
    EXPECT_FALSE(board.mMenuButton->mDisabled);
}

TEST(ZenGardenPriceTest, PricesByKindAndStage)
{
    struct Case
    {
        int32_t seed;
        int32_t prices[4];
    };
    const Case cases[] = {
        {MARIGOLD, {150, 200, 250, 300}},
        {PUFF_SHROOM, {150, 300, 500, 1000}},
        {CATTAIL, {150, 300, 500, 1000}},
        {PEASHOOTER, {150, 300, 500, 800}},
    };
    for (const Case& c : cases)
    {
        for (int32_t stage = 0; stage < 4; ++stage)
        {
            PottedPlant plant{};
            plant.mSeedType = c.seed;
            plant.mPlantAge = stage;
            EXPECT_EQ(ZenGarden::SellPrice(plant), c.prices[stage]) << c.seed << " stage " << stage;
        }
    }
}

TEST_F(ZenGardenBoardTest, ASaleMovesTheLaterRecordsDownAndPaysUpToTheCap)
{
    At(PEASHOOTER, 3, 1, 1);
    At(MARIGOLD, 2, 2, 1);
    At(SUNFLOWER, 1, 3, 1);
    Board& board = Enter();
    // A marigold at stage 2 sells for 250, and 99900 plus 250 would be 100150, so the money is
    // held at 99999.
    profile->mMoney = 99900;
    Plant* sold = BoardPlantOf(board, 1);
    Plant* later = BoardPlantOf(board, 2);
    ASSERT_NE(sold, nullptr);
    ASSERT_NE(later, nullptr);
    // OfferToSellPlant does not return until its question, dialog 47, is answered, and it runs
    // this step while it waits. The answer therefore has to be in place before the call. Returning
    // false ends the wait.
    app.loopStep = [&] {
        if (Tavo::Dialog* dialog = app.GetDialog(47))
            dialog->ButtonDepress(Tavo::DIALOGBUTTON_YES);
        return false;
    };
    garden->OfferToSellPlant(*sold);
    EXPECT_EQ(profile->mNumPottedPlants, 2);
    EXPECT_EQ(profile->mMoney, 99999);
    EXPECT_EQ(profile->mPottedPlants[1].mSeedType, SUNFLOWER);
    // The sunflower's record moved from slot 2 to slot 1, so its board plant must follow. An index
    // left at 2 would point past the two records that remain.
    EXPECT_EQ(later->mPottedPlantIndex, 1);
    EXPECT_TRUE(sold->mDead);
}

TEST_F(ZenGardenBoardTest, NoSaleOnNoOrWhenThePlantWentDuringTheDialog)
{
    At(PEASHOOTER, 3, 1, 1);
    Board& board = Enter();
    profile->mMoney = 5;
    Plant* plant = BoardPlantOf(board, 0);
    ASSERT_NE(plant, nullptr);
    // The refusal has to come first, because the second pass kills the plant that both passes use.
    for (const bool removed : {false, true})
    {
        app.loopStep = [&] {
            if (Tavo::Dialog* dialog = app.GetDialog(47))
                dialog->ButtonDepress(removed ? Tavo::DIALOGBUTTON_YES : Tavo::DIALOGBUTTON_NO);
            // The plant dies while the question is still open and after Yes was pressed. The sale
            // must look at the plant again once the dialog is done; going by the answer alone
            // would pay for a plant that is gone and remove its record.
            if (removed)
                plant->Die();
            return false;
        };
        garden->OfferToSellPlant(*plant);
        EXPECT_EQ(profile->mNumPottedPlants, 1) << (removed ? "removed" : "no");
        EXPECT_EQ(profile->mMoney, 5);
    }
}

TEST_F(ZenGardenBoardTest, TheSaleQuestionAnswersToTheKeysOfEveryQuestion)
{
    // Letters reach widgets as their capital's key code.
    constexpr int kKeyY = 'Y';
    constexpr int kKeyN = 'N';
    struct Case
    {
        int key;
        bool sold;
    };
    const Case cases[] = {{kKeyY, true}, {Tavo::kKeyEnter, true}, {kKeyN, false}, {Tavo::kKeyEscape, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        profile->mNumPottedPlants = 0;
        At(PEASHOOTER, 3, 1, 1);
        Board& board = Enter();
        // The focus starts on the board, so the key reaches the question only if opening the
        // dialog moved the focus there.
        app.widgetManager->SetFocus(&board);
        profile->mMoney = 0;
        Plant* plant = BoardPlantOf(board, 0);
        ASSERT_NE(plant, nullptr);
        int steps = 0;
        // The key goes where the player's key would: to the widget holding the focus.
        app.loopStep = [&] {
            app.widgetManager->KeyDown(c.key);
            // Stops once the dialog has closed and after three steps at the latest, so that a key
            // the question ignores fails the checks below instead of waiting for ever.
            return ++steps < 3 && app.GetDialog(47) != nullptr;
        };
        garden->OfferToSellPlant(*plant);
        // The step holds references to this pass's counter and case, so it is dropped before they
        // go out of scope.
        app.loopStep = nullptr;
        EXPECT_EQ(app.GetDialog(47), nullptr);
        EXPECT_EQ(profile->mNumPottedPlants, c.sold ? 0 : 1);
        EXPECT_EQ(profile->mMoney > 0, c.sold);
    }
}

// The garden with a flower pot whose animation has its soil track, and a picture for wet soil.
class ZenGardenSoilTest : public ZenGardenBoardTest
{
protected:
    static constexpr int kPotReanim = 49;

    // Gives the pot an animation with the two looks the garden uses and the Pot_top track, which
    // SoilOf finds by name. The resource folder is already in place, because the members below are
    // constructed before SetUp runs.
    void SetUp() override
    {
        ZenGardenBoardTest::SetUp();
        InitReanimDefinitions();
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kPotReanim].mFileName,
                                      ReanimXmlTest::TestReanimXml(12, 4, {{"anim_zengarden", 0, 3},
                                                                           {"anim_waterplants", 0, 3},
                                                                           {"Pot_top", 0, 3}})));
        TestSupport::WriteMissingReanims(resourceDir);
        wetSoil = MakeImage(IMAGE_REANIM_POT_TOP_DARK, 70, 14, 0xFF201008);
    }

    // The board goes first and the animation definitions after it, since the animations playing on
    // the board were made from them.
    void TearDown() override
    {
        ZenGardenBoardTest::TearDown();
        FreeReanimDefinitions();
    }

    // Follows the cell to its pot, the pot to its animation and that to the picture laid over the
    // Pot_top track. Null stands for dry soil, which has no such picture, but it is also returned
    // when the pot or its animation is not found; the failed checks on the way tell the two apart.
    const Tavo::Image* SoilOf(Board& board, int32_t column, int32_t row)
    {
        Plant* pot = board.GetFlowerPotAt(column, row);
        EXPECT_NE(pot, nullptr);
        const Reanimation* body = pot != nullptr ? FindReanimationById(pot->mBodyReanimId) : nullptr;
        EXPECT_NE(body, nullptr);
        if (body == nullptr)
            return nullptr;
        return body->mTrackInstances[body->TrackIndexByName("Pot_top")].mImageOverride;
    }

    // The order of these members matters: the folder setting is built from this path, so the
    // temporary folder must be constructed first. It is then destroyed last, after the setting has
    // been undone.
    TestSupport::TempFolder resourceDir;
    TestSupport::ScopedResourceFolder resourceFolder{resourceDir.Path() + "/"};
    Tavo::Image* wetSoil = nullptr;
};

TEST_F(ZenGardenSoilTest, WateredPotsShowWetSoilUntilThePlantIsThirstyAgain)
{
    struct Case
    {
        const char* name;
        int32_t timesFed;
        int64_t wateredAgo;
        bool wet;
    };
    // The two wet pots were watered 5 seconds ago, and the second shows that soil stays wet for a
    // plant with its three waterings done. The dry one has no waterings and was last watered a day
    // ago.
    const Case cases[] = {
        {"thirsty", 0, kDay, false},
        {"just watered", 1, 5, true},
        {"wants fertilizer", 3, 5, true},
    };
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i)
    {
        PottedPlant& record = At(PEASHOOTER, 1, i + 1, 1);
        record.mTimesFed = cases[i].timesFed;
        record.mLastWateredTime = kLateEvening - cases[i].wateredAgo;
    }
    Board& board = Enter();
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i)
        EXPECT_EQ(SoilOf(board, i + 1, 1), cases[i].wet ? wetSoil : nullptr) << cases[i].name;

    // Time passes: the watered plant is thirsty again and its soil dries.
    SetNow(kLateEvening + kMinute);
    Plant* watered = BoardPlantOf(board, 1);
    ASSERT_NE(watered, nullptr);
    garden->UpdatePlantAppearance(*watered);
    EXPECT_EQ(SoilOf(board, 2, 1), nullptr);
}

// The guide's garden lesson on the garden board, walked through as a player does: the talk moved on
// by presses or by Space, the tools taken from their buttons and used on the plants, the store
// visited by its button.
class ZenGardenLessonTest : public ZenGardenSoilTest
{
protected:
    void SetUp() override
    {
        ZenGardenSoilTest::SetUp();
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[107].mFileName,
                                      ReanimXmlTest::TestReanimXml(12, 4, {{"anim_water", 0, 3},
                                                                           {"anim_water_area", 0, 3}})));
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[108].mFileName,
                                      ReanimXmlTest::TestReanimXml(12, 4, {{"bag", 0, 3}})));
        // The talk is five messages, 2100 to 2104, which matches the five presses in the lesson
        // test. Each needs a text of its own for the guide to say.
        ASSERT_TRUE(ParseStringFile("[ZIZID_VURI_2100]\nWelcome\n[ZIZID_VURI_2101]\nYour garden\n"
                                    "[ZIZID_VURI_2102]\nTwo sprouts\n[ZIZID_VURI_2103]\nWater them\n"
                                    "[ZIZID_VURI_2104]\nPick up the can\n"));
        MakeImage(IMAGE_SHOVELBANK, 70, 72, 0xFF806040);
        SetProgress(45, 0);
    }

    // The widget manager keeps the mouse in window coordinates, so the board's own position is
    // added to the point. The dispatch calls in Click take board coordinates and get the point as
    // it is.
    void PointAt(Board& board, int32_t x, int32_t y)
    {
        app.widgetManager->mouseIn = true;
        app.widgetManager->lastMouseX = x + board.x;
        app.widgetManager->lastMouseY = y + board.y;
    }

    void Click(Board& board, int32_t x, int32_t y)
    {
        PointAt(board, x, y);
        board.MouseDownDispatch(x, y, 1);
        board.MouseUpDispatch(x, y, 1);
    }

    // A tool from its button onto the plant of a record; the board highlights the plant under the
    // held tool as the mouse rests on it, and the tool acts once its animation has played.
    void UseTool(Board& board, int32_t toolSlot, int32_t record)
    {
        Click(board, board.GetZenToolButtonX(toolSlot) + 30, 30);
        Plant* plant = BoardPlantOf(board, record);
        ASSERT_NE(plant, nullptr);
        PointAt(board, plant->mX + 40, plant->mY + 40);
        // One update between pointing and clicking is needed for the board to highlight the plant;
        // a click without it would find no target.
        Tick();
        Click(board, plant->mX + 40, plant->mY + 40);
        // A tool leaves the count when it is marked dead after acting. The limit of 200 updates
        // turns a tool that never finishes into a failed check rather than an endless loop.
        for (int i = 0; i < 200 && CountTools(board) > 0; ++i)
            Tick();
        EXPECT_EQ(CountTools(board), 0) << "the tool has acted";
    }

    int CountTools(Board& board)
    {
        int count = 0;
        for (const GridItem& item : board.mGridItems)
            count += !item.mDead && item.mType == GRIDITEM_ZEN_TOOL ? 1 : 0;
        return count;
    }

    // Waters the record's sprout until it asks for fertilizer, its rests waited out.
    void WaterUntilHungry(Board& board, int32_t record)
    {
        // A sprout takes three waterings, so five tries leave some room and still end if the need
        // never changes. Moving the clock 20 seconds after each use passes the 15-second rest;
        // without it the plant would ask for nothing and the loop would stop too early.
        for (int i = 0; i < 5 && garden->GetPlantsNeed(profile->mPottedPlants[record]) == PLANTNEED_WATER; ++i)
        {
            UseTool(board, HIT_WATERING_CAN, record);
            SetNow(garden->mNow + 20);
        }
        EXPECT_EQ(garden->GetPlantsNeed(profile->mPottedPlants[record]), PLANTNEED_FERTILIZER);
    }
};

TEST_F(ZenGardenLessonTest, TheLessonRunsByPressesOrBySpaceToTheContinueButton)
{
    for (const bool bySpace : {false, true})
    {
        SCOPED_TRACE(bySpace ? "by Space" : "by presses");
        // The second pass starts from the same profile as the first, so the sprouts and the
        // fertilizer left over must go, or the counts of two records and five in stock would not
        // hold.
        profile->mNumPottedPlants = 0;
        profile->mPurchases[14] = 0;
        Board& board = Enter();
        board.Move(0, 0);
        BeginPlay();
        garden->SetupForZenTutorial();
        ASSERT_EQ(app.mGuide.mMessageIndex, 2100);
        EXPECT_TRUE(board.mMenuButton->mHidden);

        // The talk: five steps; the third brings two marigold sprouts, the last the first task.
        for (int step = 0; step < 5; ++step)
        {
            if (bySpace)
                board.KeyDown(Tavo::kKeySpace);
            else
                Click(board, 400, 560);
        }
        // Each step of the lesson as the banner shows it: (state, text, style).
        std::vector<std::tuple<int32_t, std::string, int32_t>> steps;
        // Notes the state together with the banner's text and style at the moment of the call. It
        // is called six times, once for each stage of the lesson, and the list is compared as a
        // whole at the end, so a missed or repeated stage shows up too.
        const auto note = [&board, &steps]() {
            steps.emplace_back(board.mTutorialState, board.mMessageBanner->mText, board.mMessageBanner->mStyle);
        };
        note();
        EXPECT_EQ(board.mTutorialState, TUTORIAL_ZEN_GARDEN_PICKUP_WATER);
        EXPECT_EQ(app.mGuide.mMessageIndex, -1) << "the talk is over";
        ASSERT_EQ(profile->mNumPottedPlants, 2);
        for (int32_t i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            const PottedPlant& sprout = profile->mPottedPlants[i];
            EXPECT_EQ(sprout.mSeedType, MARIGOLD);
            EXPECT_EQ(sprout.mPlantAge, 0) << "sprouts, which the lesson grows";
            EXPECT_EQ(sprout.mFeedingsPerGrow, 3);
            EXPECT_GE(sprout.mX, 2) << "not under the guide";
            EXPECT_GE(sprout.mY, 1);
        }

        // The buttons answer once the guide has walked off (the test's guide has no leaving clip
        // to play: he is taken off at once).
        EXPECT_EQ(app.mGuide.mGuideState, GUIDE_LEAVING);
        app.GuideRemove();

        // Water: the can taken, then the first sprout watered until it wants fertilizer.
        Click(board, board.GetZenToolButtonX(HIT_WATERING_CAN) + 30, 30);
        EXPECT_EQ(board.mTutorialState, TUTORIAL_ZEN_GARDEN_WATER_PLANT);
        note();
        // The click above left the can on the cursor. UseTool takes the can from its button
        // itself, so the hand has to be empty first.
        board.ClearCursor();
        UseTool(board, HIT_WATERING_CAN, 0);
        // The sprout has had one watering; 20 seconds later it is thirsty again and the lesson
        // stands at its "keep watering" step.
        SetNow(garden->mNow + 20);
        note();
        WaterUntilHungry(board, 0);
        Tick();
        EXPECT_EQ(board.mTutorialState, TUTORIAL_ZEN_GARDEN_VISIT_STORE);
        note();
        ASSERT_TRUE(board.mSecondButton);
        EXPECT_FALSE(board.mSecondButton->mHidden);

        // The store (closed at once here) hands out five fertilizer. The test has no button
        // pictures: the button gets a size of its own.
        if (board.mSecondButton->mWidth == 0)
        {
            board.mSecondButton->mWidth = 100;
            board.mSecondButton->mHeight = 40;
        }
        Click(board, board.mSecondButton->mX + board.mSecondButton->mWidth / 2, board.mSecondButton->mY + 5);
        ASSERT_EQ(app.mBoard, &board);
        EXPECT_EQ(board.mTutorialState, TUTORIAL_ZEN_GARDEN_FERTILIZE_PLANTS);
        note();
        EXPECT_EQ(profile->mPurchases[14], 1005);

        // The first of the five fertilizers grows one sprout to stage 1. The lesson may not end
        // yet, because the other record is still at stage 0, and that one has to be watered three
        // times before it can take fertilizer.
        UseTool(board, HIT_FERTILIZER, 0);
        EXPECT_EQ(profile->mPottedPlants[0].mPlantAge, 1);
        EXPECT_EQ(board.mTutorialState, TUTORIAL_ZEN_GARDEN_FERTILIZE_PLANTS) << "a sprout is left";
        WaterUntilHungry(board, 1);
        UseTool(board, HIT_FERTILIZER, 1);
        EXPECT_EQ(profile->mPottedPlants[1].mPlantAge, 1);
        EXPECT_EQ(board.mTutorialState, TUTORIAL_ZEN_GARDEN_COMPLETED);
        EXPECT_FALSE(board.mMenuButton->mHidden);
        EXPECT_FALSE(board.mMenuButton->mDisabled);
        EXPECT_EQ(board.mMenuButton->mLabel, LookupText("[CONTINUE_BUTTON]"));
        note();
        // The banner shows its text after CutBannerText, so the expected text goes through the
        // same function; the plain lookup might differ from what is shown.
        const auto row = [](int32_t state, const char* key, int32_t style) {
            return std::make_tuple(state, CutBannerText(LookupText(key)), style);
        };
        const std::vector<std::tuple<int32_t, std::string, int32_t>> lesson = {
            row(TUTORIAL_ZEN_GARDEN_PICKUP_WATER, "[ADVICE_ZEN_GARDEN_PICK_UP_WATER]", MESSAGE_STYLE_ZEN_GARDEN_LONG),
            row(TUTORIAL_ZEN_GARDEN_WATER_PLANT, "[ADVICE_ZEN_GARDEN_WATER_PLANT]", MESSAGE_STYLE_ZEN_GARDEN_LONG),
            row(TUTORIAL_ZEN_GARDEN_KEEP_WATERING, "[ADVICE_ZEN_GARDEN_KEEP_WATERING]", MESSAGE_STYLE_ZEN_GARDEN_LONG),
            row(TUTORIAL_ZEN_GARDEN_VISIT_STORE, "[ADVICE_ZEN_GARDEN_VISIT_STORE]", MESSAGE_STYLE_HINT_TALL_LONG),
            row(TUTORIAL_ZEN_GARDEN_FERTILIZE_PLANTS, "[ADVICE_ZEN_GARDEN_FERTILIZE]", MESSAGE_STYLE_ZEN_GARDEN_LONG),
            row(TUTORIAL_ZEN_GARDEN_COMPLETED, "[ADVICE_ZEN_GARDEN_CONTINUE_ADVENTURE]", MESSAGE_STYLE_HINT_TALL_FAST),
        };
        ASSERT_EQ(steps.size(), lesson.size());
        for (size_t i = 0; i < lesson.size(); ++i)
        {
            SCOPED_TRACE(std::get<1>(lesson[i]));
            EXPECT_EQ(std::get<0>(steps[i]), std::get<0>(lesson[i]));
            EXPECT_EQ(std::get<1>(steps[i]), std::get<1>(lesson[i]));
            EXPECT_EQ(std::get<2>(steps[i]), std::get<2>(lesson[i]));
        }
        // Takes the guide off the board so that the second pass begins its talk afresh.
        app.GuideRemove();
    }
}

// The garden's developer keys, pressed on the garden board.
class ZenGardenKeysTest : public ZenGardenBoardTest
{
protected:
    // The flag is on only while the key is handled, so no other step of a test can lean on it.
    // With cheats false the same key is sent as an ordinary player would press it.
    void Press(Board& board, char c, bool cheats = true)
    {
        app.mCheatKeysEnabled = cheats;
        board.KeyChar(c);
        app.mCheatKeysEnabled = false;
    }

    int CountTools(Board& board, int32_t state)
    {
        int count = 0;
        for (const GridItem& item : board.mGridItems)
            count += !item.mDead && item.mType == GRIDITEM_ZEN_TOOL && item.mState == state ? 1 : 0;
        return count;
    }
};

TEST_F(ZenGardenKeysTest, PlantKeysAddToTheMainPageOnlyWithTheFlagAndRoom)
{
    struct Case
    {
        char key;
        bool cheats;
        bool full;
        bool added;
        int32_t stage;
    };
    const Case cases[] = {
        {'+', true, false, true, 0},   {'a', true, false, true, 3},  {'m', true, false, true, 0},
        {'+', false, false, false, 0}, {'+', true, true, false, 0},  {'a', true, true, false, 0},
        {'m', true, true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << (c.cheats ? "" : " without cheats") << (c.full ? " full" : ""));
        profile->mNumPottedPlants = 0;
        if (c.full)
        {
            // Fills the main page row by row: the remainder gives the column and the quotient the
            // row, so each record has a spot of its own and no free one is left.
            for (int32_t spot = 0; spot < ZenGarden::kMainSpots; ++spot)
                At(PEASHOOTER, 3, spot % ZenGarden::kMainColumns, spot / ZenGarden::kMainColumns);
        }
        // Also the index of the new record, if one is added, since records are appended at the
        // end.
        const int32_t before = profile->mNumPottedPlants;
        Board& board = Enter();
        Press(board, c.key, c.cheats);
        ASSERT_EQ(profile->mNumPottedPlants, before + (c.added ? 1 : 0));
        if (!c.added)
            continue;
        const PottedPlant& added = profile->mPottedPlants[before];
        EXPECT_EQ(added.mWhichZenGarden, GARDEN_MAIN);
        EXPECT_EQ(added.mPlantAge, c.stage);
        EXPECT_NE(BoardPlantOf(board, before), nullptr) << "placed on the shown main page";
        if (c.key == 'm')
        {
            EXPECT_EQ(added.mSeedType, MARIGOLD);
            // The variation and, for the other keys, the seed are not fixed, so bounds are checked
            // instead of one value. A flower pot is ruled out, and so is a marigold, which has its
            // own key.
            EXPECT_GE(added.mDrawVariation, 2);
            EXPECT_LE(added.mDrawVariation, 12);
        }
        else
        {
            EXPECT_NE(added.mSeedType, MARIGOLD);
            EXPECT_NE(added.mSeedType, FLOWER_POT);
            EXPECT_GE(added.mSeedType, 0);
            EXPECT_LE(added.mSeedType, 39);
        }
    }
}

TEST_F(ZenGardenKeysTest, StockAndWheelbarrowKeys)
{
    struct StockCase
    {
        int32_t before;
        int32_t after;
    };
    Board& board = Enter();
    // The stock counts from 1000, so a profile that never had chocolate, at 0, must land on 1001
    // like one that ran out. Simply adding one would give 1, which is not a valid stock.
    for (const StockCase& c : {StockCase{0, 1001}, StockCase{1000, 1001}, StockCase{1003, 1004}})
    {
        profile->mPurchases[26] = c.before;
        Press(board, 'c');
        EXPECT_EQ(profile->mPurchases[26], c.after) << "chocolate from " << c.before;
    }

    struct SeedCase
    {
        int32_t before;
        int32_t after;
    };
    // The flower pot is skipped; the last key seed and anything past it start again.
    PottedPlant& load = At(PEASHOOTER, 2, 0, 0, GARDEN_WHEELBARROW);
    for (const SeedCase& c : {SeedCase{0, 1}, SeedCase{31, 32}, SeedCase{32, 34}, SeedCase{37, 38},
                              SeedCase{39, 0}, SeedCase{45, 0}})
    {
        // The key changes the seed inside the record, so one load in the wheelbarrow serves all
        // the cases, set anew before each press.
        load.mSeedType = c.before;
        Press(board, ']');
        EXPECT_EQ(load.mSeedType, c.after) << "from " << c.before;
    }
}

TEST_F(ZenGardenKeysTest, ToolKeyServesTheFirstNeedyPlantWithoutAToolAtWork)
{
    PottedPlant& thirsty = At(PEASHOOTER, 1, 2, 1);
    PottedPlant& hungry = At(PEASHOOTER, 1, 3, 1);
    hungry.mTimesFed = 3;
    // A minute since the last watering puts the rest behind it, so with three waterings done this
    // plant is ready for fertilizer.
    hungry.mLastWateredTime = kLateEvening - kMinute;
    // A plant in the wheelbarrow asks for nothing, so it must get no tool; the third press below
    // would otherwise find it still free.
    At(PEASHOOTER, 1, 4, 1, GARDEN_WHEELBARROW);
    Board& board = Enter();
    profile->mPurchases[14] = 1000;

    Press(board, 'f');
    EXPECT_EQ(CountTools(board, GRIDITEM_STATE_ZEN_TOOL_WATERING_CAN), 1);
    EXPECT_EQ(board.mCursorObject->mCursorType, CURSOR_NONE);

    // The thirsty plant has its can at work: the next needy plant gets fertilizer, bought for it.
    Press(board, 'f');
    EXPECT_EQ(CountTools(board, GRIDITEM_STATE_ZEN_TOOL_FERTILIZER), 1);
    // The stock starts at none: the key raises it to 1001 and the use brings it back to 1000. An
    // unchanged count is thus the proof that the fertilizer was paid for.
    EXPECT_EQ(profile->mPurchases[14], 1000) << "one bought, one used";
    for (const GridItem& item : board.mGridItems)
    {
        if (!item.mDead && item.mState == GRIDITEM_STATE_ZEN_TOOL_FERTILIZER)
        {
            EXPECT_EQ(item.mColumn, 3);
            EXPECT_EQ(item.mRow, 1);
        }
    }

    Press(board, 'f');
    EXPECT_EQ(CountTools(board, GRIDITEM_STATE_ZEN_TOOL_WATERING_CAN), 1) << "no needy plant is left free";
    EXPECT_EQ(CountTools(board, GRIDITEM_STATE_ZEN_TOOL_FERTILIZER), 1);

    // Their tools applied, the needs come due again once the times are cleared.
    garden->LeaveGarden();
    EXPECT_EQ(thirsty.mTimesFed, 1);
    EXPECT_EQ(hungry.mPlantAge, 2);
}

TEST_F(ZenGardenKeysTest, ClearKeyMakesNeedsDueAndSnailKeyBuysTheSnail)
{
    PottedPlant& plant = At(PEASHOOTER, 2, 2, 1);
    plant.mLastWateredTime = kLateEvening - 5;
    plant.mLastFertilizedTime = kLateEvening - kMinute;
    plant.mLastChocolateTime = kLateEvening - kMinute;
    plant.mLastNeedFulfilledTime = kLateEvening - kMinute;
    Board& board = Enter();
    Press(board, 'r');
    EXPECT_EQ(plant.mLastWateredTime, 0);
    EXPECT_EQ(plant.mLastFertilizedTime, 0);
    EXPECT_EQ(plant.mLastChocolateTime, 0);
    // This time is expected to stay as it was, unlike the three above, so the key is not a full
    // reset of the record.
    EXPECT_EQ(plant.mLastNeedFulfilledTime, kLateEvening - kMinute);

    profile->mPurchases[20] = 0;
    // Starts from a value other than zero so that the check can tell a reset from a field left
    // alone.
    profile->mSnorvelChocolateTime = 1234;
    Press(board, 's');
    EXPECT_EQ(profile->mPurchases[20], 2);
    EXPECT_EQ(profile->mSnorvelChocolateTime, 0);
}

} // namespace

namespace
{
// A garden plant's need bubble on the board: the bubble, then the need's icon in its place; a plant
// that needs nothing, or whose record is gone, shows none.
TEST_F(ZenGardenClockTest, ThePlantsBubbleShowsItsNeedsIcon)
{
    constexpr uint32_t kBubble = 0xFFF0F0F0;
    constexpr uint32_t kDrop = 0xFF2040F0;
    constexpr uint32_t kIconColours[] = {0xFF20C020, 0xFFC02020, 0xFFC0C020};
    MakeImage(IMAGE_PLANTSPEECHBUBBLE, 40, 30, kBubble);
    MakeImage(IMAGE_WATERDROP, 6, 6, kDrop);
    // One picture of three cells, each 8 wide. The loop colours every pixel by its cell, x / 8, so
    // the colour read back later tells which icon was drawn: the first for fertilizer, the second
    // for bug spray and the third for the phonograph.
    Tavo::MemoryImage* icons = MakeImage(IMAGE_ZEN_NEED_ICONS, 24, 8, 0, 3);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 24; ++x)
            icons->GetBits()[y * 24 + x] = kIconColours[x / 8];
    }
    // The pixels were written directly, so the image has to be told, or a copy prepared earlier
    // could be drawn instead.
    icons->BitsChanged();

    struct Case
    {
        const char* name;
        int32_t timesFed;
        int32_t stage;
        PottedPlantNeed storedNeed;
        int iconX; // -1: no bubble
        uint32_t icon;
    };
    const Case cases[] = {
        {"thirsty", 0, 1, PLANTNEED_NONE, 67, kDrop},
        {"ready to grow", 3, 1, PLANTNEED_NONE, 61, kIconColours[0]},
        {"bugs", 3, 3, PLANTNEED_BUGSPRAY, 61, kIconColours[1]},
        {"music", 3, 3, PLANTNEED_PHONOGRAPH, 60, kIconColours[2]},
        {"served today", 3, 3, PLANTNEED_BUGSPRAY, -1, 0},
    };
    // The software blit's fixed-point colour arithmetic may darken a channel by a step.
    const auto near = [](uint32_t actual, uint32_t expected) {
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int difference = int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF);
            if (difference > 4 || difference < -4)
                return false;
        }
        return true;
    };
    Board& board = NewBoard(GAMEMODE_ZEN_GARDEN);
    Tavo::MemoryImage canvas;
    canvas.Create(120, 60);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        profile->mNumPottedPlants = 0;
        PottedPlant& record = Record(PEASHOOTER, c.stage);
        record.mTimesFed = c.timesFed;
        record.mPlantNeed = c.storedNeed;
        // Watered an hour ago today (the grown plants' needs stand until a new day), never fertilized.
        record.mLastWateredTime = kLateEvening - kHour;
        record.mLastFertilizedTime = 0;
        // A need met a minute ago silences the plant for the hour, although bug spray is still
        // stored in its record.
        if (c.iconX < 0)
            record.mLastNeedFulfilledTime = kLateEvening - kMinute;
        // A loose plant that is not on the board is enough: the drawing finds the need through the
        // record index and takes the place from the plant, which is left at the origin.
        Plant plant{};
        plant.mPottedPlantIndex = 0;
        canvas.ClearBits();
        Tavo::Graphics g(&canvas);
        board.DrawPlantNeedBubble(&g, plant);
        const uint32_t* bits = canvas.GetBits();
        if (c.iconX < 0)
        {
            EXPECT_EQ(bits[5 * 120 + 55], 0u) << "no bubble";
            continue;
        }
        EXPECT_TRUE(near(bits[2 * 120 + 52], kBubble)) << "the bubble at (50, 0)";
        // A pixel is at y * 120 + x on this 120-wide canvas; the drop's corner is in row 9 and the
        // other icons' in row 7. The pixel to the left must not have the icon's colour, which
        // together with this check fixes the left edge exactly.
        EXPECT_TRUE(near(bits[(c.icon == kDrop ? 9 : 7) * 120 + c.iconX], c.icon)) << "the icon's corner";
        EXPECT_FALSE(near(bits[(c.icon == kDrop ? 9 : 7) * 120 + c.iconX - 1], c.icon)) << "nothing of it left of its place";
    }
    // A plant whose record is gone (the index past the profile's count) draws nothing.
    Plant stray{};
    // The profile holds one record at this point, so index 5 is past its count. It must be checked
    // against the count before the array is read.
    stray.mPottedPlantIndex = 5;
    canvas.ClearBits();
    Tavo::Graphics g(&canvas);
    board.DrawPlantNeedBubble(&g, stray);
    EXPECT_EQ(canvas.GetBits()[2 * 120 + 52], 0u);
}
} // namespace
