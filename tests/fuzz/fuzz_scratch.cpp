/*
 * Gives each fuzz process its own folder under the system's temporary directory, made on first use
 * and deleted at normal exit, writes whole files from byte buffers, and limits SDL's application
 * log to critical messages.
 */
#include "tests/fuzz/fuzz_scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <SDL3/SDL_log.h>
#include <unistd.h>

namespace
{
void RemoveScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(FuzzScratchFolder(), ignored);
}
} // namespace

const std::string& FuzzScratchFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* folder = [] {
        auto* path = new std::string(
            (std::filesystem::temp_directory_path() / ("tavo-fuzz-" + std::to_string(getpid()))).string());
        std::filesystem::create_directories(*path);
        std::atexit(RemoveScratch);
        return path;
    }();
    return *folder;
}

bool FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // An empty input skips fwrite and still leaves an empty file.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first so that the file is closed even after a short write.
    return std::fclose(file) == 0 && ok;
}

void FuzzSilenceLog()
{
    SDL_SetLogPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_CRITICAL);
}
