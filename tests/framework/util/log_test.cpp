#include "framework/util/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using TestSupport::CapturedLogLine;
using TestSupport::LogCapture;

namespace
{

TEST(Log, LevelOneIsErrorEveryOtherLevelIsInformation)
{
    struct Case
    {
        int level;
        SDL_LogPriority priority;
    };
    const Case cases[] = {
        {1, SDL_LOG_PRIORITY_ERROR},
        {0, SDL_LOG_PRIORITY_INFO},
        {2, SDL_LOG_PRIORITY_INFO},
        {-1, SDL_LOG_PRIORITY_INFO},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        LogCapture capture;
        EmitLogLine(c.level, "line");
        const std::vector<CapturedLogLine> lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].priority, c.priority);
        EXPECT_EQ(lines[0].text, "line");
    }
}

TEST(Log, LinesReachThePlatformLogExactly)
{
    struct Case
    {
        const char* name;
        const char* text;
        size_t length;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty line writes nothing", "ignored", 0, {}},
        {"percent s is not a format", "100%s %d %n", 11, {"100%s %d %n"}},
        {"unterminated text up to its length", "abcdef", 3, {"abc"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EmitLogLine(0, c.text, c.length);
        EXPECT_EQ(capture.Texts(), c.expected);
    }
}

TEST(Log, FormattersBuildTheLineAndChooseTheLevel)
{
    LogCapture capture;
    LogErrorFormatted("Failed to initialize SDL video: {}", "no display");
    LogFormatted("{} of {}", 3, "7");
    LogWithString("loaded '{}'", std::string("a%sb"));
    LogWithCString("missing '{}'", nullptr);
    const std::vector<CapturedLogLine> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].priority, SDL_LOG_PRIORITY_ERROR);
    EXPECT_EQ(lines[0].text, "Failed to initialize SDL video: no display");
    EXPECT_EQ(lines[1].priority, SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(lines[1].text, "3 of 7");
    EXPECT_EQ(lines[2].text, "loaded 'a%sb'");
    EXPECT_EQ(lines[3].text, "missing ''");
}

} // namespace

namespace
{

TEST(Log, OpenLogFileGetsEachLineWithANewline)
{
    TestSupport::TempFolder temp;
    const std::string path = temp.Join("log.txt");
    gLogFile.open(path, std::ios::binary);
    ASSERT_TRUE(gLogFile.is_open());
    {
        LogCapture capture;
        EmitLogLine(0, "first");
        EmitLogLine(1, "");
        EmitLogLine(1, "second %s");
    }
    gLogFile.close();
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "first\nsecond %s\n");
}

TEST(Log, FailedFileWriteIsReportedAndClosesTheFile)
{
    gLogFile.open("/dev/full", std::ios::binary);
    if (!gLogFile.is_open())
        GTEST_SKIP() << "no /dev/full here";
    LogCapture capture;
    EmitLogLine(0, "lost");
    EXPECT_FALSE(gLogFile.is_open());
    EmitLogLine(0, "after");
    const std::vector<CapturedLogLine> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "lost");
    EXPECT_EQ(lines[1].priority, SDL_LOG_PRIORITY_ERROR);
    EXPECT_EQ(lines[1].text, "Failed to write to log file");
    EXPECT_EQ(lines[2].text, "after");
    gLogFile.clear();
}

} // namespace
