/*
 * Checks the byte format and the failure rules of SaveSyncContext, whose Sync calls serve both to
 * write a field and to read it. The round trips write through a DataWriter, compare the raw bytes
 * and read them back with the same calls in the same order, as the bytes carry no field names. The
 * other tests feed short or hand-built bytes and look at mFailed and at what the target holds
 * afterwards. Resource references go through a small fake table, and id lists draw on block pools
 * whose live counts would show a lost node.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/core/block_pool.h"
#include "game/save/save_sync_context.h"
#include "tests/support/byte_builder.h"

using TestSupport::ByteBuilder;

namespace
{

// Three "globals" standing in for the resource table; the last index means none.
class FakeResources : public ResourceRefTable
{
public:
    int32_t Count() const override { return static_cast<int32_t>(values.size()); }
    // at() throws for an index of Count() or more, and for a negative one once it is cast, so a
    // context that looked such an index up instead of treating it as none or as a failure would
    // break the test.
    const void* ValueAt(int32_t index) const override { return values.at(static_cast<size_t>(index)); }
    int32_t Find(const void* resource) const override
    {
        // The null in the last slot matches a null pointer here and gives 2, yet saving null is
        // expected to store 3, so the context cannot take this result for null pointers.
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == resource)
                return static_cast<int32_t>(i);
        return Count();
    }

    // c has no slot in values, so its address is one that no index can give.
    int a = 0, b = 0, c = 0;
    std::array<const void*, 3> values{&a, &b, nullptr};
};

TEST(SaveSyncContext, ShortIntFailsZeroesAndTheNextBoolReadsFalse)
{
    const std::vector<uint8_t> bytes = ByteBuilder().Raw({1, 2, 3}).Bytes();
    DataReader reader(bytes);
    SaveSyncContext context = SaveSyncContext::ForReading(reader);
    int32_t value = 99;
    bool flag = true;
    // An int takes four bytes and only three are there. The value has to become 0, not stay 99 or
    // be put together from the bytes 1, 2 and 3.
    context.SyncInt(value);
    EXPECT_TRUE(context.mFailed);
    EXPECT_EQ(value, 0);
    // Each byte of the stream is nonzero and would load as true, so false shows that a failed
    // context takes no more data.
    context.SyncBool(flag);
    EXPECT_FALSE(flag);
}

TEST(SaveSyncContext, ShortReadsZeroEveryKindOfField)
{
    DataReader reader(nullptr, 0);
    SaveSyncContext context = SaveSyncContext::ForReading(reader);
    float number = 2.5f;
    int64_t wide = -1;
    uint8_t bytes[5] = {1, 2, 3, 4, 5};
    Tavo::Matrix3 matrix;
    context.SyncFloat(number);
    context.SyncInt64(wide);
    context.SyncBytes(bytes, sizeof bytes);
    context.SyncMatrix(matrix);
    EXPECT_TRUE(context.mFailed);
    EXPECT_EQ(number, 0.0f);
    EXPECT_EQ(wide, 0);
    for (uint8_t byte : bytes)
        EXPECT_EQ(byte, 0);
    for (auto& row : matrix.m)
        for (float element : row)
            EXPECT_EQ(element, 0.0f);
}

TEST(SaveSyncContext, FieldsRoundTripIncludingTheHighWordOfA64BitValue)
{
    DataWriter writer(256);
    SaveSyncContext save = SaveSyncContext::ForWriting(writer);
    bool flag = true;
    int32_t number = -7;
    // The low word has its top bit set on purpose: a load that widened it as a signed number would
    // fill the high word with ones and lose 0x12345678.
    int64_t wide = (int64_t{0x12345678} << 32) | 0x9ABCDEF0;
    float decimal = -1.25f;
    Tavo::Matrix3 matrix;
    matrix.m[0][2] = 3.0f;
    matrix.m[2][0] = -4.0f;
    enum class Kind : int32_t { kThird = 3 } kind = Kind::kThird;
    save.SyncBool(flag);
    save.SyncInt(number);
    save.SyncInt64(wide);
    save.SyncFloat(decimal);
    save.SyncMatrix(matrix);
    save.SyncIntAs(kind);
    EXPECT_FALSE(save.mFailed);
    // The fields lie end to end without padding: bool at 0, int at 1, 64-bit value at 5, float at
    // 13, matrix at 17, enum at 53, 57 bytes in all.
    ASSERT_EQ(writer.Bytes().size(), 1u + 4 + 8 + 4 + 36 + 4);
    // Low word first, then the high word; the matrix row by row as it is stored.
    EXPECT_EQ(writer.Bytes()[5], 0xF0);
    EXPECT_EQ(writer.Bytes()[9], 0x78);
    // m[0][2] is the third float of the matrix, so it starts at 17 + 8 = 25. That offset is not
    // aligned for a float, hence the copy.
    float third = 0;
    std::memcpy(&third, writer.Bytes().data() + 17 + 8, 4);
    EXPECT_EQ(third, 3.0f);

    DataReader reader(writer.Bytes());
    SaveSyncContext load = SaveSyncContext::ForReading(reader);
    bool flagBack = false;
    int32_t numberBack = 0;
    int64_t wideBack = 0;
    float decimalBack = 0;
    Tavo::Matrix3 matrixBack;
    Kind kindBack{};
    load.SyncBool(flagBack);
    load.SyncInt(numberBack);
    load.SyncInt64(wideBack);
    load.SyncFloat(decimalBack);
    load.SyncMatrix(matrixBack);
    load.SyncIntAs(kindBack);
    EXPECT_FALSE(load.mFailed);
    EXPECT_TRUE(flagBack);
    EXPECT_EQ(numberBack, -7);
    EXPECT_EQ(wideBack, wide);
    EXPECT_EQ(decimalBack, -1.25f);
    EXPECT_EQ(std::memcmp(&matrixBack, &matrix, sizeof matrix), 0);
    EXPECT_EQ(kindBack, Kind::kThird);
}

TEST(SaveSyncContext, BoolByteTwoLoadsTrueAndSavesAsOne)
{
    const std::vector<uint8_t> bytes{2};
    DataReader reader(bytes);
    SaveSyncContext load = SaveSyncContext::ForReading(reader);
    bool flag = false;
    load.SyncBool(flag);
    EXPECT_TRUE(flag);
    DataWriter writer;
    SaveSyncContext save = SaveSyncContext::ForWriting(writer);
    save.SyncBool(flag);
    // The flag became a real true on loading, so the 2 is not kept: saving gives 1.
    EXPECT_EQ(writer.Bytes(), std::vector<uint8_t>{1});
}

TEST(SaveSyncContext, ResourceRefSavesIndexOrNone)
{
    FakeResources table;
    int stranger = 0;
    struct Case
    {
        const void* pointer;
        uint32_t stored;
    };
    // The table has indexes 0 to 2, so 3, its Count(), stands for none. A pointer the table does
    // not know is saved as none too.
    const Case cases[] = {{nullptr, 3}, {&table.a, 0}, {&table.b, 1}, {&stranger, 3}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.stored);
        DataWriter writer;
        SaveSyncContext save = SaveSyncContext::ForWriting(writer);
        const void* pointer = item.pointer;
        save.SyncResourceRef(pointer, table);
        EXPECT_EQ(writer.Bytes(), ByteBuilder().U32Le(item.stored).Bytes());
    }
}

TEST(SaveSyncContext, ResourceRefLoadsCurrentValueAndRefusesIndexesOutsideTheTable)
{
    FakeResources table;
    int reloaded = 0;
    struct Case
    {
        uint32_t stored;
        bool failed;
        // True for index 1 alone, which has to give the address of b.
        bool expectA;
    };
    // Index 0 gives what global 0 holds at loading time; Count() is none; outside is none and failed.
    const Case cases[] = {{0, false, false}, {1, false, true}, {3, false, false}, {4, true, false},
                          {0xFFFFFFFFu, true, false}, {0x7FFFFFFF, true, false}};
    table.values[0] = &reloaded;
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.stored);
        const std::vector<uint8_t> bytes = ByteBuilder().U32Le(item.stored).Bytes();
        DataReader reader(bytes);
        SaveSyncContext load = SaveSyncContext::ForReading(reader);
        // No case expects this address, so a load that left the pointer alone would fail in each
        // of them.
        const void* pointer = &table.c;
        load.SyncResourceRef(pointer, table);
        EXPECT_EQ(load.mFailed, item.failed);
        if (item.stored == 0)
            EXPECT_EQ(pointer, &reloaded);
        else if (item.expectA)
            EXPECT_EQ(pointer, &table.b);
        else
            EXPECT_EQ(pointer, nullptr);
    }
}

TEST(SaveSyncContext, ShortResourceRefLoadsIndexZero)
{
    FakeResources table;
    DataReader reader(nullptr, 0);
    SaveSyncContext load = SaveSyncContext::ForReading(reader);
    const void* pointer = nullptr;
    // The missing index reads as 0, which is a valid index, so the pointer gets the table's first
    // value and not null. Only mFailed tells that nothing was read.
    load.SyncResourceRef(pointer, table);
    EXPECT_TRUE(load.mFailed);
    EXPECT_EQ(pointer, &table.a);
}

// Follows the links from the head, so it shows the order of the nodes and does not depend on
// mSize.
std::vector<uint32_t> Ids(const IdList& list)
{
    std::vector<uint32_t> ids;
    for (IdListNode* node = list.mHead; node != nullptr; node = node->mNext)
        ids.push_back(node->mId);
    return ids;
}

TEST(SaveSyncContext, IdListRoundTripsHeadToTailWithTheOwnersPool)
{
    BlockPool pool(sizeof(IdListNode), 4);
    IdList saved{nullptr, nullptr, 0, &pool};
    // The middle id has its top bit set and must come back unchanged.
    for (uint32_t id : {7u, 0x80000001u, 3u})
        ASSERT_NE(saved.PushBack(id), nullptr);
    DataWriter writer;
    SaveSyncContext save = SaveSyncContext::ForWriting(writer);
    save.SyncIdList(saved, &pool);
    EXPECT_EQ(writer.Bytes(), ByteBuilder().U32Le(3).U32Le(7).U32Le(0x80000001u).U32Le(3).Bytes());

    BlockPool owner(sizeof(IdListNode), 4);
    DataReader reader(writer.Bytes());
    SaveSyncContext load = SaveSyncContext::ForReading(reader);
    IdList loaded{nullptr, nullptr, 0, nullptr};
    // The list starts without a pool; loading has to give it the owner's before any node can be
    // taken.
    load.SyncIdList(loaded, &owner);
    EXPECT_FALSE(load.mFailed);
    EXPECT_EQ(Ids(loaded), (std::vector<uint32_t>{7, 0x80000001u, 3}));
    EXPECT_EQ(loaded.mSize, 3);
    EXPECT_EQ(loaded.mPool, &owner);
    EXPECT_EQ(owner.LiveCount(), 3u);
    loaded.Clear();
    saved.Clear();
}

TEST(SaveSyncContext, IdListCountZeroGivesAnEmptyListWithItsPool)
{
    BlockPool owner(sizeof(IdListNode), 4);
    const std::vector<uint8_t> bytes = ByteBuilder().U32Le(0).Bytes();
    DataReader reader(bytes);
    SaveSyncContext load = SaveSyncContext::ForReading(reader);
    IdList list{nullptr, nullptr, 0, nullptr};
    load.SyncIdList(list, &owner);
    EXPECT_FALSE(load.mFailed);
    EXPECT_EQ(list.mHead, nullptr);
    EXPECT_EQ(list.mSize, 0);
    EXPECT_EQ(list.mPool, &owner);
}

TEST(SaveSyncContext, IdListBadCountsFailAndStop)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> ids;
    };
    // The count is read as signed: 2^31 and -1 are negative, so no id is read, not even the 5 that
    // follows. 2^31 - 1 is accepted as a count, and the ids are taken one at a time until the
    // bytes run out after 5 and 6.
    const Case cases[] = {
        {"count 2^31", ByteBuilder().U32Le(0x80000000u).U32Le(5).Bytes(), {}},
        {"count -1", ByteBuilder().U32Le(0xFFFFFFFFu).Bytes(), {}},
        {"count 2^31 - 1 with two ids", ByteBuilder().U32Le(0x7FFFFFFF).U32Le(5).U32Le(6).Bytes(), {5, 6}},
        {"short count", ByteBuilder().Raw({1, 0}).Bytes(), {}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        BlockPool owner(sizeof(IdListNode), 4);
        DataReader reader(item.bytes);
        SaveSyncContext load = SaveSyncContext::ForReading(reader);
        IdList list{nullptr, nullptr, 0, nullptr};
        load.SyncIdList(list, &owner);
        EXPECT_TRUE(load.mFailed);
        EXPECT_EQ(Ids(list), item.ids);
        // The id that could not be read must not leave a node behind: two ids mean two live nodes.
        EXPECT_EQ(owner.LiveCount(), item.ids.size());
        list.Clear();
    }
}

TEST(SaveSyncContext, IdListLoadingReturnsNodesLeftInTheList)
{
    BlockPool owner(sizeof(IdListNode), 4);
    IdList list{nullptr, nullptr, 0, &owner};
    list.PushBack(1);
    list.PushBack(2);
    const std::vector<uint8_t> bytes = ByteBuilder().U32Le(1).U32Le(9).Bytes();
    DataReader reader(bytes);
    SaveSyncContext load = SaveSyncContext::ForReading(reader);
    // The nodes of 1 and 2 have to go back to the pool before 9 is added; otherwise three would be
    // live instead of one.
    load.SyncIdList(list, &owner);
    EXPECT_EQ(Ids(list), std::vector<uint32_t>{9});
    EXPECT_EQ(owner.LiveCount(), 1u);
    list.Clear();
}

} // namespace
