#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/util/file_read.h"

// The player's files: the player list, one progress file per player and the saved games. They live
// in the per-user data folder and are read from the disk only, never from the archive, so a data
// archive cannot hand a player someone else's progress.

// Every game mode number has its saved games, adventure (0) to intro (72).
inline constexpr int32_t kSaveGameModeCount = 73;

// Names relative to the per-user data folder.
inline constexpr char kUserListFileName[] = "userdata/users.dat";
std::string ProfileFileName(uint32_t profileId);

// Full paths in the per-user data folder of a saved game of a player in a game mode.
std::string GetSaveGameFileName(int32_t gameMode, uint32_t profileId);
std::string GetLegacySaveGameFileName(int32_t gameMode, uint32_t profileId);

// Reads a whole player file (name relative to the per-user data folder).
Tavo::FileReadResult ReadPlayerFile(const std::string& name, std::vector<uint8_t>& bytes);
// Writes a whole player file atomically, making its folder first. A failure logs one line and
// returns false; the old file is then untouched.
bool WritePlayerFile(const std::string& name, const std::vector<uint8_t>& bytes);
// Removes a file given by full path; a missing file is no error. Nothing is removed while an input
// recording is played back, since the recorded run still had the file.
void DeletePlayerFile(const std::string& path);
// Renames an unreadable player file to the first free name of "<name>.bad", "<name>.bad2", ... so
// that nothing overwrites it and no earlier kept file is lost, and logs one line naming the kind of
// file (what: "Player file", "Saved game"), the file, what is wrong with it (problem) and where it
// went. Returns the new name relative to the per-user data folder, or empty when it could not be
// renamed.
std::string KeepPlayerFileAside(const std::string& what, const std::string& name, const std::string& problem);
// The player ids that name a file in the player folder ("user{N}.dat", "game{N}_...").
std::set<uint32_t> PlayerFileIds();
