#include "effects/core/particle_pools.h"

void ParticlePools::Init()
{
    mParticleSystemPool.Init(kCapacity, "particle systems");
    mEmitterPool.Init(kCapacity, "emitters");
    mParticlePool.Init(kCapacity, "particles");
    mParticleListNodePool.Reset(sizeof(IdListNode), kNodesPerBlock);
    mEmitterListNodePool.Reset(sizeof(IdListNode), kNodesPerBlock);
    mShakeCache = std::make_unique<ShakeCacheEntry[]>(kCapacity);
}

void ParticlePools::ResetSystemSlot(uint32_t index)
{
    ParticleSystem* system = mParticleSystemPool.RecordAt(index);
    if (system == nullptr)
        return;
    system->Die();
    Tavo::IdPool<ParticleSystem>::ResetSlot(*system);
}

void ParticlePools::Empty()
{
    for (uint32_t i = 0; i < mParticleSystemPool.HighWater(); ++i)
    {
        if (!mParticleSystemPool.IsLiveSlot(i))
            continue;
        ResetSystemSlot(i);
        mParticleSystemPool.Free(mParticleSystemPool.RecordAt(i));
    }
    mParticleSystemPool.FreeAll();
    // Emitters no system lists any more.
    for (ParticleEmitter& emitter : mEmitterPool)
    {
        emitter.mParticleList.Clear();
        mEmitterPool.Free(&emitter);
    }
    mEmitterPool.FreeAll();
    mParticlePool.FreeAll();
    mParticleListNodePool.ReleaseBlocks();
    mEmitterListNodePool.ReleaseBlocks();
}

void ParticlePools::FreeAll()
{
    Empty();
    mParticleSystemPool.Release();
    mEmitterPool.Release();
    mParticlePool.Release();
    mShakeCache.reset();
}
