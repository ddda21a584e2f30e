/*
 * Drives the seed chooser and its imitater dialog through clicks, button calls and counted
 * updates, on boards that the application builds itself. The usual path is to make a board on some
 * level, raise its chooser as the intro would, pick packets, let their flights land, and press
 * start with the warnings answered by a loop step. Results are read from the chooser's seed
 * records, the board's seed bank, the cut scene's time and the recorded sounds. The profile's
 * level, purchases and finished count decide which seeds and buttons exist, so the tests set them
 * before the chooser they concern is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/services/music_player.h"
#include "game/app/yarv_seed_chooser_host.h"
#include "game/screens/imitater_dialog.h"
#include "game/services/game_button.h"
#include "game/screens/new_options_dialog.h"
#include "game/screens/seed_chooser.h"
#include "game/services/tool_tip.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/game/screens/seed_chooser_fixture.h"
#include "tests/support/recording_music.h"

namespace
{
using TestSupport::SeedChooserFixture;

// Adds the checks shared by the chooser tests: counting sounds, reading the bank by slot, and
// comparing a record with its slot.
class SeedChooserTest : public SeedChooserFixture
{
protected:
    // Counts from the start of the test, since nothing here clears the samples; a test that wants
    // a difference has to note the count beforehand.
    int CountSamples(int sound) const { return int(std::count(app.samples.begin(), app.samples.end(), sound)); }

    // The bank from left to right, one entry for each packet slot, with -1 where no owned seed
    // stands. It needs a live board, as the slot count comes from the board's bank.
    std::vector<int32_t> BankSeeds(const SeedChooserScreen& chooser) const
    {
        std::vector<int32_t> seeds;
        for (int32_t slot = 0; slot < app.mBoard->mSeedBank->mNumPackets; ++slot)
            seeds.push_back(chooser.FindSeedInBank(slot));
        return seeds;
    }

    // A landed packet must agree in state, slot index and position. A record with the right index
    // but an unfinished position fails here.
    void ExpectAtSlot(const SeedChooserScreen& chooser, int32_t seed, int32_t slot)
    {
        int32_t x = 0;
        int32_t y = 0;
        chooser.GetBankSlotPosition(slot, x, y);
        const ChosenSeed& record = chooser.mChosenSeeds[seed];
        EXPECT_EQ(record.mSeedState, SEED_IN_BANK) << "seed " << seed;
        EXPECT_EQ(record.mSeedIndexInBank, slot) << "seed " << seed;
        EXPECT_EQ(record.mX, x) << "seed " << seed;
        EXPECT_EQ(record.mY, y) << "seed " << seed;
    }
};

TEST_F(SeedChooserTest, Construction_EveryOwnedSeedStandsInItsGridCellAndTheBankIsEmpty)
{
    // Level 19 is used by many tests here: it gives a bank of six slots, and the plants picked
    // below are owned.
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    EXPECT_EQ(chooser.mSeedsInBank, 0);
    EXPECT_TRUE(chooser.mStartButton->mDisabled);
    EXPECT_EQ(chooser.mChosenSeeds[IMITATER].mSeedState, SEED_PACKET_HIDDEN);
    EXPECT_TRUE(chooser.mImitaterButton->mHidden) << "the imitater is not bought";
    const ChosenSeed& squash = chooser.mChosenSeeds[SQUASH];
    EXPECT_EQ(squash.mSeedState, SEED_IN_CHOOSER);
    // The grid has eight columns 53 apart from x 22 and rows 73 apart from y 128. A seed's number
    // gives its cell by remainder and quotient, whatever else is owned.
    EXPECT_EQ(squash.mX, 22 + 53 * (SQUASH % 8));
    EXPECT_EQ(squash.mY, 128 + 73 * (SQUASH / 8));
    EXPECT_TRUE(chooser.mStoreButton->mHidden) << "level 19 has no store yet";
    EXPECT_FALSE(chooser.mAlmanacButton->mHidden);
    EXPECT_TRUE(chooser.mViewZiroButton->mHidden) << "only between survival stages";
}

TEST_F(SeedChooserTest, Flights_APickLandsInTheNextBankSlotAfter25Updates)
{
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    int32_t startX = chooser.mChosenSeeds[PEASHOOTER].mX;
    ClickSeed(chooser, PEASHOOTER);
    EXPECT_EQ(CountSamples(kTap), 1);
    // The bank count rises at the click and not at the landing, which is how a following pick
    // knows its slot. The flight count covers the packets still on the way.
    EXPECT_EQ(chooser.mSeedsInBank, 1);
    EXPECT_EQ(chooser.mSeedsInFlight, 1);
    EXPECT_EQ(chooser.mChosenSeeds[PEASHOOTER].mSeedState, SEED_FLYING_TO_BANK);
    // 24 updates leave the packet flying and the next one lands it, which fixes the flight at
    // exactly 25.
    Updates(chooser, 24);
    EXPECT_EQ(chooser.mChosenSeeds[PEASHOOTER].mSeedState, SEED_FLYING_TO_BANK);
    EXPECT_NE(chooser.mChosenSeeds[PEASHOOTER].mX, startX) << "it moves on the way";
    Updates(chooser, 1);
    ExpectAtSlot(chooser, PEASHOOTER, 0);
    EXPECT_EQ(chooser.mSeedsInFlight, 0);

    ClickSeed(chooser, SUNFLOWER);
    Updates(chooser, 25);
    ExpectAtSlot(chooser, SUNFLOWER, 1);
}

TEST_F(SeedChooserTest, Flights_RemovingSlotOneOfAFullBankSlidesTheLaterPacketsLeftIn15Updates)
{
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    ASSERT_EQ(app.mBoard->mSeedBank->mNumPackets, 6);
    // Fills slots 0 to 5 in this order, so the sunflower stands in slot 1 with four packets behind
    // it.
    Pick(chooser, {PEASHOOTER, SUNFLOWER, CHERRY_BOMB, WALL_NUT, POTATO_MINE, SNOW_PEA});
    EXPECT_FALSE(chooser.mStartButton->mDisabled) << "enabled once the bank is full";

    ClickSeed(chooser, SUNFLOWER);
    EXPECT_TRUE(chooser.mStartButton->mDisabled) << "grey at once";
    EXPECT_EQ(chooser.mSeedsInBank, 5);
    // Four packets slide from slots 2 to 5 into slots 1 to 4, and the sunflower flies home: 4 + 1
    // = 5 flights.
    EXPECT_EQ(chooser.mSeedsInFlight, 5);
    EXPECT_EQ(chooser.mChosenSeeds[SUNFLOWER].mSeedState, SEED_FLYING_TO_CHOOSER);
    // The slide takes 15 updates and the way home 25, both from the same click. After 14 + 1 the
    // slid packets stand in their slots, and another 10 bring the sunflower back.
    Updates(chooser, 14);
    EXPECT_EQ(chooser.mChosenSeeds[SNOW_PEA].mSeedState, SEED_FLYING_TO_BANK);
    Updates(chooser, 1);
    const std::array<int32_t, 4> shifted = {CHERRY_BOMB, WALL_NUT, POTATO_MINE, SNOW_PEA};
    for (size_t i = 0; i < shifted.size(); ++i)
        ExpectAtSlot(chooser, shifted[i], int32_t(i) + 1);
    EXPECT_EQ(chooser.mChosenSeeds[SUNFLOWER].mSeedState, SEED_FLYING_TO_CHOOSER);
    Updates(chooser, 10);
    const ChosenSeed& home = chooser.mChosenSeeds[SUNFLOWER];
    EXPECT_EQ(home.mSeedState, SEED_IN_CHOOSER);
    // Column 1 of the first row: 22 + 53 * 1 = 75.
    EXPECT_EQ(home.mX, 22 + 53);
    EXPECT_EQ(home.mY, 128);
    EXPECT_TRUE(chooser.mStartButton->mDisabled);
    Pick(chooser, {CHOMPER});
    // With five packets left in slots 0 to 4, the next pick takes slot 5 and the full bank enables
    // the start again.
    ExpectAtSlot(chooser, CHOMPER, 5);
    EXPECT_FALSE(chooser.mStartButton->mDisabled);
}

TEST_F(SeedChooserTest, Flights_RemovingSlotZeroWithThreeChosenShiftsOnlyTheChosenOnes)
{
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    Pick(chooser, {PEASHOOTER, SUNFLOWER, CHERRY_BOMB});
    ClickSeed(chooser, PEASHOOTER);
    EXPECT_EQ(chooser.mSeedsInFlight, 3) << "two slide, one goes home; empty slots move nothing";
    // 25 updates cover the longer of the two flights, so the slides are over as well.
    Updates(chooser, 25);
    EXPECT_EQ(BankSeeds(chooser), (std::vector<int32_t>{SUNFLOWER, CHERRY_BOMB, -1, -1, -1, -1}));
    EXPECT_EQ(chooser.mChosenSeeds[PEASHOOTER].mSeedState, SEED_IN_CHOOSER);
}

TEST_F(SeedChooserTest, Flights_AClickLandsEveryFlightBeforeItActs)
{
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    ClickSeed(chooser, PEASHOOTER);
    Updates(chooser, 3);
    int32_t slotX = 0;
    int32_t slotY = 0;
    // The test clicks where the packet is going, not where it is. Three updates into its flight it
    // is found there only because the click first lands it in slot 0; the same click then sends it
    // back, which leaves the bank count at 0.
    chooser.GetBankSlotPosition(0, slotX, slotY);
    // The packet is still near the grid; the click lands it, then finds it in the bank.
    Click(chooser, slotX + 25, slotY + 35);
    EXPECT_EQ(chooser.mChosenSeeds[PEASHOOTER].mSeedState, SEED_FLYING_TO_CHOOSER);
    EXPECT_EQ(chooser.mSeedsInBank, 0);
}

TEST_F(SeedChooserTest, Flights_AFullBankRefusesMorePacketsAndAFlyingPacketIgnoresClicks)
{
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    Pick(chooser, {PEASHOOTER, SUNFLOWER, CHERRY_BOMB, WALL_NUT, POTATO_MINE, SNOW_PEA});
    // Noted after the six picks, so the comparison shows that the refused seventh packet makes no
    // sound.
    const int taps = CountSamples(kTap);
    ClickSeed(chooser, CHOMPER);
    EXPECT_EQ(chooser.mChosenSeeds[CHOMPER].mSeedState, SEED_IN_CHOOSER);
    EXPECT_EQ(CountSamples(kTap), taps);
}

TEST_F(SeedChooserTest, Start_DoesNothingWhileThePlayerOwnsFewerTypesThanTheBankHasSlots)
{
    Board& board = NewAdventureBoard(19);
    SeedChooserScreen& chooser = Raise(board);
    Pick(chooser, {PEASHOOTER, SUNFLOWER, CHERRY_BOMB, WALL_NUT, POTATO_MINE, SNOW_PEA});
    // One slot more than the player has types, so the bank could never be filled. The handler is
    // called directly, and neither a warning nor a close may follow.
    board.mSeedBank->mNumPackets = app.GetUnlockedSeedCount() + 1;
    AnswerWarnings(kYes);
    chooser.ButtonDepress(SEED_CHOOSER_BUTTON_START);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(board.mCutScene->mSeedChoosing) << "the chooser stays open";
    // The loop step answers any chooser warning for as long as it is set, so it is taken off once
    // the start has been tried.
    app.loopStep = nullptr;
}

TEST_F(SeedChooserTest, Buttons_IgnoredWhilePacketsFly)
{
    Board& board = NewAdventureBoard(19);
    SeedChooserScreen& chooser = Raise(board);
    Pick(chooser, {PEASHOOTER, SUNFLOWER, CHERRY_BOMB, WALL_NUT, POTATO_MINE});
    // This sixth pick fills the bank by count, but it is still in the air because no updates
    // follow. The flight alone must hold back both buttons.
    ClickSeed(chooser, SNOW_PEA);
    chooser.ButtonDepress(SEED_CHOOSER_BUTTON_START);
    EXPECT_TRUE(board.mCutScene->mSeedChoosing);
    chooser.ButtonDepress(SEED_CHOOSER_BUTTON_VIEW_ZIRO);
    EXPECT_EQ(chooser.mViewZiro, 0);
}

TEST_F(SeedChooserTest, Rows_TheSixthRowOpensForTheGatlingPeaOrTheUpgradesButNotForSpikerockOrCobAlone)
{
    struct Case
    {
        const char* name;
        int32_t purchase;
        bool sixRows;
    };
    const Case cases[] = {{"nothing bought", -1, false},         {"gatling pea", 0, true},
                          {"twin sunflower", 1, true},           {"gold magnet", 5, true},
                          {"spikerock only", 6, false},          {"cob cannon only", 7, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Purchases live in the profile and outlast the board, so each row begins by clearing
        // those of the row before.
        std::fill(std::begin(profile->mPurchases), std::end(profile->mPurchases), 0);
        if (c.purchase >= 0)
            profile->mPurchases[c.purchase] = 1;
        SeedChooserScreen& chooser = ChooserOnLevel(19);
        EXPECT_EQ(chooser.HasSixRows(), c.sixRows);
        int32_t x = 0;
        int32_t y = 0;
        // The puff-shroom opens the second row, so its position shows the row spacing: y 123 + 70
        // = 193 with six rows, which are packed closer, and 128 + 73 = 201 otherwise.
        chooser.GetSeedPositionInChooser(PUFF_SHROOM, x, y);
        EXPECT_EQ(x, 22);
        EXPECT_EQ(y, c.sixRows ? 123 + 70 : 128 + 73);
        app.KillBoard();
    }
}

// The reasons are separate bits that can be set together. A sea-shroom on a day lawn gets 1 | 2 =
// 3, for being nocturnal and for lacking water, and the nocturnal text wins. A chosen coffee bean
// removes bit 1 only, which leaves 2 and the general text.
TEST_F(SeedChooserTest, NotRecommended_BitsByBackgroundSeedAndCoffeeBean)
{
    struct Case
    {
        BackgroundType background;
        int32_t seed;
        bool coffeeChosen;
        int32_t bits;
        const char* warning;
    };
    const Case cases[] = {
        {BACKGROUND_DAY, FUME_SHROOM, false, 1, "NOCTURNAL_WARNING"},
        {BACKGROUND_DAY, FUME_SHROOM, true, 0, ""},
        {BACKGROUND_NIGHT, FUME_SHROOM, false, 0, ""},
        {BACKGROUND_DAY, SEA_SHROOM, false, 1 | 2, "NOCTURNAL_WARNING"},
        {BACKGROUND_DAY, SEA_SHROOM, true, 2, "NOT_RECOMMENDED_FOR_LEVEL"},
        {BACKGROUND_FOG, SEA_SHROOM, false, 0, ""},
        {BACKGROUND_DAY, LILY_PAD, false, 2, "NOT_RECOMMENDED_FOR_LEVEL"},
        {BACKGROUND_POOL, LILY_PAD, false, 0, ""},
        {BACKGROUND_DAY, GRAVE_BUSTER, false, 4, "NOT_RECOMMENDED_FOR_LEVEL"},
        {BACKGROUND_NIGHT, GRAVE_BUSTER, false, 0, ""},
        {BACKGROUND_DAY, PLANTERN, false, 8, "NOT_RECOMMENDED_FOR_LEVEL"},
        {BACKGROUND_DAY, FLOWER_POT, false, 16, "NOT_RECOMMENDED_FOR_LEVEL"},
        {BACKGROUND_ROOF, FLOWER_POT, false, 0, ""},
        {BACKGROUND_ROOF, SPIKEWEED, false, 32, "NOT_RECOMMENDED_FOR_LEVEL"},
        {BACKGROUND_NIGHT_ROOF, SPIKEWEED, false, 32 | 0, "NOT_RECOMMENDED_FOR_LEVEL"},
        {BACKGROUND_NIGHT, COFFEE_BEAN, false, 128, "NOT_RECOMMENDED_FOR_LEVEL"},
        {BACKGROUND_DAY, COFFEE_BEAN, false, 0, ""},
    };
    // Late enough for the player to own every seed in the table, as the check in the loop
    // confirms. One chooser serves all rows, and only the background and the coffee bean's state
    // change.
    SeedChooserScreen& chooser = ChooserOnLevel(45);
    Board& board = *app.mBoard;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "background " << c.background << " seed " << c.seed << " coffee "
                                        << c.coffeeChosen);
        board.mBackground = c.background;
        ChosenSeed& coffee = chooser.mChosenSeeds[COFFEE_BEAN];
        // Only the record's state is written. The bank count stays as it was, so the rows do not
        // fill the bank.
        coffee.mSeedState = c.coffeeChosen ? SEED_IN_BANK : SEED_IN_CHOOSER;
        EXPECT_EQ(chooser.SeedNotRecommended(c.seed), c.bits);

        ASSERT_TRUE(app.HasSeedType(c.seed));
        // Neighbouring rows can share a seed, so the old value is cleared to prove that this
        // update set it again.
        chooser.mToolTipSeed = -1;
        const ChosenSeed& record = chooser.mChosenSeeds[c.seed];
        // Only the pointer is moved, without a click: the chooser looks for the packet under the
        // pointer in its update.
        Point(record.mX + 10, record.mY + 10);
        chooser.Update();
        EXPECT_TRUE(chooser.mToolTip->mVisible);
        EXPECT_EQ(chooser.mToolTipSeed, c.seed);
        EXPECT_EQ(chooser.mToolTip->mWarningText, c.warning);
        // The tip stands 70 pixels below the packet's top edge, which is the height of a packet.
        EXPECT_EQ(chooser.mToolTip->mY, record.mY + 70);
    }
}

TEST_F(SeedChooserTest, LastStand_SunSeedsAreGreyRefusedAndRaiseNoSunWarning)
{
    profile->mLevel = 50;
    // An adventure finished once, at level 50, so that the sunflower is owned and only the mode
    // can forbid it.
    profile->FinishedAdventure() = 1;
    Board& board = NewBoard(GAMEMODE_LAST_STAND);
    SeedChooserScreen& chooser = Raise(board);
    EXPECT_TRUE(chooser.IsSeedForbidden(SUNFLOWER));
    ClickSeed(chooser, SUNFLOWER);
    EXPECT_EQ(chooser.mChosenSeeds[SUNFLOWER].mSeedState, SEED_IN_CHOOSER);
    EXPECT_EQ(chooser.mSeedsInBank, 0);
    const ChosenSeed& sunflower = chooser.mChosenSeeds[SUNFLOWER];
    Point(sunflower.mX + 5, sunflower.mY + 5);
    chooser.Update();
    EXPECT_EQ(chooser.mToolTip->mWarningText, "NOT_ALLOWED_ON_THIS_LEVEL");
    EXPECT_EQ(app.cursorNumber, 0) << "the arrow over a forbidden packet";

    Pick(chooser, {PEASHOOTER, CHERRY_BOMB, WALL_NUT, POTATO_MINE, SNOW_PEA, CHOMPER});
    // Fills what is left of the bank one seed at a time. A refused seed does not raise the count,
    // so the loop just goes on to the next.
    for (int32_t seed = REPEATER; chooser.mSeedsInBank < board.mSeedBank->mNumPackets; ++seed)
        Pick(chooser, {seed});
    AnswerWarnings(kYes);
    chooser.ButtonDepress(SEED_CHOOSER_BUTTON_START);
    app.loopStep = nullptr;
    // Other warnings may come up and are answered with yes. Only the one about missing sun must be
    // absent, since sun plants are forbidden here.
    EXPECT_TRUE(std::find(warnings.begin(), warnings.end(), "SEED_CHOOSER_SUN_WARNING") == warnings.end());
    EXPECT_FALSE(board.mCutScene->mSeedChoosing);
}

// One row of the warning table: the board to make, the seeds put into its bank, and the texts
// expected in the order shown. A background of -1 keeps the one the level brings.
struct WarningCase
{
    const char* name;
    GameMode mode;
    int32_t level;
    int32_t finished;
    int32_t background;
    std::vector<int32_t> chosen;
    bool balloon;
    std::vector<std::string> warnings;
};

class SeedChooserWarningTest : public SeedChooserTest
{
};

TEST_F(SeedChooserWarningTest, Start_RaisesTheWarningsInOrderAndYesStartsTheLevel)
{
    // The first visit to a level can word things differently from later ones: missing water plants
    // bring the lily warning on level 21 and the pool warning on level 22. The first row shows two
    // warnings, where the second appears only because the first was answered with yes.
    const WarningCase cases[] = {
        {"first level 11 without puff or sun", GAMEMODE_ADVENTURE, 11, 0, -1, {PEASHOOTER}, false,
         {"SEED_CHOOSER_PUFFSHROOM_WARNING", "SEED_CHOOSER_NIGHT_SUN_WARNING"}},
        {"first level 11 with both", GAMEMODE_ADVENTURE, 11, 0, -1, {PUFF_SHROOM, SUNFLOWER}, false, {}},
        {"level 12 without sun", GAMEMODE_ADVENTURE, 12, 0, -1, {PEASHOOTER}, false, {"SEED_CHOOSER_SUN_WARNING"}},
        {"sun-shroom counts as sun", GAMEMODE_ADVENTURE, 12, 0, -1, {SUN_SHROOM}, false, {}},
        {"first level 21 without water plants", GAMEMODE_ADVENTURE, 21, 0, BACKGROUND_POOL, {SUNFLOWER}, false,
         {"SEED_CHOOSER_LILY_WARNING"}},
        {"pool after level 21", GAMEMODE_ADVENTURE, 22, 0, BACKGROUND_POOL, {SUNFLOWER}, false,
         {"SEED_CHOOSER_POOL_WARNING"}},
        {"tangle kelp is enough", GAMEMODE_ADVENTURE, 22, 0, BACKGROUND_POOL, {SUNFLOWER, TANGLE_KELP}, false, {}},
        {"roof without a pot", GAMEMODE_ADVENTURE, 45, 0, BACKGROUND_ROOF, {SUNFLOWER}, false,
         {"SEED_CHOOSER_ROOF_WARNING"}},
        {"balloons without a flyer defence", GAMEMODE_ADVENTURE, 19, 0, BACKGROUND_DAY, {SUNFLOWER}, true,
         {"SEED_CHOOSER_FLYER_WARNING"}},
        {"a blover answers balloons", GAMEMODE_ADVENTURE, 30, 0, BACKGROUND_DAY, {SUNFLOWER, BLOVER}, true, {}},
        {"gatling without repeater", GAMEMODE_ADVENTURE, 19, 0, BACKGROUND_DAY, {SUNFLOWER, GATLING_PEA}, false,
         {"Gatling needs Repeater"}},
        {"gatling with repeater", GAMEMODE_ADVENTURE, 19, 0, BACKGROUND_DAY, {SUNFLOWER, GATLING_PEA, REPEATER},
         false, {}},
        {"survival skips upgrades", GAMEMODE_SURVIVAL_DAY_NORMAL, 20, 1, BACKGROUND_DAY,
         {SUNFLOWER, GATLING_PEA}, false, {}},
        {"wall-nut art", GAMEMODE_ART_CHALLENGE_WALL_NUT, 20, 1, BACKGROUND_DAY, {SUNFLOWER}, false,
         {"SEED_CHOOSER_ART_WALLNUT_WARNING"}},
    };
    // Replaces the fixture's keys by readable names, so the upgrade text "{UPGRADE_TO} needs
    // {UPGRADE_FROM}" becomes "Gatling needs Repeater" and shows that both places are filled the
    // right way round.
    app.SetString("GATLING_PEA", "Gatling");
    app.SetString("REPEATER", "Repeater");
    // Purchase 0 is the gatling pea, which the upgrade rows need to be owned.
    profile->mPurchases[0] = 1;
    for (const WarningCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        profile->mLevel = c.level;
        profile->FinishedAdventure() = c.finished;
        Board& board = NewBoard(c.mode);
        SeedChooserScreen& chooser = Raise(board);
        if (c.background >= 0)
            board.mBackground = BackgroundType(c.background);
        // The board's own waves are replaced by one wave with one zombie, so balloons are
        // announced in the rows that ask for them and in no others.
        board.mNumWaves = 1;
        board.mWaves[0][0] = c.balloon ? BALLOON_ZOMBIE : 0;
        board.mWaves[0][1] = -1;
        // Puts the records into the bank directly, which saves the flights and allows banks of one
        // or two packets.
        for (int32_t seed : c.chosen)
            PutInBank(chooser, seed);
        warnings.clear();
        AnswerWarnings(kYes);
        // The bank is far from full, so the start handler is called itself instead of going
        // through the button.
        chooser.OnStartButton();
        app.loopStep = nullptr;
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_FALSE(board.mCutScene->mSeedChoosing) << "every yes leads to the start";
        app.KillBoard();
    }
}

TEST_F(SeedChooserWarningTest, Start_NoKeepsThePacketsAndAskesAgainFromTheFirst)
{
    profile->mLevel = 11;
    Board& board = NewAdventureBoard(11);
    SeedChooserScreen& chooser = Raise(board);
    Pick(chooser, {PEASHOOTER, CHERRY_BOMB});
    // The slots before the refusal, for the comparison that a no changes nothing in the bank.
    const std::vector<int32_t> before = BankSeeds(chooser);
    AnswerWarnings(kNo);
    chooser.OnStartButton();
    // Level 11 with these picks would raise two warnings. The no to the first ends the start, so
    // the second is never shown.
    EXPECT_EQ(warnings, (std::vector<std::string>{"SEED_CHOOSER_PUFFSHROOM_WARNING"}));
    EXPECT_TRUE(board.mCutScene->mSeedChoosing);
    EXPECT_EQ(BankSeeds(chooser), before);
    warnings.clear();
    // The answer is still no. The same first text again shows that the refusal was not remembered
    // and the checks start over.
    chooser.OnStartButton();
    app.loopStep = nullptr;
    EXPECT_EQ(warnings, (std::vector<std::string>{"SEED_CHOOSER_PUFFSHROOM_WARNING"}));
}

// On a level replayed after the adventure is finished, three packets are in the bank before the
// player picks any. The same profile and level give the same three each time.
TEST_F(SeedChooserTest, GuidePicks_ThreePacketsTheSameOnEveryReplayThatCannotBeSentBack)
{
    std::vector<std::vector<int32_t>> picks;
    for (int run = 0; run < 2; ++run)
    {
        SeedChooserScreen& chooser = ChooserOnLevel(12, 1);
        picks.push_back({chooser.FindSeedInBank(0), chooser.FindSeedInBank(1), chooser.FindSeedInBank(2)});
        EXPECT_EQ(chooser.mSeedsInBank, 3);
        for (int32_t seed : picks.back())
        {
            // This has to stop the test, because -1, an empty slot, would index in front of the
            // records on the next line.
            ASSERT_GE(seed, 0);
            EXPECT_TRUE(chooser.mChosenSeeds[seed].mGuidePicked);
            EXPECT_EQ(chooser.SeedNotRecommended(seed), 0);
            // The guide takes no upgrade plants: the picks stay below the gatling pea in the seed
            // numbering.
            EXPECT_LT(seed, GATLING_PEA);
        }
        app.KillBoard();
    }
    EXPECT_EQ(picks[0], picks[1]);

    SeedChooserScreen& chooser = ChooserOnLevel(12, 1);
    const int32_t guideSeed = chooser.FindSeedInBank(1);
    // The click is refused: a buzzer sounds, the packet stays in its slot and the tip's warning
    // starts to blink.
    ClickSeed(chooser, guideSeed);
    EXPECT_EQ(CountSamples(kBuzzer), 1);
    EXPECT_EQ(chooser.mToolTip->mWarningFlashCounter, SeedChooserScreen::kGuideWarningBlink);
    EXPECT_EQ(chooser.mChosenSeeds[guideSeed].mSeedState, SEED_IN_BANK);
    const ChosenSeed& record = chooser.mChosenSeeds[guideSeed];
    Point(record.mX + 5, record.mY + 5);
    chooser.Update();
    EXPECT_EQ(chooser.mToolTip->mWarningText, "ZIZID_VURI_WANTS");
    // One update has counted the blink down by one and has also set the text for the packet under
    // the pointer.
    EXPECT_EQ(chooser.mToolTip->mWarningFlashCounter, SeedChooserScreen::kGuideWarningBlink - 1);
}

TEST_F(SeedChooserTest, GuidePicks_ASeedSumOfZeroPicksAsTheSeed4357)
{
    // The generator's seed is profile id + level seed + finished x 101 + level.
    const uint32_t base = profile->mId + 101u + 12u;
    std::vector<std::vector<int32_t>> picks;
    for (uint32_t sum : {0u, 4357u})
    {
        // The subtraction is unsigned and may wrap, which does no harm: adding the base back wraps
        // the sum round to exactly 0 or 4357. Equal picks then show that 0 is replaced by 4357.
        app.mLevelSeed = int32_t(sum - base);
        SeedChooserScreen& chooser = ChooserOnLevel(12, 1);
        picks.push_back(BankSeeds(chooser));
        app.KillBoard();
    }
    EXPECT_EQ(picks[0], picks[1]);
}

TEST_F(SeedChooserTest, GuidePicks_StopWhenNoCandidateIsLeft)
{
    ChooserOnLevel(12, 1);
    // A player who owns a single plant: only one candidate for three picks.
    profile->FinishedAdventure() = 0;
    // Lowered before the second chooser is built below, so that its construction already sees a
    // first play-through with one plant.
    profile->mLevel = 1;
    ASSERT_EQ(app.GetUnlockedSeedCount(), 1);
    SeedChooserScreen fresh(*app.mSeedChooserHost);
    EXPECT_EQ(fresh.mSeedsInBank, 0) << "no guide on a first play-through";
    // Called by hand, because the constructor makes no guide picks here. The first pick takes the
    // peashooter, and with no candidate left the picking must end with one packet instead of
    // searching on.
    fresh.GuidePickSeeds();
    EXPECT_EQ(fresh.mSeedsInBank, 1);
    EXPECT_EQ(fresh.FindSeedInBank(0), PEASHOOTER);
    EXPECT_EQ(fresh.FindSeedInBank(1), -1);
}

TEST_F(SeedChooserTest, Close_FillsTheBankAndLetsTheIntroGoOn)
{
    Board& board = NewAdventureBoard(19);
    SeedChooserScreen& chooser = Raise(board);
    // The snow pea comes first and the repeater last, so the slots are seen to follow the order of
    // picking and not the seeds' numbers.
    Pick(chooser, {SNOW_PEA, PEASHOOTER, SUNFLOWER, CHERRY_BOMB, WALL_NUT, REPEATER});
    chooser.CloseSeedChooser();
    const std::array<int32_t, 6> expected = {SNOW_PEA, PEASHOOTER, SUNFLOWER, CHERRY_BOMB, WALL_NUT, REPEATER};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(board.mSeedBank->mSeedPackets[i].mSeedType, expected[i]);
        EXPECT_EQ(board.mSeedBank->mSeedPackets[i].mImitaterType, -1);
    }
    EXPECT_FALSE(board.mCutScene->mSeedChoosing);
    // The intro was held at 4250 after the guide time. Closing moves it on to 4260, past the point
    // where it waits.
    EXPECT_EQ(board.mCutScene->mCutsceneTime, board.mCutScene->mGuideTime + 4260);
    EXPECT_FALSE(chooser.mouseVisible);
    // The chooser gives up both the mouse and the focus, so the keys reach the board again.
    EXPECT_EQ(app.widgetManager->focusWidget, &board);
}

TEST_F(SeedChooserTest, Close_TheImitaterCarriesItsCopyAndACarriedPacketGoesOnRecharging)
{
    // Purchase 8 is the imitater.
    profile->mPurchases[8] = 1;
    Board& board = NewAdventureBoard(19);
    SeedChooserScreen& chooser = Raise(board);
    for (int32_t seed : {PEASHOOTER, SUNFLOWER, CHERRY_BOMB, WALL_NUT, POTATO_MINE})
        PutInBank(chooser, seed);
    // The imitater lands in slot 5, behind the five packets put in above. The packet needs both
    // types: its own and the one it copies.
    PutInBank(chooser, IMITATER, SQUASH);
    ChosenSeed& cherry = chooser.mChosenSeeds[CHERRY_BOMB];
    // The recharge is written on the chooser's record, as if the packet had come from an earlier
    // stage; the cherry bomb stands in slot 2.
    cherry.mRefreshing = true;
    cherry.mRefreshCounter = 1234;
    chooser.CloseSeedChooser();
    const SeedPacket& imitater = board.mSeedBank->mSeedPackets[5];
    EXPECT_EQ(imitater.mSeedType, IMITATER);
    EXPECT_EQ(imitater.mImitaterType, SQUASH);
    const SeedPacket& carried = board.mSeedBank->mSeedPackets[2];
    EXPECT_TRUE(carried.mRefreshing);
    EXPECT_FALSE(carried.mActive);
    EXPECT_EQ(carried.mRefreshCounter, 1234);
    // The record holds only the counter. The full recharge time comes from the plant's definition.
    EXPECT_EQ(carried.mRefreshTime, FindPlantDefinition(CHERRY_BOMB)->mRefreshTime);
}

TEST_F(SeedChooserTest, Close_SeeingStarsWithoutOwningTheStarfruitLeavesSlotZeroEmpty)
{
    // Too early a level to own the starfruit, although the mode puts it into the bank.
    profile->mLevel = 19;
    Board& board = NewBoard(GAMEMODE_SEEING_STARS);
    SeedChooserScreen& chooser = Raise(board);
    ASSERT_FALSE(app.HasSeedType(STARFRUIT));
    EXPECT_EQ(chooser.mChosenSeeds[STARFRUIT].mSeedState, SEED_IN_BANK);
    // The unowned starfruit still counts as a chosen packet, so the first pick goes to slot 1 and
    // five picks fill the bank.
    EXPECT_EQ(chooser.mSeedsInBank, 1);
    EXPECT_EQ(chooser.FindSeedInBank(0), -1) << "an unowned record is no bank record";
    for (int32_t seed = PEASHOOTER; chooser.mSeedsInBank < board.mSeedBank->mNumPackets; ++seed)
        Pick(chooser, {seed});
    EXPECT_FALSE(chooser.mStartButton->mDisabled);
    ClickSeed(chooser, PEASHOOTER);
    Updates(chooser, 25);
    EXPECT_EQ(chooser.FindSeedInBank(0), -1);
    // The peashooter stood in slot 1 and the sunflower in slot 2. The slide skips slot 0, which
    // has no owned record to move.
    EXPECT_EQ(chooser.FindSeedInBank(1), SUNFLOWER) << "the packet after the removed one slid into its slot";
    Pick(chooser, {PEASHOOTER});
    chooser.CloseSeedChooser();
    // The slot is written from the seed found in it, and with none found it gets -1.
    EXPECT_EQ(board.mSeedBank->mSeedPackets[0].mSeedType, -1);
    EXPECT_EQ(board.mSeedBank->mSeedPackets[1].mSeedType, SUNFLOWER);
}

TEST_F(SeedChooserTest, SurvivalRepick_ARechargingPacketKeepsItsCounterAndEmptyPacketsAreSkipped)
{
    profile->mLevel = 50;
    profile->FinishedAdventure() = 1;
    Board& board = NewBoard(GAMEMODE_SURVIVAL_DAY_NORMAL);
    // A stage already survived, so the chooser opens between two stages instead of before the
    // first.
    board.mChallenge->mSurvivalStage = 1;
    SeedBank& bank = *board.mSeedBank;
    ASSERT_GE(bank.mNumPackets, 3);
    bank.mSeedPackets[0].mSeedType = SNOW_PEA;
    bank.mSeedPackets[0].mRefreshing = true;
    bank.mSeedPackets[0].mRefreshCounter = 321;
    // A slot the last stage left empty, and one of a type the chooser keeps no record of.
    bank.mSeedPackets[1].mSeedType = -1;
    bank.mSeedPackets[1].mRefreshing = true;
    bank.mSeedPackets[2].mSeedType = ZOMBIE_SEED_IMP;
    bank.mSeedPackets[2].mRefreshing = true;
    // Kept because showing the chooser sets the count to 0 here; the test puts it back so that
    // packets can be picked.
    const int32_t slots = bank.mNumPackets;
    app.ShowSeedChooserScreen();
    SeedChooserScreen& chooser = Raise(board);
    EXPECT_EQ(bank.mNumPackets, 0) << "the application sets the count again for the mode";
    bank.mNumPackets = slots;
    EXPECT_FALSE(chooser.mViewZiroButton->mHidden);
    EXPECT_TRUE(chooser.mChosenSeeds[SNOW_PEA].mRefreshing);
    EXPECT_EQ(chooser.mChosenSeeds[SNOW_PEA].mRefreshCounter, 321);
    // Counts over all records: had the empty slot or the zombie packet been carried over, some
    // second record would be recharging too.
    int32_t refreshing = 0;
    for (const ChosenSeed& seed : chooser.mChosenSeeds)
        refreshing += seed.mRefreshing ? 1 : 0;
    EXPECT_EQ(refreshing, 1);

    Pick(chooser, {SNOW_PEA});
    for (int32_t seed = PEASHOOTER; chooser.mSeedsInBank < slots; ++seed)
    {
        // A click on a chosen packet sends it back, so the snow pea in slot 0 has to be left out.
        if (!chooser.IsSeedChosen(seed))
            Pick(chooser, {seed});
    }
    chooser.CloseSeedChooser();
    EXPECT_EQ(bank.mSeedPackets[0].mSeedType, SNOW_PEA);
    EXPECT_TRUE(bank.mSeedPackets[0].mRefreshing);
    // Still 321 after all the updates of the picks: the recharge stands still while the chooser is
    // open.
    EXPECT_EQ(bank.mSeedPackets[0].mRefreshCounter, 321);
    // The mark left on the old empty slot must not pass to the packet that now fills it.
    EXPECT_FALSE(bank.mSeedPackets[1].mRefreshing);
}

TEST_F(SeedChooserTest, ViewZiro_HoldsUntilAClickAfterTheSlideAndShowsTheAdviceEachTime)
{
    Board& board = NewAdventureBoard(19);
    SeedChooserScreen& chooser = Raise(board);
    // The second round shows that the first left nothing behind: the advice has to be gone before
    // it can appear again.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        chooser.ButtonDepress(SEED_CHOOSER_BUTTON_VIEW_ZIRO);
        EXPECT_EQ(chooser.mViewZiro, 1);
        EXPECT_TRUE(chooser.mMenuButton->mDisabled);
        Updates(chooser, 60);
        Click(chooser, 400, 300);
        EXPECT_EQ(chooser.mViewZiroTimer, 60) << "a click during the slide does nothing";
        // The timer runs with the updates: 60 + 39 = 99 is one short of the advice, which appears
        // at 100.
        Updates(chooser, 39);
        EXPECT_NE(board.mAdviceShown, 62);
        Updates(chooser, 1);
        EXPECT_EQ(board.mAdviceShown, 62) << "shown at 100";
        // 100 + 200 would give 300, but the timer stops at 250 until the player does something.
        Updates(chooser, 200);
        EXPECT_EQ(chooser.mViewZiroTimer, 250) << "held without a click";
        EXPECT_EQ(chooser.y, SeedChooserScreen::kHiddenY);
        EXPECT_EQ(board.x, 0);
        Click(chooser, 400, 300);
        // The click moves the timer one past its stop, and from there the way back begins.
        EXPECT_EQ(chooser.mViewZiroTimer, 251);
        // 99 updates bring the chooser 513 pixels up from its hidden place with the view still on,
        // and the hundredth ends it.
        Updates(chooser, 99);
        EXPECT_NE(board.mAdviceShown, 62);
        EXPECT_EQ(chooser.y, SeedChooserScreen::kHiddenY - 513);
        EXPECT_EQ(chooser.mViewZiro, 1);
        Updates(chooser, 1);
        EXPECT_EQ(chooser.mViewZiro, 0);
        EXPECT_FALSE(chooser.mMenuButton->mDisabled);
    }
}

TEST_F(SeedChooserTest, ViewZiro_AKeyOrAClickOnTheBoardEndsTheHold)
{
    Board& board = NewAdventureBoard(19);
    SeedChooserScreen& chooser = Raise(board);
    chooser.ButtonDepress(SEED_CHOOSER_BUTTON_VIEW_ZIRO);
    // 150 is past the slide but short of the stop at 250. The key still counts and jumps the timer
    // straight to 251.
    Updates(chooser, 150);
    chooser.KeyDown(Tavo::kKeyEscape);
    EXPECT_EQ(chooser.mViewZiroTimer, 251);
    EXPECT_EQ(app.GetDialogCount(), 0) << "Escape ends the hold instead of opening a dialog";
    // The way back takes 100 updates, so after 200 the view is over and can be opened a second
    // time.
    Updates(chooser, 200);
    chooser.ButtonDepress(SEED_CHOOSER_BUTTON_VIEW_ZIRO);
    Updates(chooser, 150);
    // While the chooser is out of sight the click falls on the board, which has to hand it on.
    board.MouseDownDispatch(400, 300, 1);
    EXPECT_EQ(chooser.mViewZiroTimer, 251);
}

// A host whose store visit ends in a trip to the tree, which is what a true result asks for,
// without opening a store.
class GoToTreeHost : public YarvSeedChooserHost
{
public:
    using YarvSeedChooserHost::YarvSeedChooserHost;
    bool VisitStore() override { return true; }
};

TEST_F(SeedChooserTest, Nested_TheStoresTreeVisitKillsTheBoardAndStartsTheTree)
{
    // Put in place before the board, so that the chooser made with the board uses this host.
    app.mSeedChooserHost = std::make_unique<GoToTreeHost>(app);
    Board& board = NewAdventureBoard(30, 1);
    SeedChooserScreen& chooser = Raise(board);
    ASSERT_FALSE(chooser.mStoreButton->mHidden);
    // Buttons are ignored while packets fly, so any flight is ended before the click on the store.
    chooser.LandFlyingSeeds();
    const GameButton& store = *chooser.mStoreButton;
    Click(chooser, store.mX + 5, store.mY + 5);
    EXPECT_EQ(app.mGameMode, GAMEMODE_TREE_OF_WISDOM);
    ASSERT_NE(app.mBoard, nullptr);
    // The old chooser has been replaced in the middle of its own click, so only its address is
    // compared here.
    EXPECT_NE(app.mSeedChooserScreen, &chooser);
    // Run last, after the final use of the old chooser and board.
    app.ProcessSafeDeleteList();
}

// The store plays the menu's tune while it is open and leaves it playing; the player stays on the
// level.
class StoreVisitHost : public YarvSeedChooserHost
{
public:
    using YarvSeedChooserHost::YarvSeedChooserHost;
    // The title tune is left playing, so the chooser has to start its own again. False keeps the
    // player on the level.
    bool VisitStore() override
    {
        mApp.mMusicPlayer->StartTune(MUSIC_TUNE_TITLE_AND_MENU, GetTuneStartOrder(MUSIC_TUNE_TITLE_AND_MENU));
        return false;
    }
};

// Gives the music player an interface that records its calls, so the tests can look at tunes,
// volumes and stops.
class SeedChooserMusicTest : public SeedChooserTest
{
protected:
    TestSupport::RecordingMusicInterface music;
    NoBoardMusicHost musicHost;
};

// Back from the store the chooser's tune plays again as the player's own start plays it, so that the
// intro's fade after the chooser lowers it and stops it before play begins.
TEST_F(SeedChooserMusicTest, AfterTheStoreTheIntrosFadeStopsTheChoosersTune)
{
    music.AddSong(MUSIC_SONG_MAIN, "mo3");
    // The recording player has to be there before the board is made, since the intro starts its
    // tune while the board is being set up.
    app.mMusicPlayer = std::make_unique<MusicPlayer>(&music, &musicHost);
    app.mSeedChooserHost = std::make_unique<StoreVisitHost>(app);
    Board& board = NewAdventureBoard(30, 1);
    ASSERT_EQ(app.mMusicPlayer->mCurTune, MUSIC_TUNE_CHOOSE_SEEDS) << "the intro's own tune";
    SeedChooserScreen& chooser = Raise(board);
    chooser.LandFlyingSeeds();
    const GameButton& store = *chooser.mStoreButton;
    ASSERT_FALSE(store.mHidden);
    Click(chooser, store.mX + 5, store.mY + 5);
    // The visit left the same chooser in place, so the reference can be used further.
    ASSERT_EQ(app.mSeedChooserScreen, &chooser);
    EXPECT_EQ(app.mMusicPlayer->mCurTune, MUSIC_TUNE_CHOOSE_SEEDS);
    EXPECT_EQ(app.mMusicPlayer->mCurMainSong, MUSIC_SONG_MAIN);
    ASSERT_EQ(music.songs[MUSIC_SONG_MAIN].state, TestSupport::RecordingMusicInterface::State::kPlaying);

    for (int32_t seed = PEASHOOTER; chooser.mSeedsInBank < board.mSeedBank->mNumPackets; ++seed)
        Pick(chooser, {seed});
    AnswerWarnings(kYes);
    chooser.ButtonDepress(SEED_CHOOSER_BUTTON_START);
    app.loopStep = nullptr;
    ASSERT_FALSE(board.mCutScene->mSeedChoosing);

    // Drops the calls made so far, so that the volume and the stop found below belong to the rest
    // of the intro.
    music.TakeCalls();
    // The limit turns an intro that never ends into a failed check instead of an endless test.
    for (int update = 0; update < 3000 && app.mGameScene == SCENE_LEVEL_INTRO; ++update)
        Tick();
    ASSERT_EQ(app.mGameScene, SCENE_PLAYING);
    const std::vector<std::string> calls = music.TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetSongVolume(1, 0.5)"), calls.end())
        << "the fade lowers the tune on its way";
    EXPECT_NE(std::find(calls.begin(), calls.end(), "StopMusic(1)"), calls.end());
    // The level's own tune follows on the same song once play begins.
    EXPECT_NE(app.mMusicPlayer->mCurTune, MUSIC_TUNE_CHOOSE_SEEDS);
}

TEST_F(SeedChooserTest, Nested_AQuitOrAKilledChooserDuringAWarningEndsTheStart)
{
    struct Case
    {
        const char* name;
        bool quit;
    };
    for (const Case& c : {Case{"quit", true}, Case{"board killed", false}})
    {
        SCOPED_TRACE(c.name);
        app.mCloseRequested = false;
        Board& board = NewAdventureBoard(12);
        SeedChooserScreen& chooser = Raise(board);
        // A lone peashooter on level 12 raises exactly one warning, the one about sun. After a yes
        // nothing else would stand between the player and the start.
        PutInBank(chooser, PEASHOOTER);
        int steps = 0;
        // Runs while the warning is open, inside the start handler, and so pulls the ground from
        // under it before the answer comes.
        app.loopStep = [&]() {
            ++steps;
            if (app.GetDialog(DIALOG_CHOOSER_WARNING) == nullptr)
                return false;
            if (c.quit)
                app.mCloseRequested = true;
            else
                app.KillBoard();
            // Yes: only the handler's own check can stop the start now.
            app.GetDialog(DIALOG_CHOOSER_WARNING)->ButtonDepress(kYes);
            return false;
        };
        chooser.OnStartButton();
        app.loopStep = nullptr;
        EXPECT_EQ(steps, 1) << "one warning, then nothing more";
        // The board is gone in the other case, so its cut scene may be read only after the quit.
        if (c.quit)
        {
            EXPECT_TRUE(board.mCutScene->mSeedChoosing) << "the chooser did not close";
        }
        // The request would otherwise stay set for the next case, which has to fail for its own
        // reason.
        app.mCloseRequested = false;
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(SeedChooserTest, Intro_HoldsAtTheChooserAndGoesOnAfterTheStart)
{
    profile->mLevel = 8;
    Board& board = NewAdventureBoard(8);
    // Not raised by hand: here the intro itself has to bring the chooser up, so it starts below
    // the window and takes no mouse.
    SeedChooserScreen& chooser = Chooser();
    EXPECT_FALSE(chooser.mouseVisible);
    EXPECT_EQ(chooser.y, SeedChooserScreen::kHiddenY);
    const int32_t g = board.mCutScene->mGuideTime;
    ASSERT_TRUE(RunUntil(board, g + 4250));
    // 30 more ticks must not move the intro's time, which stands still at the chooser.
    Tick(30);
    EXPECT_EQ(Time(board), g + 4250) << "held while the player chooses";
    EXPECT_TRUE(board.mCutScene->mSeedChoosing);
    EXPECT_TRUE(chooser.mouseVisible);
    EXPECT_EQ(chooser.y, 0);
    EXPECT_EQ(app.widgetManager->focusWidget, &chooser);
    EXPECT_FALSE(chooser.mMenuButton->mHidden);

    const int32_t slots = board.mSeedBank->mNumPackets;
    // Seeds are tried from number 0 upwards, which puts the peashooter into slot 0.
    for (int32_t seed = 0; chooser.mSeedsInBank < slots; ++seed)
        Pick(chooser, {seed});
    AnswerWarnings(kYes);
    const GameButton& start = *chooser.mStartButton;
    Click(chooser, start.mX + 5, start.mY + 5);
    app.loopStep = nullptr;
    EXPECT_FALSE(board.mCutScene->mSeedChoosing);
    EXPECT_EQ(board.mSeedBank->mSeedPackets[0].mSeedType, PEASHOOTER);
    // 500 past the hold the chooser has slid out of sight again, and the intro's time is seen to
    // run on.
    ASSERT_TRUE(RunUntil(board, g + 4750));
    EXPECT_EQ(chooser.y, SeedChooserScreen::kHiddenY);
    for (int i = 0; i < 2000 && app.mGameScene == SCENE_LEVEL_INTRO; ++i)
        Tick();
    EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
    // The chooser is given up when play begins, so the reference above must not be used from here
    // on.
    EXPECT_EQ(app.mSeedChooserScreen, nullptr);
    app.ProcessSafeDeleteList();
}

TEST_F(SeedChooserTest, Escape_OpensTheOptionsOfALevel)
{
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    chooser.KeyDown(Tavo::kKeyEscape);
    // The cast checks two things at once: that a dialog is open under this id and that it is the
    // options dialog.
    auto* options = dynamic_cast<NewOptionsDialog*>(app.GetDialog(DIALOG_OPTIONS));
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->mFromMenu);
    EXPECT_EQ(app.GetDialog(DIALOG_LEAVE_GAME), nullptr);
}

} // namespace

namespace
{
// Opens the imitater dialog from the chooser's button and clicks its cells.
class ImitaterDialogTest : public SeedChooserFixture
{
protected:
    // The imitater's place among the profile's purchases; without it the button stays hidden.
    static constexpr int32_t kImitaterBought = 8;

    // Null when the click opens nothing, as with a full bank, so callers check the result first.
    ImitaterDialog* OpenDialog(SeedChooserScreen& chooser)
    {
        const GameButton& button = *chooser.mImitaterButton;
        Click(chooser, button.mX + 5, button.mY + 5);
        return static_cast<ImitaterDialog*>(app.GetDialog(DIALOG_IMITATER));
    }

    // Cells are placed relative to the dialog, and the dispatch takes such coordinates too, so the
    // dialog's own position is not added. The press alone makes the choice.
    void ClickCell(ImitaterDialog& dialog, int32_t seed)
    {
        int32_t x = 0;
        int32_t y = 0;
        dialog.GetCellPosition(seed, x, y);
        dialog.MouseDownDispatch(x + 10, y + 10, 1);
    }
};

TEST_F(ImitaterDialogTest, ACopyFliesToTheNextSlotAndSentBackItHidesAndFreesTheButton)
{
    profile->mPurchases[kImitaterBought] = 1;
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    EXPECT_FALSE(chooser.mImitaterButton->mHidden);
    EXPECT_FALSE(chooser.mImitaterButton->mDisabled);
    Pick(chooser, {PEASHOOTER, SUNFLOWER});

    ImitaterDialog* dialog = OpenDialog(chooser);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width, 500);
    EXPECT_EQ(dialog->height, 600);
    EXPECT_EQ(dialog->x, (800 - 500) / 2);
    ClickCell(*dialog, WALL_NUT);
    // A closed dialog is only marked for deletion, so the list is processed before the test asks
    // whether it is gone.
    app.ProcessSafeDeleteList();
    EXPECT_EQ(app.GetDialog(DIALOG_IMITATER), nullptr);
    // A reference into the chooser's records, so the checks below see each later change of state.
    const ChosenSeed& imitater = chooser.mChosenSeeds[IMITATER];
    EXPECT_EQ(imitater.mSeedState, SEED_FLYING_TO_BANK);
    EXPECT_EQ(imitater.mImitaterType, WALL_NUT);
    // The imitater has no cell in the chooser's grid, so its flight begins at the button.
    EXPECT_EQ(imitater.mStartX, chooser.mImitaterButton->mX) << "from the button";
    EXPECT_TRUE(chooser.mImitaterButton->mDisabled);
    Updates(chooser, 25);
    EXPECT_EQ(chooser.FindSeedInBank(2), IMITATER);
    // The copied type counts as chosen although the wall-nut's own packet was never picked.
    EXPECT_TRUE(chooser.IsSeedChosen(WALL_NUT));

    ClickSeed(chooser, IMITATER);
    Updates(chooser, 24);
    EXPECT_EQ(imitater.mSeedState, SEED_FLYING_TO_CHOOSER);
    Updates(chooser, 1);
    // On its way home the packet lands out of sight instead of in a cell, forgets what it copied
    // and frees the button for another choice.
    EXPECT_EQ(imitater.mSeedState, SEED_PACKET_HIDDEN);
    EXPECT_EQ(imitater.mImitaterType, -1);
    EXPECT_FALSE(chooser.mImitaterButton->mDisabled);
    EXPECT_EQ(chooser.SeedHitTest(imitater.mX + 5, imitater.mY + 5), -1) << "the hidden packet takes no click";
}

TEST_F(ImitaterDialogTest, UnownedTypesLeaveGapsAndAFullBankKeepsTheDialogShut)
{
    profile->mPurchases[kImitaterBought] = 1;
    SeedChooserScreen& chooser = ChooserOnLevel(19);
    ImitaterDialog* dialog = OpenDialog(chooser);
    ASSERT_NE(dialog, nullptr);
    const int32_t owned = app.GetUnlockedSeedCount();
    int32_t x = 0;
    int32_t y = 0;
    // Seeds are numbered from 0, so the number owned is also the number of the first type the
    // player lacks. A position can be worked out for it, but no hit.
    dialog->GetCellPosition(owned, x, y);
    EXPECT_EQ(dialog->SeedHitTest(x + 10, y + 10), -1) << "the first unowned type has no cell";
    dialog->GetCellPosition(owned - 1, x, y);
    // The first column lies at 250 - 210 = 40, with 51 between columns and 71 between rows, a
    // tighter grid than the chooser's.
    EXPECT_EQ(x, 250 + 51 * ((owned - 1) % 8) - 210);
    EXPECT_EQ(y, 112 + 71 * ((owned - 1) / 8));
    EXPECT_EQ(dialog->SeedHitTest(x + 10, y + 10), owned - 1);
    dialog->KeyDown(Tavo::kKeyEscape);
    app.ProcessSafeDeleteList();
    EXPECT_EQ(app.GetDialog(DIALOG_IMITATER), nullptr) << "Escape closes it";
    EXPECT_EQ(chooser.mChosenSeeds[IMITATER].mSeedState, SEED_PACKET_HIDDEN);

    Pick(chooser, {PEASHOOTER, SUNFLOWER, CHERRY_BOMB, WALL_NUT, POTATO_MINE, SNOW_PEA});
    EXPECT_EQ(OpenDialog(chooser), nullptr) << "the bank is full";
}

TEST_F(ImitaterDialogTest, TheLastStandRefusesTheSunflowerAndAKilledChooserOnlyClosesTheDialog)
{
    profile->mPurchases[kImitaterBought] = 1;
    profile->mLevel = 50;
    profile->FinishedAdventure() = 1;
    Board& board = NewBoard(GAMEMODE_LAST_STAND);
    SeedChooserScreen& chooser = Raise(board);
    ImitaterDialog* dialog = OpenDialog(chooser);
    ASSERT_NE(dialog, nullptr);
    ClickCell(*dialog, SUNFLOWER);
    // The dialog stays open after the refused click, so the player can choose another plant.
    EXPECT_EQ(app.GetDialog(DIALOG_IMITATER), dialog) << "refused";
    EXPECT_EQ(chooser.mChosenSeeds[IMITATER].mSeedState, SEED_PACKET_HIDDEN);
    int32_t x = 0;
    int32_t y = 0;
    dialog->GetCellPosition(SUNFLOWER, x, y);
    // The pointer is in window coordinates, so here the dialog's position has to be added to the
    // cell's.
    Point(dialog->x + x + 10, dialog->y + y + 10);
    dialog->Update();
    EXPECT_EQ(dialog->mToolTip->mWarningText, "NOT_ALLOWED_ON_THIS_LEVEL");
    EXPECT_EQ(app.cursorNumber, 0);

    // The chooser goes while its dialog is still open. The next click finds no chooser to give the
    // copy to and may only close the dialog.
    app.KillSeedChooserScreen();
    ClickCell(*dialog, PEASHOOTER);
    app.ProcessSafeDeleteList();
    EXPECT_EQ(app.GetDialog(DIALOG_IMITATER), nullptr);
}
} // namespace
