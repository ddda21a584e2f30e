#pragma once

#include <cstddef>
#include <string>

// Writes every file that is kept for the player. The bytes go to a temporary file in the target's
// folder, which is flushed and synced before it is renamed over the target, so a crash or a full
// disk at any moment leaves either the old file or the new one, never a mix of both.
// Returns false and logs one line when any step fails; the target is then untouched. A caller that
// logs the failure in its own words passes failure: the reason goes there instead of the log.
// The temporary file is named "<target>.tmp.<process id>.XXXXXX". Temporary files of the same
// target that a killed write left behind are removed: those of processes that have ended and those
// older than an hour. Another copy of the program writing the same file keeps its own.
bool WriteFileAtomically(const std::string& path, const void* data, size_t length, std::string* failure = nullptr);
