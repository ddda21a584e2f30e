#pragma once

#include <string>

namespace Tavo
{
class Image;
class _Font;
} // namespace Tavo

// What definitions need of the resource manager and the shared-image cache: images and fonts by
// resource id, registering the images that definitions name by file, and the ids of images and
// fonts for the compiled cache. Definitions load on the loading thread and on the main thread, so
// every operation is safe from either.
class DefinitionResources
{
public:
    virtual ~DefinitionResources() = default;

    // The image of the image resource with exactly this id, loading it first when it is not loaded
    // and the resource was not made by the program; null when there is none or it does not load.
    virtual Tavo::Image* FindImage(const std::string& id) = 0;
    // Asks the shared-image cache for a file (a normalised name inside the data). When it loads,
    // the image is registered under the id as a program-made image resource (unless the id is
    // registered by then, whose image is kept), marked for sanding, and returned; null otherwise.
    virtual Tavo::Image* LoadImageFile(const std::string& id, const std::string& fileName) = 0;
    // The font of the font resource with exactly this id (byte for byte), loading it first when it
    // is not loaded and the resource was not made by the program; null when there is none.
    virtual Tavo::_Font* FindFont(const std::string& id) = 0;
    // The id under which the image or the font is registered; false when it is not.
    virtual bool FindImageId(const Tavo::Image* image, std::string& id) = 0;
    virtual bool FindFontId(const Tavo::_Font* font, std::string& id) = 0;
};

// The installed resources; by default those of the application's resource manager and its
// shared-image cache (none without an application). Installed before the loading thread starts.
DefinitionResources& GetDefinitionResources();
// Installs resources the caller keeps alive; null puts the default back.
void SetDefinitionResources(DefinitionResources* resources);

// Resolves an image name of a definition into the field. An empty name gives no image. An image
// resource with exactly this id is used; otherwise four files are tried in order, each with a
// prefix length dropped from the name (whether or not the name starts with it) and a folder put in
// front: "IMAGE_" with "" and "particles/", then "IMAGE_REANIM_" with "reanim/" and "images/". A
// try applies only to a name longer than its prefix; a file name that is absolute or escapes the
// data is not tried. The first file that loads is registered under the full name. False when
// nothing was found.
bool ResolveDefinitionImage(Tavo::Image*& field, const std::string& name);
