#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>

namespace Tavo
{

// Clears a plain record byte for byte, as the pools' slot initialisers do. Records hold only
// numbers, flags, pointers and small structs of them, so all-zero bytes are a valid state.
template <typename T>
void ZeroRecord(T& record)
{
    static_assert(std::is_trivially_copyable_v<T>, "pool records are plain");
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// A fixed-capacity pool of records addressed by 32-bit ids: the slot index in the low 16 bits and
// a serial in the high 16 bits. Objects keep each other's ids and look them up on every use, so a
// record that was freed and reused meanwhile is recognised as gone instead of being reached through
// a dangling pointer. Records never move while the pool lives.
//
// Every slot always holds a record in its initial state or in use. The initial state is the
// record type's slot initialiser, IdPool<T>::ResetSlot, run when the pool is made and whenever a
// slot is taken or given back; IdPool<T>::ReleaseSlot runs on every record when the storage goes.
// A record type customises either by declaring an explicit specialisation next to the record
// (template <> void IdPool<Trail>::ResetSlot(Trail&);) before any pool of it is used.
template <typename T>
class IdPool
{
public:
    static constexpr uint32_t kFirstSerial = 1001;
    // Every word below this in the slot-id array is a free-list link, never an id.
    static constexpr uint32_t kFirstId = 0x10000;
    static constexpr uint32_t kMaxCapacity = 0x10000;

    IdPool() = default;
    ~IdPool() { Release(); }
    IdPool(const IdPool&) = delete;
    IdPool& operator=(const IdPool&) = delete;

    static void ResetSlot(T& record);
    static void ReleaseSlot(T& record);

    // Makes capacity slots (at most kMaxCapacity), replacing storage the pool had.
    void Init(uint32_t capacity, const char* name);
    // A record in its initial state, or null when no slot is free; nothing is written then.
    T* Alloc();
    // Gives a live record's slot back; the most recently freed slot is taken first. Anything that
    // is not a live record of this pool is ignored.
    void Free(T* record);
    // Frees every live slot and starts handing out slots from 0 again. The serial goes on, so no id
    // handed out before matches a record allocated after.
    void FreeAll();
    // Frees every live slot and releases the storage; the pool is as if never made, except that
    // its serial goes on.
    void Release();

    // Null for 0, for any word below kFirstId, an index past the pool or a slot that no longer
    // holds that id.
    T* Find(uint32_t id) const;
    // The id of a live record, the free-list link of a free one, 0 for a pointer outside the pool.
    uint32_t IdOf(const T* record) const;

    bool IsLiveSlot(uint32_t index) const { return index < mHighWater && mSlotIds[index] >= kFirstId; }
    // The record in a slot, whatever its state; null past the capacity. Live records may be changed
    // through it: slots below the high-water mark count as touched already.
    T* RecordAt(uint32_t index) const { return index < mCapacity ? &mRecords[index] : nullptr; }
    // The same, for a caller that may write a slot past the high-water mark (a loader fills slots
    // before their header is restored): the slot no longer counts as untouched, so DiscardRaw
    // puts it back.
    T* RecordForWrite(uint32_t index)
    {
        if (index >= mCapacity)
            return nullptr;
        if (index >= mTouched)
            mTouched = index + 1;
        return &mRecords[index];
    }

    uint32_t HighWater() const { return mHighWater; }
    uint32_t Capacity() const { return mCapacity; }
    uint32_t FreeHead() const { return mFreeHead; }
    uint32_t LiveCount() const { return mLiveCount; }
    uint32_t NextSerial() const { return mNextSerial; }
    const char* Name() const { return mName; }
    std::span<const uint32_t> SlotIds() const { return {mSlotIds.get(), mHighWater}; }

    // Puts back a header and the slot ids a saved game holds (the records are the caller's). The
    // words are checked first and nothing changes when they do not describe a pool: high-water
    // mark at most the capacity, one free chain that visits every free slot below it once and ends
    // at it, live words whose low 16 bits are their own slot, a live count that matches and a
    // serial an allocation can use.
    bool Restore(uint32_t freeHead, uint32_t highWater, uint32_t liveCount, uint32_t nextSerial,
                 std::span<const uint32_t> slotIds);
    // Puts every slot back in its initial state and the header as Init left it, without running
    // the slot code on what the records hold: for a pool whose records came from a file that was
    // then rejected, so that none of their values is followed. Only the slots handed out since the
    // pool was last in that state are written again, unless the slot initialiser would now make
    // something else of the others (it may read a global, as the board's records do).
    void DiscardRaw();

    // Visits the live slots in ascending order. The high-water mark is read again at every step,
    // so a record appended during the pass is visited in it, while one that reuses a lower free
    // slot is not.
    class Iterator
    {
    public:
        Iterator(const IdPool* pool, uint32_t index) : mPool(pool), mIndex(index) { SkipFree(); }
        T& operator*() const { return mPool->mRecords[mIndex]; }
        T* operator->() const { return &mPool->mRecords[mIndex]; }
        Iterator& operator++()
        {
            ++mIndex;
            SkipFree();
            return *this;
        }
        bool operator!=(std::default_sentinel_t) const { return mIndex < mPool->mHighWater; }
        bool operator==(std::default_sentinel_t end) const { return !(*this != end); }

    private:
        void SkipFree()
        {
            while (mIndex < mPool->mHighWater && mPool->mSlotIds[mIndex] < kFirstId)
                ++mIndex;
        }

        const IdPool* mPool;
        uint32_t mIndex;
    };

    Iterator begin() const { return Iterator(this, 0); }
    std::default_sentinel_t end() const { return std::default_sentinel; }

private:
    // The slot of a record pointer, or mCapacity when it does not point at one.
    uint32_t SlotOf(const T* record) const;
    void FreeSlot(uint32_t index);

    std::unique_ptr<T[]> mRecords;
    std::unique_ptr<uint32_t[]> mSlotIds;
    uint32_t mHighWater = 0;
    uint32_t mCapacity = 0;
    uint32_t mFreeHead = 0;
    uint32_t mLiveCount = 0;
    uint32_t mNextSerial = 1;
    const char* mName = nullptr;
    // Every slot from here on holds its record as the last Init or DiscardRaw made it and a zero
    // slot word: RecordForWrite did not hand it out since, and no high-water mark reached it.
    uint32_t mTouched = 0;
};

template <typename T>
void IdPool<T>::ResetSlot(T& record)
{
    record = T{};
}

template <typename T>
void IdPool<T>::ReleaseSlot(T&)
{
}

template <typename T>
void IdPool<T>::Init(uint32_t capacity, const char* name)
{
    Release();
    if (capacity > kMaxCapacity)
        capacity = kMaxCapacity;
    mRecords = std::make_unique<T[]>(capacity);
    mSlotIds = std::make_unique<uint32_t[]>(capacity);
    for (uint32_t i = 0; i < capacity; ++i)
        ResetSlot(mRecords[i]);
    mCapacity = capacity;
    mHighWater = 0;
    mFreeHead = 0;
    mLiveCount = 0;
    mNextSerial = kFirstSerial;
    mName = name;
    mTouched = 0;
}

template <typename T>
T* IdPool<T>::Alloc()
{
    const uint32_t index = mFreeHead;
    if (index >= mCapacity)
        return nullptr;
    uint32_t nextFree = index + 1;
    if (index < mHighWater)
    {
        nextFree = mSlotIds[index];
        if (nextFree >= kFirstId)
            return nullptr;
    }
    else if (index > mHighWater)
        return nullptr;

    mFreeHead = nextFree;
    if (index == mHighWater)
        mHighWater = index + 1;
    if (mHighWater > mTouched)
        mTouched = mHighWater;
    ResetSlot(mRecords[index]);
    mSlotIds[index] = (mNextSerial << 16) | index;
    if (++mNextSerial == 0x10000)
        mNextSerial = 1;
    ++mLiveCount;
    return &mRecords[index];
}

template <typename T>
void IdPool<T>::FreeSlot(uint32_t index)
{
    ResetSlot(mRecords[index]);
    mSlotIds[index] = mFreeHead;
    mFreeHead = index;
    --mLiveCount;
}

template <typename T>
void IdPool<T>::Free(T* record)
{
    const uint32_t index = SlotOf(record);
    if (index < mCapacity && IsLiveSlot(index))
        FreeSlot(index);
}

template <typename T>
void IdPool<T>::FreeAll()
{
    for (uint32_t i = 0; i < mHighWater; ++i)
        if (mSlotIds[i] >= kFirstId)
            FreeSlot(i);
    mFreeHead = 0;
    mHighWater = 0;
    // Every slot word is now a link, so no id can match until the slot is allocated again.
    mLiveCount = 0;
}

template <typename T>
void IdPool<T>::Release()
{
    FreeAll();
    for (uint32_t i = 0; i < mCapacity; ++i)
        ReleaseSlot(mRecords[i]);
    mRecords.reset();
    mSlotIds.reset();
    mCapacity = 0;
    mName = nullptr;
    mTouched = 0;
}

template <typename T>
T* IdPool<T>::Find(uint32_t id) const
{
    if (id < kFirstId)
        return nullptr;
    const uint32_t index = id & 0xFFFF;
    if (index >= mHighWater || mSlotIds[index] != id)
        return nullptr;
    return &mRecords[index];
}

template <typename T>
uint32_t IdPool<T>::SlotOf(const T* record) const
{
    // Compared as addresses: a pointer into another array must not be subtracted from ours.
    const auto address = reinterpret_cast<uintptr_t>(record);
    const auto first = reinterpret_cast<uintptr_t>(mRecords.get());
    if (mRecords == nullptr || address < first)
        return mCapacity;
    const uintptr_t offset = address - first;
    if (offset % sizeof(T) != 0 || offset / sizeof(T) >= mCapacity)
        return mCapacity;
    return static_cast<uint32_t>(offset / sizeof(T));
}

template <typename T>
uint32_t IdPool<T>::IdOf(const T* record) const
{
    const uint32_t index = SlotOf(record);
    return index < mHighWater ? mSlotIds[index] : 0;
}

template <typename T>
bool IdPool<T>::Restore(uint32_t freeHead, uint32_t highWater, uint32_t liveCount, uint32_t nextSerial,
                        std::span<const uint32_t> slotIds)
{
    if (highWater > mCapacity || slotIds.size() != highWater || nextSerial == 0 || nextSerial >= 0x10000)
        return false;
    uint32_t live = 0;
    for (uint32_t i = 0; i < highWater; ++i)
    {
        if (slotIds[i] < kFirstId)
            continue;
        if ((slotIds[i] & 0xFFFF) != i)
            return false;
        ++live;
    }
    if (live != liveCount)
        return false;

    // The chain may visit each free slot once; a longer walk means it loops.
    uint32_t onChain = 0;
    for (uint32_t at = freeHead; at != highWater; at = slotIds[at])
    {
        if (at > highWater || slotIds[at] >= kFirstId || ++onChain > highWater - live)
            return false;
    }
    if (onChain != highWater - live)
        return false;

    for (uint32_t i = 0; i < highWater; ++i)
        mSlotIds[i] = slotIds[i];
    // Past the touched slots every word is zero already.
    for (uint32_t i = highWater; i < mTouched; ++i)
        mSlotIds[i] = 0;
    if (highWater > mTouched)
        mTouched = highWater;
    mFreeHead = freeHead;
    mHighWater = highWater;
    mLiveCount = liveCount;
    mNextSerial = nextSerial;
    return true;
}

template <typename T>
void IdPool<T>::DiscardRaw()
{
    // The untouched slots were all made by one earlier reset; they stay when a reset now makes the
    // same bytes.
    uint32_t end = mTouched;
    if (end < mCapacity)
    {
        T fresh{};
        ResetSlot(fresh);
        if (std::memcmp(static_cast<const void*>(&fresh), static_cast<const void*>(&mRecords[end]), sizeof(T)) != 0)
            end = mCapacity;
    }
    for (uint32_t i = 0; i < end; ++i)
    {
        mRecords[i] = T{};
        ResetSlot(mRecords[i]);
        mSlotIds[i] = 0;
    }
    mTouched = 0;
    mHighWater = 0;
    mFreeHead = 0;
    mLiveCount = 0;
    mNextSerial = kFirstSerial;
}

} // namespace Tavo
