/*
 * Joins, normalises and inspects slash-separated paths, and wraps a few disk calls. Resolving
 * against the user or resource folder is plain joining, so while that global is empty a relative
 * name comes back unchanged. ResolveRelativePath also normalises, and the containment test builds
 * on it.
 */
#include "framework/util/paths.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

std::string gResourceFolder;
std::string gUserDataFolder;

namespace
{
namespace fs = std::filesystem;

// A relative name is appended with one separator; an absolute one replaces the folder, as path
// composition does. Nothing is normalised here: callers get back exactly what they joined.
std::string JoinToFolder(const std::string& folder, const std::string& path)
{
    if (IsAbsolutePath(path))
        return path;
    if (folder.empty() || folder.back() == '/')
        return folder + path;
    return folder + "/" + path;
}
} // namespace

std::string ResolveUserDataPath(const std::string& path)
{
    return JoinToFolder(gUserDataFolder, path);
}

std::string ResolveResourcePath(const std::string& path)
{
    return JoinToFolder(gResourceFolder, path);
}

// Works on the text alone, so the path need not exist: "../b" against "/x/a" gives "/x/b".
std::string ResolveRelativePath(const std::string& path, const std::string& baseFolder)
{
    if (IsAbsolutePath(path))
        return fs::path(path).lexically_normal().string();
    fs::path base(baseFolder);
    if (baseFolder.empty())
    {
        // The working folder stands in for an empty base; if it can't be read, the result stays
        // relative.
        std::error_code error;
        base = fs::current_path(error);
        if (error)
            return fs::path(path).lexically_normal().string();
    }
    return (base / path).lexically_normal().string();
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

bool IsPathInsideFolder(const std::string& path, const std::string& folder)
{
    if (folder.empty() || path.empty())
        return false;
    const fs::path inner(ResolveRelativePath(path, ""));
    const fs::path outer(ResolveRelativePath(folder, ""));
    auto at = inner.begin();
    for (const fs::path& component : outer)
    {
        // A folder given with a trailing separator ends with an empty component.
        if (component.empty())
            continue;
        // Running out of inner components means path lies above folder, as "/a" does for "/a/b".
        if (at == inner.end() || *at != component)
            return false;
        ++at;
    }
    return true;
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

void CreateDirectories(const std::string& path)
{
    fs::path target(path);
    fs::path prefix = target.root_path();
    for (const fs::path& component : target.relative_path())
    {
        if (component.empty())
            continue;
        // create_directory makes one level and needs its parent, so "/a/b" is tried as "/a", then
        // "/a/b". Errors are dropped, so a caller that must know has to check afterwards.
        prefix /= component;
        std::error_code ignored;
        fs::create_directory(prefix, ignored);
    }
}

std::string GetParentPath(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

FILE* OpenFileUtf8(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    return std::fopen(path, mode);
}
