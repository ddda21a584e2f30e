#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tavo
{

// Songs by integer id: start, stop, pause, fades one step per update, volumes, and for tracker
// modules the play position (order and row) and single channel volumes. Operations on a song id
// that is not loaded do nothing and answer false or -1.
class MusicInterface
{
public:
    virtual ~MusicInterface() = default;
    virtual bool LoadMusic(int songId, const std::string& fileName) = 0;
    // startPosition is (row << 16) | order; 0 starts at the very beginning.
    virtual void PlayMusic(int songId, uint32_t startPosition, bool noLoop) = 0;
    virtual void StopMusic(int songId) = 0;
    virtual void ResumeMusic(int songId) = 0;
    virtual void PauseMusic(int songId) = 0;
    virtual void StopAllMusic() = 0;
    virtual void UnloadMusic(int songId) = 0;
    virtual void UnloadAllMusic() = 0;
    virtual void ResumeAllMusic() = 0;
    virtual void PauseAllMusic() = 0;
    virtual void FadeIn(int songId, uint32_t startPosition, double speed, bool noLoop) = 0;
    virtual void FadeOut(int songId, bool stopWhenFaded, double speed) = 0;
    virtual void FadeOutAll(bool stopWhenFaded, double speed) = 0;
    virtual void SetSongVolume(int songId, double volume) = 0;
    virtual void SetSongMaxVolume(int songId, double maxVolume) = 0;
    virtual bool IsPlaying(int songId) const = 0;
    virtual void SetVolume(double volume) = 0;
    // One fade step; called once per update.
    virtual void Update() = 0;
    // The extension comes without its dot ("mo3", "ogg"); the caller keeps the bytes.
    virtual bool LoadMusicFromMemory(int songId, const void* bytes, size_t count, const std::string& extension) = 0;
    // (row << 16) | (order & 0xFFFF) of a module song; -1 for any other.
    virtual int GetMusicOrder(int songId) const = 0;
    virtual bool SetMusicOrder(int songId, uint32_t position) = 0;
    virtual bool SetChannelVolume(int songId, int channel, double volume) = 0;
};

// The text after the last dot of a song's file name, lower-cased byte by byte; empty without a dot.
std::string SongExtension(const std::string& fileName);

} // namespace Tavo
