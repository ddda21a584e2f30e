/*
 * Drives a pool of eight records through allocation, reuse, iteration, restore and discard. An id
 * holds a serial in its upper 16 bits and a slot index in the lower 16, so a reused slot gets a
 * new id and the old one stops resolving. Free slots form a chain from the free head, ending at
 * the high-water mark, where fresh slots begin. The specialised slot hooks work through two
 * globals, which lets the tests see when records are reset or released.
 */
#include "framework/util/id_pool.h"

#include <gtest/gtest.h>

#include <vector>

using Tavo::IdPool;

namespace
{
struct TestRecord
{
    int mValue;
    int mInitialised;
};

// Shared by the tests in this process, so a test zeroes it first or compares it with a saved
// value.
int gReleased = 0;
// What the slot initialiser puts in mInitialised; a test changes it to see which slots are reset.
int gInitialisedMark = 7;

constexpr uint32_t kCapacity = 8;

// Id 0x03EA0001 splits into slot 1 and serial 0x03EA, which is 1002.
uint32_t SlotOf(uint32_t id)
{
    return id & 0xFFFF;
}

uint32_t SerialOf(uint32_t id)
{
    return id >> 16;
}
} // namespace

namespace Tavo
{
// Explicit specialisations must be declared before the first use that would instantiate these
// members, so both stand ahead of the fixture that owns a pool.
template <>
void IdPool<TestRecord>::ResetSlot(TestRecord& record)
{
    record.mValue = 0;
    record.mInitialised = gInitialisedMark;
}

template <>
void IdPool<TestRecord>::ReleaseSlot(TestRecord&)
{
    ++gReleased;
}
} // namespace Tavo

namespace
{
class IdPoolTest : public testing::Test
{
protected:
    void SetUp() override { mPool.Init(kCapacity, "test records"); }

    // Gives 0 when the pool is full, a value that Find never resolves, and marks the test as
    // failed at the same time.
    uint32_t AllocId()
    {
        TestRecord* record = mPool.Alloc();
        EXPECT_NE(record, nullptr);
        return record == nullptr ? 0 : mPool.IdOf(record);
    }

    IdPool<TestRecord> mPool;
};
} // namespace

TEST(IdPoolUninitialised, HasNoStorageAndFindsNothing)
{
    IdPool<TestRecord> pool;
    EXPECT_EQ(pool.Capacity(), 0u);
    EXPECT_EQ(pool.NextSerial(), 1u);
    EXPECT_EQ(pool.Name(), nullptr);
    EXPECT_EQ(pool.Alloc(), nullptr);
    // This is the first id an initialised pool hands out, so it would be the likeliest to be found
    // by mistake.
    EXPECT_EQ(pool.Find(0x03E90000), nullptr);
}

TEST_F(IdPoolTest, FirstIdsCarrySerial1001ThenTheSlotIndex)
{
    // 0x03E9 is 1001 and the low half is slot 0. The second id moves on in both halves: serial
    // 1002, slot 1.
    EXPECT_EQ(AllocId(), 0x03E90000u);
    EXPECT_EQ(AllocId(), 1002u * 65536u + 1u);
    EXPECT_EQ(mPool.HighWater(), 2u);
    EXPECT_EQ(mPool.LiveCount(), 2u);
    EXPECT_STREQ(mPool.Name(), "test records");
}

TEST_F(IdPoolTest, EverySlotStartsThroughTheSlotInitialiser)
{
    for (uint32_t i = 0; i < kCapacity; ++i)
        EXPECT_EQ(mPool.RecordAt(i)->mInitialised, 7);
    TestRecord* record = mPool.Alloc();
    record->mValue = 5;
    record->mInitialised = 0;
    // Free runs the initialiser again, so the values written above are gone at once, not at the
    // next allocation.
    mPool.Free(record);
    EXPECT_EQ(record->mValue, 0);
    EXPECT_EQ(record->mInitialised, 7);
}

TEST_F(IdPoolTest, TheLastFreedSlotIsReusedFirst)
{
    for (int i = 0; i < 5; ++i)
        AllocId();
    // Freeing 3 and then 1 makes the chain 1 -> 3 -> 5. Slot 5 was never used, so the third
    // allocation raises the high-water mark to 6.
    mPool.Free(mPool.RecordAt(3));
    mPool.Free(mPool.RecordAt(1));
    EXPECT_EQ(SlotOf(AllocId()), 1u);
    EXPECT_EQ(SlotOf(AllocId()), 3u);
    EXPECT_EQ(SlotOf(AllocId()), 5u);
    EXPECT_EQ(mPool.HighWater(), 6u);
}

