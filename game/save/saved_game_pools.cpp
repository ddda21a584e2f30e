/*
 * Moves the six object pools to or from the file through one template, which takes the direction
 * from the context. SyncPool wraps a record's field routine in a tagged block and hands that to
 * the shared pool walk; the section functions only pair a pool of the board with its routine. A
 * pool must be empty before it is read.
 */
#include <cstdint>
#include <type_traits>

#include "framework/util/id_pool.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/save/saved_game_format.h"
#include "game/save/saved_game_pool_sync.h"
#include "game/save/saved_game_records.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

// The six object pools, each stored whole (saved_game_pool_sync.h); a live slot's block holds the
// record's GameObject header when it has one, then its own fields.

namespace
{
// T is deduced both from the pool and from this pointer, so pairing a pool with another record's
// routine does not compile.
template <typename T>
using FieldsOf = void (*)(SaveSyncContext&, T&);

template <typename T>
GameObject* BaseOf(T& record)
{
    // Chosen at compile time, because for a record not derived from GameObject the first return
    // would not convert.
    if constexpr (std::is_base_of_v<GameObject, T>)
        return &record;
    else
        return nullptr;
}

template <typename T>
bool SyncPool(SaveSyncContext& context, Tavo::IdPool<T>& pool, FieldsOf<T> fields)
{
    const auto block = [fields](SaveSyncContext& outer, T& record) {
        SyncTaggedObject(outer, BaseOf(record), [&](SaveSyncContext& inner) { fields(inner, record); });
    };
    if (!context.mReading)
        return WriteSavedPool(context, pool, block);
    // Runs after a bad slot or a refused restore, but not after a refused header, when no slot has
    // been touched yet.
    return ReadSavedPool(context, pool, block, [&pool] { pool.DiscardRaw(); });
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
