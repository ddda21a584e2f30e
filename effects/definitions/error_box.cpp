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
    if (gTavoAppBase != nullptr)
    {
        gTavoAppBase->RaiseFatalError(error.what());
        // On the main thread the box has been shown; only this thread may end the program.
        if (gTavoAppBase->IsMainThread())
            gTavoAppBase->ExitProgram(1);
    }
    throw error;
}
