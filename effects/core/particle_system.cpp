#include "effects/core/particle_system.h"

#include "effects/core/particle_pools.h"

namespace
{
// Frees an emitter's particles and returns its particle-list nodes.
void FreeEmitterParticles(ParticlePools* holder, ParticleEmitter& emitter)
{
    if (holder != nullptr)
    {
        for (IdListNode* node = emitter.mParticleList.mHead; node != nullptr; node = node->mNext)
            holder->mParticlePool.Free(holder->mParticlePool.Find(node->mId));
    }
    emitter.mParticleList.Clear();
}
} // namespace

void ParticleSystem::Die()
{
    if (mHolder != nullptr)
    {
        for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = node->mNext)
        {
            ParticleEmitter* emitter = mHolder->mEmitterPool.Find(node->mId);
            if (emitter == nullptr)
                continue;
            FreeEmitterParticles(mHolder, *emitter);
            mHolder->mEmitterPool.Free(emitter);
        }
    }
    mEmitterList.Clear();
    mDead = true;
}

namespace Tavo
{
template <>
void IdPool<ParticleSystem>::ResetSlot(ParticleSystem& record)
{
    ZeroRecord(record);
    record.mParticleType = -1;
}

template <>
void IdPool<ParticleSystem>::ReleaseSlot(ParticleSystem& record)
{
    record.Die();
}

template <>
void IdPool<ParticleEmitter>::ResetSlot(ParticleEmitter& record)
{
    ZeroRecord(record);
    record.mColorOverride = Color(0, 0, 0, 255);
}

template <>
void IdPool<ParticleEmitter>::ReleaseSlot(ParticleEmitter& record)
{
    record.mParticleList.Clear();
}
} // namespace Tavo
