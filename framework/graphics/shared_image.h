#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace Tavo
{

class MemoryImage;

// The work the creator of a new cache entry does on its image before any other thread may have
// it (an alpha merge, a palette conversion); false drops the image, and the entry holds none.
using SharedImagePrepare = std::function<bool(MemoryImage& image)>;

// A record of the application's shared-image cache: an image loaded once and handed out through
// counted references. The cache owns the image and removes records whose count has dropped to 0 at
// its next purge.
struct SharedImage
{
    SharedImage() = default;
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    // Null when the file did not load. Set once, before filled.
    MemoryImage* image = nullptr;
    // Whether image is final. A reference is handed out only once it is (guarded by the cache).
    bool filled = false;
    // References are copied and released on the main thread and the loading thread at once.
    std::atomic<int32_t> refCount{0};
    // Set by the application's destructor when references outlive the cache: the image is gone and
    // the last reference deletes the record.
    bool orphaned = false;
};

// A reference to a cached image (holding one count of its record), or to an image of its own that
// is not cached (deleted on release when ownsUnshared is set), or to nothing. A single reference is
// not shared between threads; copies of it may be.
class SharedImageRef
{
public:
    SharedImageRef() = default;
    // Takes one count of the record (the cache hands out references this way).
    explicit SharedImageRef(SharedImage* record);
    // A copy holds its own count and never owns the unshared image.
    SharedImageRef(const SharedImageRef& other);
    SharedImageRef& operator=(const SharedImageRef& other);
    // Moves the count, the image and its ownership; the source is left empty.
    SharedImageRef(SharedImageRef&& other) noexcept;
    SharedImageRef& operator=(SharedImageRef&& other) noexcept;
    ~SharedImageRef();

    // Deletes the unshared image when owned and returns the count; ownsUnshared keeps its value.
    void Release();
    // Holds the other reference's record (not its unshared image) instead of anything held now.
    SharedImageRef& AssignShared(const SharedImageRef& other);
    // Holds image (which may be null) instead of anything held now; ownsUnshared keeps its value.
    SharedImageRef& AssignUnshared(MemoryImage* image);
    // The unshared image when there is one, else the record's image, else null.
    MemoryImage* GetImage() const;

    SharedImage* shared = nullptr;
    MemoryImage* unshared = nullptr;
    bool ownsUnshared = false;

private:
    // Release, except that the unshared image is not deleted when it is keep.
    void Drop(MemoryImage* keep);
};

} // namespace Tavo
