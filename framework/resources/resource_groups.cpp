#include <cstdint>

#include <fmt/format.h>

#include "framework/app/tavo_app_base.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"

namespace Tavo
{

namespace
{
// A group that loads within this many milliseconds is not logged.
constexpr uint32_t kLoadLogThresholdMs = 20;

bool ShutdownRaised(const TavoAppBase* app)
{
    return app != nullptr && app->shutdownFlag.load();
}
} // namespace

bool LoadResourceGroupTimed(ResourceManager* manager, const std::string& name)
{
    if (manager->IsGroupLoaded(name))
        return true;

    TavoAppBase* app = manager->app;
    // The application's clock, so that the threshold can be tested without waiting.
    const uint32_t start = app != nullptr ? app->clock->GetTicks() : 0;
    manager->BeginGroupLoad(name);
    while (!ShutdownRaised(app))
        if (!LoadNextGroupResource(manager))
            break;
    if (ShutdownRaised(app))
        return false;

    // On the main thread the missing-data report ends the program; on the loading thread it is
    // handed to the main thread and the thread stops inside the call.
    if (manager->HadError())
    {
        if (app != nullptr)
            app->ShowMissingDataError(true);
        return false;
    }
    if (gResourceGroupHook != nullptr && !gResourceGroupHook(manager, name.c_str()))
    {
        if (app != nullptr)
            app->ShowMissingDataError(true);
        return false;
    }
    {
        std::lock_guard guard(manager->recordLock);
        manager->loadedGroups.insert(name);
    }

    if (app != nullptr)
    {
        const uint32_t ms = app->clock->GetTicks() - start;
        if (ms > kLoadLogThresholdMs)
            EmitLogLine(0, fmt::format("LOADED: '{}' {} ms on {}", name, ms, app->GetAppStateString()));
    }
    return true;
}

bool LoadNextGroupResource(ResourceManager* manager)
{
    std::lock_guard guard(manager->recordLock);
    // Past the records that need no load, so that the step below loads the one at the cursor.
    while (ResourceManager::BaseRes* record = manager->CurrentRecord())
    {
        if (!record->programMade && !ResourceManager::IsRecordLoaded(*record))
            break;
        ++manager->cursor;
    }
    ResourceManager::BaseRes* record = manager->CurrentRecord();
    if (record == nullptr)
        return false;
    if (!manager->LoadNextInGroup())
        return false;
    if (record->kind == RESOURCE_KIND_IMAGE)
    {
        if (MemoryImage* image = static_cast<ResourceManager::ImageRes*>(record)->image.GetImage())
            image->storageFlags |= IMAGEFLAG_SANDING;
    }
    return true;
}

namespace
{
// The id of the first record of the map (in id order) whose loaded object is target.
template <typename Record, typename Target, typename Held>
bool FindLoadedId(const ResourceManager::ResMap& map, const Target* target, Held held, std::string& id)
{
    if (target == nullptr)
        return false;
    for (const auto& [recordId, record] : map)
    {
        if (held(static_cast<const Record&>(*record)) == target)
        {
            id = recordId;
            return true;
        }
    }
    return false;
}

ResourceManager* ApplicationManager()
{
    return gTavoAppBase != nullptr ? gTavoAppBase->resourceManager.get() : nullptr;
}
} // namespace

bool FindImageResourceId(const Image* image, std::string& id)
{
    ResourceManager* manager = ApplicationManager();
    if (manager == nullptr)
        return false;
    std::lock_guard guard(manager->recordLock);
    return FindLoadedId<ResourceManager::ImageRes>(
               manager->imageMap, image, [](const ResourceManager::ImageRes& r) -> const Image* { return r.image.GetImage(); },
               id);
}

bool FindFontResourceId(const _Font* font, std::string& id)
{
    ResourceManager* manager = ApplicationManager();
    if (manager == nullptr)
        return false;
    std::lock_guard guard(manager->recordLock);
    return FindLoadedId<ResourceManager::FontRes>(
               manager->fontMap, font, [](const ResourceManager::FontRes& r) -> const _Font* { return r.font.get(); }, id);
}

} // namespace Tavo
