#pragma once

#include "game/save/save_sync_context.h"

namespace Tavo
{
class Image;
}

// The resource ids as a saved game stores an image: the index of the resource global that holds
// it, RESOURCE_ID_COUNT for none. Only image globals are found or given back: an id that names a
// font or a sound loads as no image, so a damaged file cannot hand a sound id to a drawing call.
class ImageResourceRefs final : public ResourceRefTable
{
public:
    int32_t Count() const override;
    const void* ValueAt(int32_t index) const override;
    int32_t Find(const void* resource) const override;
};

// Syncs an image pointer through the table.
void SyncImageRef(SaveSyncContext& context, Tavo::Image*& image);
