/*
 * Reads a file in one piece: it seeks to the end for the size, checks that, goes back to the start
 * and reads everything. The caller's vector is replaced only on success.
 */
#include "framework/files/pak_file_read.h"

#include <cstdio>

#include "framework/files/pak_interface.h"
#include "framework/util/log.h"

namespace Tavo
{

FileReadResult ReadPakFile(PakInterfaceBase& pak, const std::string& name, std::vector<uint8_t>& bytes,
                           uint64_t maxBytes)
{
    PakFileHandle* file = pak.FOpen(name.c_str(), "rb");
    if (file == nullptr)
        return FileReadResult::kMissing;

    int32_t size = -1;
    if (pak.FSeek(file, 0, SEEK_END) == 0)
        size = pak.FTell(file);
    // Turning away a negative size here also keeps the cast below from making a huge number of -1.
    if (size < 0 || pak.FSeek(file, 0, SEEK_SET) != 0)
    {
        pak.FClose(file);
        LogFormatted("Can't read '{}': its size is unknown", name);
        return FileReadResult::kReadError;
    }
    if (static_cast<uint64_t>(size) > maxBytes)
    {
        pak.FClose(file);
        LogFormatted("Can't read '{}': {} bytes is more than the {} allowed", name, size, maxBytes);
        return FileReadResult::kTooLarge;
    }

    std::vector<uint8_t> data(static_cast<size_t>(size));
    // An empty file succeeds with no bytes; the read is skipped, since data() of an empty vector
    // may be null.
    int32_t got = size == 0 ? 0 : pak.FRead(data.data(), 1, size, file);
    pak.FClose(file);
    if (got != size)
    {
        LogFormatted("Can't read '{}': {} of {} bytes read", name, got, size);
        return FileReadResult::kReadError;
    }
    bytes = std::move(data);
    return FileReadResult::kOk;
}

FileReadResult ReadPakFile(const std::string& name, std::vector<uint8_t>& bytes, uint64_t maxBytes)
{
    // gPakInterface must already point to an interface when this is called.
    return ReadPakFile(*gPakInterface, name, bytes, maxBytes);
}

} // namespace Tavo
