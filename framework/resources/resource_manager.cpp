/*
 * Looks up loaded images, sounds and fonts by id and frees what their records hold. Each getter
 * searches the map of its kind under recordLock and, when the record is missing or not loaded,
 * passes the error through Fail and throws. The maps own the records, while a group's list only
 * points at them and the cursor walks that list.
 */
#include "framework/resources/resource_manager.h"

#include <fmt/format.h>

#include "framework/audio/sound_manager.h"
#include "framework/files/xml_parser.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/ascii_case.h"

namespace Tavo
{

ResourceGroupHook gResourceGroupHook = nullptr;

// Names that differ only in letter case are one key, so "Menu" and "MENU" name the same group.
bool ResourceNameLess::operator()(const std::string& a, const std::string& b) const
{
    return CompareIgnoringCase(a, b) < 0;
}

ResourceManager::ImageRes::~ImageRes()
{
    ImageRes::ReleaseLoaded();
}

void ResourceManager::ImageRes::ReleaseLoaded()
{
    // Release deletes an owned unshared image and drops the count of the shared one; the last count
    // asks the application to purge the cache entry.
    image.Release();
    image.ownsUnshared = false;
}

ResourceManager::SoundRes::~SoundRes() = default;

void ResourceManager::SoundRes::ReleaseLoaded()
{
    if (soundId >= 0 && soundManager != nullptr)
        soundManager->ReleaseSound(static_cast<int>(soundId));
    // With the id back at -1, a second call releases nothing and GetSoundOrThrow treats the sound
    // as not loaded.
    soundId = -1;
}

ResourceManager::FontRes::~FontRes() = default;

void ResourceManager::FontRes::ReleaseLoaded()
{
    // The font goes first, so the strip image outlives the font it belongs to.
    font.reset();
    fontImage.reset();
}

ResourceManager::ResourceManager(TavoAppBase* owner) : app(owner) {}

ResourceManager::~ResourceManager()
{
    // A sound record's own destructor does not release its id, so dropping the maps alone would
    // leave the sounds held.
    for (ResMap* map : {&imageMap, &soundMap, &fontMap})
        for (auto& [id, record] : *map)
            record->ReleaseLoaded();
}

ResourceManager::BaseRes* ResourceManager::CurrentRecord() const
{
    if (currentGroup == nullptr || cursor >= currentGroup->size())
        return nullptr;
    return (*currentGroup)[cursor];
}

SharedImageRef ResourceManager::GetImageOrThrow(const std::string& id)
{
    std::lock_guard guard(recordLock);
    auto found = imageMap.find(id);
    if (found != imageMap.end())
    {
        // The cast relies on imageMap holding ImageRes records and nothing else.
        const auto* record = static_cast<const ImageRes*>(found->second.get());
        if (record->image.unshared != nullptr || (record->image.shared != nullptr && record->image.shared->image != nullptr))
        {
            // A copy counts the shared image and never owns the unshared one.
            return record->image;
        }
    }
    // Fail keeps an earlier error, so after one the exception carries that older text and not this
    // id.
    Fail(fmt::format("Image resource not found: {}", id));
    throw ResourceManagerException(GetErrorText());
}

int64_t ResourceManager::GetSoundOrThrow(const std::string& id)
{
    std::lock_guard guard(recordLock);
    auto found = soundMap.find(id);
    if (found != soundMap.end())
    {
        const auto* record = static_cast<const SoundRes*>(found->second.get());
        if (record->soundId != -1)
            return record->soundId;
    }
    Fail(fmt::format("Sound resource not found: {}", id));
    throw ResourceManagerException(GetErrorText());
}

// The record keeps ownership, so the pointer is good only until the record's ReleaseLoaded.
_Font* ResourceManager::GetFontOrThrow(const std::string& id)
{
    std::lock_guard guard(recordLock);
    auto found = fontMap.find(id);
    if (found != fontMap.end())
    {
        const auto* record = static_cast<const FontRes*>(found->second.get());
        if (record->font != nullptr)
            return record->font.get();
    }
    Fail(fmt::format("Font resource not found: {}", id));
    throw ResourceManagerException(GetErrorText());
}

std::unique_ptr<ResourceManager::ImageRes> MakeImageRes()
{
    auto record = std::make_unique<ResourceManager::ImageRes>();
    record->rows = 1;
    record->cols = 1;
    record->alphaColor = 0xFFFFFF;
    return record;
}

} // namespace Tavo
