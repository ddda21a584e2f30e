/*
 * Packs fuzz input into a scrambled archive of one entry, in memory, and limits SDL's application
 * log to critical messages, so errors stay quiet too.
 */
#include "tests/fuzz/fuzz_support.h"

#include <SDL3/SDL_log.h>

#include "tools/writers/pak_writer.h"

void FuzzSilenceLog()
{
    SDL_SetLogPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_CRITICAL);
}

std::vector<uint8_t> FuzzArchiveWithEntry(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string entry(reinterpret_cast<const char*>(data), size);
    const std::string bytes = Writers::ScramblePak(Writers::BuildPlainPak({{name, entry}}));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
