#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/graphics/shared_image.h"

namespace Tavo
{

class TavoAppBase;
class XMLParser;
struct XMLElement;
class MemoryImage;
class SoundManager;

enum ResourceKind : int32_t
{
    RESOURCE_KIND_IMAGE = 0,
    RESOURCE_KIND_SOUND = 1,
    RESOURCE_KIND_FONT = 2,
};

enum CelAnimationType : int32_t
{
    CEL_ANIM_NONE = 0,
    CEL_ANIM_ONCE = 1,
    CEL_ANIM_PINGPONG = 2,
    CEL_ANIM_LOOP = 3,
};

// The cel-animation settings the manifest gives an image; loading copies them into the image.
struct CelAnimation
{
    CelAnimationType type = CEL_ANIM_NONE;
    // At least 1 once computed.
    int32_t frameDelay = 1;
    int32_t celCount = 1;
    // Empty, or one entry per cel.
    std::vector<int32_t> perFrameDelays;
    // Cel indices in play order; empty, or one entry per cel.
    std::vector<int32_t> frameMap;
    // The sum of the per-frame delays, or cel count times frame delay without them. The sum is taken
    // in 64 bits and clamped, so a manifest cannot overflow it.
    int32_t totalDuration = 1;
};

// Thrown by the manager's getters; the text is the manager's first recorded error.
struct ResourceManagerException : std::exception
{
    explicit ResourceManagerException(std::string text) : message(std::move(text)) {}
    const char* what() const noexcept override { return message.c_str(); }

    std::string message;
};

// Orders group names without regard to ASCII letter case.
struct ResourceNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// The catalogue of images, sounds and fonts read from the resource manifest, sorted into named
// groups that load one record per step. Lookups by id throw ResourceManagerException.
//
// The manifest is read on the main thread before the loading thread exists. Afterwards the loading
// thread's group loads and the definition loaders (on the loading thread and, for an animation
// nobody preloaded, on the main thread) use the manager at once; recordLock keeps them apart.
class ResourceManager
{
public:
    struct BaseRes
    {
        explicit BaseRes(ResourceKind recordKind) : kind(recordKind) {}
        BaseRes(const BaseRes&) = delete;
        BaseRes& operator=(const BaseRes&) = delete;
        virtual ~BaseRes() = default;
        // Drops the loaded data; the record is then unloaded.
        virtual void ReleaseLoaded() {}

        ResourceKind kind;
        std::string id;
        std::string group;
        // The default folder already prepended, or a "!"-path as written.
        std::string path;
        std::map<std::string, std::string> attributes;
        // Path "!program": never loaded from a file.
        bool programMade = false;
    };

    struct ImageRes : BaseRes
    {
        ImageRes() : BaseRes(RESOURCE_KIND_IMAGE) {}
        ~ImageRes() override;
        void ReleaseLoaded() override;

        SharedImageRef image;
        std::string alphaImagePath;
        std::string alphaGridPath;
        std::string variant;
        bool a4r4g4b4 = false;
        bool a8r8g8b8 = false;
        bool ddsurface = false;
        bool purge = false;
        bool minsubdivide = false;
        int32_t rows = 1;
        int32_t cols = 1;
        uint32_t alphaColor = 0xFFFFFF;
        CelAnimation animation;
    };

    struct SoundRes : BaseRes
    {
        SoundRes() : BaseRes(RESOURCE_KIND_SOUND) {}
        ~SoundRes() override;
        void ReleaseLoaded() override;

        int64_t soundId = -1;
        // Negative: not given; the sound's base volume is left alone.
        double volume = -1.0;
        // 0: not given.
        int32_t pan = 0;
        // The sound manager the id belongs to, kept so releasing needs no application.
        SoundManager* soundManager = nullptr;
    };

    struct FontRes : BaseRes
    {
        FontRes() : BaseRes(RESOURCE_KIND_FONT) {}
        ~FontRes() override;
        void ReleaseLoaded() override;

        std::unique_ptr<_Font> font;
        // The strip image of an image-strip font.
        std::unique_ptr<Image> fontImage;
        // As written, without the default folder.
        std::string imagePath;
        std::string tags;
        bool systemFont = false;
    };

    // Id (exact byte order) to the owning record.
    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::vector<BaseRes*>;

