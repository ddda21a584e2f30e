#pragma once

#include <string>

namespace Tavo
{

class MemoryImage;

// Where the images of font layers come from.
class FontImageSource
{
public:
    virtual ~FontImageSource() = default;
    // The image of a resolved file name, or null when it does not load. created tells whether this
    // call loaded it (a new image is then the font's to convert). The source keeps the image alive
    // for as long as the fonts that use it.
    virtual MemoryImage* GetLayerImage(const std::string& path, bool& created) = 0;
};

} // namespace Tavo
