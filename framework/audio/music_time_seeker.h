#pragma once

#include <cstdint>

namespace Tavo
{

// A music interface that can also move a song that is no tracker module (a recorded song) to a
// time from its start; tracker modules are positioned by order and row instead.
class MusicTimeSeeker
{
public:
    virtual ~MusicTimeSeeker() = default;
    // False for a module song, one not loaded, or a time the song cannot be moved to.
    virtual bool SetMusicTimeMs(int songId, uint32_t milliseconds) = 0;
};

} // namespace Tavo
