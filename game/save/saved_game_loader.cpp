/*
 * Recognises the older save format by comparing three words at the start of the file's bytes with
 * fixed values, the last one a checksum of the build stamp.
 */
#include "game/save/saved_game_loader.h"

#include <zlib.h>

#include <cstring>

namespace
{
constexpr uint32_t kLegacyMagic = 0xFEEDDEADu;
constexpr uint32_t kLegacyVersion = 2;
// Two blanks after the month: the build date as the writing program printed it.
constexpr char kLegacyBuildStamp[] = "Jul  2 201011:47:03";
constexpr size_t kLegacyHeaderBytes = 12;

// Takes the lowest byte first whatever the host's byte order; the caller must have checked that
// four bytes exist at offset.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}
} // namespace

uint32_t LegacySaveBuildTag()
{
    // Computed on the first call and kept; strlen leaves the closing zero out of the checksum.
    static const uint32_t tag = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(kLegacyBuildStamp), static_cast<uInt>(std::strlen(kLegacyBuildStamp))));
    return tag;
}

bool HasLegacySaveHeader(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < kLegacyHeaderBytes)
        return false;
    return WordAt(bytes, 0) == kLegacyMagic && WordAt(bytes, 4) == kLegacyVersion &&
           WordAt(bytes, 8) == LegacySaveBuildTag();
}
