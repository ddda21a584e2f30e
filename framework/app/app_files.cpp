/*
 * Reads, writes and probes files so that a demo replay gets the answers its recorded run got.
 * While recording, an operation does its real work and then appends the outcome to the demo
 * stream. While playing, the outcome is taken from the stream and the disk is left alone. The
 * stream is ordered, so a replay has to make the same requests in the same sequence, and once
 * mDemoEnded is set they fail. Property loading and the missing-data error, which behaves
 * differently by thread, sit on top.
 */
#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/app/loading_thread_stop.h"
#include "framework/app/properties_files.h"
#include "framework/app/tavo_app_base.h"
#include "framework/files/pak_file_read.h"
#include "framework/files/pak_interface.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/atomic_write.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace Tavo
{

bool TavoAppBase::ReadBufferFromFile(const std::string& fileName, Buffer& buffer)
{
    std::vector<uint8_t> bytes;
    if (PlaysDemoHere())
    {
        // The bytes the recorded run read, whatever the disk holds now.
        bool result = false;
        // The order of the tests matters: nothing is consumed once the demo has ended, and result
        // is looked at only after ConsumeFileRead has had the chance to set it.
        if (mDemoEnded || !DemoAnswerConsumed(mDemoReader.ConsumeFileRead(result, bytes)) || !result)
            return false;
        buffer.SetData(bytes.data(), static_cast<int64_t>(bytes.size()));
        return true;
    }
    const bool result =
        ReadPakFile(fileName, bytes, static_cast<uint64_t>(Buffer::kMaxBytes)) == FileReadResult::kOk;
    // Failures are recorded too, with length 0, so that the replay finds one answer for each
    // attempt.
    if (RecordsDemoHere())
        mDemoWriter.FileRead(updateCount, result, bytes.data(), result ? static_cast<int32_t>(bytes.size()) : 0);
    if (!result)
        return false;
    buffer.SetData(bytes.data(), static_cast<int64_t>(bytes.size()));
    return true;
}

FileReadResult TavoAppBase::ReadDiskFileRecorded(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (PlaysDemoHere())
    {
        bool result = false;
        if (mDemoEnded || !DemoAnswerConsumed(mDemoReader.ConsumeFileRead(result, bytes)) || !result)
        {
            bytes.clear();
            // The stream holds only success or failure, so a recorded failure replays as kMissing
            // whatever result the live read returned.
            return FileReadResult::kMissing;
        }
        return FileReadResult::kOk;
    }
    const FileReadResult result = ReadDiskFile(path, bytes);
    const bool ok = result == FileReadResult::kOk;
    if (RecordsDemoHere())
        mDemoWriter.FileRead(updateCount, ok, bytes.data(), ok ? static_cast<int32_t>(bytes.size()) : 0);
    return result;
}

bool TavoAppBase::WriteBufferToFile(const std::string& fileName, const uint8_t* data, int64_t length)
{
    if (PlaysDemoHere())
        return ReplayWrite(fileName);
    bool result = false;
    // Null data with length 0 is accepted and goes on to the write as an empty file; a negative
    // length, or null data with a positive length, fails before the disk is touched.
    if (length < 0 || (data == nullptr && length > 0))
    {
        LogWithString("Couldn't write '{}': no data", fileName);
    }
    else
    {
        // A bare file name has no parent, so there is no folder to create.
        const std::string parent = GetParentPath(fileName);
        if (!parent.empty())
            CreateDirectories(parent);
        std::string failure;
        result = WriteFileAtomically(fileName, data, static_cast<size_t>(length), &failure);
        if (!result)
            LogFormatted("Couldn't write '{}': {}", fileName, failure);
    }
    // Recorded before WriteFailed runs, so that anything its handler records comes after this
    // answer. ReplayWrite keeps the same order: it consumes the answer, then calls WriteFailed.
    if (RecordsDemoHere())
        mDemoWriter.Result(updateCount, DemoKind::kWriteFile, result);
    if (!result)
        WriteFailed(fileName);
    return result;
}

// Fails a write without trying it, yet records one kWriteFile answer just as WriteBufferToFile
// does, so a replay stays in step whichever of the two was called.
bool TavoAppBase::RefuseWrite(const std::string& fileName, const std::string& reason)
{
    if (PlaysDemoHere())
        return ReplayWrite(fileName);
    LogFormatted("Couldn't write '{}': {}", fileName, reason);
    if (RecordsDemoHere())
        mDemoWriter.Result(updateCount, DemoKind::kWriteFile, false);
    WriteFailed(fileName);
    return false;
}

bool TavoAppBase::ReplayWrite(const std::string& fileName)
{
    // A replay writes nothing; it only answers as the recorded run's write did.
    bool result = false;
    // With no answer to take, this returns false without calling WriteFailed, since no recorded
    // failure stands behind it.
    if (mDemoEnded || !DemoAnswerConsumed(mDemoReader.ConsumeResult(DemoKind::kWriteFile, result)))
        return false;
    // The recorded run told its player; the replay shows the same.
    if (!result)
        WriteFailed(fileName);
    return result;
}

// Existence is tested by opening for reading, so a file that is present but cannot be opened
// counts as absent.
bool TavoAppBase::FileExists(const std::string& fileName)
{
    if (PlaysDemoHere())
    {
        bool result = false;
        if (mDemoEnded || !DemoAnswerConsumed(mDemoReader.ConsumeResult(DemoKind::kFileExists, result)))
            return false;
        return result;
    }
    bool result = false;
    // Every player path is absolute once the program has started; a relative name is a data name,
    // even when the working folder is the save folder.
    if (IsAbsolutePath(fileName) && IsPathInsideFolder(fileName, gUserDataFolder))
    {
        // The player's files are on the disk alone: neither an archive entry of the same name nor a
        // file under the resource folder is theirs.
        FILE* file = OpenFileUtf8(fileName.c_str(), "rb");
        result = file != nullptr;
        if (file)
            std::fclose(file);
    }
    else
    {
        PakFileHandle* handle = gPakInterface->FOpen(fileName.c_str(), "rb");
        result = handle != nullptr;
        if (handle)
            gPakInterface->FClose(handle);
    }
    if (RecordsDemoHere())
        mDemoWriter.Result(updateCount, DemoKind::kFileExists, result);
    return result;
}

bool TavoAppBase::ReadTextFile(const std::string& fileName, std::string& text)
{
    Buffer buffer;
    // A failed read stops before the conversion and leaves text untouched.
    return ReadBufferFromFile(fileName, buffer) && buffer.ToUtf8String(text);
}

bool TavoAppBase::LoadProperties(const std::string& fileName)
{
    Buffer buffer;
    // A file that cannot be read counts as success and leaves propertyMaps as they were; only one
    // that is read but does not parse is fatal.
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
    // The resource manager may not exist yet, in which case the message is built from an empty
    // error text.
    const std::string message =
        MissingDataMessage(resourceManager ? resourceManager->GetErrorText() : std::string(), damagedArchive);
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
    // RaiseFatalError has only queued the message for the main loop. The throw unwinds the loading
    // work to the handler in StartLoadingThread; another thread has no such handler here, so for
    // it the call simply returns.
    if (std::this_thread::get_id() == mLoadingThreadId.load())
        throw LoadingThreadStop{};
}

} // namespace Tavo
