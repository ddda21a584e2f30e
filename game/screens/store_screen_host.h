#pragma once

#include <cstdint>
#include <string>

class MusicPlayer;
class PlayerProfile;
class ZenGarden;
namespace Tavo
{
class Graphics;
}

// What the store asks of the application: the player, the guide who sells, the garden that takes
// the bought plants, its dialogs, sounds and music, the pointer, and the screens that must learn of
// a purchase. Main thread only.
class StoreScreenHost
{
public:
    virtual ~StoreScreenHost() = default;

    // Null when there is no current player.
    virtual PlayerProfile* GetProfile() const = 0;
    // Writes the player's progress file; false when it could not be written (logged).
    virtual bool SaveProfile() = 0;
    // Null before the loading has made it.
    virtual ZenGarden* GetZenGarden() = 0;
    virtual bool HasSeedType(int32_t seedType) const = 0;
    virtual void GrantAchievement(int32_t id, bool show) = 0;
    // Calendar seconds; a recording's own time while input is recorded or played back.
    virtual int64_t GetCurrentTime() const = 0;

    // The guide: his state (0 absent, 1 entering, above 1 there), his current message (-1 none).
    virtual int32_t GetGuideState() const = 0;
    virtual int32_t GetGuideMessageIndex() const = 0;
    virtual void GuideEnter() = 0;
    virtual void GuideRemove() = 0;
    virtual void GuideUpdate() = 0;
    virtual void GuideTalkIndex(int32_t index) = 0;
    // Starts the next message when the text table has it.
    virtual bool GuideHasMessage() = 0;
    virtual void GuideStopTalking() = 0;
    virtual void GuideDrawMessage(Tavo::Graphics* g) = 0;
    // The guide's and the store's animation definitions are loaded before he comes in.
    virtual void EnsureReanimLoaded(int32_t reanimType) = 0;

    virtual bool IsSoundEffectActive(int32_t kind) const = 0;
    virtual void PlaySample(int32_t soundId) = 0;
    // Null before the music player is made.
    virtual MusicPlayer* GetMusicPlayer() = 0;
    // Loads a resource group unless it is loaded; a group that cannot be loaded ends the program.
    virtual void LoadResourceGroup(const std::string& name) = 0;
    // A text of the text table or the properties, or the default.
    virtual std::string GetString(const std::string& key, const std::string& defaultText) const = 0;

    // The application's update count, and whether input is recorded or played back.
    virtual int32_t GetUpdateCount() const = 0;
    virtual bool IsDemoActive() const = 0;
    // The widget manager's last pointer position, in screen coordinates.
    virtual int32_t GetMouseX() const = 0;
    virtual int32_t GetMouseY() const = 0;
    // 0 the arrow, 1 the hand; applied at once.
    virtual void SetCursorSlot(int32_t slot) = 0;

    // A modal message over the store with the given texts (keys allowed) and button mode, waited
    // for: the button's result (1000 yes or OK, 1001 no), or 0 when the program shuts down meanwhile.
    virtual int32_t WaitForMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                                   const std::string& footer, int32_t buttonMode) = 0;
    // The program is shutting down: a handler that waited for a nested dialog stops there.
    virtual bool IsShuttingDown() const = 0;
    // A purchase happened: the seed chooser, when it exists, lays out its packets again, and the
    // board's seed bank takes its new size.
    virtual void UpdateAfterPurchase(bool seedSlotsChanged) = 0;
};
