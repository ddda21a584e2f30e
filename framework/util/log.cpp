#include "framework/util/log.h"

#include <SDL3/SDL_log.h>

std::mutex gLogMutex;
std::ofstream gLogFile;

void EmitLogLine(int level, const char* text, size_t length)
{
    if (length == 0)
        return;

    // The line goes out as an argument of "%.*s", so a "%" in it is never read as a format.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, level == 1 ? SDL_LOG_PRIORITY_ERROR : SDL_LOG_PRIORITY_INFO,
                   "%.*s", static_cast<int>(length), text);

    std::lock_guard<std::mutex> lock(gLogMutex);
    if (!gLogFile.is_open())
        return;
    gLogFile.write(text, static_cast<std::streamsize>(length));
    gLogFile.put('\n');
    gLogFile.flush();
    if (gLogFile.fail() || gLogFile.bad())
    {
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_ERROR, "%s", "Failed to write to log file");
        gLogFile.close();
    }
}

namespace
{
std::string FormatOne(std::string_view format, std::string_view text)
{
    try
    {
        return fmt::format(fmt::runtime(format), text);
    }
    catch (const fmt::format_error&)
    {
        // A malformed format is a programming error; keep the text rather than lose the line.
        return std::string(format) + " " + std::string(text);
    }
}
} // namespace

void LogWithString(std::string_view format, const std::string& text)
{
    EmitLogLine(0, FormatOne(format, text));
}

void LogWithCString(std::string_view format, const char* text)
{
    EmitLogLine(0, FormatOne(format, text ? text : ""));
}

void LogErrorFormatted(std::string_view format, const char* text)
{
    EmitLogLine(1, FormatOne(format, text ? text : ""));
}
