#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/memory_image.h"
#include "framework/imagelib/image_files.h"

namespace Tavo
{

namespace
{

std::string UpperCase(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Rebuilds an image's pixels from its file the way GetImage loaded them, alpha companion included.
class LoaderImageReloader final : public ImageReloader
{
public:
    bool Reload(const std::string& path, uint32_t alphaColour, int width, int height, uint32_t* pixels) override
    {
        ImageLib::ScopedAlphaColour colour(alphaColour);
        std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(path, true);
        // The file may have changed since: anything else would not fit the pixel array.
        if (!image || image->width != width || image->height != height)
            return false;
        std::memcpy(pixels, image->pixels.get(), size_t(width) * size_t(height) * sizeof(uint32_t));
        return true;
    }
};

// Calls visit on every live memory image. The registry's lock is held throughout: the loading thread
// could otherwise delete an image between taking the list and visiting it. The lock is recursive,
// so the visits may free textures, which take it again.
template <typename Visit>
void VisitMemoryImages(ImageRegistry* registry, Visit visit)
{
    if (registry == nullptr)
        return;
    std::lock_guard guard(registry->lock);
    // A copy, so that a visit that makes or frees an image cannot invalidate the walk.
    const std::vector<MemoryImage*> images(registry->memoryImages.begin(), registry->memoryImages.end());
    for (MemoryImage* image : images)
        visit(image);
}

} // namespace

void TavoAppBase::InstallImageReloader()
{
    if (imageRegistry == nullptr || imageRegistry->reloader != nullptr)
        return;
    mImageReloader = std::make_unique<LoaderImageReloader>();
    imageRegistry->reloader = mImageReloader.get();
}

void TavoAppBase::RemoveImageReloader()
{
    if (imageRegistry != nullptr && mImageReloader && imageRegistry->reloader == mImageReloader.get())
        imageRegistry->reloader = nullptr;
    mImageReloader.reset();
}

void TavoAppBase::DeleteNativeImageData()
{
    VisitMemoryImages(imageRegistry, [](MemoryImage* image) { image->DeleteNativeData(); });
}

void TavoAppBase::DeleteExtraImageData()
{
    VisitMemoryImages(imageRegistry, [](MemoryImage* image) { image->DeleteDerivedData(); });
}

void TavoAppBase::ApplyImageStorageOptions()
{
    VisitMemoryImages(imageRegistry, [](MemoryImage* image) { image->ApplyStorageOptions(); });
}

void TavoAppBase::RemoveMemoryImage(MemoryImage* image)
{
    // Frees the textures (queued for the main thread when called elsewhere) and forgets the image as
    // a textured one, under the registry's lock.
    if (glInterface && image != nullptr && image->textureData)
        image->DeleteTextureData();
}

GLImage* TavoAppBase::GetImage(const std::string& fileName, bool commitBits)
{
    std::unique_ptr<ImageLib::Image> loaded = ImageLib::GetImage(fileName, true);
    if (!loaded)
        return nullptr;
    auto* image = new GLImage(glInterface.get());
    image->TakeBits(std::move(loaded->pixels), loaded->width, loaded->height, commitBits);
    // After SetBits, which forgets any file: the pixels are the file's and can be reloaded from it.
    image->filePath = fileName;
    image->fileAlphaColour = ImageLib::gImageAlphaColour;
    return image;
}

SharedImageRef TavoAppBase::FindOrAddSharedImage(const std::string& fileName, const std::string& variant,
                                                 bool* created)
{
    auto key = std::make_pair(UpperCase(fileName), UpperCase(variant));
    std::unique_lock<std::recursive_mutex> guard;
    if (imageRegistry != nullptr)
        guard = std::unique_lock<std::recursive_mutex>(imageRegistry->lock);
    std::unique_ptr<SharedImage>& record = sharedImages[std::move(key)];
    *created = record == nullptr;
    if (*created)
        record = std::make_unique<SharedImage>();
    // Counted under the lock: the purge, which holds it, takes only records at 0.
    return SharedImageRef(record.get());
}

void TavoAppBase::FillSharedImage(SharedImage* record, MemoryImage* image)
{
    {
        std::lock_guard<std::mutex> lock(mSharedImageFillMutex);
        record->image = image;
        record->filled = true;
    }
    mSharedImageFilled.notify_all();
}

void TavoAppBase::WaitForSharedImage(SharedImage* record)
{
    // The thread that made the entry is loading its image; handing the entry out before it is
    // filled would give this caller a null image for a file that loads.
    std::unique_lock<std::mutex> lock(mSharedImageFillMutex);
    mSharedImageFilled.wait(lock, [record] { return record->filled; });
}

SharedImageRef TavoAppBase::GetSharedImageEntry(const std::string& fileName, const std::string& variant,
                                                MemoryImage* image, bool* created)
{
    bool isNew = false;
    SharedImageRef ref = FindOrAddSharedImage(fileName, variant, &isNew);
    if (created != nullptr)
        *created = isNew;
    if (isNew)
        FillSharedImage(ref.shared, image);
    else
        WaitForSharedImage(ref.shared);
    return ref;
}

SharedImageRef TavoAppBase::GetSharedImage(const std::string& fileName, const std::string& variant, bool* created,
                                           const SharedImagePrepare& prepare)
{
    bool isNew = false;
    SharedImageRef ref = FindOrAddSharedImage(fileName, variant, &isNew);
    if (created != nullptr)
        *created = isNew;
    if (!isNew)
    {
        WaitForSharedImage(ref.shared);
        return ref;
    }

    // Loaded and prepared outside the registry's lock, so the other thread can go on making images
    // meanwhile; filled only then, so that a requester waiting for it gets it complete.
    std::unique_ptr<MemoryImage> image;
    try
    {
        if (!fileName.empty() && fileName[0] == '!')
            image.reset(new GLImage(glInterface.get()));
        else
            image.reset(GetImage(fileName, false));
        if (image && prepare && !prepare(*image))
            image.reset();
    }
    catch (...)
    {
        // Waiting requesters must not wait for ever.
        FillSharedImage(ref.shared, nullptr);
        throw;
    }
    FillSharedImage(ref.shared, image.release());
    return ref;
}

void TavoAppBase::PurgeSharedImages()
{
    // Taken before the scan: a count that drops to 0 during the scan raises the flag again and is
    // purged next time, instead of being lost with a flag cleared afterwards.
    if (!sharedImagesNeedPurge.exchange(false))
        return;
    std::vector<MemoryImage*> unused;
    {
        std::unique_lock<std::recursive_mutex> guard;
        if (imageRegistry != nullptr)
            guard = std::unique_lock<std::recursive_mutex>(imageRegistry->lock);
        for (auto it = sharedImages.begin(); it != sharedImages.end();)
        {
            if (it->second->refCount.load() == 0)
            {
                unused.push_back(it->second->image);
                it = sharedImages.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    for (MemoryImage* image : unused)
        delete image;
}

void TavoAppBase::EmptySharedImageCache()
{
    std::vector<MemoryImage*> images;
    {
        std::unique_lock<std::recursive_mutex> guard;
        if (imageRegistry != nullptr)
            guard = std::unique_lock<std::recursive_mutex>(imageRegistry->lock);
        for (auto& [key, record] : sharedImages)
        {
            images.push_back(record->image);
            record->image = nullptr;
            // Only the main thread is left at this point. A reference that outlives the application
            // sees no image and deletes the record when it lets go.
            if (record->refCount.load() > 0)
            {
                record->orphaned = true;
                record.release();
            }
        }
        sharedImages.clear();
    }
    for (MemoryImage* image : images)
        delete image;
}

} // namespace Tavo
