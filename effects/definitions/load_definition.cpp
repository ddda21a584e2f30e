#include <sys/stat.h>

#include <cstdio>

#include <fmt/format.h>

#include "effects/core/effects_host.h"
#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_xml_reader.h"
#include "effects/definitions/error_box.h"
#include "framework/files/pak_file_read.h"
#include "framework/files/pak_interface.h"
#include "framework/files/xml_parser.h"
#include "framework/util/file_read.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace
{
constexpr std::string_view kCompiledFolder = "compiled/";
constexpr std::string_view kCompiledSuffix = ".compiled";

struct FileTime
{
    int64_t mSeconds = 0;
    int64_t mNanoseconds = 0;

    bool operator<(const FileTime& other) const
    {
        return mSeconds != other.mSeconds ? mSeconds < other.mSeconds : mNanoseconds < other.mNanoseconds;
    }
};

FileTime TimeOf(const struct stat& status)
{
    return {static_cast<int64_t>(status.st_mtim.tv_sec), static_cast<int64_t>(status.st_mtim.tv_nsec)};
}

bool DiskFileTime(const std::string& path, FileTime& time)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    time = TimeOf(status);
    return true;
}

// The last-write time of a data file on disk under the resource folder (letter case retried as
// the file system does); false when it is not there.
bool DataFileTime(const std::string& name, FileTime& time)
{
    FILE* file = OpenFileInFolder(gResourceFolder, name, "rb");
    if (file == nullptr)
        return false;
    struct stat status = {};
    const bool known = ::fstat(fileno(file), &status) == 0;
    std::fclose(file);
    if (known)
        time = TimeOf(status);
    return known;
}

bool IsInArchive(const std::string& name)
{
    return gPakInterface->FindRecord(NormalisePakPath(name)) != nullptr;
}

// The source a compiled path was made from, or empty when it is not of the compiled form.
std::string SourceOfCompiledPath(const std::string& compiledPath)
{
    if (compiledPath.size() <= kCompiledFolder.size() + kCompiledSuffix.size() ||
        !compiledPath.starts_with(kCompiledFolder) || !compiledPath.ends_with(kCompiledSuffix))
        return std::string();
    return compiledPath.substr(kCompiledFolder.size(),
                               compiledPath.size() - kCompiledFolder.size() - kCompiledSuffix.size());
}

// A cache on disk is stale when its source on disk was written after it. A source that is not on
// disk (or comes from the archive) cannot be compared, and its cache counts as current.
bool IsOlderThanSource(const FileTime& cacheTime, const std::string& compiledPath)
{
    const std::string source = SourceOfCompiledPath(compiledPath);
    FileTime sourceTime;
    if (source.empty() || IsInArchive(source) || !DataFileTime(source, sourceTime))
        return false;
    return cacheTime < sourceTime;
}

// The cache bytes: the per-user cache, else the compiled path through the data file system. Both
// missing is no fault and logs nothing.
bool ReadCacheFile(const std::string& compiledPath, std::vector<uint8_t>& bytes)
{
    const std::string userCache = CachePath(compiledPath);
    Tavo::FileReadResult result = Tavo::ReadDiskFile(userCache, bytes, kMaxCompiledDefinitionBytes);
    FileTime cacheTime;
    bool timeKnown = false;
    if (result == Tavo::FileReadResult::kOk)
    {
        timeKnown = DiskFileTime(userCache, cacheTime);
    }
    else if (result == Tavo::FileReadResult::kMissing)
    {
        result = Tavo::ReadPakFile(compiledPath, bytes, kMaxCompiledDefinitionBytes);
        // A cache inside the archive was made with the archive's sources and is current.
        if (result == Tavo::FileReadResult::kOk && !IsInArchive(compiledPath))
            timeKnown = DataFileTime(compiledPath, cacheTime);
    }
    if (result == Tavo::FileReadResult::kMissing)
        return false;
    if (result != Tavo::FileReadResult::kOk)
    {
        LogFormatted("Failed to read compiled file: {}", compiledPath);
        return false;
    }
    if (timeKnown && IsOlderThanSource(cacheTime, compiledPath))
    {
        LogFormatted("Compiled file older than its source: {}", compiledPath);
        return false;
    }
    return true;
}
} // namespace

std::string CompiledDefinitionPath(const std::string& sourcePath)
{
    return std::string(kCompiledFolder) + sourcePath + std::string(kCompiledSuffix);
}

std::string CachePath(const std::string& compiledPath)
{
    return ResolveUserDataPath("cache64/" + compiledPath);
}

bool IsCompiledDefinitionCurrent(const std::string& sourcePath)
{
    const std::string compiledPath = CompiledDefinitionPath(sourcePath);
    if (IsInArchive(compiledPath))
        return true;
    FileTime cacheTime;
    if (!DiskFileTime(CachePath(compiledPath), cacheTime) && !DataFileTime(compiledPath, cacheTime))
        return false;
    FileTime sourceTime;
    if (!DataFileTime(sourcePath, sourceTime))
    {
        LogWithString("Can't find source file to compile '{}'", sourcePath);
        return false;
    }
    return !(cacheTime < sourceTime);
}

bool ReadCompiledDefinition(const std::string& compiledPath, const DefinitionSchema& schema, void* record)
{
    std::vector<uint8_t> bytes;
    if (!ReadCacheFile(compiledPath, bytes))
        return false;
    return ReadCompiledDefinitionBytes(bytes, compiledPath, schema, record);
}

bool LoadDefinition(const std::string& sourcePath, const DefinitionSchema& schema, void* record)
{
    const std::string compiledPath = CompiledDefinitionPath(sourcePath);
    if (ReadCompiledDefinition(compiledPath, schema, record))
        return true;

    EffectsHost& host = GetEffectsHost();
    const uint64_t start = host.GetCounter();
    bool loaded = false;
    Tavo::XMLParser parser;
    if (!parser.OpenFile(sourcePath))
    {
        LogFormatted("XML file not found: {}", sourcePath);
    }
    else if (ReadDefinitionRecord(parser, schema, record))
    {
        loaded = true;
        // A cache that cannot be written costs the next start its speed, not this definition.
        WriteCompiledDefinition(compiledPath, schema, record);
    }
    else
    {
        // The program ends over this; the partial record is released so nothing outlives it.
        FreeDefinition(schema, record);
        schema.SetDefaults(record);
    }
    LogFormatted("compile {} ms:'{}'", host.ElapsedMilliseconds(start), compiledPath);
    // The source is named: it is the file the player can mend; the cache is the program's own.
    if (!loaded)
        ThrowErrorBox("Error", fmt::format("missing resource {}", sourcePath));
    return true;
}
