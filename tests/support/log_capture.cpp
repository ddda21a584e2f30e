/*
 * Redirects SDL's process-wide log output into a list for as long as a LogCapture object lives.
 * The constructor installs Record with the object itself as userdata, which is how a static
 * callback finds its instance. One mutex guards the list, since SDL may log from other threads
 * while a test reads it.
 */
#include "tests/support/log_capture.h"

namespace TestSupport
{

LogCapture::LogCapture()
{
    // Each capture hands back on destruction what it found here, so nested captures must end in
    // reverse order of their creation.
    SDL_GetLogOutputFunction(&mPreviousFunction, &mPreviousUserdata);
    mPreviousPriority = SDL_GetLogPriority(SDL_LOG_CATEGORY_APPLICATION);
    SDL_SetLogPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_VERBOSE);
    SDL_SetLogOutputFunction(&LogCapture::Record, this);
}

LogCapture::~LogCapture()
{
    SDL_SetLogOutputFunction(mPreviousFunction, mPreviousUserdata);
    SDL_SetLogPriority(SDL_LOG_CATEGORY_APPLICATION, mPreviousPriority);
}

void SDLCALL LogCapture::Record(void* userdata, int, SDL_LogPriority priority, const char* message)
{
    auto* self = static_cast<LogCapture*>(userdata);
    std::lock_guard<std::mutex> lock(self->mMutex);
    self->mLines.push_back({priority, message ? message : ""});
}

std::vector<CapturedLogLine> LogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

std::vector<std::string> LogCapture::Texts() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> texts;
    for (const CapturedLogLine& line : mLines)
        texts.push_back(line.text);
    return texts;
}

// Case-sensitive substring search; an empty text matches as soon as one line is recorded.
bool LogCapture::Contains(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const CapturedLogLine& line : mLines)
        if (line.text.find(text) != std::string::npos)
            return true;
    return false;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}

} // namespace TestSupport
