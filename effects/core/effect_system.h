#pragma once

#include <memory>

#include "effects/core/attachment.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/core/trail.h"
#include "framework/util/id_pool.h"

// Owns every effect of the game in fixed pools. Effects are never freed where they are killed:
// killing sets a dead flag, and ProcessDeletes returns the dead records once per update, after all
// game logic of the update, so an id stays valid (and finds a dead record) until then.
class EffectSystem
{
public:
    static constexpr uint32_t kCapacity = 1024;

    EffectSystem() = default;
    ~EffectSystem();
    EffectSystem(const EffectSystem&) = delete;
    EffectSystem& operator=(const EffectSystem&) = delete;

    // Makes this the effect system (g_effectSystem) and gives it fresh pools, releasing any it had.
    void Init();
    // One update of every effect that no owner carries.
    void Update();
    // Frees every live record marked dead, in every pool.
    void ProcessDeletes();
    // Kills and frees every effect; the pools keep their storage and their serials go on.
    void FreeAll();

    std::unique_ptr<ParticlePools> mParticleHolder;
    std::unique_ptr<Tavo::IdPool<Trail>> mTrailHolder;
    std::unique_ptr<Tavo::IdPool<Reanimation>> mReanimationHolder;
    std::unique_ptr<Tavo::IdPool<Attachment>> mAttachmentHolder;

private:
    void Release();
};

// The application's effect system, set by its Init; null before.
extern EffectSystem* g_effectSystem;