TEST_F(IdPoolTest, AReusedSlotNoLongerAnswersItsOldId)
{
    const uint32_t first = AllocId();
    mPool.Free(mPool.Find(first));
    EXPECT_EQ(mPool.Find(first), nullptr);
    const uint32_t second = AllocId();
    EXPECT_EQ(SlotOf(second), SlotOf(first));
    EXPECT_EQ(mPool.Find(first), nullptr);
    EXPECT_EQ(mPool.Find(second), mPool.RecordAt(0));
}

TEST_F(IdPoolTest, IdsBelowTheFirstSerialAndPastThePoolNeverResolve)
{
    for (uint32_t i = 0; i < kCapacity; ++i)
        AllocId();
    mPool.Free(mPool.RecordAt(2));
    // The first four ids have serial 0, which no live record carries. The last two have a valid
    // serial but name slot 8, one past the end, and slot 65535.
    const uint32_t cases[] = {0, 1, 3, 0xFFFF, (1001u << 16) | kCapacity, (1001u << 16) | 0xFFFF};
    for (uint32_t id : cases)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(mPool.Find(id), nullptr);
    }
}

TEST_F(IdPoolTest, TheSerialWrapsFrom65535To1)
{
    // One allocation per serial until the counter stands at 65535.
    for (uint32_t serial = IdPool<TestRecord>::kFirstSerial; serial < 65535; ++serial)
        mPool.Free(mPool.Alloc());
    EXPECT_EQ(mPool.NextSerial(), 65535u);
    // Takes serial 65535. The next one skips 0 and gets 1, because an id with serial 0 would look
    // like the small index that a free slot's word holds.
    const uint32_t last = AllocId();
    const uint32_t wrapped = AllocId();
    EXPECT_EQ(SerialOf(last), 65535u);
    EXPECT_EQ(SerialOf(wrapped), 1u);
    EXPECT_EQ(mPool.NextSerial(), 2u);
    EXPECT_NE(mPool.Find(wrapped), nullptr);
}

TEST_F(IdPoolTest, FreeAllEmptiesThePoolAndTheSerialGoesOn)
{
    for (int i = 0; i < 5; ++i)
        AllocId();
    mPool.Free(mPool.RecordAt(2));
    const uint32_t serial = mPool.NextSerial();
    // Keeping the serial running means ids given out before this call don't match the records that
    // later fill the same slots.
    mPool.FreeAll();
    EXPECT_EQ(mPool.FreeHead(), 0u);
    EXPECT_EQ(mPool.HighWater(), 0u);
    EXPECT_EQ(mPool.LiveCount(), 0u);
    EXPECT_EQ(mPool.Capacity(), kCapacity);
    const uint32_t id = AllocId();
    EXPECT_EQ(SlotOf(id), 0u);
    EXPECT_EQ(SerialOf(id), serial);
}

TEST_F(IdPoolTest, APassVisitsRecordsAppendedDuringItButNotReusedLowerSlots)
{
    for (int i = 0; i < 3; ++i)
        mPool.Alloc()->mValue = i + 1;
    mPool.Free(mPool.RecordAt(0));
    std::vector<int> visited;
    // The pass has to follow the high-water mark as it grows: it is 3 at the start, and stopping
    // there would miss the record appended at slot 3.
    for (TestRecord& record : mPool)
    {
        visited.push_back(record.mValue);
        if (record.mValue == 2)
        {
            mPool.Alloc()->mValue = 10; // reuses slot 0, behind the pass
            mPool.Alloc()->mValue = 20; // appended at slot 3, ahead of it
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 20}));
}

TEST_F(IdPoolTest, AFullPoolRefusesAllocationAndWritesNothing)
{
    for (uint32_t i = 0; i < kCapacity; ++i)
        AllocId();
    const uint32_t serial = mPool.NextSerial();
    EXPECT_EQ(mPool.Alloc(), nullptr);
    EXPECT_EQ(mPool.NextSerial(), serial);
    EXPECT_EQ(mPool.LiveCount(), kCapacity);
    EXPECT_EQ(mPool.HighWater(), kCapacity);
    // A free head equal to the capacity means that no slot is left: the chain is empty and the
    // high-water mark can't rise.
    EXPECT_EQ(mPool.FreeHead(), kCapacity);
    mPool.Free(mPool.RecordAt(4));
    EXPECT_EQ(SlotOf(AllocId()), 4u);
}

