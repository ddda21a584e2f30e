/*
 * Follows seed packets through the bank: becoming ready, being picked up into the cursor, being
 * planted or given back, and refreshing, as well as the conveyor belt and slot machine, which fill
 * their slots differently. Most tests get a running board from PlayWithPackets, set packet fields
 * directly, and then call the packet's or the bank's methods or tick the board. MouseDown hands a
 * packet to the cursor, after which either CancelCursorItem returns it or MouseDownWithPlant pays
 * the sun and starts its refresh. Results are read from the packets, the cursor, the advice, the
 * lesson state and the recorded samples.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/board/board.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/services/image_size.h"
#include "tests/game/board/board_play_fixture.h"

namespace
{

using TestSupport::BoardPlayFixture;

// Two different ids, stored in the sound globals by SetUp, so that CountSamples can tell a refusal
// from a pick-up.
constexpr int kBuzzer = 130;
constexpr int kSeedLift = 131;
// Index into the profile's mPurchases; the value stored there is the number of extra slots bought.
constexpr int32_t kExtraSlotsItem = 21;
// The cursor's type while it holds a plant taken from the bank; an empty cursor has type 0.
constexpr int32_t kBankPlantCursor = 1;

class SeedPacketTest : public BoardPlayFixture
{
protected:
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        SOUND_BUZZER = kBuzzer;
        SOUND_SEEDLIFT = kSeedLift;
    }

    // A board in play for a finished player, its bank emptied and then holding the types in its first
    // slots, each ready.
    Board& PlayWithPackets(GameMode mode, std::initializer_list<int32_t> types)
    {
        // The progress is set before the board is made, so that the board starts out with it.
        SetProgress(50, 1);
        Board& board = PlayMode(mode);
        // Clears all slots, not just those about to be filled, so nothing the mode dealt remains.
        // An offset of 0 means a belt packet sits in its place.
        for (SeedPacket& packet : board.mSeedBank->mSeedPackets)
        {
            packet.mSeedType = SEED_NONE;
            packet.mConveyorOffset = 0;
        }
        int32_t i = 0;
        for (const int32_t type : types)
        {
            // mIndex is not written here; the tests that pick up from slot 1 set it themselves.
            // The list must not be longer than the bank's array.
            SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(i++)];
            packet.mSeedType = type;
            packet.mImitaterType = SEED_NONE;
            packet.mActive = true;
            packet.mRefreshing = false;
        }
        return board;
    }

    // The index is not held against mNumPackets, so slots past the visible bank can be reached
    // too, which one test below uses on purpose.
    static SeedPacket& Packet(Board& board, int32_t index) { return board.mSeedBank->mSeedPackets[size_t(index)]; }
};

TEST_F(SeedPacketTest, UsedPacketIsReadyOnThe751stUpdate)
{
    Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {});
    board.mSun = 9000;
    SeedPacket& packet = Packet(board, 0);
    packet.SetPacketType(PEASHOOTER, SEED_NONE);
    ASSERT_TRUE(packet.mActive);
    packet.Use();
    EXPECT_EQ(packet.mTimesUsed, 1);
    EXPECT_EQ(packet.mRefreshTime, 750);
    // Use leaves the packet as the pick-up left it: not active.
    packet.mActive = false;
    // The counter has to exceed the refresh time of 750, not just reach it, so after 750 updates
    // the packet is still waiting and the 751st makes it ready and resets the counter.
    Tick(750);
    EXPECT_FALSE(packet.mActive);
    EXPECT_TRUE(packet.mRefreshing);
    Tick();
    EXPECT_TRUE(packet.mActive);
    EXPECT_FALSE(packet.mRefreshing);
    EXPECT_EQ(packet.mRefreshCounter, 0);
    EXPECT_EQ(StateHash(), StateHash());
}

// The play ticks still read 0 in play's first update: every packet ready then is activated (it
// flashes, and a first lesson waiting for a ready packet moves on), in that update only.
TEST_F(SeedPacketTest, ReadyPacketsActivateInPlaysFirstUpdateOnly)
{
    struct Case
    {
        int32_t sun;
        bool activated;
    };
    // A peashooter costs 100, so a packet that 99 sun cannot pay for does not count as ready here.
    for (const Case& c : {Case{100, true}, Case{99, false}})
    {
        SCOPED_TRACE(c.sun);
        Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {PEASHOOTER});
        board.mSun = c.sun;
        board.mTutorialState = TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER;
        // The premise of the test: the first Tick must be the one that still reads 0.
        ASSERT_EQ(board.mPlayTicks, 0);
        Tick();
        EXPECT_EQ(board.mPlayTicks, 1);
        EXPECT_EQ(board.mTutorialState == TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER, c.activated);
        // The lesson is put back to waiting, so that a second activation would show as another
        // move forward.
        board.mTutorialState = TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER;
        Tick();
        EXPECT_EQ(board.mTutorialState, TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER) << "not after the first update";
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(SeedPacketTest, UseRefreshesByTheEffectiveTypesTime)
{
    struct Case
    {
        int32_t seedType;
        int32_t imitaterType;
        int32_t refreshTime;
    };
    // An imitater refreshes like the plant it copies, 5000 for a cherry bomb, and by its own 750
    // when it copies none. The zombie seeds have a time of 0, yet Use still marks them as
    // refreshing.
    const Case cases[] = {
        {PEASHOOTER, SEED_NONE, 750},
        {WALL_NUT, SEED_NONE, 3000},
        {CHERRY_BOMB, SEED_NONE, 5000},
        {IMITATER, CHERRY_BOMB, 5000},
        {IMITATER, SEED_NONE, 750},
        {FISHCRYPT_SNORKEL, SEED_NONE, 0},
        {ZOMBIE_SEED_IMP, SEED_NONE, 0},
    };
    Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seedType);
        SeedPacket& packet = Packet(board, 0);
        packet.mSeedType = c.seedType;
        packet.mImitaterType = c.imitaterType;
        // Use expects the packet as a pick-up leaves it, not active. The same slot serves all
        // cases, because Use sets the refresh time anew.
        packet.mActive = false;
        packet.Use();
        EXPECT_TRUE(packet.mRefreshing);
        EXPECT_EQ(packet.mRefreshTime, c.refreshTime);
    }
}

TEST_F(SeedPacketTest, BankLayoutByPacketCount)
{
    struct Case
    {
        int32_t finished;
        int32_t slotsBought;
        int32_t count;
        int32_t extension;
        int32_t firstX;
        int32_t step;
    };
    // The count is 6 plus the slots bought, held between 6 and 10: six bought would make 12 and
    // gives 10, and -3 gives 6. More packets stand closer together: with 6 the last one is at 85 +
    // 59 × 5 = 380, with 10 at 79 + 51 × 9 = 538.
    const Case cases[] = {
        {1, 0, 6, 0, 85, 59},
        {1, 1, 7, 60, 85, 59},
        {1, 2, 8, 76, 81, 54},
        {1, 3, 9, 112, 80, 52},
        {1, 4, 10, 153, 79, 51},
        // A finished player with every slot bought: six more than the six, still ten.
        {1, 6, 10, 153, 79, 51},
        {1, -3, 6, 0, 85, 59},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slotsBought);
        SetProgress(50, c.finished);
        // Written to the profile before the board is made, and the count is then worked out again
        // explicitly below.
        profile->mPurchases[kExtraSlotsItem] = c.slotsBought;
        Board& board = NewBoard(GAMEMODE_SURVIVAL_DAY_NORMAL);
        SeedBank& bank = *board.mSeedBank;
        bank.SetPacketCountForMode();
        EXPECT_EQ(bank.mNumPackets, c.count);
        EXPECT_EQ(bank.mWidth, ImageWidth(IMAGE_SEEDBANK) + c.extension);
        for (int32_t i = 0; i < c.count; ++i)
            EXPECT_EQ(bank.mSeedPackets[size_t(i)].mX, c.firstX + c.step * i) << i;
        app.KillBoard();
    }
}

TEST_F(SeedPacketTest, ConveyorUseShiftsTheLaterPacketsLeft)
{
    Board& board = PlayWithPackets(GAMEMODE_COLUMN_AS_YOU_SEE_EM, {PEASHOOTER, WALL_NUT, SQUASH, CHOMPER});
    ASSERT_TRUE(board.HasConveyorBeltSeedBank());
    // Four different offsets, so that each packet can be recognised by its offset after the shift.
    const int32_t offsets[] = {0, 3, 7, 20};
    for (int32_t i = 0; i < 4; ++i)
        Packet(board, i).mConveyorOffset = offsets[i];
    // Marks the used slot as inactive. It must be active again afterwards, because the packet
    // moving in from the right brings its own state.
    Packet(board, 2).mActive = false;
    Packet(board, 2).Use();

    EXPECT_EQ(Packet(board, 0).mSeedType, PEASHOOTER);
    EXPECT_EQ(Packet(board, 0).mConveyorOffset, 0);
    EXPECT_EQ(Packet(board, 1).mSeedType, WALL_NUT);
    EXPECT_EQ(Packet(board, 1).mConveyorOffset, 3);
    // Drawn where slot 3's packet was, one pixel to the right.
    EXPECT_EQ(Packet(board, 2).mSeedType, CHOMPER);
    // Moving one slot left would make the packet jump on screen. Adding 51 to its offset of 20
    // makes up for the slot it lost, and it then glides into place from there.
    EXPECT_EQ(Packet(board, 2).mConveyorOffset, 20 + 51);
    EXPECT_TRUE(Packet(board, 2).mActive);
    EXPECT_EQ(Packet(board, 2).mTimesUsed, 0);
    // The last packet leaves an empty slot behind: it is moved, not copied.
    EXPECT_EQ(Packet(board, 3).mSeedType, SEED_NONE);
    EXPECT_EQ(Packet(board, 4).mSeedType, SEED_NONE);
}

TEST_F(SeedPacketTest, ConveyorUseOfTheLastSlotEmptiesIt)
{
    Board& board = PlayWithPackets(GAMEMODE_COLUMN_AS_YOU_SEE_EM, {});
    SeedBank& bank = *board.mSeedBank;
    ASSERT_EQ(bank.mNumPackets, 10);
    // Fills the belt with ten different types, so that a wrong shift would show up as a changed
    // type in slot 8.
    for (int32_t i = 0; i < 10; ++i)
        bank.AddSeed(PEASHOOTER + i);
    // Slot 9 has no neighbour to its right to move in, so the shift has nothing to do and the slot
    // is just emptied.
    Packet(board, 9).Use();
    EXPECT_EQ(Packet(board, 9).mSeedType, SEED_NONE);
    EXPECT_EQ(Packet(board, 8).mSeedType, PEASHOOTER + 8);
}

TEST_F(SeedPacketTest, AddSeedPutsPacketsRightOfThoseGlidingIn)
{
    Board& board = PlayWithPackets(GAMEMODE_COLUMN_AS_YOU_SEE_EM, {});
    SeedBank& bank = *board.mSeedBank;
    // Slot i enters at 515 - 51 × i, so that a new packet comes from the same point whatever its
    // slot: 515 here for slot 0.
    bank.AddSeed(SQUASH);
    EXPECT_EQ(Packet(board, 0).mSeedType, SQUASH);
    EXPECT_EQ(Packet(board, 0).mConveyorOffset, 515);
    EXPECT_TRUE(Packet(board, 0).mActive);
    // Slot 1's place would be left of slot 0's packet still far right: it queues 40 behind.
    bank.AddSeed(CHOMPER);
    // Slot 1's own distance would be 515 - 51 = 464, which is less than the 515 slot 0 still has
    // to go. It therefore takes the offset of the one before it plus 40.
    EXPECT_EQ(Packet(board, 1).mConveyorOffset, 555);
    // Once slot 0 sits in place the next packet enters at its own distance.
    Packet(board, 0).mConveyorOffset = 0;
    Packet(board, 1).mConveyorOffset = 0;
    bank.AddSeed(WALL_NUT);
    EXPECT_EQ(Packet(board, 2).mConveyorOffset, 515 - 102);
    // A full belt takes nothing.
    for (int32_t i = 0; i < 10; ++i)
        bank.AddSeed(PEASHOOTER);
    // Three packets are on the belt before the loop, which fills the remaining seven places; its
    // last three calls already find no room, and neither does this one.
    bank.AddSeed(CABBAGE_PULT);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_NE(Packet(board, i).mSeedType, CABBAGE_PULT);
}

TEST_F(SeedPacketTest, ReelsStopOnlyOnWholePackets)
{
    Board& board = PlayMode(GAMEMODE_SLOT_MACHINE);
    SeedPacket& reel = Packet(board, 0);
    reel.mSeedType = SUNFLOWER;
    // The 101 in the speed is 400 less the countdown after this update, 299. The speed falls from
    // there as the count runs down and ends at 6 - 4 = 2 per cent.
    reel.mReelCountdown = 300;
    reel.mReelPosition = 0.0f;
    reel.PickSlotMachineSeed();
    reel.Update();
    // 6 − 4 × 101 / 400 per cent of a packet on the first update.
    EXPECT_NEAR(reel.mReelPosition, 0.0499f, 1e-4f);
    int updates = 1;
    while (reel.mReelCountdown > 0 && updates < 1000)
    {
        // Read before the update, because passing a whole packet moves the next type into the
        // window, and the reel must stop on exactly that type.
        const int32_t next = reel.mReelNextType;
        reel.Update();
        ++updates;
        if (reel.mReelCountdown == 0)
        {
            EXPECT_EQ(reel.mSeedType, next);
        }
    }
    EXPECT_EQ(reel.mReelCountdown, 0);
    EXPECT_EQ(reel.mReelPosition, 0.0f);
    EXPECT_TRUE(reel.mActive);

    // A reel whose count ran out halfway keeps scrolling at 2 % per update until the packet is whole.
    reel.mReelCountdown = 1;
    reel.mReelPosition = 0.5f;
    reel.mReelNextType = WALL_NUT;
    reel.mSeedType = PEASHOOTER;
    reel.mActive = false;
    updates = 0;
    while (reel.mReelCountdown > 0 && updates < 1000)
    {
        reel.Update();
        ++updates;
        if (reel.mReelCountdown > 0)
        {
            EXPECT_NE(reel.mSeedType, WALL_NUT);
        }
    }
    EXPECT_GE(updates, 25);
    EXPECT_LE(updates, 26);
    EXPECT_EQ(reel.mSeedType, WALL_NUT);
    EXPECT_EQ(reel.mReelPosition, 0.0f);
    EXPECT_TRUE(reel.mActive);
    EXPECT_EQ(StateHash(), StateHash());
}

TEST_F(SeedPacketTest, ThirdReelFavoursWhatTheFirstTwoShow)
{
    Board& board = PlayMode(GAMEMODE_SLOT_MACHINE);
    // Both of the first two reels are about to show a sun. That adds 50 to the sun's weight for
    // the third reel, and so to the total as well: 100 of 630 becomes 150 of 680.
    Packet(board, 0).mReelNextType = SLOT_MACHINE_SUN;
    Packet(board, 1).mReelNextType = SLOT_MACHINE_SUN;
    int suns[3] = {};
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
    {
        // Reel 0 serves as the control that is not influenced by the others, reel 2 as the one
        // that is.
        for (int32_t reel : {0, 2})
        {
            SeedPacket& packet = Packet(board, reel);
            const int32_t keep = packet.mReelNextType;
            packet.PickSlotMachineSeed();
            suns[reel] += packet.mReelNextType == SLOT_MACHINE_SUN;
            // The draw has just overwritten what reel 0 shows. Without putting it back, reel 2
            // would lose the pair of suns it is being tested with.
            if (reel == 0)
                packet.mReelNextType = keep;
        }
    }
    // Reel 0: 100 of 630; reel 2: 150 of 680 (no peashooter on the board: weight 200).
    EXPECT_NEAR(double(suns[0]) / draws, 100.0 / 630.0, 0.03);
    EXPECT_NEAR(double(suns[2]) / draws, 150.0 / 680.0, 0.03);
}

TEST_F(SeedPacketTest, PickUpTakesThePacketAndCancelGivesItBack)
{
    Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {PEASHOOTER, SUNFLOWER});
    board.mSun = 100;
    SeedPacket& packet = Packet(board, 1);
    // The cursor remembers the packet by this index, and cancelling finds it again through it.
    packet.mIndex = 1;
    ASSERT_TRUE(packet.CanPickUp());
    packet.MouseDown();
    const CursorObject& cursor = *board.mCursorObject;
    EXPECT_EQ(cursor.mCursorType, kBankPlantCursor);
    EXPECT_EQ(cursor.mSeedType, SUNFLOWER);
    EXPECT_EQ(cursor.mPacketIndex, 1);
    EXPECT_EQ(CountSamples(kSeedLift), 1);
    EXPECT_FALSE(packet.mActive);
    // A packet that is in the cursor cannot be picked up a second time.
    EXPECT_FALSE(packet.CanPickUp());
    // The sun is paid by the planting, not the pick-up.
    EXPECT_EQ(board.mSun, 100);
    board.CancelCursorItem();
    EXPECT_TRUE(packet.mActive);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);
}

TEST_F(SeedPacketTest, RefusalsBuzzAndAdvise)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        bool active;
        int32_t sun;
        int32_t adviceId;
        int32_t sunFlash;
    };
    // Each row is refused for one reason. A packet that is still refreshing just buzzes, 99 sun
    // for a cost of 100 also makes the sun count flash for 70 updates, and the two upgrades lack
    // the plants they grow from. Those get plenty of sun, so that the price is not what stops
    // them.
    const Case cases[] = {
        {"refreshing", PEASHOOTER, false, 500, -1, 0},
        {"too dear", PEASHOOTER, true, 99, -1, 70},
        {"no repeater", GATLING_PEA, true, 500, 32, 0},
        {"no kernel-pults", COB_CANNON, true, 900, 36, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {c.seedType});
        board.mSun = c.sun;
        SeedPacket& packet = Packet(board, 0);
        packet.mActive = c.active;
        const int32_t adviceBefore = board.mAdviceShown;
        packet.MouseDown();
        EXPECT_EQ(CountSamples(kBuzzer), 1);
        EXPECT_EQ(CountSamples(kSeedLift), 0);
        EXPECT_EQ(board.mCursorObject->mCursorType, 0);
        // A case with -1 expects no new advice, so whatever was shown before the click must still
        // stand.
        EXPECT_EQ(board.mAdviceShown, c.adviceId == -1 ? adviceBefore : c.adviceId);
        EXPECT_EQ(board.mSunFlashCountdown, c.sunFlash);
        app.samples.clear();
        app.KillBoard();
    }
}

TEST_F(SeedPacketTest, FirstLevelAdviceOnlyAfterTheSunWasPointedOut)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        bool sunShown;
        bool advised;
    };
    // The first row meets all the conditions for advice: level 1, not yet finished, and the sun
    // already pointed out. Each of the others breaks one of them and gets just the buzzer.
    const Case cases[] = {
        {1, 0, true, true},
        {1, 0, false, false},
        {1, 1, true, false},
        {2, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.finished) + " " + std::to_string(c.sunShown));
        Board& board = PlayAdventure(c.level, c.finished);
        board.mAdviceShownFlags[0] = c.sunShown;
        SeedPacket& packet = Packet(board, 0);
        packet.mSeedType = PEASHOOTER;
        packet.mActive = false;
        packet.MouseDown();
        EXPECT_EQ(CountSamples(kBuzzer), 1);
        EXPECT_EQ(board.mAdviceShown == 3, c.advised);
        // Affordable next time round: the same holds for the cost's advice.
        packet.mActive = true;
        board.mSun = 0;
        // Takes the first advice (3) down, so that the second check sees what the second click
        // brought and nothing left over.
        board.ClearAdvice();
        packet.MouseDown();
        EXPECT_EQ(CountSamples(kBuzzer), 2);
        EXPECT_EQ(board.mAdviceShown == 4, c.advised);
        app.samples.clear();
        app.KillBoard();
    }
}

TEST_F(SeedPacketTest, CursorIndexOutsideTheBankIsNoPacket)
{
    Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {PEASHOOTER});
    ASSERT_EQ(board.mSeedBank->mNumPackets, 6);
    // The bank shows six packets, so index 8 is past its end although the array has a slot there.
    // It is given the cursor's type and left inactive, so that any use of it would leave a trace.
    SeedPacket& beyond = Packet(board, 8);
    beyond.mSeedType = PEASHOOTER;
    beyond.mActive = false;
    CursorObject& cursor = *board.mCursorObject;
    cursor.mCursorType = kBankPlantCursor;
    cursor.mSeedType = PEASHOOTER;
    cursor.mImitaterType = SEED_NONE;
    cursor.mPacketIndex = 8;
    board.CancelCursorItem();
    EXPECT_FALSE(beyond.mActive);

    board.mSun = 500;
    // The cancel has emptied the cursor, so it is loaded again for the second half.
    cursor.mCursorType = kBankPlantCursor;
    cursor.mSeedType = PEASHOOTER;
    cursor.mPacketIndex = 8;
    board.MouseDownWithPlant(board.GridToPixelX(2, 2) + 40, board.GridToPixelY(2, 2) + 40, 1);
    // The planting itself goes through and costs its 100; just the packet's side of it is left
    // out.
    EXPECT_EQ(board.mSun, 400);
    EXPECT_EQ(beyond.mTimesUsed, 0);
    EXPECT_FALSE(beyond.mRefreshing);
}

TEST_F(SeedPacketTest, PlantingUsesTheHeldPacket)
{
    Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {PEASHOOTER, SUNFLOWER});
    board.mSun = 500;
    SeedPacket& packet = Packet(board, 1);
    packet.mIndex = 1;
    packet.MouseDown();
    // The 40 px take the click from the cell's corner well inside it. The sunflower's 50 is paid
    // here, and the packet named by the cursor starts its refresh.
    board.MouseDownWithPlant(board.GridToPixelX(2, 2) + 40, board.GridToPixelY(2, 2) + 40, 1);
    EXPECT_EQ(board.mSun, 450);
    EXPECT_EQ(packet.mTimesUsed, 1);
    EXPECT_TRUE(packet.mRefreshing);
    EXPECT_EQ(packet.mRefreshTime, 750);
    EXPECT_EQ(StateHash(), StateHash());
}

TEST_F(SeedPacketTest, RefreshedPacketMovesTheFirstLessonOn)
{
    Board& board = PlayAdventure(1);
    board.mSun = 500;
    board.mTutorialState = TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER;
    SeedPacket& packet = Packet(board, 0);
    packet.mActive = false;
    packet.mRefreshing = true;
    // With a refresh time of 0, the first step of the counter already exceeds it, so a single
    // update finishes the refresh.
    packet.mRefreshTime = 0;
    packet.mRefreshCounter = 0;
    // Away from 0, so that the activation comes from the finished refresh and not from the rule
    // for play's first update.
    board.mPlayTicks = 5;
    packet.Update();
    EXPECT_TRUE(packet.mActive);
    EXPECT_EQ(board.mTutorialState, TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER);
}

TEST_F(SeedPacketTest, PickUpAndReadinessMoveTheLessons)
{
    struct Case
    {
        const char* name;
        bool pickUp;
        int32_t state;
        int32_t seedType;
        int32_t after;
    };
    // Taking the packet a lesson asks for moves it on to planting, while taking a different one
    // sends it back to waiting for the sunflower. When a packet becomes ready, the waiting lesson
    // moves on for a sunflower and stays put for anything else.
    const Case cases[] = {
        {"take the peashooter", true, TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER, PEASHOOTER, TUTORIAL_LEVEL_1_PLANT_PEASHOOTER},
        {"take the sunflower", true, TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, SUNFLOWER, TUTORIAL_LEVEL_2_PLANT_SUNFLOWER},
        {"take another", true, TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, PEASHOOTER, TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER},
        {"more sun", true, TUTORIAL_MORESUN_PICK_UP_SUNFLOWER, SUNFLOWER, TUTORIAL_MORESUN_PLANT_SUNFLOWER},
        {"more sun, another", true, TUTORIAL_MORESUN_PICK_UP_SUNFLOWER, WALL_NUT, TUTORIAL_MORESUN_REFRESH_SUNFLOWER},
        {"garden packet", true, 28, PEASHOOTER, 30},
        {"sunflower ready", false, TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER, SUNFLOWER, TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER},
        {"more sun ready", false, TUTORIAL_MORESUN_REFRESH_SUNFLOWER, SUNFLOWER, TUTORIAL_MORESUN_PICK_UP_SUNFLOWER},
        {"another ready", false, TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER, PEASHOOTER, TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {PEASHOOTER, c.seedType});
        board.mSun = 500;
        board.mTutorialState = TutorialState(c.state);
        SeedPacket& packet = Packet(board, 1);
        // The packet under test sits in slot 1, so its index is set to match before it can be
        // picked up.
        packet.mIndex = 1;
        if (c.pickUp)
            packet.MouseDown();
        else
            packet.Activate();
        EXPECT_EQ(board.mTutorialState, c.after);
        app.KillBoard();
    }
}

TEST_F(SeedPacketTest, NothingIsTakenWhilePausedOrOutOfPlay)
{
    Board& board = PlayWithPackets(GAMEMODE_SURVIVAL_DAY_NORMAL, {PEASHOOTER});
    board.mSun = 500;
    SeedPacket& packet = Packet(board, 0);
    board.mPaused = true;
    EXPECT_FALSE(packet.CanPickUp());
    // Unlike the refusals above, a click while the game is paused or in another scene is ignored
    // without a buzz, hence the empty sample list below.
    packet.MouseDown();
    board.mPaused = false;
    app.mGameScene = SCENE_LEVEL_INTRO;
    EXPECT_FALSE(packet.CanPickUp());
    packet.MouseDown();
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);
    EXPECT_TRUE(app.samples.empty());
    app.mGameScene = SCENE_PLAYING;
    // The cheat overrides both the missing sun and the packet that is not ready, once the game is
    // being played again.
    app.mEasyPlantingCheat = true;
    board.mSun = 0;
    packet.mActive = false;
    EXPECT_TRUE(packet.CanPickUp());
}

} // namespace
