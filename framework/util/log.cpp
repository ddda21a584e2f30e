#include "framework/util/log.h"

#include <SDL3/SDL_log.h>

void EmitLogLine(int level, const char* text, size_t length)
{
    if (length == 0)
        return;

    // The line goes out as an argument of "%.*s", so a "%" in it is never read as a format. The
    // platform log may be called from any thread, so no lock is needed here.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, level == 1 ? SDL_LOG_PRIORITY_ERROR : SDL_LOG_PRIORITY_INFO,
                   "%.*s", static_cast<int>(length), text);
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
