/*
 * Builds pak archives as byte strings and writes them to disk in scrambled form. The plain layout
 * is a header, one record per file, an end flag, then the contents of the files back to back.
 * Scrambling is the last step before writing, so the pieces can be joined or altered as plain
 * bytes until then.
 */
#include "tools/writers/pak_writer.h"

#include <cstdio>

#include "framework/util/byte_writer.h"

namespace Writers
{
namespace
{
std::string AsText(const Tavo::ByteWriter& out)
{
    return std::string(out.Data().begin(), out.Data().end());
}
} // namespace

std::string PakHeaderBytes(uint32_t magic, uint32_t version)
{
    Tavo::ByteWriter out;
    out.U32(magic);
    out.U32(version);
    return AsText(out);
}

std::string PakRecordBytes(const std::string& name, int32_t size, uint64_t fileTime)
{
    Tavo::ByteWriter out;
    out.U8(0);
    out.U8(static_cast<uint8_t>(name.size()));
    out.String(name);
    out.I32(size);
    out.U64(fileTime);
    return AsText(out);
}

std::string PakEndFlagBytes()
{
    return std::string(1, static_cast<char>(kPakEndOfDirectory));
}

std::string BuildPlainPak(const std::vector<PakFile>& files)
{
    std::string out = PakHeaderBytes();
    for (const PakFile& file : files)
        out += PakRecordBytes(file.name, static_cast<int32_t>(file.data.size()), file.fileTime);
    out += PakEndFlagBytes();
    // Records carry sizes but no offsets, so the contents must follow in the same order as the
    // records.
    for (const PakFile& file : files)
        out += file.data;
    return out;
}

std::string ScramblePak(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ kPakScrambleByte);
    return bytes;
}

bool WritePlainPakBytes(const std::string& path, const std::string& plainBytes)
{
    std::string scrambled = ScramblePak(plainBytes);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(scrambled.data(), 1, scrambled.size(), file) == scrambled.size();
    // fclose stands first so that the file is closed even after a short write; it can also report
    // a failure to write buffered data.
    return std::fclose(file) == 0 && ok;
}

bool WritePak(const std::string& path, const std::vector<PakFile>& files)
{
    return WritePlainPakBytes(path, BuildPlainPak(files));
}

} // namespace Writers
