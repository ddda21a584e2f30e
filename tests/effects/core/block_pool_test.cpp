/*
 * Pins down how a pool carves blocks into fixed-size items: when a block is added, how far apart
 * items lie, what Alloc clears and which pointers count as live. The BlockPool tests each build a
 * pool of their own, so their counts start at zero. The registry tests share the pools behind
 * BlockPoolForSize, so each keeps to its own sizes, and the last one empties that registry.
 */
#include "effects/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

TEST(BlockPool, The17thItemOfA16ItemBlockOpensASecondBlock)
{
    BlockPool pool(24, 16);
    std::vector<void*> items;
    for (int i = 0; i < 16; ++i)
        items.push_back(pool.Alloc(24));
    EXPECT_EQ(pool.BlockCount(), 1u);
    items.push_back(pool.Alloc(24));
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.LiveCount(), 17u);
    for (void* item : items)
        pool.Free(item);
    EXPECT_EQ(pool.LiveCount(), 0u);
    // Freeing returns items to the pool but keeps the blocks, so 2 remain with nothing live.
    EXPECT_EQ(pool.BlockCount(), 2u);
}

TEST(BlockPool, ItemsOf20BytesSitOnA24ByteStride)
{
    BlockPool pool(20, 16);
    // 20 rounds up to the next multiple of 8, which keeps the items after the first aligned too.
    EXPECT_EQ(pool.ItemStride(), 24u);
    auto* first = static_cast<unsigned char*>(pool.Alloc(20));
    auto* second = static_cast<unsigned char*>(pool.Alloc(20));
    // A fresh block hands out its last item first.
    EXPECT_EQ(first - second, 24);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 8, 0u);
    EXPECT_EQ(BlockPool::StrideOf(1), 8u);
    EXPECT_EQ(BlockPool::StrideOf(24), 24u);
}

TEST(BlockPool, AllocClearsTheAskedBytesButNeverPastTheItem)
{
    BlockPool pool(20, 2);
    auto* item = static_cast<unsigned char*>(pool.Alloc(0));
    std::memset(item, 0xAB, 20);
    pool.Free(item);
    auto* again = static_cast<unsigned char*>(pool.Alloc(12));
    // The last freed item comes back first. The byte checks below rely on that, since this is the
    // item that holds the 0xAB pattern.
    ASSERT_EQ(again, item);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(again[i], 0);
    EXPECT_EQ(again[12], 0xAB);
    pool.Free(again);
    // Asking for more than the item clears the item only (the sanitizer watches the rest).
    again = static_cast<unsigned char*>(pool.Alloc(100000));
    EXPECT_EQ(again[19], 0);
}

TEST(BlockPool, IsLiveItemKnowsLiveFreedAndMisplacedPointers)
{
    BlockPool pool(20, 4);
    auto* live = static_cast<unsigned char*>(pool.Alloc(20));
    auto* freed = static_cast<unsigned char*>(pool.Alloc(20));
    pool.Free(freed);
    int elsewhere = 0;
    EXPECT_TRUE(pool.IsLiveItem(live));
    EXPECT_FALSE(pool.IsLiveItem(freed));
    // 8 bytes in is aligned but not a whole 24-byte stride from an item's start, so alignment
    // alone proves nothing.
    EXPECT_FALSE(pool.IsLiveItem(live + 8));
    EXPECT_FALSE(pool.IsLiveItem(live + 1));
    EXPECT_FALSE(pool.IsLiveItem(&elsewhere));
    EXPECT_FALSE(pool.IsLiveItem(nullptr));
    // The never-handed-out items of the block are on the free list too.
    EXPECT_FALSE(pool.IsLiveItem(live - 24));
}

TEST(BlockPool, ReleasingBlocksEmptiesThePool)
{
    BlockPool pool(32, 4);
    pool.Alloc(32);
    pool.Alloc(32);
    // Both items are still live: releasing takes them along with their block, so pointers to them
    // end here.
    pool.ReleaseBlocks();
    EXPECT_EQ(pool.BlockCount(), 0u);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_NE(pool.Alloc(32), nullptr);
}

TEST(BlockPool, ABlockThatCannotBeHadGivesNull)
{
    // 16 items of 2,147,483,640 bytes need about 32 GiB, more than a 32-bit byte count can hold.
    BlockPool pool(0x7FFFFFF8u, 16);
    EXPECT_EQ(pool.Alloc(8), nullptr);
    EXPECT_EQ(pool.LiveCount(), 0u);
}

TEST(BlockPoolRegistry, OneSizeGivesOnePoolOf16ItemsAndPoolsNeverMove)
{
    BlockPool* first = BlockPoolForSize(1000);
    EXPECT_EQ(BlockPoolForSize(1000), first);
    EXPECT_EQ(first->ItemsPerBlock(), 16u);
    EXPECT_EQ(first->ItemSize(), 1000u);
    // Well past 128 sizes: earlier pools stay where they were.
    std::vector<BlockPool*> pools;
    for (uint32_t size = 2000; size < 2300; ++size)
        pools.push_back(BlockPoolForSize(size));
    EXPECT_EQ(BlockPoolForSize(1000), first);
    for (uint32_t size = 2000; size < 2300; ++size)
        EXPECT_EQ(BlockPoolForSize(size), pools[size - 2000]);
}

TEST(BlockPoolRegistry, TwoThreadsShareOnePoolSafely)
{
    constexpr int kRounds = 20000;
    constexpr uint32_t kSize = 3000;
    auto work = [] {
        void* held[4] = {};
        for (int i = 0; i < kRounds; ++i)
        {
            BlockPool* pool = BlockPoolForSize(kSize + static_cast<uint32_t>(i % 50) * 8);
            void*& slot = held[i % 4];
            // The slots start null, so the first four rounds hand null to Free, which has to
            // accept it. The lookup above walks 50 sizes, 3000 to 3392, to keep the registry busy
            // while the other thread allocates.
            BlockPoolForSize(kSize)->Free(slot);
            slot = BlockPoolForSize(kSize)->Alloc(kSize);
            EXPECT_NE(pool, nullptr);
        }
        for (void* item : held)
            BlockPoolForSize(kSize)->Free(item);
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(BlockPoolForSize(kSize)->LiveCount(), 0u);
}

TEST(BlockPoolRegistry, CleanUpReleasesEveryBlockAndEmptiesTheRegistry)
{
    BlockPoolForSize(4000)->Alloc(8);
    FreeBlockPoolRegistry();
    BlockPool* fresh = BlockPoolForSize(4000);
    EXPECT_EQ(fresh->BlockCount(), 0u);
    EXPECT_EQ(fresh->LiveCount(), 0u);
}
