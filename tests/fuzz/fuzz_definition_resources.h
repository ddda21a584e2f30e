#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effects/definitions/definition_resources.h"
#include "effects/definitions/definition_schema.h"
#include "framework/graphics/image.h"
#include "framework/graphics/memory_image.h"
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

// Resources for the targets that load and draw animations: every image name is one small opaque
// image, so every track draws; there are no fonts.
class FuzzAnyImageResources : public DefinitionResources
{
public:
    FuzzAnyImageResources()
    {
        const std::vector<uint32_t> pixels(64, 0xFF40A020);
        mImage.SetBits(pixels.data(), 8, 8, true);
    }
    Tavo::Image* FindImage(const std::string&) override { return &mImage; }
    Tavo::Image* LoadImageFile(const std::string&, const std::string&) override { return &mImage; }
    Tavo::_Font* FindFont(const std::string&) override { return nullptr; }
    bool FindImageId(const Tavo::Image* image, std::string& id) override
    {
        id = "IMAGE_ANY";
        return image == &mImage;
    }
    bool FindFontId(const Tavo::_Font*, std::string&) override { return false; }

private:
    Tavo::MemoryImage mImage{nullptr};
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
