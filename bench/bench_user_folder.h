#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "framework/util/paths.h"

// A per-user folder of the benchmark's own, removed afterwards: the compiled definition cache is
// written there, so runs never touch a player's folder or each other's.
class BenchUserFolder
{
public:
    explicit BenchUserFolder(const std::string& name)
        : mRoot(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mRoot);
        gUserDataFolder = mRoot.string() + "/";
    }
    ~BenchUserFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    BenchUserFolder(const BenchUserFolder&) = delete;
    BenchUserFolder& operator=(const BenchUserFolder&) = delete;

private:
    std::filesystem::path mRoot;
};
