#pragma once

#include <cstdint>
#include <memory>

#include "game/data/board_types.h"

// One entry of the board's render list: what to draw, its render order, and a tie key that orders
// entries of equal render order the same way in every run and build. The key puts the board's own
// layers, ice rows and boss parts (their parameter) before any record, and records by pool, slot
// and kind, never by address.
struct RenderItem
{
    RenderObjectType mKind;
    int32_t mRenderOrder;
    // A record of a pool, or null for the entries that draw none.
    const void* mObject;
    // The row of an ice entry, the part of a boss entry, 0 for a board layer.
    uint32_t mParameter;
    uint64_t mTieKey;
};

// True when a is drawn before b.
bool RenderItemSortFunc(const RenderItem& a, const RenderItem& b);

// Where a record's entries come from, in the tie order.
enum RenderPool : uint32_t
{
    RENDER_POOL_ZOMBIES = 0,
    RENDER_POOL_PLANTS = 1,
    RENDER_POOL_PROJECTILES = 2,
    RENDER_POOL_COINS = 3,
    RENDER_POOL_ZIRO_MOWERS = 4,
    RENDER_POOL_GRID_ITEMS = 5,
    RENDER_POOL_PARTICLE_SYSTEMS = 6,
    RENDER_POOL_REANIMATIONS = 7,
    RENDER_POOL_CURSOR_PREVIEW = 8,
};

// Room for every entry full pools can ask for: three per plant (the plant, its need bubble, its
// magnet items), one per coin, three per zombie (the zombie, its shadow, a bungee's target) and five
// boss parts, two per projectile (with its shadow), one per mower, two per grid item (with the
// snail's bubble), one per particle system and reanimation, six ice rows and nine board layers
// (backdrop, seed bank, coin bank, interface, fade, door mask, fog, storm, planting preview).
inline constexpr uint32_t kRenderListCapacity =
    1024 * 3 + 1024 + 1024 * 3 + 5 + 1024 * 2 + 32 + 128 * 2 + 1024 + 1024 + kMaxGridSizeY + 9;
static_assert(kRenderListCapacity == 11572);

// The list's storage is made once with the board; a frame only refills and sorts it.
class RenderList
{
public:
    RenderList() : mItems(std::make_unique<RenderItem[]>(kRenderListCapacity)) {}

    void Clear() { mCount = 0; }
    // Refuses an entry beyond the capacity (full pools cannot ask for more).
    void AddLayer(RenderObjectType kind, int32_t renderOrder, uint32_t parameter = 0);
    void AddRecord(RenderObjectType kind, int32_t renderOrder, const void* object, RenderPool pool, uint32_t slot);
    void Sort();

    uint32_t Count() const { return mCount; }
    const RenderItem& operator[](uint32_t index) const { return mItems[index]; }
    const RenderItem* begin() const { return mItems.get(); }
    const RenderItem* end() const { return mItems.get() + mCount; }

private:
    void Add(const RenderItem& item);

    std::unique_ptr<RenderItem[]> mItems;
    uint32_t mCount = 0;
};
