#include "framework/util/atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/util/log.h"

namespace
{
// mkstemp replaces the six X. The writer's process id is in the name, so that another copy of the
// program writing into the same folder can tell its live temporary file from one a killed writer left.
constexpr char kTempMark[] = ".tmp";
constexpr char kTempRandom[] = "XXXXXX";
constexpr size_t kTempRandomChars = 6;
// A temporary file this old is left over whoever named it: a write takes moments, and a process id
// can be taken again by an unrelated process once its writer is gone.
constexpr auto kStaleTemporaryAge = std::chrono::hours(1);

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const unsigned char* bytes, size_t length)
{
    while (length > 0)
    {
        ssize_t written = ::write(fd, bytes, length);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool IsAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EndsInRandomChars(std::string_view text)
{
    return text.size() == kTempRandomChars && std::all_of(text.begin(), text.end(), IsAlphanumeric);
}

bool ProcessIsAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// True for the temporary files of writes of this target that can no longer finish: those named
// after a process that has ended, and any that is older than a write can take. A name without a
// process id (six random characters right after ".tmp") counts by its age alone.
bool IsStaleTemporary(const std::filesystem::directory_entry& entry, std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return false;
    std::string_view rest = name.substr(prefix.size());
    pid_t writer = 0;
    if (!EndsInRandomChars(rest))
    {
        if (rest.size() < 2 + kTempRandomChars || rest.front() != '.' || rest[rest.size() - kTempRandomChars - 1] != '.')
            return false;
        const std::string_view digits = rest.substr(1, rest.size() - kTempRandomChars - 2);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
        if (error != std::errc() || end != digits.data() + digits.size() || writer <= 0 ||
            !EndsInRandomChars(rest.substr(rest.size() - kTempRandomChars)))
            return false;
    }
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    if (writer > 0 && !ProcessIsAlive(writer))
        return true;
    const auto written = entry.last_write_time(error);
    return !error && std::filesystem::file_time_type::clock::now() - written > kStaleTemporaryAge;
}

// Removes the temporary files of this target that a killed write left behind; a write in progress
// in another process keeps its own.
void RemoveStaleTemporaries(const std::string& folder, const std::string& path)
{
    const std::string prefix = std::filesystem::path(path).filename().string() + kTempMark;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (IsStaleTemporary(*it, name, prefix))
            std::filesystem::remove(it->path(), ignored);
    }
}

void SyncFolder(const std::string& folder)
{
    // Makes the rename itself durable. Some file systems refuse to sync a folder; the data is
    // already safe then, so a failure here is not reported.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t length, std::string* failure)
{
    auto fail = [&](const std::string& reason) {
        if (failure != nullptr)
            *failure = reason;
        else
            LogFormatted("Atomic write: {}", reason);
        return false;
    };
    if (path.empty() || (length > 0 && data == nullptr))
        return fail("nothing to write to '" + path + "'");

    const std::string folder = FolderOf(path);
    RemoveStaleTemporaries(folder, path);
    std::string temp = path + kTempMark + "." + std::to_string(::getpid()) + "." + kTempRandom;
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail("can't create a temporary file for '" + path + "': " + std::strerror(errno));

    const char* step = nullptr;
    if (!WriteAll(fd, static_cast<const unsigned char*>(data), length))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "sync";
    // mkstemp creates the file readable by the owner only; a settings file is not secret, so it
    // gets the permissions an ordinary fopen would have given it.
    else if (::fchmod(fd, 0644) != 0)
        step = "chmod";
    int error = errno;
    if (::close(fd) != 0 && step == nullptr)
    {
        step = "close";
        error = errno;
    }
    if (step == nullptr && ::rename(temp.c_str(), path.c_str()) != 0)
    {
        step = "rename";
        error = errno;
    }
    if (step != nullptr)
    {
        ::unlink(temp.c_str());
        return fail(std::string(step) + " failed for '" + path + "': " + std::strerror(error));
    }

    SyncFolder(folder);
    return true;
}
