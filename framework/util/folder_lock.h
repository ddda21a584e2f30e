#pragma once

#include <string>

// An advisory lock on a folder, held for as long as the object holds it. Two copies of the program
// on one save folder would each write back only the players they know of, so the second copy must
// be able to tell that the folder is taken. The lock is flock's on a file in the folder: the system
// drops it when the holder ends in any way, so a crashed copy never leaves the folder locked.
class FolderLock
{
public:
    enum class Result
    {
        kHeld,
        // Another holder, in this process or another, has the folder.
        kTakenByAnother,
        // The lock file could not be opened (no such folder, no room, no right); failure says why.
        kUnavailable,
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of folder without waiting; a lock held already is released first.
    Result Take(const std::string& folder, std::string* failure = nullptr);
    void Release();
    bool IsHeld() const { return mFd >= 0; }

    // The file in the folder whose lock stands for the folder's.
    static constexpr const char* kFileName = "instance.lock";

private:
    int mFd = -1;
};
