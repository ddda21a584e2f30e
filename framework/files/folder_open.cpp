#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/files/pak_interface.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace
{
bool IsReadMode(const char* mode)
{
    return mode != nullptr && mode[0] == 'r' && std::string(mode).find('+') == std::string::npos;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Data made on Windows names its files in any letter case. Walks the name one element at a time and
// takes, where the exact element is missing, the first entry of the folder that differs only in
// letter case. Empty when some element has no match at all.
std::string FindIgnoringCase(const std::filesystem::path& base, const std::filesystem::path& relative)
{
    std::filesystem::path current = base;
    for (const auto& element : relative)
    {
        std::error_code error;
        std::filesystem::path exact = current / element;
        if (std::filesystem::exists(exact, error))
        {
            current = exact;
            continue;
        }
        const std::string wanted = element.string();
        bool found = false;
        std::filesystem::directory_iterator it(current.empty() ? "." : current, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        {
            std::string candidate = it->path().filename().string();
            if (EqualIgnoringAsciiCase(candidate, wanted))
            {
                current /= candidate;
                found = true;
                break;
            }
        }
        if (!found)
            return {};
    }
    return current.string();
}

std::string JoinFolder(const std::string& folder, const std::string& relative)
{
    if (folder.empty())
        return relative;
    if (folder.back() == '/' || folder.back() == '\\')
        return folder + relative;
    return folder + "/" + relative;
}
} // namespace

bool NormaliseDataName(const std::string& name, std::string& relative)
{
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::filesystem::path normal = std::filesystem::path(slashed).lexically_normal();
    if (normal.empty() || normal == "." || !normal.has_filename())
        return false;
    if (normal.is_absolute() || *normal.begin() == "..")
        return false;
    relative = normal.generic_string();
    return true;
}

FILE* OpenFileInFolder(const std::string& folder, const std::string& name, const char* mode)
{
    std::string relative;
    if (!NormaliseDataName(name, relative))
    {
        LogFormatted("Refused to open '{}': not a file name inside the resource folder", name);
        return nullptr;
    }

    const std::string path = JoinFolder(folder, relative);
    FILE* file = OpenFileUtf8(path.c_str(), mode);
    if (file != nullptr || !IsReadMode(mode))
        return file;

    std::string found = FindIgnoringCase(folder, relative);
    if (found.empty() || found == path)
        return nullptr;
    return OpenFileUtf8(found.c_str(), mode);
}

bool DataPathExistsInFolder(const std::string& folder, const std::string& name)
{
    std::string relative;
    if (!NormaliseDataName(name, relative))
        return false;
    return PathExists(JoinFolder(folder, relative)) || !FindIgnoringCase(folder, relative).empty();
}
