/*
 * Loads disk files into byte vectors through C streams, either whole or just a leading part. Both
 * readers fill a local buffer, close the stream, and move the buffer into the caller's vector only
 * on success, so after a failure that vector keeps its old contents. The whole-file reader finds
 * the size by seeking to the end, so it needs a seekable file.
 */
#include "framework/util/file_read.h"

#include <cstdio>

#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace Tavo
{

FileReadResult ReadDiskFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxBytes)
{
    FILE* file = OpenFileUtf8(path.c_str(), "rb");
    if (file == nullptr)
        return FileReadResult::kMissing;

    int64_t size = -1;
    if (fseeko(file, 0, SEEK_END) == 0)
        size = ftello(file);
    if (size < 0 || fseeko(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        LogFormatted("Can't read '{}': its size is unknown", path);
        return FileReadResult::kReadError;
    }
    // A negative size has returned by now, so the cast keeps its value; exactly maxBytes still
    // passes.
    if (static_cast<uint64_t>(size) > maxBytes)
    {
        std::fclose(file);
        LogFormatted("Can't read '{}': {} bytes is more than the {} allowed", path, size, maxBytes);
        return FileReadResult::kTooLarge;
    }

    std::vector<uint8_t> data(static_cast<size_t>(size));
    size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), file);
    // A file that grew since it was measured is read only up to its measured size; one that
    // shrank is a read error.
    bool failed = got != data.size() || std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        LogFormatted("Can't read '{}': {} of {} bytes read", path, got, size);
        return FileReadResult::kReadError;
    }
    bytes = std::move(data);
    return FileReadResult::kOk;
}

FileReadResult ReadDiskFileStart(const std::string& path, uint64_t count, std::vector<uint8_t>& bytes)
{
    FILE* file = OpenFileUtf8(path.c_str(), "rb");
    if (file == nullptr)
        return FileReadResult::kMissing;
    std::vector<uint8_t> data(static_cast<size_t>(count));
    size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return FileReadResult::kReadError;
    // A short file is no error here: asking for 64 bytes of a 10-byte file leaves got at 10.
    data.resize(got);
    bytes = std::move(data);
    return FileReadResult::kOk;
}

} // namespace Tavo
