#include "tests/fuzz/fuzz_support.h"

#include <SDL3/SDL_log.h>

#include "framework/files/pak_interface.h"

void FuzzSilenceLog()
{
    SDL_SetLogPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_CRITICAL);
}

std::vector<uint8_t> FuzzArchiveWithEntry(const std::string& name, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    auto put32 = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put32(kPakMagic);
    put32(kPakVersion);
    bytes.push_back(0);
    bytes.push_back(static_cast<uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    put32(static_cast<uint32_t>(size));
    put32(0);
    put32(0);
    bytes.push_back(kPakEndOfDirectory);
    bytes.insert(bytes.end(), data, data + size);
    for (uint8_t& b : bytes)
        b ^= kPakScrambleByte;
    return bytes;
}
