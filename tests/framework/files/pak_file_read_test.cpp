/*
 * Checks that ReadPakFile prefers the archive to a file of the same name on disk, falls back to
 * the disk for names the archive lacks, and reports missing and oversized files as different
 * results.
 */
#include "framework/files/pak_file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

using namespace Tavo;
using namespace TestSupport;

TEST(ReadPakFile, ReadsFromTheArchiveFirstThenTheDisk)
{
    TempFolder folder;
    ScopedResourceFolder resources(folder.Path());
    ScopedPakInterface pak;
    ASSERT_TRUE(WritePak(folder.Join("main.pak"), {{"data/a.txt", "from archive"}}));
    ASSERT_TRUE(pak.Get().MountPakFile(folder.Join("main.pak")));
    std::filesystem::create_directories(folder.Join("data"));
    std::ofstream(folder.Join("data/a.txt")) << "from disk";
    std::ofstream(folder.Join("data/b.txt")) << "only on disk";

    std::vector<uint8_t> bytes;
    // The backslash and the capitals still reach data/a.txt in the archive, although the disk
    // holds that name too.
    ASSERT_EQ(ReadPakFile("data\\A.TXT", bytes), FileReadResult::kOk);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "from archive");
    ASSERT_EQ(ReadPakFile(pak.Get(), "data/b.txt", bytes), FileReadResult::kOk);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "only on disk");

    // Capture starts here so that the empty log below speaks for the missing file alone.
    LogCapture log;
    EXPECT_EQ(ReadPakFile("data/none.txt", bytes), FileReadResult::kMissing);
    EXPECT_TRUE(log.Lines().empty());
    // "from archive" is 12 bytes, so a limit of 11 is one too few; unlike a missing file, this is
    // logged.
    EXPECT_EQ(ReadPakFile("data/a.txt", bytes, 11), FileReadResult::kTooLarge);
    EXPECT_TRUE(log.Contains("data/a.txt"));
}
