/*
 * Reads small files from a temporary folder and checks the result code, the buffer and the log
 * together. Success replaces the buffer, even with nothing for an empty file, while both failures
 * leave it as it was.
 */
#include "framework/util/file_read.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using namespace Tavo;
using namespace TestSupport;

TEST(ReadDiskFile, ReadsWholeFilesAndTellsMissingFromTooLarge)
{
    TempFolder folder;
    {
        std::ofstream out(folder.Join("five.bin"), std::ios::binary);
        out << "12345";
    }
    std::ofstream(folder.Join("empty.bin"), std::ios::binary).close();

    std::vector<uint8_t> bytes{9};
    EXPECT_EQ(ReadDiskFile(folder.Join("five.bin"), bytes), FileReadResult::kOk);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "12345");
    EXPECT_EQ(ReadDiskFile(folder.Join("empty.bin"), bytes), FileReadResult::kOk);
    EXPECT_TRUE(bytes.empty());

    LogCapture log;
    // The 9 is a marker that must survive both failures. A missing file is silent; five bytes
    // against a limit of 4 log one line naming the file.
    bytes = {9};
    EXPECT_EQ(ReadDiskFile(folder.Join("none.bin"), bytes), FileReadResult::kMissing);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReadDiskFile(folder.Join("five.bin"), bytes, 4), FileReadResult::kTooLarge);
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("five.bin"));
}
