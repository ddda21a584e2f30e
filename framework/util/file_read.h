#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tavo
{

enum class FileReadResult
{
    kOk,
    kMissing,   // the file does not exist or does not open; nothing is logged
    kTooLarge,  // larger than the caller's limit; one line is logged and nothing is read
    kReadError, // it opened but did not read whole; one line is logged
};

// No file the program reads whole is anywhere near this; a larger one is refused before its bytes
// are read, so a junk file cannot exhaust memory.
inline constexpr uint64_t kMaxWholeFileBytes = 256ull * 1024 * 1024;

// Reads a whole file from the disk (the player's own files: settings, profiles, saved games,
// recordings). The size is checked against maxBytes before anything is allocated.
FileReadResult ReadDiskFile(const std::string& path, std::vector<uint8_t>& bytes,
                            uint64_t maxBytes = kMaxWholeFileBytes);

// Reads the first count bytes of a file, or the whole file when it is shorter, so that a reader can
// check a header before it commits to reading a large file whole. Nothing is logged.
FileReadResult ReadDiskFileStart(const std::string& path, uint64_t count, std::vector<uint8_t>& bytes);

} // namespace Tavo
