#include <cstdint>
#include <type_traits>
#include <vector>

#include "framework/util/id_pool.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/save/saved_game_format.h"
#include "game/save/saved_game_records.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

// The six object pools, each stored whole: its header (free-list head, high-water count N, live
// count, next serial, capacity), then for each of the N slots its id word and a TaggedObjectBlock,
// empty for a free slot. Keeping the ids keeps every reference between records valid.

namespace
{
// A slot's id word and its block length: what a slot costs at the least.
constexpr uint32_t kLeastSlotBytes = 8;

template <typename T>
using FieldsOf = void (*)(SaveSyncContext&, T&);

template <typename T>
GameObject* BaseOf(T& record)
{
    if constexpr (std::is_base_of_v<GameObject, T>)
        return &record;
    else
        return nullptr;
}

template <typename T>
bool WritePool(SaveSyncContext& context, Tavo::IdPool<T>& pool, FieldsOf<T> fields)
{
    int32_t header[5] = {int32_t(pool.FreeHead()), int32_t(pool.HighWater()), int32_t(pool.LiveCount()),
                         int32_t(pool.NextSerial()), int32_t(pool.Capacity())};
    for (int32_t& word : header)
        context.SyncInt(word);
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
        T& record = *pool.RecordAt(i);
        SyncTaggedObject(context, BaseOf(record), [&](SaveSyncContext& inner) { fields(inner, record); });
    }
    return !context.mFailed;
}

// Everything the file says is checked before it is trusted: the capacity word and N before any
// slot is touched, the header and the ids by IdPool::Restore once all slots are read. A refused
// pool is left empty, as the new board made it.
template <typename T>
bool ReadPool(SaveSyncContext& context, Tavo::IdPool<T>& pool, FieldsOf<T> fields)
{
    // A pool that holds anything did not come from a new board, or its section ran before.
    if (pool.HighWater() != 0 || pool.LiveCount() != 0)
        return false;
    int32_t freeHead = 0;
    int32_t highWater = 0;
    int32_t liveCount = 0;
    int32_t nextSerial = 0;
    int32_t capacity = 0;
    context.SyncInt(freeHead);
    context.SyncInt(highWater);
    context.SyncInt(liveCount);
    context.SyncInt(nextSerial);
    context.SyncInt(capacity);
    if (context.mFailed || capacity < 0 || uint32_t(capacity) != pool.Capacity() || highWater < 0 ||
        uint32_t(highWater) > pool.Capacity() || uint64_t(highWater) * kLeastSlotBytes > SaveBytesLeft(context))
        return false;

    std::vector<uint32_t> ids(size_t(highWater), 0);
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
        T& record = *pool.RecordAt(i);
        Tavo::IdPool<T>::ResetSlot(record);
        SyncTaggedObject(context, BaseOf(record), [&](SaveSyncContext& inner) { fields(inner, record); });
    }
    if (context.mFailed || !pool.Restore(uint32_t(freeHead), uint32_t(highWater), uint32_t(liveCount),
                                         uint32_t(nextSerial), ids))
    {
        // No release code may follow what the refused file put in the slots.
        pool.DiscardRaw();
        return false;
    }
    return true;
}

template <typename T>
bool SyncPool(SaveSyncContext& context, Tavo::IdPool<T>& pool, FieldsOf<T> fields)
{
    return context.mReading ? ReadPool(context, pool, fields) : WritePool(context, pool, fields);
}
} // namespace

bool SyncZombiesSection(SaveSyncContext& context, Board& board)
{
    return SyncPool(context, board.mZombies, &SyncZombieFields);
}

bool SyncPlantsSection(SaveSyncContext& context, Board& board)
{
    return SyncPool(context, board.mPlants, &SyncPlantFields);
}

bool SyncProjectilesSection(SaveSyncContext& context, Board& board)
{
    return SyncPool(context, board.mProjectiles, &SyncProjectileFields);
}

bool SyncCoinsSection(SaveSyncContext& context, Board& board)
{
    return SyncPool(context, board.mCoins, &SyncCoinFields);
}

bool SyncZiroMowersSection(SaveSyncContext& context, Board& board)
{
    return SyncPool(context, board.mZiroMowers, &SyncZiroMowerFields);
}

bool SyncGridItemsSection(SaveSyncContext& context, Board& board)
{
    return SyncPool(context, board.mGridItems, &SyncGridItemFields);
}