TEST_F(IdPoolTest, FreeingTwiceOrOutsideThePoolDoesNothing)
{
    for (int i = 0; i < 3; ++i)
        AllocId();
    mPool.Free(mPool.RecordAt(1));
    const uint32_t head = mPool.FreeHead();
    // Linking slot 1 a second time would let two allocations share it. The allocations at the end
    // rule that out by getting slot 1 and then slot 3.
    mPool.Free(mPool.RecordAt(1));
    mPool.Free(mPool.RecordAt(5)); // never allocated
    TestRecord outside{};
    mPool.Free(&outside);
    mPool.Free(nullptr);
    EXPECT_EQ(mPool.FreeHead(), head);
    EXPECT_EQ(mPool.LiveCount(), 2u);
    EXPECT_EQ(SlotOf(AllocId()), 1u);
    EXPECT_EQ(SlotOf(AllocId()), 3u);
}

TEST_F(IdPoolTest, ReleasingTheStorageRunsTheFinaliserOnEveryRecord)
{
    AllocId();
    gReleased = 0;
    mPool.Release();
    // One record is live, yet all eight slots are finalised, used or not.
    EXPECT_EQ(gReleased, static_cast<int>(kCapacity));
    EXPECT_EQ(mPool.Capacity(), 0u);
    EXPECT_EQ(mPool.Name(), nullptr);
}

TEST_F(IdPoolTest, RestoreTakesASavedHeaderAndItsIds)
{
    const uint32_t live0 = (2000u << 16) | 0;
    const uint32_t live2 = (2001u << 16) | 2;
    // Slots 1 and 3 are free: the chain runs 3 -> 1 -> 4 (the high-water mark).
    const std::vector<uint32_t> ids = {live0, 4, live2, 1};
    // The arguments are free head, high-water mark, live count, next serial and one word per slot
    // below the mark. A live slot's word is its own id; a free slot's word is the index of the
    // next free one.
    ASSERT_TRUE(mPool.Restore(3, 4, 2, 2002, ids));
    EXPECT_EQ(mPool.Find(live0), mPool.RecordAt(0));
    EXPECT_EQ(mPool.Find(live2), mPool.RecordAt(2));
    EXPECT_EQ(AllocId(), (2002u << 16) | 3);
    EXPECT_EQ(SlotOf(AllocId()), 1u);
    EXPECT_EQ(SlotOf(AllocId()), 4u);
}

TEST_F(IdPoolTest, RestoreRefusesWordsThatDoNotDescribeAPool)
{
    const uint32_t live0 = (2000u << 16) | 0;
    const uint32_t live2 = (2001u << 16) | 2;
    struct Case
    {
        const char* name;
        uint32_t freeHead;
        uint32_t highWater;
        uint32_t liveCount;
        uint32_t nextSerial;
        std::vector<uint32_t> ids;
    };
    // Each entry but the first spoils one part of the valid header from the test above. In the
    // cyclic chain slot 1 points back to 3, so a walk without a bound would not end; in the chain
    // with a missing slot, 1 leads straight to 4 and slot 3 is never reached.
    const Case cases[] = {
        {"high water past the capacity", 9, 9, 0, 2002, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"cyclic chain", 3, 4, 2, 2002, {live0, 3, live2, 1}},
        {"chain into a live slot", 3, 4, 2, 2002, {live0, 2, live2, 1}},
        {"chain past the high water", 3, 4, 2, 2002, {live0, 6, live2, 1}},
        {"chain missing a free slot", 1, 4, 2, 2002, {live0, 4, live2, 4}},
        {"live word of another slot", 3, 4, 2, 2002, {live0, 4, (2001u << 16) | 1, 1}},
        {"live count off", 3, 4, 3, 2002, {live0, 4, live2, 1}},
        {"serial 0", 3, 4, 2, 0, {live0, 4, live2, 1}},
        {"serial past 16 bits", 3, 4, 2, 0x10000, {live0, 4, live2, 1}},
        {"fewer ids than the high water", 3, 4, 2, 2002, {live0, 4, live2}},
    };
    // One live record beforehand shows that a refused restore changes nothing: the counts stay at
    // 1 and its id still resolves.
    AllocId();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(mPool.Restore(c.freeHead, c.highWater, c.liveCount, c.nextSerial, c.ids));
        EXPECT_EQ(mPool.HighWater(), 1u);
        EXPECT_EQ(mPool.LiveCount(), 1u);
        EXPECT_EQ(mPool.FreeHead(), 1u);
        EXPECT_NE(mPool.Find(0x03E90000), nullptr);
    }
}

