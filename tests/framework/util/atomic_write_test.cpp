#include "framework/util/atomic_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t EntriesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}
} // namespace

TEST(AtomicWrite, CreatesAndReplacesFilesLeavingNoTemporaries)
{
    TempFolder folder;
    const std::string path = folder.Join("settings.bin");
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
        EXPECT_FALSE(WriteFileAtomically(c.path, "data", 4));
        EXPECT_EQ(log.Texts().size(), 1u);
    }
    EXPECT_EQ(ReadAll(folder.Join("target_is_a_folder/keep")), "x");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(AtomicWrite, RemovesTemporariesThatAKilledWriteOfTheSameTargetLeft)
{
    TempFolder folder;
    const std::string path = folder.Join("registry.regemu");
    const char* stale[] = {"registry.regemu.tmpAb12Cd", "registry.regemu.tmpZZZZZZ"};
    const char* kept[] = {"registry.regemu.tmpshort", "registry.regemu.tmpAb12Cd.x", "other.tmpAb12Cd",
                          "registry.regemu.bad"};
    for (const char* name : stale)
        std::ofstream(folder.Join(name)) << "partial";
    for (const char* name : kept)
        std::ofstream(folder.Join(name)) << "kept";

    ASSERT_TRUE(WriteFileAtomically(path, "new", 3));
    EXPECT_EQ(ReadAll(path), "new");
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder.Join(name))) << name;
    for (const char* name : kept)
        EXPECT_EQ(ReadAll(folder.Join(name)), "kept") << name;
    EXPECT_EQ(EntriesIn(folder.Path()), 1u + std::size(kept));
}

TEST(AtomicWrite, CallerThatAsksForTheReasonGetsItInsteadOfALogLine)
{
    TempFolder folder;
    LogCapture log;
    std::string failure;
    EXPECT_FALSE(WriteFileAtomically(folder.Join("missing/settings.bin"), "data", 4, &failure));
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_NE(failure.find("missing/settings.bin"), std::string::npos) << failure;
}
