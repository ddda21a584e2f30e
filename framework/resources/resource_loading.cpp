/*
 * Turns the records of a resource group into live images, sounds and fonts, and releases them
 * again. BeginGroupLoad points the cursor at a group's list, and repeated LoadNextInGroup calls
 * walk it, handing each record still to be loaded to the loader for its kind. A loader stores the
 * finished object in its record and then calls OnResourceLoaded, or reports through FailLoad. The
 * cursor, the current group and the error state are shared under recordLock, which LoadGroup holds
 * while calling methods that take it again, so it has to be a recursive lock.
 */
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "framework/app/tavo_app_base.h"
#include "framework/files/pak_interface.h"
#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/memory_image.h"
#include "framework/imagelib/image_files.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/ascii_case.h"
#include "framework/util/log.h"

namespace Tavo
{

namespace
{

// Names from the manifest stay inside the resource folder or the archive.
bool IsDataPath(const std::string& path)
{
    // Only the yes or no matters here; the normalised name is dropped and callers go on using the
    // path as written.
    std::string relative;
    return NormaliseDataName(path, relative);
}

// The sound manager tries its extensions itself, so a name that already carries one would never
// be found.
std::string WithoutSoundExtension(const std::string& path)
{
    static constexpr std::string_view kExtensions[] = {".wav", ".mp3", ".ogg", ".au"};
    for (std::string_view extension : kExtensions)
    {
        // The comparison is strict, so a name that is nothing but ".wav" stays whole instead of
        // becoming empty. One extension at most comes off: "hit.OGG" gives "hit", and "a.wav.ogg"
        // gives "a.wav".
        if (path.size() > extension.size() && EndsWithIgnoringCase(path, extension))
            return path.substr(0, path.size() - extension.size());
    }
    return path;
}

using ImageLib::ScopedAlphaColour;

// Builds a fresh ImageAnimation with its own copies of the delay and frame lists, replacing
// whatever animation the image held.
void CopyAnimation(const CelAnimation& from, Image& image)
{
    auto animation = std::make_unique<ImageAnimation>();
    animation->animType = from.type;
    animation->frameDelay = from.frameDelay;
    animation->celCount = from.celCount;
    animation->perFrameDelay.assign(from.perFrameDelays.begin(), from.perFrameDelays.end());
    animation->frameMap.assign(from.frameMap.begin(), from.frameMap.end());
    animation->totalAnimTime = from.totalDuration;
    image.animation = std::move(animation);
}

// The object held by the record is the only evidence of loading; there is no separate flag. A
// system font never holds one, so it reads as not loaded and passes through LoadFontRecord each
// time its group is walked.
bool IsLoaded(const ResourceManager::BaseRes& record)
{
    switch (record.kind)
    {
    case RESOURCE_KIND_IMAGE:
        return static_cast<const ResourceManager::ImageRes&>(record).image.GetImage() != nullptr;
    case RESOURCE_KIND_SOUND:
        return static_cast<const ResourceManager::SoundRes&>(record).soundId != -1;
    case RESOURCE_KIND_FONT:
        return static_cast<const ResourceManager::FontRes&>(record).font != nullptr;
    }
    return false;
}

} // namespace

// Gives LoadNextGroupResource the same test that LoadNextInGroup applies, so both skip the same
// records and agree on which one the cursor loads next.
bool ResourceManager::IsRecordLoaded(const BaseRes& record)
{
    return IsLoaded(record);
}

bool ResourceManager::FailLoad(const std::string& text)
{
    // The missing-data box shows only the first error; the log keeps every one.
    EmitLogLine(1, text);
    return Fail(text);
}

// Must run before LoadNextInGroup, as it clears the failure that would stop it. Indexing groupMap
// adds an empty list for an unknown name, so such a group ends at once without an error.
void ResourceManager::BeginGroupLoad(const std::string& name)
{
    std::lock_guard guard(recordLock);
    errorText.clear();
    failed = false;
    currentGroupName = name;
    currentGroup = &groupMap[name];
    cursor = 0;
}

// Loads at most one record per call, so a caller can look at a shutdown flag in between. False
// means either the end of the group or a failure; only the error state tells them apart.
bool ResourceManager::LoadNextInGroup()
{
    std::lock_guard guard(recordLock);
    if (failed || currentGroup == nullptr)
        return false;
    while (cursor < currentGroup->size())
    {
        // The cursor moves on before the load, so it already stands past a record whose load
        // fails.
        BaseRes* record = (*currentGroup)[cursor++];
        if (record->programMade || IsLoaded(*record))
            continue;
        switch (record->kind)
        {
        case RESOURCE_KIND_IMAGE:
            return LoadImageRecord(static_cast<ImageRes*>(record));
        case RESOURCE_KIND_SOUND:
            return LoadSoundRecord(static_cast<SoundRes*>(record));
        case RESOURCE_KIND_FONT:
            return LoadFontRecord(static_cast<FontRes*>(record));
        }
    }
    return false;
}

// Keeps recordLock for the whole group, so other threads that need the records wait until it ends.
// After a failure the records already loaded stay loaded, but the group is not entered in
// loadedGroups; a later call skips those records and tries the rest.
bool ResourceManager::LoadGroup(const std::string& name)
{
    std::lock_guard guard(recordLock);
    errorText.clear();
    failed = false;
    BeginGroupLoad(name);
    while (LoadNextInGroup())
    {
    }
    if (failed)
        return false;
    loadedGroups.insert(name);
    return true;
}

void ResourceManager::UnloadGroup(const std::string& name)
{
    std::lock_guard guard(recordLock);
    UnloadGroupInMap(imageMap, name);
    UnloadGroupInMap(soundMap, name);
    UnloadGroupInMap(fontMap, name);
    loadedGroups.erase(name);
}

// Selects by the group stored in each record, not by the lists in groupMap. An empty name matches
// every record in the map.
void ResourceManager::UnloadGroupInMap(ResMap& map, const std::string& name)
{
    for (auto& [id, record] : map)
        if (name.empty() || record->group == name)
            record->ReleaseLoaded();
}

bool ResourceManager::LoadImageRecord(ImageRes* record)
{
    const std::string failedText = fmt::format("Failed to load image: {}", record->path);
    if (app == nullptr || !IsDataPath(record->path))
        return FailLoad(failedText);

    // Only the creator of the cache entry merges the alpha; it does so before the entry is filled,
    // since a thread waiting for the same file gets the image as soon as it is.
    bool prepared = true;
    // Runs inside GetSharedImage and reports back through prepared, which is captured by
    // reference. When it is not called, because the image is already in the cache, prepared stays
    // true.
    const SharedImagePrepare mergeAlpha = [this, record, &prepared](MemoryImage& image) {
        // The record's colour is for the image's own alpha companion, not for the merged files.
        ScopedAlphaColour white(0xFFFFFF);
        prepared = MergeAlphaImage(record, &image) &&
                   (record->alphaGridPath.empty() || ApplyAlphaGrid(record, &image));
        if (prepared)
            image.CommitBits();
        return prepared;
    };
    SharedImageRef ref;
    {
        ScopedAlphaColour colour(record->alphaColor);
        ref = app->GetSharedImage(record->path, record->variant, nullptr, mergeAlpha);
    }
    // No FailLoad here: MergeAlphaImage or ApplyAlphaGrid has already reported the error with its
    // own text.
    if (!prepared)
        return false;
    MemoryImage* image = ref.GetImage();
    if (image == nullptr)
        return FailLoad(failedText);

    image->CommitBits();
    // The record now holds the shared reference; the plain image pointer used below relies on it.
    record->image = std::move(ref);
    image->purgeWanted = record->purge;
    if (record->ddsurface)
    {
        image->CommitBits();
        // A ddsurface image without partial alpha is purged even when the record does not ask for
        // it.
        if (!image->hasPartialAlpha)
            image->purgeWanted = true;
    }
    // The image may be shared with other records, so these options are only ever added to its
    // flags, never cleared.
    if (record->a4r4g4b4)
        image->storageFlags |= IMAGEFLAG_USE_4444;
    if (record->a8r8g8b8)
        image->storageFlags |= IMAGEFLAG_USE_8888;
    if (record->minsubdivide)
        image->storageFlags |= IMAGEFLAG_MINIMIZE_SUBDIVISION;
    if (record->animation.type != CEL_ANIM_NONE)
        CopyAnimation(record->animation, *image);
    image->celRows = record->rows;
    image->celColumns = record->cols;
    // Comes after the other settings because purgeWanted can be set by either the purge or the
    // ddsurface option.
    if (image->purgeWanted)
        image->PurgeBits();
    OnResourceLoaded(record);
    return true;
}

// Replaces the image's alpha with the low byte of a second file and keeps its colour: 0x80123456
// merged with 0xFF404040 gives 0x40123456. No path counts as success. The sizes must be equal,
// since one index runs through both pixel blocks.
bool ResourceManager::MergeAlphaImage(ImageRes* record, MemoryImage* image)
{
    if (record->alphaImagePath.empty())
        return true;
    std::unique_ptr<ImageLib::Image> alpha;
    if (IsDataPath(record->alphaImagePath))
        alpha = ImageLib::GetImage(record->alphaImagePath, true);
    if (!alpha)
        return FailLoad(fmt::format("Failed to load image: {}", record->alphaImagePath));
    if (alpha->width != image->width || alpha->height != image->height)
        return FailLoad(
            fmt::format("AlphaImage size mismatch between {} and {}", record->path, record->alphaImagePath));
    uint32_t* bits = image->GetBits();
    const size_t count = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
    for (size_t i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0x00FFFFFFu) | ((alpha->pixels[i] & 0xFFu) << 24);
    image->BitsChanged();
    return true;
}

// Stamps one cel-sized alpha picture onto each cel. A 100x60 image with 4 columns and 3 rows needs
// a 25x20 grid. Division rounds down, so an image 103 wide also has cels of 25 and its last 3
// columns keep their alpha. It runs after MergeAlphaImage, so inside the cels the grid's alpha
// wins.
bool ResourceManager::ApplyAlphaGrid(ImageRes* record, MemoryImage* image)
{
    const std::string& gridPath = record->alphaGridPath;
    std::unique_ptr<ImageLib::Image> grid;
    if (IsDataPath(gridPath))
        grid = ImageLib::GetImage(gridPath, true);
    if (!grid)
        return FailLoad(fmt::format("Failed to load image: {}", gridPath));

    // A grid without cels has no cel size to match.
    const int celWidth = record->cols > 0 ? image->width / record->cols : -1;
    const int celHeight = record->rows > 0 ? image->height / record->rows : -1;
    if (celWidth != grid->width || celHeight != grid->height)
        return FailLoad(fmt::format("GridAlphaImage size mismatch between {} and {}", record->path, gridPath));

    uint32_t* bits = image->GetBits();
    const size_t imageWidth = static_cast<size_t>(image->width);
    for (int row = 0; row < record->rows; ++row)
        for (int col = 0; col < record->cols; ++col)
            for (int y = 0; y < celHeight; ++y)
                for (int x = 0; x < celWidth; ++x)
                {
                    // With cels of 25x20 in an image 100 wide, row 1, column 2, x 3, y 4 gives (20
                    // + 4) * 100 + 50 + 3 = 2453, filled from grid pixel 4 * 25 + 3 = 103.
                    const size_t target = static_cast<size_t>(row * celHeight + y) * imageWidth +
                                          static_cast<size_t>(col * celWidth + x);
                    const uint32_t alpha = grid->pixels[static_cast<size_t>(y) * static_cast<size_t>(celWidth) +
                                                        static_cast<size_t>(x)] & 0xFFu;
                    bits[target] = (bits[target] & 0x00FFFFFFu) | (alpha << 24);
                }
    image->BitsChanged();
    return true;
}

bool ResourceManager::LoadSoundRecord(SoundRes* record)
{
    SoundManager* sounds = app != nullptr ? app->soundManager.get() : nullptr;
    const int id = sounds != nullptr ? sounds->GetFreeSoundId() : -1;
    // Having no application or no sound manager also ends here, so sounds is not null below.
    if (id < 0)
        return FailLoad("Out of free sound ids");
    if (!IsDataPath(record->path) || !sounds->LoadSound(id, WithoutSoundExtension(record->path)))
        return FailLoad(fmt::format("Failed to load sound: {}", record->path));
    // A negative volume leaves the sound's base volume alone, while 0 is a real setting.
    if (record->volume >= 0)
        sounds->SetBaseVolume(id, record->volume);
    if (record->pan != 0)
        sounds->SetBasePan(id, record->pan);
    // Stored only after the load succeeded, because an id other than -1 is what marks the record
    // as loaded.
    record->soundId = id;
    record->soundManager = sounds;
    OnResourceLoaded(record);
    return true;
}

// Takes the first source that applies: a system font, an image strip, a "!ref:" to another font,
// or a descriptor file. The last three meet again at the check and the tags below.
bool ResourceManager::LoadFontRecord(FontRes* record)
{
    std::unique_ptr<_Font> font;
    constexpr std::string_view kRefPrefix = "!ref:";
    if (record->systemFont)
    {
        // No font object: a system font never holds one.
    }
    else if (!record->imagePath.empty())
    {
        GLImage* strip = nullptr;
        if (app != nullptr && IsDataPath(record->imagePath))
            strip = app->GetImage(record->imagePath, true);
        if (strip == nullptr)
            return FailLoad(fmt::format("Failed to load image: {}", record->imagePath));
        // The record takes ownership of the strip before the font data is built from it.
        record->fontImage.reset(strip);
        auto* data = new FontData();
        auto imageFont = std::make_unique<ImageFont>(data);
        if (IsDataPath(record->path))
            data->LoadLegacy(strip, record->path);
        imageFont->pointSize = data->defaultPointSize;
        imageFont->Prepare();
        imageFont->prepared = true;
        font = std::move(imageFont);
    }
    else if (record->path.compare(0, kRefPrefix.size(), kRefPrefix) == 0)
    {
        const std::string name = record->path.substr(kRefPrefix.size());
        auto found = fontMap.find(name);
        const auto* other = found != fontMap.end() ? static_cast<const FontRes*>(found->second.get()) : nullptr;
        // The other font is looked up but not loaded, so it must come earlier in this group or
        // belong to one loaded before.
        if (other == nullptr || other->font == nullptr)
            return FailLoad("Ref font not found: " + name);
        font.reset(other->font->Duplicate());
    }
    else
    {
        auto* data = new FontData();
        auto imageFont = std::make_unique<ImageFont>(data);
        data->app = app;
        data->currentCommand.clear();
        data->errorPrefix = "Font Descriptor Error in " + record->path + "\r\n";
        data->sourcePath = record->path;
        data->loaded = IsDataPath(record->path) && data->LoadDescriptor(record->path);
        imageFont->pointSize = data->defaultPointSize;
        imageFont->Prepare();
        imageFont->prepared = true;
        font = std::move(imageFont);
    }

    // Null for a system font, which therefore skips both the check and the tags.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font.get()))
    {
        if (imageFont->fontData == nullptr || !imageFont->fontData->loaded)
            return FailLoad(fmt::format("Failed to load font: {}", record->path));
        if (!record->tags.empty())
        {
            size_t start = 0;
            while (start <= record->tags.size())
            {
                // Neighbouring separators yield empty pieces, which are dropped. For "bold, wide"
                // the comma at 4 ends "bold", the space at 5 ends an empty piece, and the rest
                // from 6 is "wide".
                const size_t end = record->tags.find_first_of(", \r\n\t", start);
                const size_t stop = end == std::string::npos ? record->tags.size() : end;
                if (stop > start)
                    imageFont->AddTag(record->tags.substr(start, stop - start));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            imageFont->EnsurePrepared();
        }
    }
    // Reached only once the checks have passed, so a failed load leaves the record's previous font
    // in place.
    record->font = std::move(font);
    OnResourceLoaded(record);
    return true;
}

} // namespace Tavo
