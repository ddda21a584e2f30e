/*
 * Applies operations to a whole particle system by walking its emitter list and looking each id up
 * in the holder's pools. An id that no longer resolves is passed over, so a list may outlive some
 * of its records. Die works downwards, from particles to emitters to the system's own list, and
 * leaves the record marked dead. The pool specialisations at the end define what a blank record
 * holds and what a slot gives back on release.
 */
#include "effects/core/particle_system.h"

#include <cmath>

#include "effects/core/effect_definitions.h"
#include "effects/core/particle_math.h"
#include "effects/core/particle_pools.h"

namespace
{
// Frees an emitter's particles and returns its particle-list nodes; partners are left alone, since
// every emitter of the system goes with it.
void FreeEmitterParticles(ParticlePools* holder, ParticleEmitter& emitter)
{
    if (holder != nullptr)
    {
        for (IdListNode* node = emitter.mParticleList.mHead; node != nullptr; node = node->mNext)
            holder->mParticlePool.Free(holder->mParticlePool.Find(node->mId));
    }
    // Cleared only after the walk, which still reads mNext from these nodes. Without a holder the
    // nodes are all there is to return.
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
            // The particles are reached through the emitter's own list, so they go before its
            // record does.
            FreeEmitterParticles(mHolder, *emitter);
            mHolder->mEmitterPool.Free(emitter);
        }
    }
    // With the list empty a second Die frees nothing, so killing a system twice does no harm.
    mEmitterList.Clear();
    mDead = true;
}

ParticleEmitter* ParticleSystem::FindEmitter(uint32_t id) const
{
    return mHolder != nullptr && id != 0 ? mHolder->mEmitterPool.Find(id) : nullptr;
}

void ParticleSystem::Draw(Tavo::Graphics* g)
{
    for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = node->mNext)
        if (ParticleEmitter* emitter = FindEmitter(node->mId))
            emitter->Draw(g);
}

void ParticleSystem::SetPosition(float x, float y)
{
    for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = node->mNext)
    {
        ParticleEmitter* emitter = FindEmitter(node->mId);
        if (emitter == nullptr)
            continue;
        // The shift is measured per emitter, since SystemPosition fields may have moved them
        // apart. An emitter at (10, 20) sent to (13, 20) adds 3 to the x of its particles.
        const float dx = x - emitter->mPosX;
        const float dy = y - emitter->mPosY;
        if (std::fabs(dx) < kFloatEpsilon && std::fabs(dy) < kFloatEpsilon)
            continue;
        emitter->mPosX = x;
        emitter->mPosY = y;
        // The emitter itself has moved by now: old particles stay behind and new ones start at the
        // new place.
        if (emitter->mDefinition != nullptr &&
            HasFlag(emitter->mDefinition->mParticleFlags, ParticleFlag::ParticlesDontFollow))
            continue;
        for (IdListNode* particleNode = emitter->mParticleList.mHead; particleNode != nullptr;
             particleNode = particleNode->mNext)
        {
            if (Particle* particle = emitter->FindParticle(particleNode->mId))
            {
                particle->mPosX += dx;
                particle->mPosY += dy;
            }
        }
    }
}

void ParticleSystem::OverrideImage(Tavo::Image* image)
{
    for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = node->mNext)
        if (ParticleEmitter* emitter = FindEmitter(node->mId))
            emitter->mImageOverride = image;
}

void ParticleSystem::SetColor(const Tavo::Color& color)
{
    for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = node->mNext)
    {
        ParticleEmitter* emitter = FindEmitter(node->mId);
        if (emitter == nullptr || emitter->mDefinition == nullptr)
            continue;
        const char* name = emitter->mDefinition->mName;
        if (name == nullptr || name[0] == '\0')
            emitter->mColorOverride = color;
    }
}

void ParticleSystem::PropagateColor(const Tavo::Color& color, bool additiveOverlay)
{
    for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = node->mNext)
    {
        if (ParticleEmitter* emitter = FindEmitter(node->mId))
        {
            emitter->mColorOverride = color;
            emitter->mExtraAdditiveDrawOverride = additiveOverlay;
        }
    }
}

void ParticleSystem::SetScale(float scale)
{
    for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = node->mNext)
        if (ParticleEmitter* emitter = FindEmitter(node->mId))
            emitter->mScaleOverride = scale;
}

Particle* ParticleEmitter::FindParticle(uint32_t id) const
{
    // Id 0 means no particle, so a caller can pass an unset mCrossFadeParticleId without checking
    // it.
    if (id == 0 || mSystem == nullptr || mSystem->mHolder == nullptr)
        return nullptr;
    return mSystem->mHolder->mParticlePool.Find(id);
}

bool ParticleEmitter::KeepsSystemAlive() const
{
    if (!mDead)
        return true;
    return mDefinition != nullptr && mDefinition->mCrossFadeDuration.IsSet() && mParticleList.mSize > 0;
}

namespace Tavo
{
// Type 0 is a valid index into the definition table, so a zeroed type would not read as free.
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

// Init does not set the cross-fade id or countdown, so a new emitter relies on the zeros left
// here.
template <>
void IdPool<ParticleEmitter>::ResetSlot(ParticleEmitter& record)
{
    ZeroRecord(record);
    record.mColorOverride = Color(0, 0, 0, 255);
}

// Returns nodes only; the particles they name have to be freed beforehand, as Die does.
template <>
void IdPool<ParticleEmitter>::ReleaseSlot(ParticleEmitter& record)
{
    record.mParticleList.Clear();
}
} // namespace Tavo
