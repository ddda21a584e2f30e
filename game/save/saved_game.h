#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Board;
class MusicPlayer;
class SavedGameHost;

// Writing and reading the saved game of a level in progress (the layout is in saved_game_format.h).

// The whole file of the board: header and payload, sections 1 to 20. music
// is the player whose state the music section keeps; without one, a new player's. False (file
// untouched) when a section's routine failed.
bool BuildSavedGame(Board& board, MusicPlayer* music, std::vector<uint8_t>& file);

// Reads a saved game's bytes into a board just made. All or nothing: on any failure the board is
// put back as it was made, the application's effect pools as the load found them and music is
// untouched; on success the music section (when the file has one) goes to music, when there is one,
// and the board is given its links back (Board::RestoreAfterLoad). failure names what was wrong.
// The board and its object and effect pools (sections 1 to 13) must all be there; the single
// objects and the music keep the new board's when their sections are missing.
bool LoadSavedGame(Board& board, std::span<const uint8_t> file, MusicPlayer* music, std::string& failure);

// The validation pass over everything a load stored, shared by both formats' readers: false on any
// value out of the range its users rely on.
bool CheckLoadedValues(const Board& board, const MusicPlayer& music);

// Writes the board's saved game to the file (a full path), atomically; a failed write logs one line
// and keeps the old file.
bool SaveGameV4(SavedGameHost& host, Board& board, const std::string& path);
// Reads the file from the disk (recorded and replayed with the input) into the board the caller has
// just made; on success the scene becomes playing. A rejected file leaves the board as it was made
// and failure says why (empty for a file that cannot be read), unlogged: the caller may still read
// it in the older format.
bool LoadGameV4(SavedGameHost& host, Board& board, const std::string& path, std::string& failure);
// The same, logging one line for a rejected file.
bool LoadGameV4(SavedGameHost& host, Board& board, const std::string& path);
