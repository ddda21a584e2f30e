#include "framework/util/atomic_write.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/util/log.h"

namespace
{
// mkstemp replaces these six characters.
constexpr char kTempSuffix[] = ".tmpXXXXXX";
constexpr size_t kTempRandomChars = 6;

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

// Removes "<target>.tmp" plus six characters, as mkstemp names them, left by a write that was
// killed between creating its temporary file and renaming it.
void RemoveStaleTemporaries(const std::string& folder, const std::string& path)
{
    const std::string target = std::filesystem::path(path).filename().string();
    const std::string prefix = target + ".tmp";
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTempRandomChars || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool random = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            random = random && IsAlphanumeric(name[i]);
        std::error_code ignored;
        if (random && it->is_regular_file(ignored))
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
    std::string temp = path + kTempSuffix;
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
