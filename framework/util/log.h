#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

// Every diagnostic line of the program leaves through EmitLogLine to the platform log. The logger
// adds no time stamp, level tag or prefix: a line is exactly the text the caller built.

// Level 1 is an error; every other level is information. Any thread may call it.
void EmitLogLine(int level, const char* text, size_t length);
inline void EmitLogLine(int level, std::string_view text)
{
    EmitLogLine(level, text.data(), text.size());
}

// Formats with "{}" placeholders and logs at information level.
template <typename... Args>
void LogFormatted(fmt::format_string<Args...> format, Args&&... args)
{
    EmitLogLine(0, fmt::format(format, std::forward<Args>(args)...));
}

void LogWithString(std::string_view format, const std::string& text);
void LogWithCString(std::string_view format, const char* text);

// Formats one string argument and logs at error level.
void LogErrorFormatted(std::string_view format, const char* text);
