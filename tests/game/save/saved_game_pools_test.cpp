#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/board_records.h"
#include "game/save/saved_game_format.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/save/saved_game_sections_fixture.h"

namespace
{

using TestSupport::SetWordAt;
using TestSupport::WordAt;

constexpr size_t kPoolHeaderBytes = 20;

struct PoolSection
{
    const char* name;
    SaveSectionRoutine routine;
};

const PoolSection kPoolSections[] = {
    {"zombies", SyncZombiesSection},         {"plants", SyncPlantsSection},
    {"projectiles", SyncProjectilesSection}, {"coins", SyncCoinsSection},
    {"ziromowers", SyncZiroMowersSection},   {"griditems", SyncGridItemsSection},
};

class SavedGamePoolsTest : public TestSupport::SavedGameSectionsFixture
{
protected:
    // A night level played for a while, with records in every pool, and zombie slot 1 freed
    // between two live zombies.
    Board& PlayedBoard()
    {
        Board& board = NewAdventureBoard(14, 1);
        BeginPlay();
        Zombie* first = board.AddZombieInRow(ZOMBIE, 1, 0);
        Zombie* middle = board.AddZombieInRow(ZOMBIE, 2, 0);
        Zombie* last = board.AddZombieInRow(ZOMBIE, 2, 0);
        EXPECT_TRUE(first != nullptr && middle != nullptr && last != nullptr);
        board.AddPlant(1, 2, PEASHOOTER, SEED_NONE);
        board.AddPlant(0, 1, SUNFLOWER, SEED_NONE);
        board.AddCoin(300, 200, COIN_SUN, COIN_MOTION_FROM_SKY);
        GridItem* grave = board.mGridItems.Alloc();
        grave->mType = GRIDITEM_GRAVESTONE;
        grave->mColumn = 6;
        grave->mRow = 3;
        grave->mMotionTrail[2] = {1.5f, 2.5f, 3.5f};
        grave->mTrailLength = 3;
        board.mZiroMowers.Alloc()->Init(1);
        Tick(150);
        board.AddProjectile(200, 250, 0, 2, PROJECTILE_PEA);
        board.mZombies.Free(middle);
        EXPECT_EQ(board.mZombies.HighWater(), 3u);
        EXPECT_EQ(board.mZombies.LiveCount(), 2u);
        EXPECT_GT(board.mProjectiles.LiveCount(), 0u);
        EXPECT_GT(board.mZiroMowers.LiveCount(), 0u);
        return board;
    }

    std::vector<std::vector<uint8_t>> WritePools(Board& board)
    {
        std::vector<std::vector<uint8_t>> blobs;
        for (const PoolSection& section : kPoolSections)
            blobs.push_back(WriteSection(section.routine, board));
        return blobs;
    }

