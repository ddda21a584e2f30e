/*
 * Runs WriteFileAtomically against a throwaway folder and judges it by what is left on disk: the
 * target's bytes, the number of folder entries and the log. Success has to leave only the target,
 * and failure has to leave the folder as it was and say why once, either in the log or in a
 * caller's string. The clean-up test plants temporary files under the ids of ended and running
 * processes and looks at which ones survive the next write.
 */
#include "framework/util/atomic_write.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{
// A file that can't be opened also reads as an empty string, so a match with "" doesn't prove that
// the file exists. The entry count next to it does.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t EntriesIn(const std::string& folder)
{
    // The `{}` is the end iterator. The walk is not recursive, so a subfolder counts as one entry
    // whatever it holds.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The id of a process that has ended and been reaped.
pid_t EndedProcessId()
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing that the forked child inherited from the
    // test runner.
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, the child stays a zombie and its id still counts as in use.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
} // namespace

TEST(AtomicWrite, CreatesAndReplacesFilesLeavingNoTemporaries)
{
    TempFolder folder;
    const std::string path = folder.Join("settings.bin");
    // The explicit length 11 keeps the zero byte and what follows it. The empty content comes
    // after a longer one, so bytes left over from the first write would show.
    const std::string contents[] = {std::string("first\0bytes", 11), "", "third"};
    for (const std::string& content : contents)
    {
        SCOPED_TRACE(content);
        ASSERT_TRUE(WriteFileAtomically(path, content.data(), content.size()));
        EXPECT_EQ(ReadAll(path), content);
        EXPECT_EQ(EntriesIn(folder.Path()), 1u);
    }
}

TEST(AtomicWrite, FailureReturnsFalseAndLeavesTheTargetAlone)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.Join("target_is_a_folder"));
    std::ofstream(folder.Join("target_is_a_folder/keep")) << "x";
    struct Case
    {
        const char* label;
        std::string path;
    };
    const Case cases[] = {
        {"missing folder", folder.Join("missing/settings.bin")},
        {"target is a folder", folder.Join("target_is_a_folder")},
        {"empty path", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        LogCapture log;
        // The non-empty folder must survive as a target, and the missing folder must not be
        // created on the way.
        EXPECT_FALSE(WriteFileAtomically(c.path, "data", 4));
        EXPECT_EQ(log.Texts().size(), 1u);
    }
    EXPECT_EQ(ReadAll(folder.Join("target_is_a_folder/keep")), "x");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// Two copies of the program may write into one folder: a write removes only the temporary files of
// its target that no write can finish any more.
TEST(AtomicWrite, RemovesTemporariesOfEndedOrOldWritesAndKeepsThoseOfLiveOnes)
{
    TempFolder folder;
    const std::string path = folder.Join("registry.regemu");
    const pid_t ended = EndedProcessId();
    // The parent outlives this test and is not the writing process, so it plays the second running
    // copy.
    const pid_t live = ::getppid();
    struct Case
    {
        std::string name;
        bool old;
        bool removed;
    };
    // A temporary name ends in six characters: "short" has five and "Ab12" four, so both stay
    // despite their age. So do the names with 0 or -1 in place of a process id.
    const Case cases[] = {
        {fmt::format("registry.regemu.tmp.{}.Ab12Cd", ended), false, true},
        {fmt::format("registry.regemu.tmp.{}.Ab12Cd", live), false, false},
        {fmt::format("registry.regemu.tmp.{}.Zz99Yy", ::getpid()), false, false},
        // An id taken again by an unrelated process keeps nothing alive for long.
        {fmt::format("registry.regemu.tmp.{}.Ab12Ce", live), true, true},
        // Named without a process id: only its age tells.
        {"registry.regemu.tmpAb12Cd", false, false},
        {"registry.regemu.tmpZZZZZZ", true, true},
        // Not temporary files of this target.
        {"registry.regemu.tmpshort", true, false},
        {"registry.regemu.tmpAb12Cd.x", true, false},
        {fmt::format("registry.regemu.tmp.{}.Ab12", ended), true, false},
        {"registry.regemu.tmp.0.Ab12Cd", true, false},
        {"registry.regemu.tmp.-1.Ab12Cd", true, false},
        {"other.tmpAb12Cd", true, false},
        {"registry.regemu.bad", true, false},
    };
    for (const Case& c : cases)
    {
        std::ofstream(folder.Join(c.name)) << "partial";
        // Files without this step keep the time of their creation, moments ago, and count as
        // fresh.
        if (c.old)
            std::filesystem::last_write_time(folder.Join(c.name),
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    }

    ASSERT_TRUE(WriteFileAtomically(path, "new", 3));
    EXPECT_EQ(ReadAll(path), "new");
    size_t kept = 0;
    for (const Case& c : cases)
    {
        EXPECT_EQ(std::filesystem::exists(folder.Join(c.name)), !c.removed) << c.name;
        kept += c.removed ? 0 : 1;
    }
    // Three of the thirteen planted files go and ten stay, which makes eleven entries with the
    // target. A temporary file left by the write itself would make twelve.
    EXPECT_EQ(EntriesIn(folder.Path()), 1u + kept);
}

TEST(AtomicWrite, CallerThatAsksForTheReasonGetsItInsteadOfALogLine)
{
    TempFolder folder;
    LogCapture log;
    std::string failure;
    EXPECT_FALSE(WriteFileAtomically(folder.Join("missing/settings.bin"), "data", 4, &failure));
    // Passing the string moves the report: the same failure without it logs one line.
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_NE(failure.find("missing/settings.bin"), std::string::npos) << failure;
}
