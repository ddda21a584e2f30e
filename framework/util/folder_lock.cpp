#include "framework/util/folder_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::~FolderLock()
{
    Release();
}

FolderLock::Result FolderLock::Take(const std::string& folder, std::string* failure)
{
    Release();
    const std::string path = folder.empty() || folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
    // Close-on-exec: a program started from here (a browser for a link) must not keep the folder
    // locked after this copy has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        if (failure != nullptr)
            *failure = "can't open '" + path + "': " + std::strerror(errno);
        return Result::kUnavailable;
    }
    // flock, not fcntl's record locks: those belong to the process, so a second holder in the same
    // process would be handed the lock, and closing any descriptor of the file would drop it.
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::kTakenByAnother;
        if (failure != nullptr)
            *failure = "can't lock '" + path + "': " + std::strerror(error);
        return Result::kUnavailable;
    }
    mFd = fd;
    return Result::kHeld;
}

void FolderLock::Release()
{
    if (mFd < 0)
        return;
    // Closing the only descriptor of the open file drops its lock.
    ::close(mFd);
    mFd = -1;
}
