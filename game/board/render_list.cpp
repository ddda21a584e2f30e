#include "game/board/render_list.h"

#include <algorithm>

namespace
{
// Records come after every layer, ice row and boss part of the same render order.
constexpr uint64_t kRecordTieBit = uint64_t(1) << 63;
} // namespace

bool RenderItemSortFunc(const RenderItem& a, const RenderItem& b)
{
    if (a.mRenderOrder != b.mRenderOrder)
        return a.mRenderOrder < b.mRenderOrder;
    return a.mTieKey < b.mTieKey;
}

void RenderList::Add(const RenderItem& item)
{
    if (mCount >= kRenderListCapacity)
        return;
    mItems[mCount++] = item;
}

void RenderList::AddLayer(RenderObjectType kind, int32_t renderOrder, uint32_t parameter)
{
    // The kind breaks the last ties, so that two layers at one order keep one order between runs.
    Add({kind, renderOrder, nullptr, parameter, (uint64_t(parameter) << 8) | uint64_t(uint32_t(kind))});
}

void RenderList::AddRecord(RenderObjectType kind, int32_t renderOrder, const void* object, RenderPool pool,
                           uint32_t slot)
{
    const uint64_t key = kRecordTieBit | (uint64_t(pool) << 40) | (uint64_t(slot) << 8) | uint64_t(uint32_t(kind));
    Add({kind, renderOrder, object, 0, key});
}

void RenderList::Sort()
{
    std::sort(mItems.get(), mItems.get() + mCount, RenderItemSortFunc);
}
