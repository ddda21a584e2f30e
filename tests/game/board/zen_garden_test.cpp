/*
 * Checks how the garden hands out spots and when it counts as full. The fixture's Plant helper
 * writes records straight into the player's profile, and the garden methods then work from those
 * records. The tests tell apart two limits, the 32 spots of the main page and the profile's fixed
 * number of records, and also cover the talking guide's reserved spots and presents lying on the
 * board.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/board/board.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/player/player_profile.h"
#include "tests/support/board_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::BoardFixture;

class ZenGardenTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        garden = std::make_unique<ZenGarden>(app.GetBoardHost());
    }

    // Appends a record without asking the garden, so a test can fill pages, reuse a spot or use up
    // the records at will. It does not check the record limit itself.
    void Plant(int32_t column, int32_t row, int32_t page = GARDEN_MAIN)
    {
        PottedPlant& plant = profile->mPottedPlants[profile->mNumPottedPlants++];
        plant = PottedPlant{};
        plant.mSeedType = MARIGOLD;
        plant.mWhichZenGarden = page;
        plant.mX = column;
        plant.mY = row;
    }

    static bool UnderTheGuide(int32_t column, int32_t row) { return column < 2 || row < 1; }

    std::unique_ptr<ZenGarden> garden;
};

TEST_F(ZenGardenTest, NewPlantsAvoidTheTalkingGuideUntilHisSpotsAreTaken)
{
    app.mGuide.mMessageIndex = 2100;
    // The spot is random, so one good answer would prove little; thirty make a stray pick likely
    // to show.
    for (int i = 0; i < 30; ++i)
    {
        int32_t column = -1;
        int32_t row = -1;
        ASSERT_TRUE(garden->FindOpenSpot(column, row));
        EXPECT_FALSE(UnderTheGuide(column, row)) << column << "," << row;
    }

    // Eighteen plants on his free spots and two beside him: the next spot comes from all 32.
    for (int32_t column = 2; column < 8; ++column)
        for (int32_t row = 1; row < 4; ++row)
            Plant(column, row);
    Plant(0, 0);
    Plant(1, 0);
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int i = 0; i < 60; ++i)
    {
        int32_t column = -1;
        int32_t row = -1;
        ASSERT_TRUE(garden->FindOpenSpot(column, row));
        EXPECT_TRUE(UnderTheGuide(column, row));
        EXPECT_FALSE((column == 0 || column == 1) && row == 0) << "taken spot " << column;
        seen.insert({column, row});
    }
    // More than one result shows that the choice among the 12 spots left is random and not simply
    // the first free one.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ZenGardenTest, AddedPlantsGoToTheMainPageAtAFreeSpot)
{
    // A plant on another page takes a record but no spot on the main page.
    Plant(3, 2, GARDEN_MUSHROOMS);
    PottedPlant record{};
    record.Init(MARIGOLD);
    record.mWhichZenGarden = GARDEN_AQUARIUM;
    record.mLastWateredTime = 12345;
    ASSERT_TRUE(garden->AddPottedPlant(record));
    ASSERT_EQ(profile->mNumPottedPlants, 2);
    const PottedPlant& added = profile->mPottedPlants[1];
    EXPECT_EQ(added.mWhichZenGarden, GARDEN_MAIN);
    EXPECT_EQ(added.mLastWateredTime, 0);
    EXPECT_EQ(added.mSeedType, MARIGOLD);
    EXPECT_GE(added.mX, 0);
    EXPECT_LT(added.mX, 8);
    EXPECT_GE(added.mY, 0);
    EXPECT_LT(added.mY, 4);
}

TEST_F(ZenGardenTest, AddingIsRefusedWithoutRoomOrRecords)
{
    TestSupport::LogCapture log;
    for (int32_t column = 0; column < 8; ++column)
        for (int32_t row = 0; row < 4; ++row)
            Plant(column, row);
    PottedPlant record{};
    record.Init(MARIGOLD);
    EXPECT_FALSE(garden->AddPottedPlant(record));
    EXPECT_EQ(profile->mNumPottedPlants, 32);

    profile->mNumPottedPlants = 0;
    // These plants are on another page, so the main page is empty and only the lack of records can
    // cause the refusal.
    for (int i = 0; i < PlayerProfile::kMaxPottedPlants; ++i)
        Plant(0, 0, GARDEN_MUSHROOMS);
    EXPECT_FALSE(garden->AddPottedPlant(record));
    EXPECT_EQ(profile->mNumPottedPlants, PlayerProfile::kMaxPottedPlants);
    EXPECT_TRUE(log.Contains("potted plant records are all used"));
}

TEST_F(ZenGardenTest, FullnessCountsPresentsOnTheGardenBoardOnlyWhenAsked)
{
    // Fills 31 spots column by column; i = 30 gives (7, 2), leaving (7, 3) free. The wheelbarrow
    // plant would be the 32nd if it were counted.
    for (int i = 0; i < 31; ++i)
        Plant(i / 4, i % 4);
    Plant(0, 0, GARDEN_WHEELBARROW);
    EXPECT_FALSE(garden->IsZenGardenFull(true));

    Board& board = NewAdventureBoard(10, 1);
    Coin* present = board.mCoins.Alloc();
    ASSERT_NE(present, nullptr);
    present->mType = COIN_AWARD_PRESENT;
    present->mDead = false;
    // Outside the garden the presents lying about do not count.
    EXPECT_FALSE(garden->IsZenGardenFull(true));
    garden->mBoard = &board;
    // 31 plants and one present make 32.
    EXPECT_TRUE(garden->IsZenGardenFull(true));
    // The present being collected counts as a plant already.
    EXPECT_FALSE(garden->IsZenGardenFull(false));
    present->mDead = true;
    EXPECT_FALSE(garden->IsZenGardenFull(true));
    // Unlinks the garden so that it does not keep pointing at the fixture's board after the test.
    garden->mBoard = nullptr;
}

} // namespace
