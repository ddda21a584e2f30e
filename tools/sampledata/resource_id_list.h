#pragma once

#include <string>
#include <vector>

namespace SampleData
{

enum class ResourceKind
{
    kImage,
    kSound,
    kFont,
};

// The kind as the list spells it: "image", "sound" or "font".
const char* ResourceKindName(ResourceKind kind);

// One line of the resource id list: "id NAME kind group fetchpos", and for images the picture's
// size and cel grid, "width height rows cols".
struct ResourceIdEntry
{
    int id = 0;
    std::string name;
    ResourceKind kind = ResourceKind::kImage;
    std::string group;
    int fetchPosition = 0;
    int width = 0;
    int height = 0;
    int rows = 1;
    int cols = 1;
    // Not in the list: a picture the generator draws as a near white face without a label, as the
    // store writes its red notices over it.
    bool noticeFace = false;
};

// Reads the list's text; '#' starts a comment line. On a malformed line returns false with the line
// number and the fault in error.
bool ParseResourceIdList(const std::string& text, std::vector<ResourceIdEntry>& entries, std::string& error);
// Reads and parses the list file; false with the file name and the fault in error.
bool ReadResourceIdListFile(const std::string& path, std::vector<ResourceIdEntry>& entries, std::string& error);

} // namespace SampleData