    // The zombie pool of three slots, slot 0 live and slots 1 and 2 freed (1 first): its blob.
    std::vector<uint8_t> ZombiePoolWithTwoFreeSlots()
    {
        Board& board = FreshBoard();
        Zombie* zombies[3] = {board.mZombies.Alloc(), board.mZombies.Alloc(), board.mZombies.Alloc()};
        zombies[0]->mRow = 2;
        board.mZombies.Free(zombies[1]);
        board.mZombies.Free(zombies[2]);
        return WriteSection(SyncZombiesSection, board);
    }
};

TEST_F(SavedGamePoolsTest, AnEmptyPoolIsItsHeaderOnlyAndLoadsAsItWas)
{
    Board& board = FreshBoard();
    const std::vector<uint8_t> blob = WriteSection(SyncZombiesSection, board);
    ASSERT_EQ(blob.size(), kPoolHeaderBytes);
    EXPECT_EQ(WordAt(blob, 0), 0);
    EXPECT_EQ(WordAt(blob, 4), 0);
    EXPECT_EQ(WordAt(blob, 8), 0);
    EXPECT_EQ(WordAt(blob, 12), int32_t(board.mZombies.NextSerial()));
    EXPECT_EQ(WordAt(blob, 16), 1024);

    Board& loaded = FreshBoard();
    const uint64_t before = StateHash();
    EXPECT_TRUE(ReadSection(SyncZombiesSection, loaded, blob));
    EXPECT_EQ(StateHash(), before);
}

// Every pool written from a played board and read into a new one gives the same slots, ids and
// allocation state: writing the new board gives the same bytes, and ids kept elsewhere still find
// their records.
TEST_F(SavedGamePoolsTest, PoolsReadIntoANewBoardWriteTheSameBytesAndKeepTheirIds)
{
    Board& played = PlayedBoard();
    const std::vector<std::vector<uint8_t>> written = WritePools(played);
    const std::vector<uint32_t> zombieIds(played.mZombies.SlotIds().begin(), played.mZombies.SlotIds().end());
    const uint32_t nextSerial = played.mZombies.NextSerial();
    const Zombie& lastZombie = *played.mZombies.RecordAt(2);
    const float lastPosX = lastZombie.mPosX;
    const int32_t lastHealth = lastZombie.mBodyHealth;

    // Records as the game makes them pass the check pass.
    EXPECT_TRUE(CheckPoolSectionValues(played));

    Board& loaded = FreshBoard();
    for (size_t i = 0; i < std::size(kPoolSections); ++i)
    {
        SCOPED_TRACE(kPoolSections[i].name);
        EXPECT_TRUE(ReadSection(kPoolSections[i].routine, loaded, written[i]));
    }
    EXPECT_TRUE(CheckPoolSectionValues(loaded));
    const std::vector<std::vector<uint8_t>> again = WritePools(loaded);
    for (size_t i = 0; i < std::size(kPoolSections); ++i)
    {
        SCOPED_TRACE(kPoolSections[i].name);
        EXPECT_GT(written[i].size(), kPoolHeaderBytes);
        EXPECT_EQ(again[i], written[i]);
    }

    Zombie* found = loaded.mZombies.Find(zombieIds[2]);
    ASSERT_EQ(found, loaded.mZombies.RecordAt(2));
    EXPECT_EQ(found->mPosX, lastPosX);
    EXPECT_EQ(found->mBodyHealth, lastHealth);
    // The freed slot is taken next, with the serial the file kept.
    Zombie* added = loaded.mZombies.Alloc();
    ASSERT_EQ(added, loaded.mZombies.RecordAt(1));
    EXPECT_EQ(loaded.mZombies.IdOf(added), (nextSerial << 16) | 1u);
}

TEST_F(SavedGamePoolsTest, APoolSectionLoadsOnlyIntoAnEmptyPool)
{
    Board& played = PlayedBoard();
    const std::vector<uint8_t> plants = WriteSection(SyncPlantsSection, played);
    Board& loaded = FreshBoard();
    ASSERT_TRUE(ReadSection(SyncPlantsSection, loaded, plants));
    const uint64_t once = StateHash();
    EXPECT_FALSE(ReadSection(SyncPlantsSection, loaded, plants));
    EXPECT_EQ(StateHash(), once);
}

// A pool's header and ids are checked before they are trusted; a refused pool leaves the new
// board as it was, its slots included.
TEST_F(SavedGamePoolsTest, PoolHeadersThatDoNotDescribeAPoolAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> mutate;
        bool loads;
    };
    // Slot 0 holds a block; slot 1's id word follows it and links to 3 (the end), slot 2's to 1.
    const auto slot1 = [](const std::vector<uint8_t>& blob) {
        return kPoolHeaderBytes + 8 + size_t(WordAt(blob, kPoolHeaderBytes + 4));
    };
    const Case cases[] = {
        {"unchanged", [](std::vector<uint8_t>&) {}, true},
        {"free-list head past N", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 0, 4); }, false},
        {"free-list cycle", [&](std::vector<uint8_t>& blob) { SetWordAt(blob, slot1(blob), 2); }, false},
        {"free slot linked to a live one", [&](std::vector<uint8_t>& blob) { SetWordAt(blob, slot1(blob), 0); },
         false},
        {"serial 0", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 12, 0); }, false},
        {"serial 65536", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 12, 65536); }, false},
        {"live count one more", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 8, 2); }, false},
        {"live count one less", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 8, 0); }, false},
        {"N capacity + 1", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 4, 1025); }, false},
        {"N negative", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 4, -1); }, false},
        {"N past the bytes", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 4, 1000); }, false},
        {"capacity 1023", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 16, 1023); }, false},
        {"a live id naming another slot", [](std::vector<uint8_t>& blob) { SetWordAt(blob, 20, WordAt(blob, 20) + 1); },
         false},
        {"a free slot with a block",
         [&](std::vector<uint8_t>& blob) {
             const size_t length = slot1(blob) + 4;
             SetWordAt(blob, length, 4);
             blob.insert(blob.begin() + std::ptrdiff_t(length + 4), {1, 2, 3, 4});
         },
         false},
        {"cut inside the last slot", [](std::vector<uint8_t>& blob) { blob.resize(blob.size() - 2); }, false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        std::vector<uint8_t> blob = ZombiePoolWithTwoFreeSlots();
        ASSERT_EQ(WordAt(blob, 0), 2);
        ASSERT_EQ(WordAt(blob, 4), 3);
        each.mutate(blob);
        Board& loaded = FreshBoard();
        const uint64_t fresh = StateHash();
        EXPECT_EQ(ReadSection(SyncZombiesSection, loaded, blob), each.loads);
        if (each.loads)
        {
            EXPECT_EQ(loaded.mZombies.LiveCount(), 1u);
            EXPECT_EQ(loaded.mZombies.RecordAt(0)->mRow, 2);
            continue;
        }
        EXPECT_EQ(StateHash(), fresh);
        EXPECT_EQ(loaded.mZombies.HighWater(), 0u);
        EXPECT_EQ(loaded.mZombies.RecordAt(0)->mRow, -1) << "the slot keeps its defaults";
    }
}

