#include "effects/definitions/error_box.h"

#include "framework/app/tavo_app_base.h"

std::string ErrorBoxText(const std::string& title, const std::string& message)
{
    return "Error Box\n--" + title + "--\n" + message;
}

ErrorBoxError::ErrorBoxError(const std::string& title, const std::string& message)
    : std::runtime_error(ErrorBoxText(title, message)), mTitle(title), mMessage(message)
{
}

void ThrowErrorBox(const std::string& title, const std::string& message)
{
    ErrorBoxError error(title, message);
    // Another thread hands the text to the main thread, which shows it and ends the program. On the
    // main thread the error unwinds to the program's main function, which shows it and ends there.
    if (gTavoAppBase != nullptr && !gTavoAppBase->IsMainThread())
        gTavoAppBase->RaiseFatalError(error.what());
    throw error;
}
