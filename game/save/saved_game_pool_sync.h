#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/util/id_pool.h"
#include "game/save/saved_game_format.h"

// A pool stored whole: its header (free-list head, high-water count N, live count, next serial,
// capacity), then for each of the N slots its id word and a TaggedObjectBlock, empty for a free
// slot. Keeping the ids keeps every reference between records valid. The object pools and the
// effect pools share this walk; what a live slot's block holds is the caller's syncBlock.

// A slot's id word and its block length: what a slot costs at the least.
inline constexpr uint32_t kLeastSaveSlotBytes = 8;

struct SavedPoolHeader
{
    int32_t mFreeHead = 0;
    int32_t mHighWater = 0;
    int32_t mLiveCount = 0;
    int32_t mNextSerial = 0;
    int32_t mCapacity = 0;
};

// The five header words: the pool's when writing. Reading loads only into an empty pool (one that
// holds anything did not come from a new board, or its section ran before) and gives false unless
// the capacity word is the pool's and the N slots, of at least slotBytes each, fit in what is left.
template <typename T>
bool SyncSavedPoolHeader(SaveSyncContext& context, Tavo::IdPool<T>& pool, SavedPoolHeader& header, uint32_t slotBytes)
{
    if (!context.mReading)
        header = {int32_t(pool.FreeHead()), int32_t(pool.HighWater()), int32_t(pool.LiveCount()),
                  int32_t(pool.NextSerial()), int32_t(pool.Capacity())};
    else if (pool.HighWater() != 0 || pool.LiveCount() != 0)
        return false;
    context.SyncInt(header.mFreeHead);
    context.SyncInt(header.mHighWater);
    context.SyncInt(header.mLiveCount);
    context.SyncInt(header.mNextSerial);
    context.SyncInt(header.mCapacity);
    if (!context.mReading)
        return true;
    return !context.mFailed && header.mCapacity >= 0 && uint32_t(header.mCapacity) == pool.Capacity() &&
           header.mHighWater >= 0 && uint32_t(header.mHighWater) <= pool.Capacity() &&
           uint64_t(header.mHighWater) * slotBytes <= SaveBytesLeft(context);
}

// IdPool::Restore with the header read.
template <typename T>
bool RestoreSavedPool(Tavo::IdPool<T>& pool, const SavedPoolHeader& header, std::span<const uint32_t> ids)
{
    return pool.Restore(uint32_t(header.mFreeHead), uint32_t(header.mHighWater), uint32_t(header.mLiveCount),
                        uint32_t(header.mNextSerial), ids);
}

template <typename T, typename SyncBlock>
bool WriteSavedPool(SaveSyncContext& context, Tavo::IdPool<T>& pool, SyncBlock syncBlock)
{
    SavedPoolHeader header;
    SyncSavedPoolHeader(context, pool, header, 0);
    const std::span<const uint32_t> ids = pool.SlotIds();
    for (uint32_t i = 0; i < ids.size(); ++i)
    {
        int32_t id = int32_t(ids[i]);
        context.SyncInt(id);
        if (ids[i] < Tavo::IdPool<T>::kFirstId)
        {
            int32_t empty = 0;
            context.SyncInt(empty);
            continue;
        }
        syncBlock(context, *pool.RecordAt(i));
    }
    return !context.mFailed;
}

// Everything the file says is checked before it is trusted: the capacity word and N before any
// slot is touched, the header and the ids by IdPool::Restore once all slots are read. A refused
// pool is handed to discard, which must leave it empty without following what its records hold.
template <typename T, typename SyncBlock, typename Discard>
bool ReadSavedPool(SaveSyncContext& context, Tavo::IdPool<T>& pool, SyncBlock syncBlock, Discard discard)
{
    SavedPoolHeader header;
    if (!SyncSavedPoolHeader(context, pool, header, kLeastSaveSlotBytes))
        return false;

    std::vector<uint32_t> ids(size_t(header.mHighWater), 0);
    for (uint32_t i = 0; i < ids.size() && !context.mFailed; ++i)
    {
        int32_t id = 0;
        context.SyncInt(id);
        ids[i] = uint32_t(id);
        if (ids[i] < Tavo::IdPool<T>::kFirstId)
        {
            // A free slot keeps its defaults: a block there would leave file values in it.
            int32_t length = 0;
            context.SyncInt(length);
            if (length != 0)
                context.mFailed = true;
            continue;
        }
        T& record = *pool.RecordForWrite(i);
        Tavo::IdPool<T>::ResetSlot(record);
        syncBlock(context, record);
    }
    if (context.mFailed || !RestoreSavedPool(pool, header, ids))
    {
        // No release code may follow what the refused file put in the slots.
        discard();
        return false;
    }
    return true;
}
