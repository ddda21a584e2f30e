#pragma once

#include <SDL3/SDL_log.h>

#include <mutex>
#include <string>
#include <vector>

namespace TestSupport
{

struct CapturedLogLine
{
    SDL_LogPriority priority;
    std::string text;
};

// Records every SDL log line for its lifetime, at every priority, instead of printing it. The
// previous output function and the application category's priority come back on destruction.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLogLine> Lines() const;
    std::vector<std::string> Texts() const;
    // True when some recorded line contains the text.
    bool Contains(const std::string& text) const;
    void Clear();

private:
    static void SDLCALL Record(void* userdata, int category, SDL_LogPriority priority, const char* message);

    mutable std::mutex mMutex;
    std::vector<CapturedLogLine> mLines;
    SDL_LogOutputFunction mPreviousFunction = nullptr;
    void* mPreviousUserdata = nullptr;
    SDL_LogPriority mPreviousPriority = SDL_LOG_PRIORITY_INFO;
};

} // namespace TestSupport
