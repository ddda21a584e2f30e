/*
 * Checks what IsCompiledDefinitionCurrent answers for a table of situations: where the cache lies,
 * whether there is a source, and which of the two is newer. For each row the test sets up the
 * files in temporary folders, sets their times by hand, and compares the returned flag and the log
 * with the row. The cache holds nothing but the word "cache", so the answer has to come from place
 * and time without reading the content.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/definitions/compiled_definition.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/temp_folder.h"

using DefinitionTest::DefinitionFolders;

namespace
{
const std::string kSource = "reanim/SunFlower.reanim";
const std::string kCompiled = "compiled/reanim/SunFlower.reanim.compiled";

enum class CacheAt
{
    kNone,
    kArchive,
    kUserFolder,
    kResourceFolder,
    // The one place in which a cache must not be found.
    kWorkingFolder,
};

struct FreshnessCase
{
    const char* name;
    CacheAt cache;
    bool source;
    // Source time minus cache time.
    int sourceNewerBy;
    bool current;
    // The only line that may be logged; empty means that none may be.
    const char* logLine;
};

void WriteFile(const std::filesystem::path& path, std::filesystem::file_time_type time)
{
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement. The time is set after that,
    // since a later write would replace it.
    std::ofstream(path, std::ios::binary) << "cache";
    std::filesystem::last_write_time(path, time);
}

class DefinitionFreshnessTest : public ::testing::TestWithParam<FreshnessCase>
{
protected:
    // Changing the working folder affects the whole process. TearDown runs before the members are
    // destroyed, so the temporary folder is no longer the current one when it is removed.
    void SetUp() override { mPreviousWorkingFolder = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(mPreviousWorkingFolder); }

    DefinitionFolders mFolders;
    TestSupport::TempFolder mWorkingFolder;
    std::filesystem::path mPreviousWorkingFolder;
};

TEST_P(DefinitionFreshnessTest, ReadsTheTimesTheLoaderWouldRead)
{
    const FreshnessCase& c = GetParam();
    // Two hours back, so a source that is 60 seconds newer still lies in the past.
    const auto cacheTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    if (c.source)
    {
        ASSERT_TRUE(mFolders.WriteData(kSource, "<fps>12</fps>"));
        std::filesystem::last_write_time(mFolders.DataPath(kSource), cacheTime + std::chrono::seconds(c.sourceNewerBy));
    }
    switch (c.cache)
    {
    case CacheAt::kNone:
        break;
    // No time is set here: both archive rows expect a current cache, with no source and with one
    // 60 seconds newer than cacheTime.
    case CacheAt::kArchive: {
        const std::string pak = TestSupport::ScramblePak(TestSupport::BuildPlainPak({{kCompiled, "cache", 0}}));
        ASSERT_TRUE(mFolders.Pak().Get().MountPakBytes(std::vector<uint8_t>(pak.begin(), pak.end()), "main.pak"));
        break;
    }
    case CacheAt::kUserFolder:
        WriteFile(CachePath(kCompiled), cacheTime);
        break;
    case CacheAt::kResourceFolder:
        WriteFile(mFolders.DataPath(kCompiled), cacheTime);
        break;
    case CacheAt::kWorkingFolder:
        WriteFile(mWorkingFolder.Join(kCompiled), cacheTime);
        // From here on the bare relative name would open the file, and the row still expects
        // false.
        std::filesystem::current_path(mWorkingFolder.Path());
        break;
    }

    // Capturing starts after the setup, so only lines from the call below are counted.
    TestSupport::LogCapture log;
    EXPECT_EQ(IsCompiledDefinitionCurrent(kSource), c.current);
    if (c.logLine[0] != '\0')
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.logLine});
    else
        EXPECT_TRUE(log.Texts().empty());
}

// Each name becomes part of a test name, so it must be unique and may not contain spaces. The rows
// for the user folder mark the boundary: a source one second newer makes the cache stale, an equal
// time doesn't.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionFreshnessTest,
    ::testing::Values(
        FreshnessCase{"ArchiveCacheWithoutSource", CacheAt::kArchive, false, 0, true, ""},
        FreshnessCase{"ArchiveCacheOlderThanSource", CacheAt::kArchive, true, 60, true, ""},
        FreshnessCase{"SourceNewer", CacheAt::kUserFolder, true, 1, false, ""},
        FreshnessCase{"EqualTimes", CacheAt::kUserFolder, true, 0, true, ""},
        FreshnessCase{"CacheNewer", CacheAt::kUserFolder, true, -60, true, ""},
        FreshnessCase{"NoCache", CacheAt::kNone, true, 0, false, ""},
        FreshnessCase{"NoSource", CacheAt::kUserFolder, false, 0, false,
                      "Can't find source file to compile 'reanim/SunFlower.reanim'"},
        FreshnessCase{"CacheOnlyInTheWorkingFolder", CacheAt::kWorkingFolder, true, -60, false, ""},
        FreshnessCase{"CompiledOnDiskInTheResourceFolder", CacheAt::kResourceFolder, true, -60, true, ""},
        FreshnessCase{"CompiledInTheResourceFolderOlder", CacheAt::kResourceFolder, true, 60, false, ""}),
    [](const ::testing::TestParamInfo<FreshnessCase>& info) { return std::string(info.param.name); });

} // namespace
