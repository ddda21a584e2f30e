/*
 * Hands out fixed-size items from malloc'ed blocks and keeps a registry of shared pools, one per
 * item size. Alloc pops the free list, adding a block when it is empty, and Free pushes items
 * back. AddBlock and the methods ending in Locked never take the lock themselves: their callers
 * already hold it, and std::mutex cannot be locked twice by one thread.
 */
#include "effects/core/block_pool.h"

#include <cstdlib>
#include <cstring>
#include <deque>

namespace
{
constexpr size_t kBlockHeaderSize = 8;

std::mutex gBlockPoolRegistryMutex;
// A deque, so that growing it never moves a pool: lists and records keep pool pointers.
std::deque<BlockPool>& Registry()
{
    static std::deque<BlockPool> pools;
    return pools;
}

std::unique_lock<std::mutex> LockOf(std::mutex* lock)
{
    // An empty unique_lock owns nothing and releases nothing, so pools with and without a lock
    // share the same code.
    return lock != nullptr ? std::unique_lock<std::mutex>(*lock) : std::unique_lock<std::mutex>();
}
} // namespace

BlockPool::BlockPool(uint32_t itemSize, uint32_t itemsPerBlock, std::mutex* lock)
    : mItemsPerBlock(itemsPerBlock), mItemSize(itemSize), mLock(lock)
{
}

void BlockPool::Reset(uint32_t itemSize, uint32_t itemsPerBlock)
{
    auto guard = LockOf(mLock);
    // The old blocks must go before the sizes change, or items spaced for the old size would be
    // handed out under the new one.
    ReleaseBlocksLocked();
    mItemSize = itemSize;
    mItemsPerBlock = itemsPerBlock;
}

bool BlockPool::AddBlock()
{
    const uint64_t stride = StrideOf(mItemSize);
    // Dividing the limit avoids an overflowing product, and the zero test must come first to keep
    // the division valid. With 16 items per block, strides up to 67108864 pass.
    if (mItemsPerBlock == 0 || stride > kMaxBlockPoolBlockBytes / mItemsPerBlock)
        return false;
    const uint64_t bytes = stride * mItemsPerBlock + kBlockHeaderSize;
    auto* block = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(bytes)));
    if (block == nullptr)
        return false;
    auto* header = reinterpret_cast<Link*>(block);
    header->mNext = mBlocks;
    mBlocks = header;
    // Threaded in order, so the block's last item ends up first on the free list.
    for (uint32_t i = 0; i < mItemsPerBlock; ++i)
    {
        // Items of 12 bytes have a stride of 16 and so start at 8, 24, 40 and so on.
        auto* item = reinterpret_cast<Link*>(block + kBlockHeaderSize + stride * i);
        item->mNext = mFreeHead;
        mFreeHead = item;
    }
    return true;
}

void* BlockPool::Alloc(uint32_t bytesToClear)
{
    auto guard = LockOf(mLock);
    if (mFreeHead == nullptr && !AddBlock())
        return nullptr;
    Link* item = mFreeHead;
    mFreeHead = item->mNext;
    ++mLiveCount;
    // Bytes past bytesToClear keep their old content, which includes the free-list link when fewer
    // than 8 are cleared.
    std::memset(item, 0, bytesToClear < mItemSize ? bytesToClear : mItemSize);
    return item;
}

void BlockPool::Free(void* item)
{
    if (item == nullptr)
        return;
    auto guard = LockOf(mLock);
    // The item must have come from this pool and not be free already. Its first 8 bytes are
    // overwritten at once.
    auto* link = static_cast<Link*>(item);
    link->mNext = mFreeHead;
    mFreeHead = link;
    if (mLiveCount > 0)
        --mLiveCount;
}

void BlockPool::ReleaseBlocksLocked()
{
    while (mBlocks != nullptr)
    {
        Link* previous = mBlocks->mNext;
        std::free(mBlocks);
        mBlocks = previous;
    }
    mFreeHead = nullptr;
    mLiveCount = 0;
}

void BlockPool::ReleaseBlocks()
{
    auto guard = LockOf(mLock);
    ReleaseBlocksLocked();
}

bool BlockPool::IsLiveItemLocked(const void* item) const
{
    const auto address = reinterpret_cast<uintptr_t>(item);
    const uint64_t stride = StrideOf(mItemSize);
    bool inBlock = false;
    for (const Link* block = mBlocks; block != nullptr && !inBlock; block = block->mNext)
    {
        const uintptr_t first = reinterpret_cast<uintptr_t>(block) + kBlockHeaderSize;
        // Blocks lie at unrelated addresses; skipping those that start higher keeps the
        // subtraction from wrapping.
        if (address < first)
            continue;
        const uint64_t offset = address - first;
        // With stride 16 and 16 items, offsets 0, 16 and so on up to 240 match, while 8 and 256 do
        // not.
        inBlock = offset < stride * mItemsPerBlock && offset % stride == 0;
    }
    if (!inBlock)
        return false;
    for (const Link* free = mFreeHead; free != nullptr; free = free->mNext)
        if (free == item)
            return false;
    return true;
}

bool BlockPool::IsLiveItem(const void* item) const
{
    auto guard = LockOf(mLock);
    return IsLiveItemLocked(item);
}

uint32_t BlockPool::LiveCount() const
{
    auto guard = LockOf(mLock);
    return mLiveCount;
}

uint32_t BlockPool::BlockCount() const
{
    auto guard = LockOf(mLock);
    uint32_t count = 0;
    for (const Link* block = mBlocks; block != nullptr; block = block->mNext)
        ++count;
    return count;
}

BlockPool* BlockPoolForSize(uint32_t itemSize)
{
    std::lock_guard guard(gBlockPoolRegistryMutex);
    // Sizes are compared unrounded, so 12 and 16 get separate pools. The mutex held here is also
    // the pools' own, so calling a locking method such as LiveCount in this loop would deadlock.
    for (BlockPool& pool : Registry())
        if (pool.ItemSize() == itemSize)
            return &pool;
    return &Registry().emplace_back(itemSize, kSharedPoolItemsPerBlock, &gBlockPoolRegistryMutex);
}

void FreeBlockPoolRegistry()
{
    std::lock_guard guard(gBlockPoolRegistryMutex);
    // Destroys the pools while their mutex is held, which works because the destructor takes no
    // lock.
    Registry().clear();
}
