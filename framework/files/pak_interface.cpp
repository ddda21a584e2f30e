/*
 * Offers file calls in the style of the C library over archives held in memory and over real disk
 * files. Mounting descrambles an archive, checks its header, walks its directory and enters the
 * usable entries in the shared mDirectory, where a later entry replaces an earlier one under the
 * same key. FOpen looks there for relative names opened for plain reading and otherwise goes to
 * the disk; the other handle calls test handle->record to tell the two kinds apart. An archive has
 * to be mounted before its names are opened, or FOpen looks for them on the disk.
 */
#include "framework/files/pak_interface.h"

#include <algorithm>
#include <cstring>

#include "framework/util/ascii_case.h"
#include "framework/util/byte_reader.h"
#include "framework/util/file_read.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

PakInterface* gPakInterface = new PakInterface();

namespace
{
// The magic and the version, 32 bits each.
constexpr size_t kPakHeaderBytes = 8;

struct DirectoryEntry
{
    std::string key;
    uint64_t fileTime;
    int64_t start; // from the start of the data area
    int32_t size;
};

bool IsArchiveReadMode(const char* mode)
{
    // A mode that can write, such as "r+" or "wb", is not matched, so FOpen takes it to the disk.
    return Tavo::EqualsIgnoringCase(mode, "r") || Tavo::EqualsIgnoringCase(mode, "rb") ||
           Tavo::EqualsIgnoringCase(mode, "rt");
}

void Descramble(std::vector<uint8_t>& bytes)
{
    // Exclusive-or with the same value is its own inverse: one pass restores the bytes, a second
    // would scramble them again.
    for (uint8_t& b : bytes)
        b ^= kPakScrambleByte;
}

// Reads and checks the magic and version; one log line when they are missing or wrong.
bool ReadArchiveHeader(Tavo::ByteReader& in, const std::string& name)
{
    uint32_t magic = 0;
    uint32_t version = 0;
    if (!in.U32(magic) || !in.U32(version))
    {
        LogFormatted("Pak: '{}' is too short for an archive header", name);
        return false;
    }
    if (magic != kPakMagic || version != kPakVersion)
    {
        LogFormatted("Pak: '{}' is not an archive (magic {:#010x}, version {})", name, magic, version);
        return false;
    }
    return true;
}

// The header is checked before the rest is read, so that a large file of junk is refused at once.
bool HasArchiveHeader(const std::string& path)
{
    std::vector<uint8_t> head;
    if (Tavo::ReadDiskFileStart(path, kPakHeaderBytes, head) != Tavo::FileReadResult::kOk)
        return false;
    Descramble(head);
    Tavo::ByteReader in(head.data(), head.size());
    return ReadArchiveHeader(in, path);
}

// Reads the records up to the end flag. A directory cut inside a record keeps the records before
// it; every read up to the end of the bytes was then attempted, so the data area begins at the end
// and only empty entries survive the range check.
std::vector<DirectoryEntry> ReadDirectory(const std::string& path, Tavo::ByteReader& in, int64_t& dataStart)
{
    std::vector<DirectoryEntry> entries;
    // The directory stores sizes but no offsets: entries lie back to back in directory order, so
    // each start is the sum of the sizes before it. Sizes 10, 20 and 5 give starts 0, 10 and 30.
    int64_t dataOffset = 0;
    uint8_t flags = 0;
    while (in.U8(flags) && (flags & kPakEndOfDirectory) == 0)
    {
        std::string name;
        int32_t size = 0;
        uint64_t fileTime = 0;
        if (!in.String8(name) || !in.I32(size) || !in.U64(fileTime))
        {
            LogFormatted("Pak: '{}' ends inside a directory record", path);
            in.Seek(in.Size());
            break;
        }
        // The name ends at its first NUL; without one, find gives npos and substr keeps it whole.
        name = name.substr(0, name.find('\0'));
        // Every later start depends on this size, so the whole archive is refused. The -1 tells
        // MountPakBytes to stop before it adds anything.
        if (size < 0)
        {
            LogFormatted("Pak: '{}' gives '{}' a negative size", path, name);
            entries.clear();
            dataStart = -1;
            return entries;
        }
        // The key must have the same form that FOpen gives a requested name, or the lookup would
        // not match.
        entries.push_back({NormalisePakPath(name), fileTime, dataOffset, size});
        dataOffset += size;
    }
    dataStart = static_cast<int64_t>(in.Position());
    return entries;
}
} // namespace

