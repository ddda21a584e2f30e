#pragma once

#include <string>

#include "effects/definitions/definition_resources.h"
#include "effects/definitions/definition_schema.h"
#include "framework/graphics/image.h"
#include "tests/fuzz/fuzz_support.h"

// Resources for the definition fuzz targets: every image name that starts with "IMAGE_OK" is one
// registered image and so are the files the four tries ask for under "images/"; there are no fonts.
class FuzzDefinitionResources : public DefinitionResources
{
public:
    Tavo::Image* FindImage(const std::string& id) override
    {
        return id.rfind("IMAGE_OK", 0) == 0 ? &mImage : nullptr;
    }
    Tavo::Image* LoadImageFile(const std::string&, const std::string& fileName) override
    {
        return fileName.rfind("images/", 0) == 0 ? &mImage : nullptr;
    }
    Tavo::_Font* FindFont(const std::string&) override { return nullptr; }
    bool FindImageId(const Tavo::Image* image, std::string& id) override
    {
        if (image != &mImage)
            return false;
        id = "IMAGE_OK";
        return true;
    }
    bool FindFontId(const Tavo::_Font*, std::string&) override { return false; }

private:
    Tavo::Image mImage;
};

// The three root schemas; a target's first byte chooses one.
inline const DefinitionSchema& FuzzDefinitionRoot(uint8_t selector)
{
    static const DefinitionSchema* const roots[] = {&ReanimDefinitionSchema, &ParticleDefinitionSchema,
                                                    &TrailDefinitionSchema};
    return *roots[selector % 3];
}

// Silences the log and installs the fuzz resources, once per target.
inline void InitDefinitionFuzzing()
{
    static FuzzDefinitionResources resources;
    FuzzSilenceLog();
    SetDefinitionResources(&resources);
}
