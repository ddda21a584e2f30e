#pragma once

#include <string>

#include "effects/core/effects_host.h"

// What the effects toolkit asks of the game for its log lines: the state text and whether the
// current player has used cheats.
class YarvEffectsHost : public EffectsHost
{
public:
    std::string GetAppStateString() const override;
    // The player is changed on the main thread only; the loading thread is told the flag of the
    // player who was current when it started.
    bool HasUsedCheats() const override;
    // The application's stop request, raised by a shut-down while the loading thread runs.
    bool IsLoadingStopped() const override;
};
