#pragma once

#include <cstdint>
#include <string>

class MusicPlayer;
class PlayerProfile;
class ReanimImageCache;
struct PoolEffect;

// What the almanac asks of the application: the player and their plants, whether a paused level
// lies under it, the shared pool water and zombie pictures, the pointer and the cursor, sounds,
// its resource group, and its own closing. Main thread only.
class AlmanacDialogHost
{
public:
    virtual ~AlmanacDialogHost() = default;

    // Null when there is no current player.
    virtual PlayerProfile* GetProfile() const = 0;
    virtual bool HasSeedType(int32_t seedType) const = 0;
    // A board exists and its play is paused: the level's music is left as it stands.
    virtual bool IsBoardPaused() const = 0;
    // Null before the loading has made them.
    virtual MusicPlayer* GetMusicPlayer() = 0;
    virtual PoolEffect* GetPoolEffect() = 0;
    virtual ReanimImageCache* GetReanimImageCache() = 0;

    // The widget manager's last pointer position, in screen coordinates.
    virtual int32_t GetMouseX() const = 0;
    virtual int32_t GetMouseY() const = 0;
    // 0 the arrow, 1 the hand; applied at once.
    virtual void SetCursorSlot(int32_t slot) = 0;
    virtual void PlaySample(int32_t soundId) = 0;
    // The text of the application's string map, or the default.
    virtual std::string GetString(const std::string& key, const std::string& defaultText) const = 0;
    // Loads the resource group unless it is loaded already.
    virtual void LoadResourceGroup(const std::string& name) = 0;
    // Removes the almanac when it is open, and drops the time spent in it from the update clock.
    virtual void CloseAlmanac() = 0;
};
