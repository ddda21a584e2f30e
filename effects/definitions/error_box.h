#pragma once

#include <stdexcept>
#include <string>

#include "framework/app/loading_thread_stop.h"

// The error that ends the program when a data file it cannot run without fails to load. Its text
// is "Error Box\n--" + title + "--\n" + message. It is also a loading-thread stop, so that the
// loading thread's body ends the loading work where it was raised.
class ErrorBoxError : public std::runtime_error, public Tavo::LoadingThreadStop
{
public:
    ErrorBoxError(const std::string& title, const std::string& message);

    const std::string& Title() const { return mTitle; }
    const std::string& Message() const { return mMessage; }

private:
    std::string mTitle;
    std::string mMessage;
};

// The text of an error box with this title and message.
std::string ErrorBoxText(const std::string& title, const std::string& message);

// Ends the program with an error box. Off the main thread of a running application the text is
// first handed to the main thread, which shows it and ends the program; the error is then thrown
// so that the work that met it stops. On the main thread (and without an application: tools,
// tests) it is only thrown: the program's main function catches it, shows it and ends the program.
[[noreturn]] void ThrowErrorBox(const std::string& title, const std::string& message);
