/*
 * Serves effect definitions their images from memory for as long as the object lives: construction
 * registers it through SetDefinitionResources, and destruction registers null, not whatever was
 * set before. Images enter through Add and are then looked up by id, or the id by image, while
 * fonts and image files are answered as not found.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/definitions/definition_resources.h"
#include "framework/graphics/memory_image.h"

namespace TestSupport
{

// Solid square pictures by id ("IMAGE_RED" ...), 20 x 20 unless the id names a size.
class ColourResources : public DefinitionResources
{
public:
    ColourResources() { SetDefinitionResources(this); }
    ~ColourResources() override { SetDefinitionResources(nullptr); }

    void Add(const std::string& id, uint32_t colour, int width = 20, int height = 20)
    {
        auto image = std::make_unique<Tavo::MemoryImage>();
        std::vector<uint32_t> pixels(size_t(width * height), colour);
        image->SetBits(pixels.data(), width, height, true);
        // Adding an id again destroys its earlier image, so pointers FindImage gave for it are
        // then dangling.
        mImages[id] = std::move(image);
    }
    Tavo::Image* FindImage(const std::string& id) override
    {
        auto found = mImages.find(id);
        return found == mImages.end() ? nullptr : found->second.get();
    }
    Tavo::Image* LoadImageFile(const std::string&, const std::string&) override { return nullptr; }
    Tavo::_Font* FindFont(const std::string&) override { return nullptr; }
    bool FindImageId(const Tavo::Image* image, std::string& id) override
    {
        // Compares addresses, not pixels; id stays untouched when no image matches.
        for (const auto& [name, owned] : mImages)
        {
            if (owned.get() == image)
                return (id = name, true);
        }
        return false;
    }
    bool FindFontId(const Tavo::_Font*, std::string&) override { return false; }

private:
    std::map<std::string, std::unique_ptr<Tavo::MemoryImage>> mImages;
};

} // namespace TestSupport