TEST_F(SavedGamePoolsTest, AMowerPoolOfAnotherCapacityIsRefused)
{
    Board& board = FreshBoard();
    std::vector<uint8_t> blob = WriteSection(SyncZiroMowersSection, board);
    ASSERT_EQ(WordAt(blob, 16), 32);
    SetWordAt(blob, 16, 31);
    EXPECT_FALSE(ReadSection(SyncZiroMowersSection, FreshBoard(), blob));
}

// A record cut short keeps the slot defaults for what is missing: a plant whose fields stop after
// its health has no maximum health and is not on the board.
TEST_F(SavedGamePoolsTest, AShortFieldsRecordLeavesTheRestAtTheSlotDefaults)
{
    Board& board = FreshBoard();
    Plant& plant = PutPlant(board, PEASHOOTER, 2, 3, 250);
    plant.mOnBoard = true;
    plant.mFrameLength = 12;
    std::vector<uint8_t> blob = WriteSection(SyncPlantsSection, board);
    // Slot 0: id, L, the 33-byte base record, then the fields record's tag and length.
    const size_t length = kPoolHeaderBytes + 4;
    const size_t fieldsLength = length + 4 + 33 + 4;
    ASSERT_EQ(WordAt(blob, fieldsLength - 4), SAVE_TAG_FIELDS);
    ASSERT_EQ(WordAt(blob, fieldsLength), 290);
    // seed type, column, anim counter, anim frame, frame length, frame count, state, health.
    const int32_t kept = 8 * 4;
    SetWordAt(blob, fieldsLength, kept);
    SetWordAt(blob, length, WordAt(blob, length) - (290 - kept));
    blob.erase(blob.begin() + std::ptrdiff_t(fieldsLength + 4 + kept), blob.end());

    Board& loaded = FreshBoard();
    ASSERT_TRUE(ReadSection(SyncPlantsSection, loaded, blob));
    const Plant& read = *loaded.mPlants.RecordAt(0);
    EXPECT_EQ(read.mRow, 3);
    EXPECT_EQ(read.mHealth, 250);
    EXPECT_EQ(read.mMaxHealth, 0);
    EXPECT_FALSE(read.mOnBoard);
}

// Records a kind does not read are skipped; a block with only the header record leaves the
// record's own fields at the slot defaults.
TEST_F(SavedGamePoolsTest, ABlockIsReadByTheRecordsItsKindReads)
{
    const size_t slot0Length = kPoolHeaderBytes + 4;
    const size_t slot0Block = slot0Length + 4;
    // A grid item keeps tag 100 only: a header record put before it changes nothing.
    {
        Board& board = FreshBoard();
        GridItem& grave = *board.mGridItems.Alloc();
        grave.mType = GRIDITEM_GRAVESTONE;
        grave.mColumn = 5;
        grave.mRow = 4;
        const std::vector<uint8_t> written = WriteSection(SyncGridItemsSection, board);
        ASSERT_EQ(WordAt(written, slot0Block), SAVE_TAG_FIELDS);
        std::vector<uint8_t> blob = written;
        std::vector<uint8_t> header(8 + 25, 0x7f);
        SetWordAt(header, 0, SAVE_TAG_BASE);
        SetWordAt(header, 4, 25);
        blob.insert(blob.begin() + std::ptrdiff_t(slot0Block), header.begin(), header.end());
        SetWordAt(blob, slot0Length, WordAt(blob, slot0Length) + int32_t(header.size()));
        Board& loaded = FreshBoard();
        ASSERT_TRUE(ReadSection(SyncGridItemsSection, loaded, blob));
        EXPECT_EQ(WriteSection(SyncGridItemsSection, loaded), written);
    }
    // A zombie whose block holds its header record alone.
    {
        Board& board = FreshBoard();
        Zombie& zombie = *board.mZombies.Alloc();
        zombie.mX = 640;
        zombie.mRow = 3;
        zombie.mZombieType = BOSS;
        zombie.mBodyHealth = 900;
        std::vector<uint8_t> blob = WriteSection(SyncZombiesSection, board);
        ASSERT_EQ(WordAt(blob, slot0Block), SAVE_TAG_BASE);
        const size_t headerEnd = slot0Block + 8 + 25;
        blob.erase(blob.begin() + std::ptrdiff_t(headerEnd), blob.end());
        SetWordAt(blob, slot0Length, 8 + 25);
        Board& loaded = FreshBoard();
        ASSERT_TRUE(ReadSection(SyncZombiesSection, loaded, blob));
        const Zombie& read = *loaded.mZombies.RecordAt(0);
        EXPECT_EQ(read.mX, 640);
        EXPECT_EQ(read.mRow, 3);
        EXPECT_EQ(read.mZombieType, 0);
        EXPECT_EQ(read.mBodyHealth, 0);
    }
}

} // namespace
