/*
 * Turns a demo recording into bytes and back, and names, lists, picks and prunes the demo files in
 * a folder. EncodeDemoFile and DecodeDemoFile must agree on the field order: a fixed header, the
 * version tag, the marker block, the update count, then the event stream up to the end of the
 * file. Generated names carry a zero-padded time stamp, so text order is also time order.
 * ListDemoFiles sorts newest first, and naming, choosing and pruning all rely on that order.
 */
#include "framework/app/demo_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "framework/util/atomic_write.h"
#include "framework/util/byte_reader.h"
#include "framework/util/byte_writer.h"
#include "framework/util/file_read.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace Tavo
{

namespace
{
constexpr const char* kInvalidDemo = "Invalid demo file.";
constexpr const char* kDemoExtension = ".dmo";
// The prefix, "-", eight date digits, "-" and six time digits.
constexpr size_t kStampLength = 16;

bool IsDigits(const std::string& text, size_t from, size_t count)
{
    // A range that runs past the end is refused. A count of 0 passes, so a caller that needs at
    // least one digit must check that itself.
    if (from + count > text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads the marker block the way the buffer lays it out: a count, then name and value pairs. A
// marker cut short by the end of the block reads its missing bytes as zeros, as the buffer does.
bool DecodeMarkers(std::span<const uint8_t> block, std::vector<DemoMarker>& markers)
{
    Buffer buffer;
    buffer.SetData(block.data(), static_cast<int64_t>(block.size()));
    const int64_t count = buffer.ReadLong();
    // Both conditions are needed: the count comes from the file and may promise more markers than
    // the block holds.
    while (static_cast<int64_t>(markers.size()) < count && !buffer.AtEnd())
    {
        DemoMarker marker;
        marker.name = buffer.ReadString();
        marker.value = buffer.ReadLong();
        markers.push_back(std::move(marker));
    }
    // False when the block ends before the promised count is reached. Bytes after the last counted
    // marker are ignored.
    return static_cast<int64_t>(markers.size()) >= count;
}
} // namespace

std::vector<uint8_t> EncodeDemoFile(const DemoRecording& recording)
{
    Buffer block;
    block.WriteLong(static_cast<int32_t>(recording.markers.size()));
    for (const DemoMarker& marker : recording.markers)
    {
        block.WriteString(marker.name);
        block.WriteLong(marker.value);
    }

    // The tag's length field has 16 bits.
    const size_t tagLength = std::min<size_t>(recording.versionTag.size(), 0xFFFF);
    // The fixed fields take 34 bytes: magic, version and seed 12, base time 8, time offset 4, tag
    // length 2, block length 4 and update count 4.
    ByteWriter out(34 + tagLength + static_cast<size_t>(block.GetDataLen()) +
                   static_cast<size_t>(recording.stream.GetDataLen()));
    out.U32(kDemoMagic);
    out.U32(kDemoVersion);
    out.U32(recording.randomSeed);
    out.I64(recording.baseTime);
    out.I32(recording.localTimeOffset);
    out.U16(static_cast<uint16_t>(tagLength));
    out.String(std::string_view(recording.versionTag).substr(0, tagLength));
    out.U32(static_cast<uint32_t>(block.GetDataLen()));
    out.Bytes(block.GetData(), static_cast<size_t>(block.GetDataLen()));
    out.U32(recording.updateCount);
    out.Bytes(recording.stream.GetData(), static_cast<size_t>(recording.stream.GetDataLen()));
    return out.Take();
}

bool DecodeDemoFile(std::span<const uint8_t> bytes, const std::string& programVersion, DemoRecording& recording,
                    std::string& error)
{
    // The general message is set before the first check, so every early return has one. It stays
    // set on success too, so callers must go by the return value. After a failure the recording
    // may be partly filled.
    error = kInvalidDemo;
    recording = DemoRecording{};
    ByteReader in(bytes);

    uint32_t magic = 0;
    uint32_t version = 0;
    if (!in.U32(magic) || magic != kDemoMagic || !in.U32(version))
        return false;
    if (version != kDemoVersion)
    {
        error = "Incompatible demo file version.";
        return false;
    }
    if (!in.U32(recording.randomSeed) || !in.I64(recording.baseTime) || !in.I32(recording.localTimeOffset) ||
        !in.String16(recording.versionTag))
        return false;

    // A missing or different version tag is only logged; the demo still loads.
    if (recording.versionTag.empty())
        EmitLogLine(0, "Demo has no program version tag; replay may diverge.");
    else if (recording.versionTag != programVersion)
        LogFormatted("Demo was recorded with a different program version (recorded: {}, current: {}); replay may "
                     "diverge.",
                     recording.versionTag, programVersion);

    // The marker block must leave room for the update count and at least one byte of events.
    const int64_t left = static_cast<int64_t>(in.Left());
    int32_t blockLength = 0;
    std::span<const uint8_t> block;
    // With 20 bytes left the block may hold at most 15, as 4 go to the update count and 1 to the
    // events. The signed 64-bit arithmetic keeps left - 4 from wrapping when fewer than 4 bytes
    // remain.
    if (!in.I32(blockLength) || blockLength < 0 || blockLength >= left - 4 ||
        !in.View(static_cast<uint64_t>(blockLength), block) || !DecodeMarkers(block, recording.markers))
        return false;

    if (!in.U32(recording.updateCount) || in.AtEnd())
        return false;
    // The stream's bit positions are 32-bit; a longer one could not be replayed.
    if (in.Left() > static_cast<uint64_t>(Buffer::kMaxBytes))
        return false;
    recording.stream.WriteBytes(in.Here(), static_cast<int32_t>(in.Left()));
    recording.stream.SetReadPos(0);
    return true;
}

bool LoadDemoFile(const std::string& path, const std::string& programVersion, DemoRecording& recording,
                  std::string& error)
{
    std::vector<uint8_t> bytes;
    switch (ReadDiskFile(path, bytes))
    {
    case FileReadResult::kOk:
        return DecodeDemoFile(bytes, programVersion, recording, error);
    case FileReadResult::kMissing:
        error = "Demo file not found: " + path;
        return false;
    case FileReadResult::kTooLarge:
    case FileReadResult::kReadError:
        break;
    }
    error = kInvalidDemo;
    return false;
}

bool IsDemoFileName(const std::string& prefix, const std::string& name)
{
    const size_t p = prefix.size();
    const size_t n = name.size();
    // The shortest valid name adds 20 characters to the prefix: 16 for the stamp and 4 for the
    // extension. This test also keeps the fixed positions indexed below inside the name.
    if (n < p + 20 || !StartsWith(name, prefix) || !EndsWith(name, kDemoExtension))
        return false;
    if (name[p] != '-' || name[p + 9] != '-' || !IsDigits(name, p + 1, 8) || !IsDigits(name, p + 10, 6))
        return false;
    if (n == p + 20)
        return true;
    // p + 16 is the "-" before the recording number, which runs up to ".dmo".
    return name[p + 16] == '-' && n - 4 > p + 17 && IsDigits(name, p + 17, n - 4 - (p + 17));
}

// Strict takes only names of the generated form; otherwise the prefix, a dash and the extension
// are enough. A folder that cannot be opened gives an empty list, and an error on the way ends the
// listing with the names found so far.
std::vector<std::string> ListDemoFiles(const std::string& folder, const std::string& prefix, bool strict)
{
    std::vector<std::string> names;
    std::error_code ec;
    const std::string start = prefix + "-";
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        // A separate error code lets an entry whose type cannot be read be skipped without ending
        // the loop, which stops on ec.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (!StartsWith(name, start) || name.size() < 4 || !EndsWith(name, kDemoExtension))
            continue;
        if (strict && !IsDemoFileName(prefix, name))
            continue;
        names.push_back(std::move(name));
    }

    // Newest first: the time stamp descending; within one second the highest number first and the
    // unnumbered name last (longer first, then greater). std::string compares bytes as unsigned.
    const size_t stamp = prefix.size() + kStampLength;
    std::sort(names.begin(), names.end(), [stamp](const std::string& a, const std::string& b) {
        const int byStamp = a.compare(0, stamp, b, 0, stamp);
        if (byStamp != 0)
            return byStamp > 0;
        // Comparing lengths first puts number 10 ahead of number 9; plain text order would reverse
        // them.
        if (a.size() != b.size())
            return a.size() > b.size();
        return a > b;
    });
    return names;
}

std::string MakeDemoFileName(const std::string& folder, const std::string& prefix, const std::tm& localTime)
{
    // tm_year counts from 1900 and tm_mon from 0. The zero padding keeps the fields at the fixed
    // widths that IsDemoFileName expects.
    const std::string base = fmt::format("{}-{:04d}{:02d}{:02d}-{:02d}{:02d}{:02d}", prefix, localTime.tm_year + 1900,
                                         localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                                         localTime.tm_sec);
    const std::string plain = base + kDemoExtension;
    const std::string numbered = base + "-";
    // The list is newest first, so the first usable name of this second carries its highest
    // number: after 3 comes 4, even if 2 has been deleted.
    for (const std::string& name : ListDemoFiles(folder, prefix, true))
    {
        // The unnumbered name sorts last within its second, so reaching it means no usable number
        // was found and 2 is the next.
        if (name == plain)
            return base + "-2" + kDemoExtension;
        if (!StartsWith(name, numbered))
            continue;
        const char* digits = name.data() + numbered.size();
        uint64_t number = 0;
        // Parsing stops at the dot of the extension. The strict listing has already made sure that
        // digits stand here.
        const auto parsed = std::from_chars(digits, name.data() + name.size(), number);
        // A number too long to count up from is passed over; a smaller one of that second follows.
        if (parsed.ec == std::errc() && number < UINT64_MAX)
            return fmt::format("{}-{}{}", base, number + 1, kDemoExtension);
    }
    return plain;
}

std::string ChooseDemoToPlay(const std::string& folder, const std::string& prefix, int playIndex)
{
    // The loose listing lets a renamed demo be chosen too, as long as it keeps the prefix, the
    // dash and the extension.
    const std::vector<std::string> names = ListDemoFiles(folder, prefix, false);
    if (names.empty())
        return {};
    // Index 0 is the newest demo. A negative index counts as 0, and one past the end gives the
    // oldest.
    const size_t index = static_cast<size_t>(std::max(playIndex, 0));
    return index < names.size() ? names[index] : names.back();
}

std::string DemoFilePath(const std::string& folder, const std::string& name)
{
    // An absolute name stands by itself; joining it to the folder would give a wrong path.
    if (folder.empty() || folder == "." || IsAbsolutePath(name))
        return name;
    return folder + "/" + name;
}

bool WriteDemoRecording(const DemoFileNaming& naming, const DemoRecording& recording)
{
    const std::string path = DemoFilePath(naming.folder, naming.fileName);
    const std::vector<uint8_t> bytes = EncodeDemoFile(recording);
    std::string failure;
    // Old files are removed only after the new one is written, so a failed write costs no earlier
    // recording.
    if (!WriteFileAtomically(path, bytes.data(), bytes.size(), &failure))
    {
        LogFormatted("Could not write the demo file {}: {}", path, failure);
        return false;
    }
    // Pruning needs a positive keepCount and a name that was generated, not given by the caller.
    if (naming.keepCount <= 0 || naming.fileNameGiven || !IsDemoFileName(naming.prefix, naming.fileName))
        return true;
    const std::vector<std::string> names = ListDemoFiles(naming.folder, naming.prefix, true);
    // The new file counts towards the limit. With keepCount 3 and five names, indexes 3 and 4 go,
    // the last two in the list.
    for (size_t i = static_cast<size_t>(naming.keepCount); i < names.size(); ++i)
    {
        std::error_code ec;
        const std::string old = DemoFilePath(naming.folder, names[i]);
        // remove also returns false without an error when the file is already gone, so only real
        // errors are logged. They do not change the result, since the recording itself was
        // written.
        if (!std::filesystem::remove(old, ec) && ec)
            LogFormatted("Could not remove the old demo file {}: {}", old, ec.message());
    }
    return true;
}

} // namespace Tavo
