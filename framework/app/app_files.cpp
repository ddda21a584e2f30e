#include <cstdint>
#include <vector>

#include "framework/app/loading_thread_stop.h"
#include "framework/app/properties_files.h"
#include "framework/app/tavo_app_base.h"
#include "framework/files/pak_file_read.h"

namespace Tavo
{

bool TavoAppBase::ReadBufferFromFile(const std::string& fileName, Buffer& buffer)
{
    std::vector<uint8_t> bytes;
    if (ReadPakFile(fileName, bytes, static_cast<uint64_t>(Buffer::kMaxBytes)) != FileReadResult::kOk)
        return false;
    buffer.SetData(bytes.data(), static_cast<int64_t>(bytes.size()));
    return true;
}

bool TavoAppBase::ReadTextFile(const std::string& fileName, std::string& text)
{
    Buffer buffer;
    return ReadBufferFromFile(fileName, buffer) && buffer.ToUtf8String(text);
}

bool TavoAppBase::LoadProperties(const std::string& fileName)
{
    Buffer buffer;
    if (!ReadBufferFromFile(fileName, buffer))
        return true;
    std::string errorText;
    if (ParseProperties(buffer, propertyMaps, errorText))
        return true;
    FatalErrorPopup(errorText);
    return false;
}

void TavoAppBase::ShowMissingDataError(bool exitFlag)
{
    const std::string message = MissingDataMessage(std::string());
    if (IsMainThread())
    {
        FatalErrorPopup(message);
        if (exitFlag)
            ExitProgram(1);
        return;
    }
    if (!exitFlag)
    {
        FatalErrorPopup(message);
        return;
    }
    // Only the main thread shows the box and ends the program.
    RaiseFatalError(message);
    if (std::this_thread::get_id() == mLoadingThreadId.load())
        throw LoadingThreadStop{};
}

} // namespace Tavo