    explicit ResourceManager(TavoAppBase* app);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Manifest reading.
    bool ParseManifestFile(const std::string& path);
    // The same over a whole manifest text (the error texts carry no file name).
    bool ParseManifestText(const std::string& text);
    // The search for the root element, then ParseResourceGroups.
    bool ParseManifestRoot();
    bool ParseResourceGroups();
    virtual bool ParseCommonAttributes(const XMLElement& element, std::unique_ptr<BaseRes> record, ResMap& map);
    virtual bool ParseSoundElement(const XMLElement& element);
    virtual bool ParseImageElement(const XMLElement& element);
    virtual bool ParseFontElement(const XMLElement& element);
    virtual bool ParseDefaultsElement(const XMLElement& element);
    virtual bool ParseGroupElement();

    // Loading.
    virtual void UnloadGroup(const std::string& name);
    virtual void UnloadGroupInMap(ResMap& map, const std::string& name);
    virtual bool LoadImageRecord(ImageRes* record);
    virtual bool LoadFontRecord(FontRes* record);
    virtual bool LoadSoundRecord(SoundRes* record);
    virtual ~ResourceManager();
    virtual bool LoadNextInGroup();
    virtual void OnResourceLoaded(BaseRes*) {}
    virtual void BeginGroupLoad(const std::string& name);
    virtual bool LoadGroup(const std::string& name);

    // Lookups; each throws ResourceManagerException when the id is not a loaded resource of its kind.
    virtual SharedImageRef GetImageOrThrow(const std::string& id);
    virtual int64_t GetSoundOrThrow(const std::string& id);
    virtual _Font* GetFontOrThrow(const std::string& id);

    // The record's alpha image and alpha grid into a newly loaded image; false, recorded, when one
    // does not load or fit.
    bool MergeAlphaImage(ImageRes* record, MemoryImage* image);
    bool ApplyAlphaGrid(ImageRes* record, MemoryImage* image);

    // Records an error (only the first one since the last clear) and returns false.
    bool Fail(const std::string& text);
    // Fail for an error of loading a record, which is also logged.
    bool FailLoad(const std::string& text);
    static bool IsRecordLoaded(const BaseRes& record);
    std::string GetErrorText() const
    {
        std::lock_guard guard(recordLock);
        return errorText;
    }
    bool HadError() const
    {
        std::lock_guard guard(recordLock);
        return failed;
    }
    // Whether the group was loaded by LoadGroup or LoadResourceGroupTimed (letter case ignored).
    bool IsGroupLoaded(const std::string& name) const
    {
        std::lock_guard guard(recordLock);
        return loadedGroups.count(name) != 0;
    }
    // The record at the cursor of the current group, or null at its end.
    BaseRes* CurrentRecord() const;

    // Guards the records and what they hold (the kind maps, the group lists, each record's loaded
    // data), the current group with its cursor, the error text and flag, and the loaded-group set:
    // a group load holds it for each step, a definition loader for each lookup or registration,
    // the getters and the reverse lookups for their search. Recursive, since a step records its
    // error and a whole-group load takes its steps under it.
    mutable std::recursive_mutex recordLock;
    std::set<std::string, ResourceNameLess> loadedGroups;
    ResMap imageMap;
    ResMap soundMap;
    ResMap fontMap;
    std::unique_ptr<XMLParser> manifestReader;
    std::string errorText;
    bool failed = false;
    TavoAppBase* app = nullptr;
    std::string currentGroupName;
    std::string defaultFolder;
    std::string defaultIdPrefix;
    std::map<std::string, ResList, ResourceNameLess> groupMap;
    ResList* currentGroup = nullptr;
    size_t cursor = 0;
};

// Loads a group to its end on the calling thread. True when it loaded and its globals were
// assigned; false after a quiet stop by shut-down. A failure shows the missing-data message and
// ends the program (from the loading thread: hands it to the main thread and stops the thread).
bool LoadResourceGroupTimed(ResourceManager* manager, const std::string& name);
// One step of the current group that also marks a loaded image for sanding before it is drawn.
bool LoadNextGroupResource(ResourceManager* manager);
// Reverse lookups in the application's manager: the id of the first record (in id order) that
// holds the image or font. False, id untouched, when none does.
bool FindImageResourceId(const Image* image, std::string& id);
bool FindFontResourceId(const _Font* font, std::string& id);
// A new image record in its constructed state, plus one cel and white as its alpha colour; the
// caller fills it and registers it.
std::unique_ptr<ResourceManager::ImageRes> MakeImageRes();

// Called by LoadResourceGroupTimed after a group loaded, to copy it into the resource globals;
// false fails the load. Set once by main before the application is made; null skips the call.
using ResourceGroupHook = bool (*)(ResourceManager* manager, const char* groupName);
extern ResourceGroupHook gResourceGroupHook;

} // namespace Tavo
