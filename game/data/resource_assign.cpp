#include <cstring>
#include <string>

#include "framework/graphics/shared_image.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"
#include "game/data/resource_globals.h"

bool AssignResourceGroupGlobals(Tavo::ResourceManager* manager, std::span<const ResourceFetch> fetches)
{
    // Raised before the first store: a failed run has still changed globals.
    gResourceGlobalsChanged = 1;
    try
    {
        for (const ResourceFetch& fetch : fetches)
        {
            const ResourceGlobalEntry& entry = gResourceGlobalTable[fetch.id];
            const std::string text = fetch.text;
            switch (entry.kind)
            {
            case ResourceGlobalKind::Image:
            {
                // The global keeps a plain pointer: the manager's own record keeps the image alive.
                Tavo::SharedImageRef reference = manager->GetImageOrThrow(text);
                *entry.address.image = reference.GetImage();
                reference.Release();
                break;
            }
            case ResourceGlobalKind::Font:
                *entry.address.font = manager->GetFontOrThrow(text);
                break;
            case ResourceGlobalKind::Sound:
                *entry.address.sound = manager->GetSoundOrThrow(text);
                break;
            }
        }
    }
    catch (const Tavo::ResourceManagerException&)
    {
        // The manager has recorded the missing id; the caller shows it.
        return false;
    }
    return true;
}

bool AssignResourceGlobals(Tavo::ResourceManager* manager, const char* groupName)
{
    if (groupName != nullptr)
    {
        for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
        {
            if (std::strcmp(group.name, groupName) == 0)
                return group.assign(manager);
        }
    }
    // Assigning some other group's globals here would answer for a group that was never asked for.
    LogErrorFormatted("RESOURCES: No resource globals for group '{}'", groupName);
    return false;
}
