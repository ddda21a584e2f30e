#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MusicPlayer;

// What writing and reading a saved game ask of the application: its file access, whose reads are
// recorded and replayed with the input, the music player whose state the file keeps, and the
// scene a loaded game starts in.
class SavedGameHost
{
public:
    virtual ~SavedGameHost() = default;

    // Null without one; the music section then keeps a new player's state.
    virtual MusicPlayer* GetSavedGameMusic() = 0;
    // The whole file, atomically: false (logged) when the write failed, the old file kept.
    virtual bool WriteSavedGameFile(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    // False when the file cannot be read.
    virtual bool ReadSavedGameFile(const std::string& path, std::vector<uint8_t>& bytes) = 0;
    // A saved game went whole into the current board: the level is now being played.
    virtual void StartPlayingLoadedGame() = 0;

protected:
    SavedGameHost() = default;
    SavedGameHost(const SavedGameHost&) = default;
    SavedGameHost& operator=(const SavedGameHost&) = default;
};
