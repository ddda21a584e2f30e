#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/files/pak_interface.h"

namespace Writers
{

struct PakFile
{
    std::string name;
    std::string data;
    uint64_t fileTime = 0;
};

// Archive bytes before scrambling, in pieces, so that tests can build damaged archives too.
std::string PakHeaderBytes(uint32_t magic = kPakMagic, uint32_t version = kPakVersion);
// One directory record: flags 0, name length, name, size, file time.
std::string PakRecordBytes(const std::string& name, int32_t size, uint64_t fileTime = 0);
std::string PakEndFlagBytes();

// A well-formed archive holding the files in order, not yet scrambled.
std::string BuildPlainPak(const std::vector<PakFile>& files);
// Combines every byte with the archive's scrambling value (the operation is its own inverse).
std::string ScramblePak(std::string bytes);
// Builds, scrambles and writes an archive; false when the file cannot be written.
bool WritePak(const std::string& path, const std::vector<PakFile>& files);
// Scrambles and writes bytes made with the pieces above.
bool WritePlainPakBytes(const std::string& path, const std::string& plainBytes);

} // namespace Writers
