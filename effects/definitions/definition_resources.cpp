/*
 * Finds the images and fonts that definitions refer to by name, and the names that belong to them.
 * Requests go through a replaceable provider; the default one uses the application's resource
 * manager. An image name is first looked up among the registered resources and, failing that,
 * tried as a file in a few folders. A file found that way is registered under the name, so the
 * next lookup finds it directly.
 */
#include "effects/definitions/definition_resources.h"

#include <atomic>
#include <mutex>
#include <string_view>

#include "framework/app/tavo_app_base.h"
#include "framework/files/pak_interface.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"

namespace
{
// The application's resource manager and shared-image cache; with no application or manager it
// finds nothing. Definitions load on the loading thread and the main thread at once, beside the
// loading thread's group loads: every lookup and registration holds the manager's record lock.
class AppDefinitionResources final : public DefinitionResources
{
public:
    Tavo::Image* FindImage(const std::string& id) override
    {
        Tavo::ResourceManager* manager = Manager();
        if (manager == nullptr)
            return nullptr;
        std::lock_guard guard(manager->recordLock);
        auto found = manager->imageMap.find(id);
        if (found == manager->imageMap.end())
            return nullptr;
        auto* record = static_cast<Tavo::ResourceManager::ImageRes*>(found->second.get());
        // Loads a record on first use, with the lock still held. A program-made record is not
        // loaded from here, so without an image it gives null.
        if (record->image.GetImage() == nullptr && !record->programMade && !manager->LoadImageRecord(record))
            return nullptr;
        return record->image.GetImage();
    }

    Tavo::Image* LoadImageFile(const std::string& id, const std::string& fileName) override
    {
        if (gTavoAppBase == nullptr)
            return nullptr;
        bool created = false;
        // Done before the lock is taken, so another thread can register the same id in the
        // meantime; that is why the map is searched again below.
        Tavo::SharedImageRef image = gTavoAppBase->GetSharedImage(fileName, "", &created);
        Tavo::MemoryImage* loaded = image.GetImage();
        if (loaded == nullptr)
            return nullptr;
        Tavo::ResourceManager* manager = Manager();
        if (manager == nullptr)
            return nullptr;
        std::lock_guard guard(manager->recordLock);
        auto found = manager->imageMap.find(id);
        if (found != manager->imageMap.end())
        {
            // Registered meanwhile: the first registration stands and this reference goes.
            loaded = static_cast<Tavo::ResourceManager::ImageRes*>(found->second.get())->image.GetImage();
            if (loaded == nullptr)
                return nullptr;
        }
        else
        {
            std::unique_ptr<Tavo::ResourceManager::ImageRes> record = Tavo::MakeImageRes();
            record->id = id;
            record->path = fileName;
            // Keeps FindImage from passing this record to LoadImageRecord.
            record->programMade = true;
            // The map's record now holds the reference, which keeps the raw pointer returned below
            // valid after this function ends.
            record->image = std::move(image);
            manager->imageMap.emplace(id, std::move(record));
        }
        // Set under the lock, on a new image and on one that was already registered alike.
        loaded->storageFlags |= Tavo::IMAGEFLAG_SANDING;
        return loaded;
    }

    Tavo::_Font* FindFont(const std::string& id) override
    {
        Tavo::ResourceManager* manager = Manager();
        if (manager == nullptr)
            return nullptr;
        std::lock_guard guard(manager->recordLock);
        auto found = manager->fontMap.find(id);
        if (found == manager->fontMap.end())
            return nullptr;
        auto* record = static_cast<Tavo::ResourceManager::FontRes*>(found->second.get());
        // The same first-use loading as for images.
        if (record->font == nullptr && !record->programMade && !manager->LoadFontRecord(record))
            return nullptr;
        return record->font.get();
    }

    // The reverse lookups take the manager's record lock themselves.
    bool FindImageId(const Tavo::Image* image, std::string& id) override { return Tavo::FindImageResourceId(image, id); }

    bool FindFontId(const Tavo::_Font* font, std::string& id) override { return Tavo::FindFontResourceId(font, id); }

private:
    static Tavo::ResourceManager* Manager()
    {
        return gTavoAppBase == nullptr ? nullptr : gTavoAppBase->resourceManager.get();
    }
};

AppDefinitionResources gAppDefinitionResources;
// Starts at the default provider, so lookups work before SetDefinitionResources is called. It is
// atomic because definitions load on more than one thread.
std::atomic<DefinitionResources*> gDefinitionResources{&gAppDefinitionResources};

struct ImageFileTry
{
    std::string_view mPrefix;
    std::string_view mFolder;
};

// Tried in this order, and the first file that loads wins. IMAGE_REANIM_HEAD gives REANIM_HEAD,
// particles/REANIM_HEAD, reanim/HEAD and then images/HEAD.
constexpr ImageFileTry kImageFileTries[] = {
    {"IMAGE_", ""},
    {"IMAGE_", "particles/"},
    {"IMAGE_REANIM_", "reanim/"},
    {"IMAGE_REANIM_", "images/"},
};
} // namespace

DefinitionResources& GetDefinitionResources()
{
    return *gDefinitionResources.load();
}

void SetDefinitionResources(DefinitionResources* resources)
{
    // Null restores the default provider. Only the pointer is kept, so the caller's object has to
    // live as long as it is installed.
    gDefinitionResources.store(resources != nullptr ? resources : &gAppDefinitionResources);
}

bool ResolveDefinitionImage(Tavo::Image*& field, const std::string& name)
{
    // Cleared first, so the field is null after a failure; an empty name leaves it null too but
    // counts as success.
    field = nullptr;
    if (name.empty())
        return true;
    DefinitionResources& resources = GetDefinitionResources();
    if (Tavo::Image* image = resources.FindImage(name))
    {
        field = image;
        return true;
    }
    for (const ImageFileTry& attempt : kImageFileTries)
    {
        // Nothing would be left for a file name once the prefix is cut off.
        if (name.size() <= attempt.mPrefix.size())
            continue;
        const std::string fileName = std::string(attempt.mFolder) + name.substr(attempt.mPrefix.size());
        // A definition names files inside the data only.
        std::string relative;
        if (!NormaliseDataName(fileName, relative))
            continue;
        // Registered under the full name, not the file name, because the name is what later
        // lookups ask for.
        if (Tavo::Image* image = resources.LoadImageFile(name, relative))
        {
            field = image;
            return true;
        }
    }
    return false;
}
