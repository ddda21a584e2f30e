#include "framework/files/pak_interface.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "framework/util/log.h"
#include "framework/util/paths.h"

PakInterface* gPakInterface = new PakInterface();

namespace
{
// Reads the directory out of the descrambled bytes. Every field is checked against what is left,
// so a damaged archive can never make a read leave the block.
class DirectoryCursor
{
public:
    explicit DirectoryCursor(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    bool Has(size_t count) const { return mBytes.size() - mOffset >= count; }
    size_t Offset() const { return mOffset; }

    uint8_t Byte() { return mBytes[mOffset++]; }
    uint32_t U32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(mBytes[mOffset + i]) << (8 * i);
        mOffset += 4;
        return value;
    }
    uint64_t U64()
    {
        uint64_t low = U32();
        uint64_t high = U32();
        return low | (high << 32);
    }
    std::string Text(size_t length)
    {
        std::string text(reinterpret_cast<const char*>(mBytes.data() + mOffset), length);
        mOffset += length;
        return text;
    }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mOffset = 0;
};

struct DirectoryEntry
{
    std::string key;
    uint64_t fileTime;
    int64_t start; // from the start of the data area
    int32_t size;
};

bool IsArchiveReadMode(const char* mode)
{
    return strcasecmp(mode, "r") == 0 || strcasecmp(mode, "rb") == 0 || strcasecmp(mode, "rt") == 0;
}

// Reads a whole file into memory; false when it does not open, is too large or reads short.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = OpenFileUtf8(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok && length > INT32_MAX)
    {
        LogFormatted("Pak: '{}' is larger than an archive may be", path);
        ok = false;
    }
    if (ok)
    {
        bytes.resize(static_cast<size_t>(length));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}
} // namespace

bool PakInterface::MountPakFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    for (uint8_t& b : bytes)
        b ^= kPakScrambleByte;

    DirectoryCursor cursor(bytes);
    if (!cursor.Has(8))
    {
        LogFormatted("Pak: '{}' is too short for an archive header", path);
        return false;
    }
    if (cursor.U32() != kPakMagic || cursor.U32() != kPakVersion)
        return false;

    std::vector<DirectoryEntry> entries;
    int64_t dataOffset = 0;
    while (cursor.Has(1))
    {
        uint8_t flags = cursor.Byte();
        if (flags & kPakEndOfDirectory)
            break;
        bool whole = cursor.Has(1);
        size_t nameLength = whole ? cursor.Byte() : 0;
        if (!whole || !cursor.Has(nameLength + 12))
        {
            LogFormatted("Pak: '{}' ends inside a directory record", path);
            break;
        }
        std::string name = cursor.Text(nameLength);
        int32_t size = static_cast<int32_t>(cursor.U32());
        uint64_t fileTime = cursor.U64();

        name = name.substr(0, name.find('\0'));
        if (size < 0)
        {
            LogFormatted("Pak: '{}' gives '{}' a negative size", path, name);
            return false;
        }
        entries.push_back({NormalisePakPath(name), fileTime, dataOffset, size});
        dataOffset += size;
    }

    const int64_t dataStart = static_cast<int64_t>(cursor.Offset());
    const int64_t archiveLength = static_cast<int64_t>(bytes.size());
    PakArchiveData& archive = mArchives.emplace_back();
    archive.bytes = std::move(bytes);
    for (const DirectoryEntry& entry : entries)
    {
        int64_t start = dataStart + entry.start;
        if (start + entry.size > archiveLength)
        {
            LogFormatted("Pak: '{}' entry '{}' reaches past the end of the archive", path, entry.key);
            continue;
        }
        PakRecord& record = mDirectory[entry.key];
        record.archive = &archive;
        record.name = entry.key;
        record.fileTime = entry.fileTime;
        record.start = static_cast<int32_t>(start);
        record.size = entry.size;
    }
    return true;
}

const PakRecord* PakInterface::FindRecord(const std::string& key) const
{
    auto it = mDirectory.find(key);
    return it == mDirectory.end() ? nullptr : &it->second;
}

