/*
 * Translates between image pointers and resource ids, so an image can be saved as a number and
 * come back as whatever pointer its global holds at load time.
 */
#include "game/save/image_resource_refs.h"

#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"

namespace
{
// The bounds are tested before the table is indexed, so a negative id or RESOURCE_ID_COUNT gives
// false.
bool IsImageId(int32_t id)
{
    return id >= 0 && id < RESOURCE_ID_COUNT && gResourceGlobalTable[id].kind == ResourceGlobalKind::Image;
}
} // namespace

int32_t ImageResourceRefs::Count() const
{
    return RESOURCE_ID_COUNT;
}

const void* ImageResourceRefs::ValueAt(int32_t index) const
{
    if (!IsImageId(index))
        return nullptr;
    // Converted to Tavo::Image before it becomes void, because SyncImageRef casts back to exactly
    // that type.
    const Tavo::Image* image = *gResourceGlobalTable[index].address.image;
    return image;
}

int32_t ImageResourceRefs::Find(const void* resource) const
{
    // The globals hold memory images; the pointer is compared as the global holds it.
    const auto* memory = dynamic_cast<const Tavo::MemoryImage*>(static_cast<const Tavo::Image*>(resource));
    if (memory == nullptr)
        return RESOURCE_ID_COUNT;
    const int32_t id = FindResourceId(reinterpret_cast<uintptr_t>(memory));
    return IsImageId(id) ? id : RESOURCE_ID_COUNT;
}

void SyncImageRef(SaveSyncContext& context, Tavo::Image*& image)
{
    static const ImageResourceRefs table;
    const void* resource = image;
    context.SyncResourceRef(resource, table);
    if (context.mReading)
        image = const_cast<Tavo::Image*>(static_cast<const Tavo::Image*>(resource));
}
