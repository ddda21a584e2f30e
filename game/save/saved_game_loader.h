#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Board;

// How a level in progress is read from the player's saved-game files and written back. The
// application makes its one loader when it is built and resumes and saves every level through it;
// without one, a resumed start plays a new level and leaves the files alone.
class SavedGameLoader
{
public:
    virtual ~SavedGameLoader() = default;

    // The current format: the whole file into a freshly made board. False when it is not such a
    // file or any part of it fails; the board is then discarded. failure says why, unlogged: the
    // other format may still read the file.
    virtual bool LoadGameV4(Board& board, const std::string& path, std::string& failure) = 0;
    // The older format: the file's bytes, whose header has been checked, into a freshly made board.
    // False when the reader's failed flag is set at the end; failure says why, unlogged.
    virtual bool LoadLegacyBoard(Board& board, const std::vector<uint8_t>& bytes, std::string& failure) = 0;
    // Gives a board read in the older format back its links.
    virtual void RestoreAfterLoad(Board& board) = 0;
    // Writes the board in the current format; false when anything could not be written.
    virtual bool SaveGameV4(Board& board, const std::string& path) = 0;
};

// The tag of the build that wrote the older format: the CRC-32 of its build date and time.
uint32_t LegacySaveBuildTag();
// The file starts with the older format's three header words: 0xFEEDDEAD, version 2 and the build
// tag. A file shorter than those 12 bytes has no such header.
bool HasLegacySaveHeader(const std::vector<uint8_t>& bytes);