PakFileHandle* PakInterface::FOpen(const char* name, const char* mode)
{
    if (name == nullptr || mode == nullptr)
        return nullptr;
    if (IsArchiveReadMode(mode))
    {
        auto it = mDirectory.find(NormalisePakPath(name));
        if (it != mDirectory.end())
            return new PakFileHandle{&it->second, 0, nullptr};
    }

    // Absolute names are paths the program built itself (the save folder, the archive); relative
    // ones are data names and stay under the resource folder.
    FILE* file = IsAbsolutePath(name) ? OpenFileUtf8(name, mode) : OpenFileInFolder(gResourceFolder, name, mode);
    if (file == nullptr)
        return nullptr;
    return new PakFileHandle{nullptr, 0, file};
}

int PakInterface::FClose(PakFileHandle* handle)
{
    if (handle == nullptr)
        return 0;
    if (handle->record == nullptr && handle->file != nullptr)
        std::fclose(handle->file);
    delete handle;
    return 0;
}

int PakInterface::FSeek(PakFileHandle* handle, int32_t offset, int origin)
{
    if (handle->record == nullptr)
        return std::fseek(handle->file, offset, origin);

    int64_t position = handle->position;
    if (origin == SEEK_SET)
        position = offset;
    else if (origin == SEEK_CUR)
        position += offset;
    else if (origin == SEEK_END)
        position = int64_t{handle->record->size} + offset;
    handle->position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, handle->record->size));
    return 0;
}

int32_t PakInterface::FTell(PakFileHandle* handle)
{
    if (handle->record == nullptr)
        return static_cast<int32_t>(std::ftell(handle->file));
    return handle->position;
}

int32_t PakInterface::FRead(void* buffer, int32_t elementSize, int32_t count, PakFileHandle* handle)
{
    if (elementSize <= 0 || count <= 0)
        return 0;
    if (handle->record == nullptr)
        return static_cast<int32_t>(std::fread(buffer, static_cast<size_t>(elementSize), static_cast<size_t>(count), handle->file));

    const PakRecord& record = *handle->record;
    int64_t wanted = int64_t{elementSize} * count;
    int64_t left = int64_t{record.size} - handle->position;
    int64_t n = std::min(left, wanted);
    if (n > 0)
    {
        std::memcpy(buffer, record.archive->bytes.data() + record.start + handle->position, static_cast<size_t>(n));
        handle->position += static_cast<int32_t>(n);
    }
    return static_cast<int32_t>(n / elementSize);
}

int PakInterface::FGetC(PakFileHandle* handle)
{
    if (handle->record == nullptr)
        return std::fgetc(handle->file);

    const PakRecord& record = *handle->record;
    const uint8_t* bytes = record.archive->bytes.data() + record.start;
    while (handle->position < record.size)
    {
        uint8_t b = bytes[handle->position++];
        if (b != '\r')
            return b;
    }
    return -1;
}

int PakInterface::UnGetC(int character, PakFileHandle* handle)
{
    if (handle->record == nullptr)
        return std::ungetc(character, handle->file);
    // Only the position moves back: the next read delivers the entry's own byte again.
    if (handle->position > 0)
        --handle->position;
    return character;
}

char* PakInterface::FGets(char* buffer, int length, PakFileHandle* handle)
{
    if (handle->record == nullptr)
        return std::fgets(buffer, length, handle->file);

    const PakRecord& record = *handle->record;
    if (length < 1 || handle->position >= record.size)
        return nullptr;
    const uint8_t* bytes = record.archive->bytes.data() + record.start;
    int stored = 0;
    while (stored < length - 1 && handle->position < record.size)
    {
        uint8_t b = bytes[handle->position++];
        if (b == '\r')
            continue;
        buffer[stored++] = static_cast<char>(b);
        if (b == '\n')
            break;
    }
    buffer[stored] = '\0';
    return buffer;
}

int PakInterface::FEof(PakFileHandle* handle)
{
    if (handle->record == nullptr)
        return std::feof(handle->file);
    return handle->position >= handle->record->size ? 1 : 0;
}
