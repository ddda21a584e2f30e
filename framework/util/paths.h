#pragma once

#include <cstdio>
#include <string>

// Paths are UTF-8 strings. On this platform the slash is the only separator and there are no drive
// names; names that come from data files are converted by their readers before they reach these.

// The folder of the program's data, "/" separators; empty until start-up sets it.
extern std::string gResourceFolder;
// The per-user data folder; empty until start-up sets it.
extern std::string gUserDataFolder;

std::string ResolveUserDataPath(const std::string& path);
std::string ResolveResourcePath(const std::string& path);
std::string ResolveRelativePath(const std::string& path, const std::string& baseFolder);
bool IsAbsolutePath(const std::string& path);
// Whether path lies inside folder (or is the folder): both are resolved from the working folder
// when relative and compared by whole components after lexical normalisation, so "save2/a" is
// inside "./save2/" but "save20/a" is not. False for an empty folder.
bool IsPathInsideFolder(const std::string& path, const std::string& folder);
bool PathExists(const std::string& path);
void CreateDirectories(const std::string& path);
std::string GetParentPath(const std::string& path);

// Opens a C stream for a UTF-8 path; null when it does not open.
FILE* OpenFileUtf8(const char* path, const char* mode);
