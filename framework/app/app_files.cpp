#include "framework/app/properties_files.h"
#include "framework/app/tavo_app_base.h"

namespace Tavo
{

bool TavoAppBase::ReadBufferFromFile(const std::string& fileName, Buffer& buffer)
{
    return ReadBufferFromPak(fileName, buffer);
}

bool TavoAppBase::LoadProperties(const std::string& fileName)
{
    return Tavo::LoadProperties(
        fileName, propertyMaps,
        [this](const std::string& name, Buffer& buffer) { return ReadBufferFromFile(name, buffer); },
        [this](const std::string& text) { FatalErrorPopup(text); });
}

void TavoAppBase::ShowMissingDataError(bool exitFlag)
{
    // Only the main thread ends the program: from elsewhere the box and the end are handed over.
    if (exitFlag && !IsMainThread())
    {
        RaiseFatalError(MissingDataMessage(std::string()));
        return;
    }
    Tavo::ShowMissingDataError(
        std::string(), [this](const std::string& text) { FatalErrorPopup(text); }, exitFlag,
        [this](int code) {
            Shutdown();
            exitCode = code;
        });
}

} // namespace Tavo
