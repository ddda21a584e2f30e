#include "framework/app/properties_files.h"

#include <memory>
#include <vector>

#include "framework/files/pak_interface.h"
#include "framework/files/properties_parser.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace Tavo
{

bool ReadBufferFromPak(const std::string& fileName, Buffer& buffer)
{
    PakFileHandle* file = gPakInterface->FOpen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;
    gPakInterface->FSeek(file, 0, SEEK_END);
    int32_t size = gPakInterface->FTell(file);
    gPakInterface->FSeek(file, 0, SEEK_SET);
    if (size < 0 || size > Buffer::kMaxBytes)
    {
        gPakInterface->FClose(file);
        LogFormatted("Can't read '{}': size {} is out of range", fileName, size);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    int32_t got = size == 0 ? 0 : gPakInterface->FRead(bytes.data(), 1, size, file);
    gPakInterface->FClose(file);
    if (got != size)
    {
        LogFormatted("Can't read '{}': {} of {} bytes read", fileName, got, size);
        return false;
    }
    buffer.SetData(bytes.data(), size);
    return true;
}

bool LoadProperties(const std::string& fileName, PropertyMaps& maps, const BufferFileReader& read,
                    const FatalErrorReporter& report)
{
    Buffer buffer;
    if (!read(fileName, buffer))
        return true;

    PropertiesParser parser(maps);
    parser.SetXMLParser(std::make_unique<XMLParser>());
    std::string text;
    if (!buffer.ToUtf8String(text))
    {
        parser.Fail("Failed to convert properties buffer to UTF-8 string");
    }
    else
    {
        parser.GetXMLParser()->SetSourceText(text);
        parser.ParseDocument();
    }
    if (!parser.HasFailed())
        return true;
    report(parser.GetErrorText());
    return false;
}

std::string MissingDataMessage(const std::string& resourceError)
{
    std::string message;
    if (!resourceError.empty())
        message = resourceError + "\n\n";
    return message + "Please place main.pak and the properties/ folder into:\n" + gResourceFolder;
}

void ShowMissingDataError(const std::string& resourceError, const FatalErrorReporter& report, bool exitFlag,
                          const ProcessExit& exitProcess)
{
    report(MissingDataMessage(resourceError));
    if (exitFlag)
        exitProcess(1);
}

} // namespace Tavo
