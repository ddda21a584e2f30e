#include "effects/definitions/definition_resources.h"

#include <atomic>
#include <string_view>

#include "framework/files/pak_interface.h"

namespace
{
class NoDefinitionResources final : public DefinitionResources
{
public:
    Tavo::Image* FindImage(const std::string&) override { return nullptr; }
    Tavo::Image* LoadImageFile(const std::string&, const std::string&) override { return nullptr; }
    Tavo::_Font* FindFont(const std::string&) override { return nullptr; }
    bool FindImageId(const Tavo::Image*, std::string&) override { return false; }
    bool FindFontId(const Tavo::_Font*, std::string&) override { return false; }
};

NoDefinitionResources gNoDefinitionResources;
std::atomic<DefinitionResources*> gDefinitionResources{&gNoDefinitionResources};

struct ImageFileTry
{
    std::string_view mPrefix;
    std::string_view mFolder;
};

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
    gDefinitionResources.store(resources != nullptr ? resources : &gNoDefinitionResources);
}

bool ResolveDefinitionImage(Tavo::Image*& field, const std::string& name)
{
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
        if (name.size() <= attempt.mPrefix.size())
            continue;
        const std::string fileName = std::string(attempt.mFolder) + name.substr(attempt.mPrefix.size());
        // A definition names files inside the data only.
        std::string relative;
        if (!NormaliseDataName(fileName, relative))
            continue;
        if (Tavo::Image* image = resources.LoadImageFile(name, relative))
        {
            field = image;
            return true;
        }
    }
    return false;
}