namespace
{
// A pool whose records came from a rejected file goes back to what Init made, without releasing any
// record (release code would follow what the file said).
TEST_F(IdPoolTest, DiscardRawPutsEverySlotAndTheHeaderBackAsInitMadeThem)
{
    const uint32_t first = AllocId();
    AllocId();
    AllocId();
    mPool.Free(mPool.Find(first));
    for (uint32_t i = 0; i < kCapacity; ++i)
        mPool.RecordForWrite(i)->mValue = 40 + int(i);
    // Saved after the Free above, so the comparison covers the discard alone.
    const int released = gReleased;

    mPool.DiscardRaw();

    EXPECT_EQ(gReleased, released);
    EXPECT_EQ(mPool.HighWater(), 0u);
    EXPECT_EQ(mPool.LiveCount(), 0u);
    EXPECT_EQ(mPool.FreeHead(), 0u);
    EXPECT_EQ(mPool.NextSerial(), IdPool<TestRecord>::kFirstSerial);
    EXPECT_EQ(mPool.Capacity(), kCapacity);
    for (uint32_t i = 0; i < kCapacity; ++i)
    {
        EXPECT_EQ(mPool.RecordAt(i)->mValue, 0);
        EXPECT_EQ(mPool.RecordAt(i)->mInitialised, 7);
    }
    const uint32_t again = AllocId();
    EXPECT_EQ(SlotOf(again), 0u);
    // Unlike FreeAll, a discard also starts the serials over, so the first id comes out the same
    // as before.
    EXPECT_EQ(SerialOf(again), IdPool<TestRecord>::kFirstSerial);
}

// A discard writes again only the slots used since the last one, so a slot reached only through
// RecordForWrite, past every high-water mark, must count as used: the loaders write records there
// before the file's header is checked.
TEST_F(IdPoolTest, DiscardRawResetsASlotWrittenOnlyThroughRecordForWrite)
{
    // Clears the record of used slots first. Slot 6 is then written without an allocation, while
    // the high-water mark stays at 0.
    mPool.DiscardRaw();
    mPool.RecordForWrite(kCapacity - 2)->mValue = 5;

    mPool.DiscardRaw();

    for (uint32_t i = 0; i < kCapacity; ++i)
        EXPECT_EQ(mPool.RecordAt(i)->mValue, 0) << "slot " << i;
}

// The board's slot initialisers read the application's current board: when a reset would now make
// other records, the slots nobody used are reset too.
TEST_F(IdPoolTest, DiscardRawResetsUnusedSlotsWhenTheInitialiserNowMakesOthers)
{
    AllocId();
    gInitialisedMark = 8;

    mPool.DiscardRaw();
    // Set back before the checks, since the mark is global and other tests expect 7.
    gInitialisedMark = 7;

    for (uint32_t i = 0; i < kCapacity; ++i)
        EXPECT_EQ(mPool.RecordAt(i)->mInitialised, 8) << "slot " << i;
}

// Restore after a discard finds the slot words past its high-water mark zero, as after Init.
TEST_F(IdPoolTest, RestoreAfterADiscardLeavesNoOldIdFindable)
{
    const uint32_t a = AllocId();
    const uint32_t b = AllocId();
    const uint32_t c = AllocId();
    mPool.DiscardRaw();
    // The same number as a: serial 1001, slot 0. That is why a resolves again below, while b and c
    // name slots past the restored mark of 1.
    const uint32_t kept = (IdPool<TestRecord>::kFirstSerial << 16) | 0;
    const uint32_t ids[] = {kept};

    ASSERT_TRUE(mPool.Restore(1, 1, 1, IdPool<TestRecord>::kFirstSerial + 1, ids));

    EXPECT_EQ(mPool.Find(a), mPool.RecordAt(0));
    EXPECT_EQ(mPool.Find(b), nullptr);
    EXPECT_EQ(mPool.Find(c), nullptr);
    EXPECT_EQ(SlotOf(AllocId()), 1u);
}
} // namespace
