#pragma once

#include <cstdint>
#include <mutex>

// A fixed-item-size allocator: items are carved from blocks of itemsPerBlock at a time and kept on
// a free list; blocks go back to the heap only when the pool releases them all at once. It serves
// the nodes of the effects' id lists, the per-track state arrays of animations and other small
// records, so no effect costs a heap allocation of its own.
//
// Layout: every block starts with an 8-byte link to the previously allocated block, followed by
// its items; every item takes the item size rounded up to 8 bytes, and a free item's first 8 bytes
// hold the link to the next free item.
class BlockPool
{
public:
    BlockPool() = default;
    // A pool given a lock takes it around every operation (the registry's pools are shared by the
    // main and the loading thread).
    BlockPool(uint32_t itemSize, uint32_t itemsPerBlock, std::mutex* lock = nullptr);
    // Nothing may use a pool while it is destroyed, so no lock is taken.
    ~BlockPool() { ReleaseBlocksLocked(); }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Releases every block and starts over with this item size and block size.
    void Reset(uint32_t itemSize, uint32_t itemsPerBlock);
    // One item whose first bytesToClear bytes (at most the item size) are zero; null when a new
    // block was needed and could not be had.
    void* Alloc(uint32_t bytesToClear);
    // Puts an item back on the free list; null is ignored.
    void Free(void* item);
    // Every block goes back to the heap; the free list and the live count become empty.
    void ReleaseBlocks();
    // True when the pointer lies inside one of the blocks on an item boundary and is not on the
    // free list, that is when it is an item handed out and not yet returned.
    bool IsLiveItem(const void* item) const;

    uint32_t ItemSize() const { return mItemSize; }
    // Bytes each item takes in a block.
    uint32_t ItemStride() const { return StrideOf(mItemSize); }
    uint32_t ItemsPerBlock() const { return mItemsPerBlock; }
    uint32_t LiveCount() const;
    uint32_t BlockCount() const;

    static uint32_t StrideOf(uint32_t itemSize) { return itemSize < 8 ? 8 : (itemSize + 7u) & ~7u; }

private:
    struct Link
    {
        Link* mNext;
    };

    bool AddBlock();
    bool IsLiveItemLocked(const void* item) const;
    void ReleaseBlocksLocked();

    Link* mFreeHead = nullptr;
    Link* mBlocks = nullptr;
    uint32_t mItemsPerBlock = 16;
    uint32_t mLiveCount = 0;
    uint32_t mItemSize = 0;
    std::mutex* mLock = nullptr;
};

// No block of a pool is larger than this; a size past it comes from damaged numbers.
inline constexpr uint64_t kMaxBlockPoolBlockBytes = uint64_t{1} << 30;
inline constexpr uint32_t kSharedPoolItemsPerBlock = 16;
// The largest item a shared pool serves: a block of its items stays within the largest block.
inline constexpr uint64_t kMaxSharedPoolItemBytes = kMaxBlockPoolBlockBytes / kSharedPoolItemsPerBlock;

// The shared pool for items of this size (16 items per block), made on first use. Pools are never
// moved or removed while the program runs, so callers keep the pointer; the registry and its pools
// are safe to use from the main and the loading thread at once.
BlockPool* BlockPoolForSize(uint32_t itemSize);
// Releases the blocks of every shared pool and empties the registry; for the end of the program,
// when no pointer to a shared pool or item is used again.
void FreeBlockPoolRegistry();
