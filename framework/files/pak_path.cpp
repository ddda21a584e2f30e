#include <algorithm>
#include <filesystem>
#include <vector>

#include "framework/files/pak_interface.h"
#include "framework/util/paths.h"

namespace
{
// The elements of a path as path iteration gives them: root directory, then each name; a trailing
// separator gives a final empty element.
std::vector<std::string> PathElements(const std::string& path)
{
    std::vector<std::string> elements;
    for (const auto& element : std::filesystem::path(path))
        elements.push_back(element.generic_string());
    return elements;
}

std::string StripResourceFolder(const std::string& path)
{
    if (gResourceFolder.empty() || !IsAbsolutePath(path))
        return path;

    std::string folder = gResourceFolder;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::vector<std::string> folderElements = PathElements(folder);
    // The resource folder usually ends with a separator. Its trailing empty element would match no
    // name, and every absolute path under the folder would then miss the archive.
    if (folderElements.size() > 1 && folderElements.back().empty())
        folderElements.pop_back();

    std::vector<std::string> pathElements = PathElements(path);
    if (pathElements.size() < folderElements.size() ||
        !std::equal(folderElements.begin(), folderElements.end(), pathElements.begin()))
        return path;

    std::string rest;
    for (size_t i = folderElements.size(); i < pathElements.size(); ++i)
    {
        if (!rest.empty() || i > folderElements.size())
            rest += '/';
        rest += pathElements[i];
    }
    return rest;
}
} // namespace

std::string NormalisePakPath(const std::string& path)
{
    std::string key = path;
    std::replace(key.begin(), key.end(), '\\', '/');
    key = StripResourceFolder(key);
    key = std::filesystem::path(key).lexically_normal().generic_string();
    for (char& c : key)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}
