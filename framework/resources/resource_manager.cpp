#include "framework/resources/resource_manager.h"

#include "framework/fonts/image_font.h"
#include "framework/files/xml_parser.h"
#include "framework/graphics/image.h"

namespace Tavo
{

ResourceGroupHook gResourceGroupHook = nullptr;

bool ResourceNameLess::operator()(const std::string& a, const std::string& b) const { return a < b; }

ResourceManager::ImageRes::~ImageRes() = default;
void ResourceManager::ImageRes::ReleaseLoaded() {}
ResourceManager::SoundRes::~SoundRes() = default;
void ResourceManager::SoundRes::ReleaseLoaded() {}
ResourceManager::FontRes::~FontRes() = default;
void ResourceManager::FontRes::ReleaseLoaded() {}

ResourceManager::ResourceManager(TavoAppBase* owner) : app(owner) {}
ResourceManager::~ResourceManager() = default;

bool ResourceManager::ParseManifestFile(const std::string&) { return false; }
bool ResourceManager::ParseManifestText(const std::string&) { return false; }
bool ResourceManager::ParseResourceGroups() { return false; }
bool ResourceManager::ParseCommonAttributes(const XMLElement&, std::unique_ptr<BaseRes>, ResMap&) { return false; }
bool ResourceManager::ParseSoundElement(const XMLElement&) { return false; }
bool ResourceManager::ParseImageElement(const XMLElement&) { return false; }
bool ResourceManager::ParseFontElement(const XMLElement&) { return false; }
bool ResourceManager::ParseDefaultsElement(const XMLElement&) { return true; }
bool ResourceManager::ParseGroupElement() { return false; }
void ResourceManager::UnloadGroup(const std::string&) {}
void ResourceManager::UnloadGroupInMap(ResMap&, const std::string&) {}
bool ResourceManager::LoadImageRecord(ImageRes*) { return false; }
bool ResourceManager::LoadFontRecord(FontRes*) { return false; }
bool ResourceManager::LoadSoundRecord(SoundRes*) { return false; }
bool ResourceManager::LoadNextInGroup() { return false; }
void ResourceManager::BeginGroupLoad(const std::string&) {}
bool ResourceManager::LoadGroup(const std::string&) { return false; }
SharedImageRef ResourceManager::GetImageOrThrow(const std::string& id) { throw ResourceManagerException(id); }
int64_t ResourceManager::GetSoundOrThrow(const std::string& id) { throw ResourceManagerException(id); }
_Font* ResourceManager::GetFontOrThrow(const std::string& id) { throw ResourceManagerException(id); }
bool ResourceManager::ApplyAlphaGrid(ImageRes*, MemoryImage*) { return false; }
bool ResourceManager::Fail(const std::string&) { return false; }
ResourceManager::BaseRes* ResourceManager::CurrentRecord() const { return nullptr; }

bool LoadResourceGroupTimed(ResourceManager*, const std::string&) { return false; }
bool LoadNextGroupResource(ResourceManager*) { return false; }
bool FindImageResourceId(const Image*, std::string&) { return false; }
bool FindFontResourceId(const _Font*, std::string&) { return false; }
std::unique_ptr<ResourceManager::ImageRes> MakeImageRes() { return std::make_unique<ResourceManager::ImageRes>(); }

} // namespace Tavo
