#pragma once

#include <cstdint>
#include <string>

namespace Tavo
{
class PropertyMaps;
}

// What the effects need of the application they run in, without knowing the game: texts and flags
// for their diagnostic lines and the loading thread's stop request, and the counter that times
// their loads. The game installs its own; tests install fakes.
class EffectsHost
{
public:
    virtual ~EffectsHost() = default;

    // A short text naming where the application is (mode and scene), for log lines.
    virtual std::string GetAppStateString() const { return std::string(); }
    // Whether the current player has used cheats.
    virtual bool HasUsedCheats() const { return false; }
    // Whether the loading work was asked to stop (read from the loading thread).
    virtual bool IsLoadingStopped() const { return false; }
    // Whether the program is shutting down: by default the application object's shut-down flag.
    virtual bool IsShuttingDown() const;
    // The application's string properties, where the text table is stored and looked up: by
    // default those of the application object, or a map of the host's own when there is none.
    virtual Tavo::PropertyMaps& GetStringProperties();
    // The application's clock in milliseconds (SDL's count without an application).
    virtual uint32_t GetTicks() const;
    // A high-resolution counter and its ticks per second.
    virtual uint64_t GetCounter() const;
    virtual uint64_t GetCounterFrequency() const;

    // Whole milliseconds from a counter value read earlier to now, truncated.
    int64_t ElapsedMilliseconds(uint64_t startCounter) const;
};

// The installed host; a default one (no state text, no cheats, never stopped, the platform's
// counter) until SetEffectsHost. Installed before the loading thread starts, read by both threads.
EffectsHost& GetEffectsHost();
// Installs a host the caller keeps alive; null puts the default back.
void SetEffectsHost(EffectsHost* host);
