/*
 * Checks that a folder lock has one holder at a time, both between objects in one process and
 * between a parent and its forked child. Two pipes put the processes in step, so the parent tests
 * the lock while the child surely holds it. The last test covers paths where the lock file can't
 * be opened.
 */
#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "framework/util/folder_lock.h"
#include "tests/support/temp_folder.h"

using TestSupport::TempFolder;

namespace
{

TEST(FolderLock, OneHolderAtATimeInOneProcess)
{
    TempFolder folder;
    FolderLock first;
    FolderLock second;
    ASSERT_EQ(first.Take(folder.Path()), FolderLock::Result::kHeld);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(second.Take(folder.Path()), FolderLock::Result::kTakenByAnother);
    EXPECT_FALSE(second.IsHeld());
    // Another folder is another lock.
    TempFolder other;
    EXPECT_EQ(second.Take(other.Path() + "/"), FolderLock::Result::kHeld);
    first.Release();
    // The second lock still holds the other folder here, so this also shows that one object can go
    // on to take a different folder.
    EXPECT_EQ(second.Take(folder.Path()), FolderLock::Result::kHeld);
    EXPECT_EQ(first.Take(folder.Path()), FolderLock::Result::kTakenByAnother);
}

// The case of two copies of the program: the lock holds across processes, and a holder that ends
// without letting go (killed, crashed) leaves the folder free.
TEST(FolderLock, HeldAgainstAnotherProcessAndFreedWhenItsHolderEnds)
{
    TempFolder folder;
    // Both pipes must exist before fork so that the two processes share them.
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        FolderLock lock;
        const char taken = lock.Take(folder.Path()) == FolderLock::Result::kHeld ? 'y' : 'n';
        char go = 0;
        // The child reports its result, then blocks until the parent has tried the lock. _exit
        // skips destructors, so no code of the lock's own runs at the end.
        if (write(toParent[1], &taken, 1) != 1 || read(toChild[0], &go, 1) != 1)
            _exit(2);
        // Ends without releasing, as a killed copy would.
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(toParent[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    FolderLock lock;
    EXPECT_EQ(lock.Take(folder.Path()), FolderLock::Result::kTakenByAnother);
    const char go = 'g';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    int status = 0;
    // The parent waits first: until the child has ended, its lock may still be in force.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(lock.Take(folder.Path()), FolderLock::Result::kHeld);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

TEST(FolderLock, AFolderThatCannotHoldTheLockFileSaysWhy)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("file", "not a folder"));
    struct Case
    {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing folder", folder.Join("missing")},
        {"a file in the folder's place", folder.Join("file")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FolderLock lock;
        std::string failure;
        EXPECT_EQ(lock.Take(c.path, &failure), FolderLock::Result::kUnavailable);
        EXPECT_FALSE(lock.IsHeld());
        // rfind with position 0 matches at the start alone, so the reason after the colon is left
        // open.
        EXPECT_EQ(failure.rfind("can't open '" + c.path + "/instance.lock': ", 0), 0u) << failure;
    }
}

} // namespace
