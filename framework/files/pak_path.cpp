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
    // A folder that ends with a separator ends with an empty element, which matches no name: paths
    // under it keep their absolute key.
    const std::vector<std::string> folderElements = PathElements(folder);

    const std::vector<std::string> pathElements = PathElements(path);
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
