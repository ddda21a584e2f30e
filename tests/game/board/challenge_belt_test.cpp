/*
 * Checks how a conveyor-belt level hands out its packets: how long the pause is, how likely each
 * type is, and where a packet enters and how it glides. The tests lay out the belt and the lawn by
 * hand, then ask Challenge for an interval or a weight, or run UpdateConveyorBelt. That update
 * counts mConveyorBeltCounter down, and when it runs out it delivers a packet, notes its type in
 * mLastConveyorSeedType and sets the next pause. The seed bank's own mConveyorCounter paces the
 * gliding, so a test sets both counters before it updates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/challenge.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{

// The boss's phase while it throws campers.
constexpr int32_t kCamperPhase = 85;

// Conveyor-belt levels in play, their belts filled by the tests.
class ChallengeBeltTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // The level's own plants and packets would count: the tests lay out their own.
    Board& Play(GameMode mode, int32_t level = 1)
    {
        // This Play hides the fixture's method of the same name, so the base call must name its
        // class or the method would call itself.
        Board& board = ChallengeRulesFixture::Play(mode, level);
        for (Plant& plant : board.mPlants)
            plant.mDead = true;
        Belt(board, {});
        return board;
    }

    // The belt holds these packets from the left, the rest of its slots empty.
    static void Belt(Board& board, const std::vector<int32_t>& seeds)
    {
        SeedBank& bank = *board.mSeedBank;
        // Every slot is written, so nothing of an earlier layout is left behind. An offset of 0
        // means that the packet already stands in its place.
        for (int32_t i = 0; i < kNumSeedPackets; ++i)
        {
            SeedPacket& packet = bank.mSeedPackets[size_t(i)];
            packet.mSeedType = size_t(i) < seeds.size() ? seeds[size_t(i)] : SEED_NONE;
            packet.mConveyorOffset = 0;
        }
    }

    void Plants(Board& board, int32_t seedType, int count)
    {
        // Fills the lawn row by row: plant 10 goes to column 0 of row 1, and 30 plants end at
        // column 2 of row 3. Beyond 45 the rows start again at the top.
        for (int i = 0; i < count; ++i)
            PutPlant(board, seedType, i % 9, i / 9 % 5);
    }
};

TEST_F(ChallengeBeltTest, TheNextDeliveryWaitsLongerAsTheBeltFillsAndByTheLevelsPace)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        int filled;
        int32_t interval;
    };
    // The pause grows in steps with the packets waiting: 400 for up to four, 425 for five or six,
    // 500 for seven or eight, and 1000 for nine or more. The level then scales it, and fractions
    // are cut off: five packets on level 50 give 425 * 0.875 = 371.875, so 371, and seven at one
    // and a half times give 750.
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, 10, 0, 400},    {GAMEMODE_ADVENTURE, 10, 4, 400},
        {GAMEMODE_ADVENTURE, 10, 5, 425},    {GAMEMODE_ADVENTURE, 10, 6, 425},
        {GAMEMODE_ADVENTURE, 10, 7, 500},    {GAMEMODE_ADVENTURE, 10, 8, 500},
        {GAMEMODE_ADVENTURE, 10, 9, 1000},   {GAMEMODE_ADVENTURE, 10, 10, 1000},
        {GAMEMODE_ADVENTURE, 50, 5, 371},    {GAMEMODE_FINAL_BOSS, 1, 9, 875},
        {GAMEMODE_CAN_YOU_DIG_IT, 1, 7, 750}, {GAMEMODE_PORTAL_COMBAT, 1, 0, 600},
        {GAMEMODE_INVISIGHOUL, 1, 5, 850},   {GAMEMODE_COLUMN_AS_YOU_SEE_EM, 1, 9, 3000},
        {GAMEMODE_WALL_NUT_BOWLING, 1, 9, 1000},
    };
    // One board serves all the cases, since only the mode, the level and the belt are changed
    // between them.
    Board& board = Play(GAMEMODE_ADVENTURE, 10);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level << " filled " << c.filled);
        app.mGameMode = c.mode;
        board.mLevel = c.level;
        Belt(board, std::vector<int32_t>(size_t(c.filled), PEASHOOTER));
        EXPECT_EQ(board.mChallenge->ConveyorBeltInterval(), c.interval);
    }
    // A gap counts the packets left of it only.
    app.mGameMode = GAMEMODE_ADVENTURE;
    board.mLevel = 10;
    Belt(board, {PEASHOOTER, PEASHOOTER, PEASHOOTER, PEASHOOTER, PEASHOOTER, PEASHOOTER, PEASHOOTER, PEASHOOTER});
    board.mSeedBank->mSeedPackets[1].mSeedType = SEED_NONE;
    // Seven packets are still on the belt, which would give 500, but only slot 0 lies before the
    // gap, so the pause is that of a single packet.
    EXPECT_EQ(board.mChallenge->ConveyorBeltInterval(), 400);
}

TEST_F(ChallengeBeltTest, EachEntrysWeightFollowsWhatIsPlantedAndWaiting)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t level;
        // Runs after the level has started and its own plants and packets are gone, so the layout
        // alone decides the weight.
        std::function<void(Board&)> layout;
        int32_t seedType;
        int32_t weight;
    };
    const auto nothing = [](Board&) {};
    // These helpers return a function that runs later, so they keep copies of their arguments,
    // which are gone by then.
    const auto belt = [](std::vector<int32_t> seeds) { return [seeds](Board& board) { Belt(board, seeds); }; };
    const auto planted = [this](int32_t type, int count) {
        return [this, type, count](Board& board) { Plants(board, type, count); };
    };
    const auto last = [](int32_t type) { return [type](Board& board) { board.mChallenge->mLastConveyorSeedType = type; }; };
    // Runs the first layout and then the second. Two belt layouts cannot be joined this way, as
    // the second would overwrite the first.
    const auto both = [](std::function<void(Board&)> a, std::function<void(Board&)> b) {
        return [a, b](Board& board) {
            a(board);
            b(board);
        };
    };
    // The graves of the ziro: exactly this many.
    const auto graves = [](int count) {
        return [count](Board& board) {
            // Gravestones the level may already have are marked dead first, so that the count is
            // exact.
            for (GridItem& item : board.mGridItems)
            {
                if (item.mType == GRIDITEM_GRAVESTONE)
                    item.mDead = true;
            }
            for (int i = 0; i < count; ++i)
            {
                GridItem* grave = board.mGridItems.Alloc();
                // A failed ASSERT leaves only this layout function; the test itself goes on to the
                // weight check.
                ASSERT_NE(grave, nullptr);
                grave->mType = GRIDITEM_GRAVESTONE;
                // The graves stand in columns 6 and up of row 1, while the planted grave buster
                // stands at column 0, row 0. What counts is the number of busters, planted or
                // waiting, against the number of graves, not whether they share a cell.
                grave->mColumn = 6 + i;
                grave->mRow = 1;
            }
        };
    };
    const auto boss = [](int32_t phase) {
        return [phase](Board& board) {
            Zombie* boss = board.mZombies.Alloc();
            ASSERT_NE(boss, nullptr);
            // Only type and phase are filled in, which is all these cases vary about the boss.
            boss->mZombieType = BOSS;
            boss->mPhase = phase;
        };
    };
    const int32_t P = PEASHOOTER;
    // Two waiting packets leave the weight at 20, three cut it to 5 and four to 1. The type
    // delivered last is halved to 10, but with three waiting the weight stays 5 rather than being
    // halved again. Lily pads fall evenly from 25 at none to 1 at eighteen, so nine give 25 - 24 *
    // 9 / 18 = 13, and seven planted with two waiting count as nine.
    const Case cases[] = {
        {"as in the table", GAMEMODE_ADVENTURE, 10, nothing, PEASHOOTER, 20},
        {"two waiting", GAMEMODE_ADVENTURE, 10, belt({P, P}), PEASHOOTER, 20},
        {"three waiting", GAMEMODE_ADVENTURE, 10, belt({P, P, P}), PEASHOOTER, 5},
        {"four waiting", GAMEMODE_ADVENTURE, 10, belt({P, P, P, P}), PEASHOOTER, 1},
        {"planted ones do not count as waiting", GAMEMODE_ADVENTURE, 10, planted(P, 4), PEASHOOTER, 20},
        {"the last one halved", GAMEMODE_ADVENTURE, 10, last(P), PEASHOOTER, 10},
        {"three waiting and the last", GAMEMODE_ADVENTURE, 10, both(belt({P, P, P}), last(P)), PEASHOOTER, 5},
        {"the last of another type", GAMEMODE_ADVENTURE, 10, last(REPEATER), PEASHOOTER, 20},
        {"bowling keeps its weights", GAMEMODE_WALL_NUT_BOWLING, 1,
         both(belt({WALL_NUT, WALL_NUT, WALL_NUT, WALL_NUT}), last(WALL_NUT)), WALL_NUT, 85},
        {"the adventure's bowling too", GAMEMODE_ADVENTURE, 5, both(belt({EXPLODE_O_NUT, EXPLODE_O_NUT, EXPLODE_O_NUT}), last(EXPLODE_O_NUT)),
         EXPLODE_O_NUT, 15},
        {"no lily pad yet", GAMEMODE_ADVENTURE, 30, nothing, LILY_PAD, 25},
        {"nine lily pads", GAMEMODE_ADVENTURE, 30, planted(LILY_PAD, 9), LILY_PAD, 13},
        {"eighteen lily pads", GAMEMODE_ADVENTURE, 30, planted(LILY_PAD, 18), LILY_PAD, 1},
        {"more lily pads", GAMEMODE_ADVENTURE, 30, planted(LILY_PAD, 30), LILY_PAD, 1},
        {"lily pads waiting count", GAMEMODE_ADVENTURE, 30, both(planted(LILY_PAD, 7), belt({LILY_PAD, LILY_PAD})), LILY_PAD, 13},
        {"pots of the columns", GAMEMODE_COLUMN_AS_YOU_SEE_EM, 1, planted(FLOWER_POT, 9), FLOWER_POT, 124},
        {"pots elsewhere", GAMEMODE_ADVENTURE, 45, planted(FLOWER_POT, 7), FLOWER_POT, 40},
        {"pults with two free pots", GAMEMODE_ADVENTURE, 50, planted(FLOWER_POT, 2), MELON_PULT, 2},
        {"pults with five free pots", GAMEMODE_ADVENTURE, 50, planted(FLOWER_POT, 5), CABBAGE_PULT, 3},
        {"kernels with five free pots", GAMEMODE_FINAL_BOSS, 1, planted(FLOWER_POT, 5), KERNEL_PULT, 1},
        {"pults with six free pots", GAMEMODE_ADVENTURE, 50, planted(FLOWER_POT, 6), MELON_PULT, 10},
        {"pots without a boss", GAMEMODE_ADVENTURE, 50, nothing, FLOWER_POT, 55},
        {"pots while the boss walks", GAMEMODE_ADVENTURE, 50, boss(PHASE_BOSS_ARRIVING), FLOWER_POT, 55},
        {"pots while campers fall", GAMEMODE_FINAL_BOSS, 1, boss(kCamperPhase), FLOWER_POT, 500},
        {"pults while campers fall", GAMEMODE_FINAL_BOSS, 1, both(boss(kCamperPhase), planted(FLOWER_POT, 9)), MELON_PULT, 10},
        {"a grave left uncovered", GAMEMODE_ADVENTURE, 20, both(graves(2), planted(GRAVE_BUSTER, 1)), GRAVE_BUSTER, 20},
        {"every grave covered", GAMEMODE_ADVENTURE, 20, both(graves(2), both(planted(GRAVE_BUSTER, 1), belt({GRAVE_BUSTER}))),
         GRAVE_BUSTER, 0},
        {"no graves", GAMEMODE_ADVENTURE, 20, graves(0), GRAVE_BUSTER, 0},
        {"a type the table lacks", GAMEMODE_ADVENTURE, 20, nothing, PEASHOOTER, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts its own level, so no plant, grave or boss of the case before can change
        // its weight.
        Board& board = Play(c.mode, c.level);
        c.layout(board);
        EXPECT_EQ(board.mChallenge->ConveyorBeltWeightOf(c.seedType), c.weight);
    }
}

TEST_F(ChallengeBeltTest, ADeliveryGoesToTheFirstEmptySlotBehindThePacketsGlidingIn)
{
    Board& board = Play(GAMEMODE_ADVENTURE, 10);
    Challenge& challenge = *board.mChallenge;
    SeedBank& bank = *board.mSeedBank;
    ASSERT_EQ(bank.mNumPackets, kNumSeedPackets);
    // The type is drawn by chance from the level's table, so the test checks membership and not
    // one fixed type.
    const std::set<int32_t> table = {PEASHOOTER, CHERRY_BOMB, WALL_NUT, REPEATER, SNOW_PEA, CHOMPER, POTATO_MINE};

    struct Case
    {
        const char* name;
        int filled;
        // The conveyor offset of the last packet on the belt.
        int32_t lastOffset;
        int32_t offset;
    };
    // A packet enters at 515 less 51 for each slot before it, so slot 3 starts at 362. That holds
    // while the packet ahead is at 340, but if the packet ahead is further out, at 400, the new
    // one starts 40 behind it, at 440.
    const Case cases[] = {
        {"an empty belt", 0, 0, 515},
        {"behind packets in their slots", 3, 0, 515 - 51 * 3},
        {"behind a packet still gliding in", 3, 340, 362},
        {"behind a packet further out", 3, 400, 440},
        {"the last slot", 9, 0, 515 - 51 * 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Belt(board, std::vector<int32_t>(size_t(c.filled), PEASHOOTER));
        // An empty belt has no last packet, and the index would wrap around to a huge number.
        if (c.filled > 0)
            bank.mSeedPackets[size_t(c.filled - 1)].mConveyorOffset = c.lastOffset;
        // The belt's tick before the delivery moves nothing.
        bank.mConveyorCounter = 0;
        // With one update left, the single call below runs the counter out and delivers.
        challenge.mConveyorBeltCounter = 1;
        challenge.UpdateConveyorBelt();
        const SeedPacket& packet = bank.mSeedPackets[size_t(c.filled)];
        EXPECT_TRUE(table.count(packet.mSeedType)) << packet.mSeedType;
        EXPECT_EQ(packet.mConveyorOffset, c.offset);
        EXPECT_TRUE(packet.mActive);
        EXPECT_FALSE(packet.mRefreshing);
        EXPECT_EQ(challenge.mLastConveyorSeedType, packet.mSeedType);
        // The same call already sets the next pause: 1000 for the belt with nine packets, 400 for
        // those with none or three.
        EXPECT_EQ(challenge.mConveyorBeltCounter, c.filled > 8 ? 1000 : c.filled > 6 ? 500 : 400);
    }

    // A full belt drops the packet, but it still counts as the last one delivered.
    challenge.mLastConveyorSeedType = -1;
    // Squash is not in the level's table, so a slot that was overwritten would show. The last type
    // starts at -1 to prove that the dropped packet is still recorded.
    Belt(board, std::vector<int32_t>(size_t(kNumSeedPackets), SQUASH));
    challenge.mConveyorBeltCounter = 1;
    challenge.UpdateConveyorBelt();
    for (const SeedPacket& packet : bank.mSeedPackets)
        EXPECT_EQ(packet.mSeedType, SQUASH);
    EXPECT_TRUE(table.count(challenge.mLastConveyorSeedType));

    // Until the counter runs out nothing comes.
    Belt(board, {});
    // One update away from a delivery: the call only lowers the counter to 1.
    challenge.mConveyorBeltCounter = 2;
    challenge.UpdateConveyorBelt();
    EXPECT_EQ(bank.mSeedPackets[0].mSeedType, SEED_NONE);
    EXPECT_EQ(challenge.mConveyorBeltCounter, 1);
}

TEST_F(ChallengeBeltTest, PacketsGlideAPixelEveryFourthUpdateAndStandStillWhileTheLevelEnds)
{
    Board& board = Play(GAMEMODE_ADVENTURE, 10);
    Challenge& challenge = *board.mChallenge;
    SeedBank& bank = *board.mSeedBank;
    Belt(board, {PEASHOOTER, WALL_NUT});
    bank.mSeedPackets[0].mConveyorOffset = 0;
    bank.mSeedPackets[1].mConveyorOffset = 10;
    bank.mConveyorCounter = 0;
    // High enough that no delivery falls into the twelve updates and disturbs the offsets.
    challenge.mConveyorBeltCounter = 1000;
    for (int update = 1; update <= 12; ++update)
    {
        SCOPED_TRACE(update);
        // The board's own update runs the belt while playing.
        Tick();
        EXPECT_EQ(bank.mConveyorCounter, update);
        // Whole-number division gives the steps: the offset is still 10 at update 3, is 9 at
        // update 4 and 7 at update 12. The packet in slot 0 is already home and must not go below
        // 0.
        EXPECT_EQ(bank.mSeedPackets[1].mConveyorOffset, 10 - update / 4);
        EXPECT_EQ(bank.mSeedPackets[0].mConveyorOffset, 0);
        EXPECT_EQ(challenge.mConveyorBeltCounter, 1000 - update);
    }

    struct Ending
    {
        const char* name;
        std::function<void(Board&)> begin;
    };
    const Ending endings[] = {
        {"award dropped", [](Board& b) { b.mStageCleared = true; }},
        {"level end countdown", [](Board& b) { b.mLevelEndCountdown = 300; }},
        {"next stage countdown", [](Board& b) { b.mNextStageCountdown = 300; }},
    };
    for (const Ending& ending : endings)
    {
        SCOPED_TRACE(ending.name);
        Board& ended = Play(GAMEMODE_ADVENTURE, 10);
        Belt(ended, {PEASHOOTER});
        ended.mSeedBank->mSeedPackets[0].mConveyorOffset = 10;
        // The next update would be the fourth, which moves a packet, and the delivery counter
        // below is one short of a delivery. Both would happen in the first of the eight calls if
        // the ending did not hold the belt still.
        ended.mSeedBank->mConveyorCounter = 3;
        ended.mChallenge->mConveyorBeltCounter = 1;
        ending.begin(ended);
        for (int i = 0; i < 8; ++i)
            ended.mChallenge->UpdateConveyorBelt();
        EXPECT_EQ(ended.mSeedBank->mConveyorCounter, 3);
        EXPECT_EQ(ended.mSeedBank->mSeedPackets[0].mConveyorOffset, 10);
        EXPECT_EQ(ended.mSeedBank->mSeedPackets[1].mSeedType, SEED_NONE);
        EXPECT_EQ(ended.mChallenge->mConveyorBeltCounter, 1);
    }
}

} // namespace
