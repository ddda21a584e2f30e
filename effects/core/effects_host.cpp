#include "effects/core/effects_host.h"

#include <atomic>

#include <SDL3/SDL_timer.h>

#include "framework/app/tavo_app_base.h"

namespace
{
EffectsHost gDefaultEffectsHost;
std::atomic<EffectsHost*> gEffectsHost{&gDefaultEffectsHost};
} // namespace

Tavo::PropertyMaps& EffectsHost::GetStringProperties()
{
    if (gTavoAppBase != nullptr)
        return gTavoAppBase->propertyMaps;
    static Tavo::PropertyMaps ownStrings;
    return ownStrings;
}

bool EffectsHost::IsShuttingDown() const
{
    return gTavoAppBase != nullptr && gTavoAppBase->shutdownFlag.load();
}

uint32_t EffectsHost::GetTicks() const
{
    if (gTavoAppBase != nullptr && gTavoAppBase->clock)
        return gTavoAppBase->clock->GetTicks();
    return static_cast<uint32_t>(SDL_GetTicks());
}

uint64_t EffectsHost::GetCounter() const
{
    return SDL_GetPerformanceCounter();
}

uint64_t EffectsHost::GetCounterFrequency() const
{
    return SDL_GetPerformanceFrequency();
}

int64_t EffectsHost::ElapsedMilliseconds(uint64_t startCounter) const
{
    const uint64_t frequency = GetCounterFrequency();
    if (frequency == 0)
        return 0;
    // Signed, so that a counter that went back gives a negative time instead of a huge one.
    const auto ticks = static_cast<int64_t>(GetCounter() - startCounter);
    return static_cast<int64_t>(static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency));
}

EffectsHost& GetEffectsHost()
{
    return *gEffectsHost.load();
}

void SetEffectsHost(EffectsHost* host)
{
    gEffectsHost.store(host != nullptr ? host : &gDefaultEffectsHost);
}
