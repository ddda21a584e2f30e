/*
 * Sends lines through the logging functions and reads them back from a capture of the SDL log. It
 * checks the priority chosen for a level, that text arrives unchanged, and that the formatting
 * helpers fill in their arguments before the line is emitted.
 */
#include "framework/util/log.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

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
        // A new capture for each case, so the count of one line below isn't raised by earlier
        // cases.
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
    // The length decides what is written, not a terminator: 3 of "abcdef" gives "abc". Text passed
    // on as a printf format would make %s and %n read arguments that don't exist.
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
    // The argument brings its own %s, which must come out as plain characters.
    LogWithString("loaded '{}'", std::string("a%sb"));
    // A null C string counts as empty text.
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
