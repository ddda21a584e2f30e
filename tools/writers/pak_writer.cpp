#include "tools/writers/pak_writer.h"

#include <cstdio>


namespace Writers
{
namespace
{
void AppendLe(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

std::string PakHeaderBytes(uint32_t magic, uint32_t version)
{
    std::string out;
    AppendLe(out, magic, 4);
    AppendLe(out, version, 4);
    return out;
}

std::string PakRecordBytes(const std::string& name, int32_t size, uint64_t fileTime)
{
    std::string out;
    out += '\0';
    out += static_cast<char>(name.size() & 0xFF);
    out += name;
    AppendLe(out, static_cast<uint32_t>(size), 4);
    AppendLe(out, fileTime, 8);
    return out;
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
    return std::fclose(file) == 0 && ok;
}

bool WritePak(const std::string& path, const std::vector<PakFile>& files)
{
    return WritePlainPakBytes(path, BuildPlainPak(files));
}

} // namespace Writers
