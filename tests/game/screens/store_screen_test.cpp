/*
 * Drives the store screen through clicks, keys and updates against a scripted host, then checks
 * the profile, the host's records and the store's own state. A test usually calls MakeStore, which
 * sets the progress before it builds the screen, then adjusts the shared profile and calls Buy,
 * which picks the item's page, clears the waiting time and presses the slot. The press comes back
 * to the host as a dialog, answered from its script. Talk tests run the guide's messages by hand
 * instead, and the last test puts the store in a real widget manager to check drawing order and
 * clicks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/services/day_number.h"
#include "game/services/dialog_id.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "tests/game/screens/store_screen_fixture.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

namespace
{

using TestSupport::StoreScreenFixture;

// This is also what the host answers once its script is empty, so a test that queues no answers
// accepts each dialog.
constexpr int32_t kYes = 1000;
constexpr int32_t kNo = 1001;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;

// Adds a way to fill the garden. The profile belongs to the fixture, so what one store buys stays
// visible to the next store made in the same test.
class StoreScreenTest : public StoreScreenFixture
{
protected:
    // Every potted plant record on the main page, spot by spot from the first.
    void FillGarden(int32_t count)
    {
        // Four plants share each mX: plant 5 gets mX 1 and mY 1, so no two plants take the same
        // spot. The count must fit the profile's plant array.
        for (int32_t i = 0; i < count; ++i)
        {
            PottedPlant& plant = profile->mPottedPlants[i];
            // Resets the whole record first, so nothing of a plant bought earlier in the test
            // remains in the fields not set here.
            plant = PottedPlant{};
            plant.mSeedType = MARIGOLD;
            plant.mWhichZenGarden = GARDEN_MAIN;
            plant.mX = i / 4;
            plant.mY = i % 4;
        }
        // Sets the count instead of adding to it: the new plants replace the old ones from record
        // 0 on.
        profile->mNumPottedPlants = count;
    }
};

// Each row stores one purchase value with the others at zero and expects a look and a price. The
// price is checked for hidden and coming items too: gloom-shroom at level 34 is hidden yet still
// costs 750.
TEST_F(StoreScreenTest, CatalogueShowsOffersAndPricesByProgress)
{
    enum Look
    {
        HIDDEN,
        SOON,
        SOLD,
        BUYABLE
    };
    struct Case
    {
        const char* name;
        int32_t level;
        int32_t finished;
        int32_t item;
        // The raw number in mPurchases, whose meaning depends on the item: 1 for an owned plant,
        // 1000 plus the stock for fertilizer, the number of upgrades bought for the packet
        // upgrade.
        int32_t value;
        Look look;
        int32_t price;
    };
    // Level limits are tested on both sides, such as 34 and 35 for gloom-shroom. Rows with
    // finished set mostly use level 10, which shows that finishing the game opens an item whatever
    // the level: winter melon is hidden at 45 but buyable at 10 once finished.
    const Case cases[] = {
        {"gloom-shroom before 35", 34, 0, STORE_ITEM_PLANT_GLOOM_SHROOM, 0, HIDDEN, 750},
        {"gloom-shroom at 35", 35, 0, STORE_ITEM_PLANT_GLOOM_SHROOM, 0, BUYABLE, 750},
        {"cattail at 35", 35, 0, STORE_ITEM_PLANT_CATTAIL, 0, BUYABLE, 1000},
        {"gold magnet at 35", 35, 0, STORE_ITEM_PLANT_GOLD_MAGNET, 0, HIDDEN, 300},
        {"gold magnet at 41", 41, 0, STORE_ITEM_PLANT_GOLD_MAGNET, 0, BUYABLE, 300},
        {"spikerock at 41", 41, 0, STORE_ITEM_PLANT_SPIKEROCK, 0, BUYABLE, 750},
        {"roof cleaner at 41", 41, 0, STORE_ITEM_ROOF_CLEANER, 0, HIDDEN, 300},
        {"roof cleaner at 42", 42, 0, STORE_ITEM_ROOF_CLEANER, 0, BUYABLE, 300},
        {"winter melon at 45", 45, 0, STORE_ITEM_PLANT_WINTER_MELON, 0, HIDDEN, 1000},
        {"winter melon finished", 10, 1, STORE_ITEM_PLANT_WINTER_MELON, 0, BUYABLE, 1000},
        {"imitater finished", 10, 1, STORE_ITEM_PLANT_IMITATER, 0, BUYABLE, 3000},
        {"first aid finished", 10, 1, STORE_ITEM_FIRSTAID, 0, BUYABLE, 200},
        {"marigold not finished", 45, 0, STORE_ITEM_POTTED_MARIGOLD_1, 0, SOON, 250},
        {"marigold finished", 10, 1, STORE_ITEM_POTTED_MARIGOLD_2, 0, BUYABLE, 250},
        {"wheelbarrow without gardens", 10, 1, STORE_ITEM_WHEEL_BARROW, 0, SOON, 20},
        {"tree food before the tree", 10, 1, STORE_ITEM_TREE_FOOD, 0, SOON, 250},
        {"twin sunflower owned", 10, 0, STORE_ITEM_PLANT_TWIN_SUNFLOWER, 1, SOLD, 500},
        {"rake owned", 10, 0, STORE_ITEM_RAKE, 3, SOLD, 20},
        {"fertilizer at 1015", 10, 1, STORE_ITEM_FERTILIZER, 1015, BUYABLE, 75},
        {"fertilizer at 1020", 10, 1, STORE_ITEM_FERTILIZER, 1020, SOLD, 75},
        {"upgrade first", 10, 0, STORE_ITEM_PACKET_UPGRADE, 0, BUYABLE, 75},
        {"upgrade second", 10, 0, STORE_ITEM_PACKET_UPGRADE, 1, BUYABLE, 500},
        {"upgrade third", 10, 0, STORE_ITEM_PACKET_UPGRADE, 2, BUYABLE, 2000},
        {"upgrade fourth", 10, 0, STORE_ITEM_PACKET_UPGRADE, 3, BUYABLE, 8000},
        {"upgrade all bought", 10, 0, STORE_ITEM_PACKET_UPGRADE, 4, SOLD, 8000},
        // Values from a damaged file index no table: the price stays within the four.
        {"upgrade stored -3", 10, 0, STORE_ITEM_PACKET_UPGRADE, -3, BUYABLE, 75},
        {"upgrade stored 9", 10, 0, STORE_ITEM_PACKET_UPGRADE, 9, SOLD, 8000},
        {"item 9 is not sold", 10, 1, 9, 0, HIDDEN, 0},
        {"item 26 is not sold", 10, 1, 26, 0, HIDDEN, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto store = MakeStore(c.level, c.finished);
        // The profile outlives the row, so the purchase of the row before has to be wiped.
        for (int32_t& value : profile->mPurchases)
            value = 0;
        profile->mPurchases[c.item] = c.value;
        // The first check that holds decides, so hidden goes before coming soon and coming soon
        // before sold out. An item that none of them claims counts as buyable.
        Look look = BUYABLE;
        if (store->IsItemUnavailable(c.item))
            look = HIDDEN;
        else if (store->IsComingSoon(c.item))
            look = SOON;
        else if (store->IsItemSoldOut(c.item))
            look = SOLD;
        EXPECT_EQ(look, c.look);
        EXPECT_EQ(store->GetItemCost(c.item), c.price);
    }
}

// The talk is 2011 plus the stored value, with the value held between 0 and 3: 1 gives 2012, while
// 4 and 9 both give 2014 and -3 gives 2011.
TEST_F(StoreScreenTest, UpgradeTalkFollowsItsValueWithinRange)
{
    auto store = MakeStore(10, 0);
    const std::pair<int32_t, int32_t> cases[] = {{0, 2011}, {1, 2012}, {3, 2014}, {4, 2014}, {-3, 2011}, {9, 2014}};
    for (const auto& [value, talk] : cases)
    {
        SCOPED_TRACE(value);
        profile->mPurchases[STORE_ITEM_PACKET_UPGRADE] = value;
        EXPECT_EQ(store->ItemTalk(STORE_ITEM_PACKET_UPGRADE), talk);
    }
}

// A marigold's purchase value is the day it was bought, not a flag, so the offer returns by itself
// when the day number moves on.
TEST_F(StoreScreenTest, MarigoldsSoldOutForTheDayAndWhenTheGardenIsFull)
{
    auto store = MakeStore(10, 1);
    profile->mPurchases[STORE_ITEM_POTTED_MARIGOLD_1] = GetDayNumber(host.now);
    // Bought yesterday: on sale again today.
    profile->mPurchases[STORE_ITEM_POTTED_MARIGOLD_2] = GetDayNumber(host.now) - 1;
    EXPECT_TRUE(store->IsItemSoldOut(STORE_ITEM_POTTED_MARIGOLD_1));
    EXPECT_FALSE(store->IsItemSoldOut(STORE_ITEM_POTTED_MARIGOLD_2));
    EXPECT_FALSE(store->IsItemSoldOut(STORE_ITEM_POTTED_MARIGOLD_3));

    // A full garden overrides the day: marigolds 2 and 3, on sale a moment ago, are now sold out
    // as well.
    FillGarden(ZenGarden::kMainSpots);
    for (int32_t item : {STORE_ITEM_POTTED_MARIGOLD_1, STORE_ITEM_POTTED_MARIGOLD_2, STORE_ITEM_POTTED_MARIGOLD_3})
        EXPECT_TRUE(store->IsItemSoldOut(item)) << item;
}

// The page count grows with progress, and both arrows are disabled exactly when there is a single
// page to show.
TEST_F(StoreScreenTest, PagesByProgressAndWrapPastHiddenOnes)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        int32_t pages;
    };
    for (const Case& c : {Case{38, 0, 1}, Case{42, 0, 2}, Case{45, 0, 3}, Case{10, 1, 4}})
    {
        SCOPED_TRACE(c.level);
        auto store = MakeStore(c.level, c.finished);
        EXPECT_EQ(store->CountPages(), c.pages);
        EXPECT_EQ(store->mPrevButton->disabled, c.pages == 1);
        EXPECT_EQ(store->mNextButton->disabled, c.pages == 1);
    }
    // At 42 the pages are 0 and 1: stepping back from 0 skips the hidden 3 and 2.
    auto store = MakeStore(42, 0);
    store->ButtonDepress(STORE_BUTTON_PREV);
    EXPECT_EQ(store->mPage, 1);
    // From page 1 the next step passes the hidden 2 and 3 and wraps round to 0.
    store->ButtonDepress(STORE_BUTTON_NEXT);
    EXPECT_EQ(store->mPage, 0);
    // Turning a page starts a hatch timer of 50 updates, shorter than the 150 that follow an
    // opening hatch.
    EXPECT_EQ(store->mHatchTimer, 50);
}

// Enabling the buttons as a group must not bring back arrows that have no other page to lead to.
TEST_F(StoreScreenTest, OnePageStoreEnablesOnlyItsBackButton)
{
    auto store = MakeStore(38, 0);
    // Switched off first, so that the enabled back button below is the work of the second call.
    store->EnableButtons(false);
    store->EnableButtons(true);
    EXPECT_FALSE(store->mBackButton->disabled);
    EXPECT_TRUE(store->mNextButton->disabled);
    EXPECT_TRUE(store->mPrevButton->disabled);
}

// The host's answer script is empty, so the question is accepted: 700 less the price of 500 leaves
// 200.
TEST_F(StoreScreenTest, PurchaseChargesStoresAndWritesTheProfile)
{
    auto store = MakeStore(10, 0);
    profile->mMoney = 700;
    Buy(*store, STORE_ITEM_PLANT_TWIN_SUNFLOWER);
    EXPECT_EQ(host.dialogs, std::vector<int32_t>{DIALOG_STORE_MESSAGE_3});
    EXPECT_EQ(profile->mMoney, 200);
    EXPECT_EQ(profile->mPurchases[STORE_ITEM_PLANT_TWIN_SUNFLOWER], 1);
    EXPECT_TRUE(store->IsItemSoldOut(STORE_ITEM_PLANT_TWIN_SUNFLOWER));
    EXPECT_GE(host.saves, 1);

    // A second profile loaded under the same id shows that the purchase was really written, which
    // the save counter alone would not prove.
    PlayerProfile readBack;
    readBack.mId = profile->mId;
    readBack.LoadDetails();
    EXPECT_EQ(readBack.mMoney, 200);
    EXPECT_EQ(readBack.mPurchases[STORE_ITEM_PLANT_TWIN_SUNFLOWER], 1);
}

// Two ways not to buy: one coin short of the price, and enough money but a refusal. Neither may
// charge, store or save anything.
TEST_F(StoreScreenTest, TooLittleMoneyOrNoChangesNothing)
{
    auto store = MakeStore(10, 0);
    profile->mMoney = 499;
    Buy(*store, STORE_ITEM_PLANT_TWIN_SUNFLOWER);
    // Too little money brings a different dialog from the purchase question, and just that one.
    EXPECT_EQ(host.dialogs, std::vector<int32_t>{DIALOG_STORE_MESSAGE});
    EXPECT_EQ(profile->mMoney, 499);
    EXPECT_EQ(profile->mPurchases[STORE_ITEM_PLANT_TWIN_SUNFLOWER], 0);
    EXPECT_EQ(host.saves, 0);

    // Now the price is covered, so the answer alone stops the purchase.
    profile->mMoney = 700;
    host.answers = {kNo};
    Buy(*store, STORE_ITEM_PLANT_TWIN_SUNFLOWER);
    EXPECT_EQ(profile->mMoney, 700);
    EXPECT_EQ(profile->mPurchases[STORE_ITEM_PLANT_TWIN_SUNFLOWER], 0);
    EXPECT_EQ(host.saves, 0);
}

// Stock items hold 1000 plus the amount in stock, so fertilizer is full at 1020 and tree food at
// 1010.
TEST_F(StoreScreenTest, StockItemsCountFromAThousandToTheirCap)
{
    auto store = MakeStore(10, 1);
    profile->mMoney = 99999;
    for (int i = 0; i < 4; ++i)
        Buy(*store, STORE_ITEM_FERTILIZER);
    EXPECT_EQ(profile->mPurchases[STORE_ITEM_FERTILIZER], 1020);
    EXPECT_TRUE(store->IsItemSoldOut(STORE_ITEM_FERTILIZER));

    // Tree food is still coming soon until the tree is owned, so the tree is entered directly in
    // the profile.
    profile->mPurchases[STORE_ITEM_TREE_OF_WISDOM] = 1;
    profile->mPurchases[STORE_ITEM_TREE_FOOD] = 1000;
    // More attempts than there are units up to the cap: the last ones find the item sold out and
    // must leave the value at 1010.
    for (int i = 0; i < 12; ++i)
        Buy(*store, STORE_ITEM_TREE_FOOD);
    EXPECT_EQ(profile->mPurchases[STORE_ITEM_TREE_FOOD], 1010);
}

// The four upgrades cost 75, 500, 2000 and 8000 in turn, each price taken from the number already
// bought.
TEST_F(StoreScreenTest, UpgradesNameTheirSlotsAndResizeTheBank)
{
    auto store = MakeStore(10, 0);
    profile->mMoney = 99999;
    const int32_t prices[] = {75, 500, 2000, 8000};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // Read again in each pass, so the difference is the price of this one upgrade and not the
        // running total.
        const int32_t before = profile->mMoney;
        Buy(*store, STORE_ITEM_PACKET_UPGRADE);
        EXPECT_EQ(before - profile->mMoney, prices[i]);
        EXPECT_EQ(host.dialogs.back(), DIALOG_STORE_MESSAGE_2);
        // The host returns the default text for each string, so the search reads the English
        // wording. The first question names 7 seeds and the fourth 10.
        EXPECT_NE(host.dialogLines.back().find(std::to_string(7 + i) + " seeds"), std::string::npos)
            << host.dialogLines.back();
        // The store passes true to UpdateAfterPurchase here, telling the application that the
        // number of seed slots has changed.
        EXPECT_TRUE(host.purchases.back());
    }
    EXPECT_TRUE(store->IsItemSoldOut(STORE_ITEM_PACKET_UPGRADE));
}

// Buying a first aid item sets off its own talk but no achievement, which comes only when the last
// upgrade plant is bought.
TEST_F(StoreScreenTest, FirstAidTalksAndTheLastUpgradePlantGrantsTheAchievement)
{
    auto store = MakeStore(10, 1);
    profile->mMoney = 99999;
    Buy(*store, STORE_ITEM_FIRSTAID);
    EXPECT_EQ(host.guideMessage, 3400);
    EXPECT_TRUE(host.grants.empty());

    // Items 0 to 7 are marked as owned without going through the store, so nothing is granted yet
    // and the imitater is the one still missing.
    for (int32_t item = 0; item < 8; ++item)
        profile->mPurchases[item] = 1;
    Buy(*store, STORE_ITEM_PLANT_IMITATER);
    // Comparing the whole list also shows that the achievement is granted once, not several times.
    EXPECT_EQ(host.grants, std::vector<int32_t>{6});
    EXPECT_EQ(host.guideMessage, 4000);
}

// A marigold has to find a place in the garden before it is paid for. The first purchase does, and
// leaves 1000 less 250.
TEST_F(StoreScreenTest, MarigoldGoesIntoTheGardenOrKeepsTheCoins)
{
    auto store = MakeStore(10, 1);
    profile->mMoney = 1000;
    Buy(*store, STORE_ITEM_POTTED_MARIGOLD_1);
    EXPECT_EQ(profile->mNumPottedPlants, 1);
    EXPECT_EQ(profile->mPottedPlants[0].mSeedType, MARIGOLD);
    EXPECT_EQ(profile->mPurchases[STORE_ITEM_POTTED_MARIGOLD_1], GetDayNumber(host.now));
    EXPECT_EQ(profile->mMoney, 750);

    // The garden fills while the question is open: nothing is charged.
    host.duringWait = [&] { FillGarden(ZenGarden::kMainSpots); };
    // The garden has room when the slot is pressed, so the question opens. It is full before the
    // yes comes back, which means the store has to look at the garden again after the answer.
    Buy(*store, STORE_ITEM_POTTED_MARIGOLD_2);
    EXPECT_EQ(profile->mMoney, 750);
    EXPECT_EQ(profile->mPurchases[STORE_ITEM_POTTED_MARIGOLD_2], 0);
}

// The tree is bought in both passes and starts with height 1 in the challenge records. Only the
// second answer differs, and it decides whether the store closes to visit the tree.
TEST_F(StoreScreenTest, TreeOfWisdomSetsItsHeightAndAsksForTheVisit)
{
    for (const int32_t answer : {kYes, kNo})
    {
        SCOPED_TRACE(answer);
        auto store = MakeStore(10, 1);
        // Undoes the pass before: the profile is shared, and a tree already owned could not be
        // bought again.
        profile->mPurchases[STORE_ITEM_TREE_OF_WISDOM] = 0;
        profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] = 0;
        profile->mMoney = 1000;
        // The first answer accepts the purchase, the second one replies to the offer of a visit.
        host.answers = {kYes, answer};
        Buy(*store, STORE_ITEM_TREE_OF_WISDOM);
        EXPECT_EQ(profile->mPurchases[STORE_ITEM_TREE_OF_WISDOM], 1);
        EXPECT_EQ(profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM], 1);
        EXPECT_EQ(store->mGoToTreeNow, answer == kYes);
        EXPECT_EQ(store->result == StoreScreen::kClosedResult, answer == kYes);
    }
}

// The money would be enough, but the application starts shutting down while the question is open.
// The dialog then returns 0, neither yes nor no, and the store must treat that as no purchase.
TEST_F(StoreScreenTest, ShutdownDuringTheQuestionBuysNothing)
{
    auto store = MakeStore(10, 0);
    profile->mMoney = 700;
    // The host runs this before it returns the answer, so the store already sees the shutdown when
    // it goes on.
    host.duringWait = [&] { host.shuttingDown = true; };
    host.answers = {0};
    Buy(*store, STORE_ITEM_PLANT_TWIN_SUNFLOWER);
    EXPECT_EQ(profile->mMoney, 700);
    EXPECT_EQ(profile->mPurchases[STORE_ITEM_PLANT_TWIN_SUNFLOWER], 0);
}

// During this talk the hatch stays shut. The press that ends the talk opens it, and the buttons
// remain disabled until the hatch timer has run out.
TEST_F(StoreScreenTest, ScriptedTalkOpensTheHatchAndHoldsTheButtons)
{
    auto store = MakeStore(25, 0);
    // There is no 3101, so GuideHasMessage fails on the first press and the talk ends there.
    host.messages = {3100};
    store->SetUpNextLevelButton(3100);
    EXPECT_FALSE(store->mHatchOpen);
    EXPECT_TRUE(store->mBackButton->disabled);
    // Jumps past the opening wait, so a single update is enough to start the talk.
    store->mStoreTime = 200;
    store->Update();
    EXPECT_EQ(host.guideMessage, 3100);
    EXPECT_TRUE(store->mBubbleClickToContinue);

    // A press advances the talk and never buys.
    profile->mMoney = 99999;
    ClickSlot(*store, 5);
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_EQ(store->mHatchTimer, 150);
    EXPECT_TRUE(store->mHatchOpen);
    EXPECT_FALSE(store->mBubbleClickToContinue);
    EXPECT_EQ(host.samples, std::vector<int32_t>{int32_t(SOUND_HATCHBACK_OPEN)});

    // 114 updates of shaking, then 36 still; the buttons come back at the end.
    int shaking = 0;
    for (int i = 0; i < 150; ++i)
    {
        store->Update();
        shaking += store->mShakeY != 0 ? 1 : 0;
        // Leaves out update 150, the one that brings the timer to zero and enables the buttons.
        if (i < 149)
        {
            EXPECT_TRUE(store->mBackButton->disabled) << i;
        }
    }
    EXPECT_EQ(shaking, 114);
    EXPECT_EQ(store->mShakeY, 0);
    EXPECT_FALSE(store->mBackButton->disabled);
    // The button ends at its resting height, with no offset left over from the shaking.
    EXPECT_EQ(store->mBackButton->y, 512);
}

// The gift comes partway through the talk: once 603 is reached, one diamond lies in the store and
// the pending visit is cleared and saved.
TEST_F(StoreScreenTest, GiftTalkGivesTheDiamondAndClearsThePendingVisit)
{
    auto store = MakeStore(35, 0);
    profile->mNeedsStoreVisit = 1;
    // 604 exists as well, so the talk is not at its end when the gift is checked.
    host.messages = {601, 602, 603, 604};
    store->SetUpNextLevelButton(601);
    store->mStoreTime = 200;
    store->Update();
    store->KeyDown(kKeySpace);
    EXPECT_EQ(host.guideMessage, 602);
    store->KeyDown(kKeySpace);
    EXPECT_EQ(host.guideMessage, 603);
    EXPECT_EQ(profile->mNeedsStoreVisit, 0);
    EXPECT_GE(host.saves, 1);
    // Counts the diamonds instead of stopping at the first, so a gift given twice would be
    // noticed.
    int diamonds = 0;
    for (const Coin& coin : store->mCoins)
        diamonds += coin.mType == COIN_DIAMOND ? 1 : 0;
    EXPECT_EQ(diamonds, 1);

    PlayerProfile readBack;
    readBack.mId = profile->mId;
    readBack.LoadDetails();
    EXPECT_EQ(readBack.mNeedsStoreVisit, 0);
}

// Only 49 coins fit between 99950 and the cap of 99999; whatever the gift holds beyond that is
// dropped.
TEST_F(StoreScreenTest, GiftOfCoinsStopsAtTheCap)
{
    auto store = MakeStore(35, 1);
    profile->mMoney = 99950;
    host.messages = {901, 902};
    // Enters the talk in the middle instead of playing it from the start. The press then moves
    // from 901 to 902, and the coins come with that step.
    host.guideMessage = 901;
    store->mBubbleClickToContinue = true;
    store->MouseDownDispatch(10, 10, 1);
    EXPECT_EQ(profile->mMoney, 99999);
}

// The space key steps through a talk, but escape closes the store at once, even while a bubble
// waits for a click.
TEST_F(StoreScreenTest, EscapeLeavesEvenDuringTheTalk)
{
    auto store = MakeStore(35, 0);
    store->SetUpNextLevelButton(601);
    store->mBubbleClickToContinue = true;
    store->KeyDown(kKeyEscape);
    EXPECT_EQ(store->result, StoreScreen::kClosedResult);
}

// Idle remarks are drawn from 2015 to 2018, and the same one may not come twice in a row.
TEST_F(StoreScreenTest, IdleRemarksNeverRepeatRunning)
{
    auto store = MakeStore(10, 1);
    store->mStoreTime = 200;
    std::vector<int32_t> remarks;
    for (int i = 0; i < 40; ++i)
    {
        // Lets the idle countdown run out on the next update and clears the bubble time, so each
        // pass of the loop produces one remark.
        store->mAmbientSpeechCountdown = 1;
        store->mBubbleCountdown = 0;
        store->Update();
        remarks.push_back(host.guideMessage);
    }
    for (size_t i = 0; i < remarks.size(); ++i)
    {
        EXPECT_GE(remarks[i], 2015);
        EXPECT_LE(remarks[i], 2018);
        if (i > 0)
        {
            EXPECT_NE(remarks[i], remarks[i - 1]) << i;
        }
    }
    // The same seed gives the same sequence.
    SeedRandom(kSeed);
    // Built after the seeding, so numbers drawn while the store is constructed belong to the
    // repeated sequence too.
    auto again = MakeStore(10, 1);
    again->mStoreTime = 200;
    std::vector<int32_t> second;
    for (int i = 0; i < 40; ++i)
    {
        again->mAmbientSpeechCountdown = 1;
        again->mBubbleCountdown = 0;
        again->Update();
        second.push_back(host.guideMessage);
    }
    // Both compared runs start from this seed and do the same steps in the same order; an extra
    // random draw in one of them would shift its remarks.
    SeedRandom(kSeed);
    auto first = MakeStore(10, 1);
    first->mStoreTime = 200;
    std::vector<int32_t> third;
    for (int i = 0; i < 40; ++i)
    {
        first->mAmbientSpeechCountdown = 1;
        first->mBubbleCountdown = 0;
        first->Update();
        third.push_back(host.guideMessage);
    }
    EXPECT_EQ(second, third);
}

// Pointing at an item makes the guide talk about it, and the hand cursor depends on whether it can
// still be bought.
TEST_F(StoreScreenTest, HoverTalksAndShowsTheHandOnlyForBuyableItems)
{
    auto store = MakeStore(10, 0);
    MakeReady(*store);
    store->mBubbleCountdown = 5;
    const auto [page, slot] = FindItem(STORE_ITEM_PLANT_TWIN_SUNFLOWER);
    store->mPage = page;
    host.mouseX = StoreScreen::SlotX(slot) + 10;
    host.mouseY = StoreScreen::SlotY(slot) + 10;
    store->Update();
    EXPECT_EQ(store->mMouseOverItem, STORE_ITEM_PLANT_TWIN_SUNFLOWER);
    EXPECT_EQ(host.guideMessage, 2001);
    EXPECT_EQ(host.cursor, 1);

    // The mouse stays where it is. The item becomes sold out under it, and the next update has to
    // take the hand away.
    profile->mPurchases[STORE_ITEM_PLANT_TWIN_SUNFLOWER] = 1;
    store->Update();
    EXPECT_EQ(host.cursor, 0);
}

// The garden lesson opens the store over its board, which raises every open dialog above itself on
// each drawing. Once the guide's two lines are clicked through and the hatch has opened, the three
// buttons are enabled, drawn over the store and take the player's clicks.
TEST_F(StoreScreenTest, LessonTalkEndsWithItsButtonsInFrontAndWorking)
{
    // Each picture is an object of its own, so the recorded drawing calls can be told apart by
    // their source.
    MakeImage(IMAGE_STORE_BACKGROUND, 800, 600, 0xFF80C0FF);
    Tavo::MemoryImage* back = MakeImage(IMAGE_STORE_MAINMENUBUTTON, 120, 40, 0xFF2040A0);
    Tavo::MemoryImage* prev = MakeImage(IMAGE_STORE_PREVBUTTON, 50, 50, 0xFF20A040);
    Tavo::MemoryImage* next = MakeImage(IMAGE_STORE_NEXTBUTTON, 50, 50, 0xFFA04020);
    // Declared before the store, so the font is still there while the store is being destroyed.
    TestSupport::TestFont font;
    FONT_FENWABEX12 = &font;
    FONT_GRIMHALL16 = &font;
    FONT_GRIMHALL20 = &font;
    FONT_KELVARBOLD14 = &font;
    // Level 45 offers three pages, so both arrows have somewhere to go and can be enabled.
    auto store = MakeStore(45, 0);
    host.messages = {2600, 2601};
    Tavo::WidgetManager& manager = *app.widgetManager;
    manager.AddWidget(store.get());
    manager.AddBaseModal(store.get());
    store->SetUpNextLevelButton(2600);
    store->mStoreTime = 200;

    // One update and one drawing of the board each frame: the board lifts the store to the front.
    auto frame = [&] {
        store->Update();
        manager.BringToFront(store.get());
    };
    // Goes through the manager instead of calling the store directly, so the click reaches
    // whatever widget is in front at that point. This is what shows that the buttons are not
    // covered.
    auto click = [&](int x, int y) {
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, Tavo::CLICKCODE_LEFT);
        manager.MouseUp(x, y, Tavo::CLICKCODE_LEFT);
        frame();
    };
    frame();
    ASSERT_EQ(host.guideMessage, 2600);
    click(400, 60);
    EXPECT_EQ(host.guideMessage, 2601);
    EXPECT_TRUE(store->mBubbleClickToContinue);
    EXPECT_TRUE(store->mHatchOpen);
    // There is no 2602, so this click ends the talk, and GuideStopTalking sets the message back to
    // -1.
    click(400, 60);
    EXPECT_FALSE(store->mBubbleClickToContinue);
    EXPECT_EQ(host.guideMessage, -1);
    EXPECT_TRUE(store->mBackButton->disabled);
    // The hatch timer runs for at most 150 updates, so the limit ends the loop even if the timer
    // were stuck.
    for (int i = 0; i < 150 && store->mHatchTimer > 0; ++i)
        frame();
    EXPECT_EQ(store->mHatchTimer, 0);
    for (NewYarvButton* button : {store->mBackButton.get(), store->mPrevButton.get(), store->mNextButton.get()})
    {
        SCOPED_TRACE(button->id);
        EXPECT_FALSE(button->disabled);
        EXPECT_TRUE(button->mouseVisible);
    }

    // Each button's picture lands after the store's background, at the button's place.
    TestSupport::RecordingImage screen(800, 600);
    manager.image = &screen;
    // Marks everything for redrawing, so the recording holds the whole screen and not just the
    // parts that changed.
    manager.MarkAllDirty();
    ASSERT_TRUE(manager.DrawScreen());
    // The recording image is local to this test while the manager belongs to the app, so the
    // pointer must not stay behind.
    manager.image = nullptr;
    // Gives the position of the first drawing call that uses the image, or -1 if it was not drawn.
    // As the background is at 0 or later, a missing button fails the comparison below.
    auto drawnAt = [&](const Tavo::Image* image) {
        for (size_t i = 0; i < screen.calls.size(); ++i)
        {
            if (screen.calls[i].source == image)
                return int(i);
        }
        return -1;
    };
    const int background = drawnAt(IMAGE_STORE_BACKGROUND);
    ASSERT_GE(background, 0);
    for (const Tavo::MemoryImage* image : {back, prev, next})
        EXPECT_GT(drawnAt(image), background);
    // Keeps the index valid when the picture was not drawn; the check above has already reported
    // that.
    const TestSupport::RecordingImage::Call& nextDraw = screen.calls[size_t(std::max(drawnAt(next), 0))];
    EXPECT_EQ(nextDraw.rect.x, store->mNextButton->x);
    EXPECT_EQ(nextDraw.rect.y, store->mNextButton->y);

    // The next button turns the page; the back button closes the store.
    click(store->mNextButton->x + 25, store->mNextButton->y + 25);
    EXPECT_EQ(store->mPage, 1);
    // Waits out the 50 updates of the page turn, which hold the buttons back, before the back
    // button is clicked.
    for (int i = 0; i < 50 && store->mHatchTimer > 0; ++i)
        frame();
    click(store->mBackButton->x + 60, store->mBackButton->y + 20);
    EXPECT_EQ(store->result, StoreScreen::kClosedResult);
    // The manager was given a plain pointer, so the store has to leave it before the unique_ptr
    // deletes the screen.
    manager.RemoveBaseModal(store.get());
    manager.RemoveWidget(store.get());
}

} // namespace
