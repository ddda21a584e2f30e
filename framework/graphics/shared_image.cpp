#include "framework/graphics/shared_image.h"

#include <utility>

#include "framework/app/tavo_app_base.h"
#include "framework/graphics/memory_image.h"

namespace Tavo
{

namespace
{

void AddCount(SharedImage* record)
{
    if (record != nullptr)
        record->refCount.fetch_add(1);
}

// The cache's purge runs under its lock and takes only records at 0; the flag is a plain store any
// thread may make. Without an application (before it exists or once it is gone) there is nobody to
// tell: an orphaned record left behind by the application's destructor goes with its last count.
void DropCount(SharedImage* record)
{
    if (record == nullptr || record->refCount.fetch_sub(1) != 1)
        return;
    if (record->orphaned)
        delete record;
    else if (gTavoAppBase != nullptr)
        gTavoAppBase->sharedImagesNeedPurge = true;
}

} // namespace

SharedImageRef::SharedImageRef(SharedImage* record) : shared(record)
{
    AddCount(shared);
}

SharedImageRef::SharedImageRef(const SharedImageRef& other) : shared(other.shared), unshared(other.unshared)
{
    AddCount(shared);
}

SharedImageRef& SharedImageRef::operator=(const SharedImageRef& other)
{
    if (this == &other)
        return *this;
    // Counted before the old one is dropped: other may be a copy of the same record at its last count.
    AddCount(other.shared);
    // A copy never owns, but an image this reference owns stays owned when it is the one copied in.
    const bool keepOwnership = ownsUnshared && unshared != nullptr && unshared == other.unshared;
    Drop(other.unshared);
    shared = other.shared;
    unshared = other.unshared;
    ownsUnshared = keepOwnership;
    return *this;
}

SharedImageRef::SharedImageRef(SharedImageRef&& other) noexcept
    : shared(std::exchange(other.shared, nullptr)),
      unshared(std::exchange(other.unshared, nullptr)),
      ownsUnshared(std::exchange(other.ownsUnshared, false))
{
}

SharedImageRef& SharedImageRef::operator=(SharedImageRef&& other) noexcept
{
    if (this == &other)
        return *this;
    const bool keepOwnership = ownsUnshared && unshared != nullptr && unshared == other.unshared;
    Drop(other.unshared);
    shared = std::exchange(other.shared, nullptr);
    unshared = std::exchange(other.unshared, nullptr);
    ownsUnshared = std::exchange(other.ownsUnshared, false) || keepOwnership;
    return *this;
}

SharedImageRef::~SharedImageRef()
{
    Release();
}

void SharedImageRef::Release()
{
    Drop(nullptr);
}

void SharedImageRef::Drop(MemoryImage* keep)
{
    // The image about to be held again is not deleted, or the reference would point at freed memory.
    if (ownsUnshared && unshared != nullptr && unshared != keep)
        delete unshared;
    unshared = nullptr;
    DropCount(std::exchange(shared, nullptr));
}

SharedImageRef& SharedImageRef::AssignShared(const SharedImageRef& other)
{
    // Counted first: assigning a reference to itself would otherwise drop the record's last count
    // and leave it held at 0, open to the purge.
    SharedImage* record = other.shared;
    AddCount(record);
    Release();
    shared = record;
    return *this;
}

SharedImageRef& SharedImageRef::AssignUnshared(MemoryImage* image)
{
    Drop(image);
    unshared = image;
    return *this;
}

MemoryImage* SharedImageRef::GetImage() const
{
    if (unshared != nullptr)
        return unshared;
    return shared != nullptr ? shared->image : nullptr;
}

} // namespace Tavo
