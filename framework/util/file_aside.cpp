#include "framework/util/file_aside.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace
{
// Beyond this many kept files something else is wrong; the file then stays where it is.
constexpr int kMaxKeptAside = 1000;
} // namespace

std::string KeepFileAside(const std::string& path)
{
    for (int number = 1; number <= kMaxKeptAside; ++number)
    {
        const std::string aside = number == 1 ? path + ".bad" : fmt::format("{}.bad{}", path, number);
        std::error_code error;
        if (std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found)
            continue;
        std::filesystem::rename(path, aside, error);
        return error ? std::string() : aside;
    }
    return {};
}
