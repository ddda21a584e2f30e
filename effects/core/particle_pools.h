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

    Tavo::IdPool<ParticleSystem> mParticleSystemPool;
    Tavo::IdPool<ParticleEmitter> mEmitterPool;
    Tavo::IdPool<Particle> mParticlePool;
    // Nodes of every emitter's particle list.
    BlockPool mParticleListNodePool;
    // Nodes of every particle system's emitter list.
    BlockPool mEmitterListNodePool;
    // One entry per slot of the particle pool.
    std::unique_ptr<ShakeCacheEntry[]> mShakeCache;
};
