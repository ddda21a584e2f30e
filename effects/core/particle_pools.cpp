/*
 * Builds and tears down the records that effects are made of. Systems, emitters and particles sit
 * in three pools of fixed capacity and are linked by ids, while the list nodes holding those ids
 * come from two block pools. A new system first gets its pointer back to the pools and then starts
 * its emitters, whose first update already spawns through that pointer. Teardown goes from systems
 * to leftover emitters and particles and ends with the node blocks. Init has to run before the
 * first allocation.
 */
#include "effects/core/particle_pools.h"

#include <algorithm>

#include "effects/core/effect_definitions.h"
#include "effects/core/effect_system.h"
#include "effects/core/effects_host.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/log.h"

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
    // Die needs mHolder and the emitter list, which ResetSlot wipes, so the two calls cannot be
    // swapped.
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
    // The nodes live inside these blocks, so the lists have to be cleared before the blocks go.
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

ParticleSystem* ParticlePools::AllocParticleSystem(int32_t particleType, ParticleDefinition* definition, float x,
                                                   float y, int32_t renderOrder)
{
    if (mParticleSystemPool.LiveCount() >= mParticleSystemPool.Capacity())
    {
        LogFormatted("Too many particle systems");
        return nullptr;
    }
    const int32_t emitterCount = definition != nullptr ? std::max(definition->mEmitterDefs.mCount, 0) : 0;
    // Cross-fade emitters count here although the loop below skips them, so the check errs towards
    // refusing: with 1020 live emitters a definition of 5 fails.
    if (mEmitterPool.Capacity() - mEmitterPool.LiveCount() < static_cast<uint32_t>(emitterCount))
    {
        LogFormatted("Too many particle emitters");
        return nullptr;
    }
    ParticleSystem* system = mParticleSystemPool.Alloc();
    if (system == nullptr)
        return nullptr;
    system->mParticleType = particleType;
    system->mDefinition = definition;
    system->mHolder = this;
    system->mRenderOrder = renderOrder;
    system->mEmitterList.mPool = &mEmitterListNodePool;
    for (int32_t i = 0; i < emitterCount; ++i)
    {
        EmitterDefinition* emitterDefinition = &definition->mEmitterDefs.mItems[i];
        // An emitter with a cross-fade duration is a fade target; UpdateParticle makes one when a
        // particle expires into it.
        if (emitterDefinition->mCrossFadeDuration.IsSet())
            continue;
        // This system is already counted, so 900 others bring the count to 901 and trip the limit.
        // Die also frees the emitters started earlier in this loop.
        if (HasFlag(emitterDefinition->mParticleFlags, ParticleFlag::DieIfOverloaded) &&
            (mParticleSystemPool.LiveCount() > kOverloadedCount || mEmitterPool.LiveCount() > kOverloadedCount ||
             mParticlePool.LiveCount() > kOverloadedCount))
        {
            system->Die();
            break;
        }
        ParticleEmitter* emitter = mEmitterPool.Alloc();
        if (emitter == nullptr)
            break;
        emitter->Init(x, y, system, emitterDefinition);
        system->mEmitterList.PushBack(mEmitterPool.IdOf(emitter));
    }
    return system;
}

void ParticlePools::LogTooManyParticles(const char* emitterName)
{
    const uint32_t now = GetEffectsHost().GetTicks();
    // Unsigned subtraction stays right when the clock wraps: from 4294967000 to 500 is 796 ticks,
    // still muted.
    if (mLoggedTooManyParticles && now - mTooManyParticlesTicks < 1000)
        return;
    mLoggedTooManyParticles = true;
    mTooManyParticlesTicks = now;
    LogWithCString("Too many particles '{}'", emitterName != nullptr ? emitterName : "");
}

ParticleSystem* CreateParticleSystem(int32_t particleType, float x, float y, int32_t renderOrder)
{
    if (particleType < 0 || particleType >= NUM_PARTICLES)
    {
        LogFormatted("Unknown particle type {}", particleType);
        return nullptr;
    }
    if (g_effectSystem == nullptr || !g_effectSystem->mParticleHolder)
        return nullptr;
    return g_effectSystem->mParticleHolder->AllocParticleSystem(particleType, &g_particleDefinitions[particleType], x,
                                                                y, renderOrder);
}
