#pragma once

#include <cstdint>
#include <memory>

#include "effects/core/block_pool.h"
#include "effects/core/particle_system.h"
#include "framework/util/id_pool.h"

// The pools of particle systems, emitters and particles, and the node pools of their id lists.
class ParticlePools
{
public:
    static constexpr uint32_t kCapacity = 1024;
    static constexpr uint32_t kNodesPerBlock = 1024;
    // Live records in any one pool above which DieIfOverloaded emitters refuse to start.
    static constexpr uint32_t kOverloadedCount = 900;

    ParticlePools() = default;
    ~ParticlePools() { FreeAll(); }
    ParticlePools(const ParticlePools&) = delete;
    ParticlePools& operator=(const ParticlePools&) = delete;

    // Storage for the three pools and the shake cache, node pools without blocks.
    void Init();
    // Kills the system in that slot, returns its emitter-list nodes and puts the record back to its
    // initial state; the slot itself stays allocated for the caller to free.
    void ResetSystemSlot(uint32_t index);
    // Kills and frees every live system, emitter and particle and releases every block.
    void Empty();
    // Empty, then the storage of the pools and the shake cache goes too.
    void FreeAll();

    // A new system of the definition at (x, y), its emitters started; null (with a log line) when
    // the system pool is full or the emitter pool cannot take every emitter. A DieIfOverloaded
    // emitter meeting more than 900 live records in any of the three pools gives a dead system.
    ParticleSystem* AllocParticleSystem(int32_t particleType, ParticleDefinition* definition, float x, float y,
                                        int32_t renderOrder);
    // "Too many particles '{}'" at most once a second of the application's clock.
    void LogTooManyParticles(const char* emitterName);

    Tavo::IdPool<ParticleSystem> mParticleSystemPool;
    Tavo::IdPool<ParticleEmitter> mEmitterPool;
    Tavo::IdPool<Particle> mParticlePool;
    // Nodes of every emitter's particle list.
    BlockPool mParticleListNodePool;
    // Nodes of every particle system's emitter list.
    BlockPool mEmitterListNodePool;
    // One entry per slot of the particle pool.
    std::unique_ptr<ShakeCacheEntry[]> mShakeCache;

private:
    bool mLoggedTooManyParticles = false;
    uint32_t mTooManyParticlesTicks = 0;
};

// A system of the loaded definition of the type in the effect system's pools; null for a type
// outside the table (logged), without an effect system, or when the pools are full.
ParticleSystem* CreateParticleSystem(int32_t particleType, float x, float y, int32_t renderOrder);
