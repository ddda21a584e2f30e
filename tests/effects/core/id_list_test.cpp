/*
 * Exercises a doubly linked list of ids whose nodes come from a block pool, comparing its order,
 * links and size with the pool's count of live items after each stage.
 */
#include "effects/core/id_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/core/block_pool.h"

namespace
{
std::vector<uint32_t> Ids(const IdList& list)
{
    std::vector<uint32_t> ids;
    for (const IdListNode* node = list.mHead; node != nullptr; node = node->mNext)
        ids.push_back(node->mId);
    std::vector<uint32_t> backwards;
    // Walks the prev links and inserts at the front, so both vectors read head to tail and a
    // broken link in either direction shows up as a difference.
    for (const IdListNode* node = list.mTail; node != nullptr; node = node->mPrev)
        backwards.insert(backwards.begin(), node->mId);
    EXPECT_EQ(ids, backwards);
    EXPECT_EQ(static_cast<size_t>(list.mSize), ids.size());
    return ids;
}
} // namespace

TEST(IdList, KeepsOrderAtBothEndsAndUnlinksAnyNode)
{
    BlockPool pool(sizeof(IdListNode), 4);
    IdList list{nullptr, nullptr, 0, &pool};
    list.PushBack(2);
    list.PushBack(3);
    IdListNode* first = list.PushFront(1);
    IdListNode* last = list.PushBack(4);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{1, 2, 3, 4}));
    // Unlinks a middle node, then the head, then the tail, leaving just 3.
    list.Remove(list.mHead->mNext);
    list.Remove(first);
    list.Remove(last);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{3}));
    EXPECT_EQ(pool.LiveCount(), 1u);
    list.Clear();
    EXPECT_EQ(Ids(list), std::vector<uint32_t>{});
    EXPECT_EQ(pool.LiveCount(), 0u);
}

TEST(IdList, AListWithoutAPoolTakesTheSharedOneForListNodes)
{
    IdList list{};
    list.PushBack(7);
    EXPECT_EQ(list.mPool, BlockPoolForSize(sizeof(IdListNode)));
    EXPECT_TRUE(list.mPool->IsLiveItem(list.mHead));
    // The shared pool outlives this test, so the node has to be given back here.
    list.Clear();
}