bool PakInterface::MountPakFile(const std::string& path)
{
    if (!HasArchiveHeader(path))
        return false;
    // Entry offsets are signed 32-bit, so no archive may be larger.
    std::vector<uint8_t> bytes;
    if (Tavo::ReadDiskFile(path, bytes, INT32_MAX) != Tavo::FileReadResult::kOk)
        return false;
    return MountPakBytes(std::move(bytes), path);
}

bool PakInterface::MountPakBytes(std::vector<uint8_t> bytes, const std::string& name)
{
    if (bytes.size() > INT32_MAX)
    {
        LogFormatted("Pak: '{}' is larger than an archive may be", name);
        return false;
    }
    Descramble(bytes);
    Tavo::ByteReader in(bytes.data(), bytes.size());
    // Checked here too, because bytes can be mounted without going through MountPakFile.
    if (!ReadArchiveHeader(in, name))
        return false;
    int64_t dataStart = 0;
    std::vector<DirectoryEntry> entries = ReadDirectory(name, in, dataStart);
    if (dataStart < 0)
        return false;

    const int64_t archiveLength = static_cast<int64_t>(bytes.size());
    // Added only after the directory was read, so a refused archive leaves nothing behind. The
    // length is taken above because the move empties bytes.
    PakArchiveData& archive = mArchives.emplace_back();
    archive.bytes = std::move(bytes);
    for (const DirectoryEntry& entry : entries)
    {
        int64_t start = dataStart + entry.start;
        // The sum is 64-bit and cannot wrap. In an archive of 100 bytes, start 90 with size 10
        // just fits; size 11 is logged and skipped while the remaining entries are still entered.
        if (start + entry.size > archiveLength)
        {
            LogFormatted("Pak: '{}' entry '{}' reaches past the end of the archive", name, entry.key);
            continue;
        }
        PakRecord& record = mDirectory[entry.key];
        record.archive = &archive;
        record.name = entry.key;
        record.fileTime = entry.fileTime;
        // The cast fits: start is at most archiveLength, which was limited to INT32_MAX above.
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

// The caller owns the returned handle and must release it through FClose. Null means a null
// argument or a file that did not open.
PakFileHandle* PakInterface::FOpen(const char* name, const char* mode)
{
    if (name == nullptr || mode == nullptr)
        return nullptr;
    // Absolute names are paths the program built itself (the save folder, the archive) and always
    // name a file on the disk; relative ones are data names and stay under the resource folder.
    const bool absolute = IsAbsolutePath(name);
    if (!absolute && IsArchiveReadMode(mode))
    {
        auto it = mDirectory.find(NormalisePakPath(name));
        // The handle only borrows the record, so several handles can read one entry, each at its
        // own position.
        if (it != mDirectory.end())
            return new PakFileHandle{&it->second, 0, nullptr};
    }
    FILE* file = absolute ? OpenFileUtf8(name, mode) : OpenFileInFolder(gResourceFolder, name, mode);
    if (file == nullptr)
        return nullptr;
    return new PakFileHandle{nullptr, 0, file};
}

// Accepts null and returns 0 in every case. For an archive entry only the handle is freed; the
// record and its bytes stay with the interface.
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

    // Worked out in 64 bits and then clamped, so a seek outside the entry stops at its edge
    // instead of failing. In an entry of 100 bytes, SEEK_CUR by -60 from position 40 gives 0, and
    // SEEK_END by 5 gives 100. An unknown origin leaves the position alone.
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
    // A short read still consumes the bytes of an incomplete last element, though only whole ones
    // are counted: with 10 bytes left, 3 elements of 4 bytes copy 10 bytes and return 2.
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
    // Carriage returns are skipped whatever mode the entry was opened with, so "\r\n" arrives as
    // "\n". Callers that need the exact bytes use FRead.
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
    // One byte of length is kept for the terminator. A line feed is stored and ends the line; a
    // dropped carriage return takes no room in the buffer. A length of 1 gives an empty string and
    // leaves the position unchanged.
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
    // True as soon as the last byte has been consumed, whereas feof on a disk file needs a read
    // that ran past the end.
    return handle->position >= handle->record->size ? 1 : 0;
}
