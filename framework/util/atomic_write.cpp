#include "framework/util/atomic_write.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/util/log.h"

namespace
{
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

bool WriteFileAtomically(const std::string& path, const void* data, size_t length)
{
    if (path.empty() || (length > 0 && data == nullptr))
    {
        LogFormatted("Atomic write: nothing to write to '{}'", path);
        return false;
    }

    std::string temp = path + ".tmpXXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
    {
        LogFormatted("Atomic write: can't create a temporary file for '{}': {}", path, std::strerror(errno));
        return false;
    }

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
        LogFormatted("Atomic write: {} failed for '{}': {}", step, path, std::strerror(error));
        return false;
    }

    SyncFolder(FolderOf(path));
    return true;
}
