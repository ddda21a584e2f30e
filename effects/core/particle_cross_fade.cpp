#include <algorithm>

#include "effects/core/effect_definitions.h"
#include "effects/core/particle_math.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "framework/util/log.h"
#include "framework/util/random.h"

bool ParticleEmitter::CrossFade(Particle* particle, ParticleEmitter* target)
{
    if (particle->mCrossFadeDuration > 0)
    {
        LogFormatted("We don't support cross fading more than one at a time");
        return false;
    }
    if (target->mDefinition == nullptr || !target->mDefinition->mCrossFadeDuration.IsSet())
    {
        LogFormatted("Can't cross fade to emitter that doesn't have CrossFadeDuration");
        return false;
    }
    Particle* replacement = target->SpawnParticle(0, 1);
    if (replacement == nullptr)
        return false;
    int32_t duration = mEmitterCrossFadeCountDown;
    if (duration <= 0)
    {
        // Always 0, but drawn all the same: recordings replay the generator's sequence.
        const float random = static_cast<float>(gRandom.NextRange(1));
        duration = std::max(TrackValueToInt(target->mDefinition->mCrossFadeDuration.Evaluate(mSystemTime, random)), 1);
    }
    particle->mCrossFadeDuration = duration;
    if (!target->mDefinition->mParticleDuration.IsSet())
        replacement->mDuration = duration;
    replacement->mCrossFadeParticleId = mSystem->mHolder->mParticlePool.IdOf(particle);
    return true;
}

void ParticleSystem::CrossFade(const char* emitterName)
{
    if (mHolder == nullptr)
        return;
    EmitterDefinition* fadeDefinition = FindEmitterDefinition(this, emitterName);
    if (fadeDefinition == nullptr)
    {
        LogWithCString("Can't find cross fade emitter: {}", emitterName != nullptr ? emitterName : "");
        return;
    }
    if (!fadeDefinition->mCrossFadeDuration.IsSet())
    {
        LogWithCString("Can't cross fade without duration set: {}", emitterName);
        return;
    }
    Tavo::IdPool<ParticleEmitter>& emitters = mHolder->mEmitterPool;
    if (emitters.Capacity() < emitters.LiveCount() + static_cast<uint32_t>(mEmitterList.mSize))
    {
        LogFormatted("Too many emitters to cross fade");
        Die();
        return;
    }
    // Emitters appended during the walk are visited too; the node of an appended emitter stays
    // valid, so the walk takes each next node after the current one is done.
    for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = node->mNext)
    {
        ParticleEmitter* emitter = FindEmitter(node->mId);
        if (emitter == nullptr || emitter->mDefinition == fadeDefinition)
            continue;
        ParticleEmitter* target = emitters.Alloc();
        if (target == nullptr)
            return;
        target->Init(emitter->mPosX, emitter->mPosY, this, fadeDefinition);
        mEmitterList.PushBack(emitters.IdOf(target));
        if (emitter->mEmitterCrossFadeCountDown > 0)
        {
            LogFormatted("We don't support cross fading emitters more than one at a time");
            continue;
        }
        const float random = RandomFloat(1);
        const int32_t duration =
            std::max(TrackValueToInt(fadeDefinition->mCrossFadeDuration.Evaluate(emitter->mSystemTime, random)), 1);
        emitter->mEmitterCrossFadeCountDown = duration;
        emitter->mCrossFadeEmitterId = emitters.IdOf(target);
        if (!fadeDefinition->mSystemDuration.IsSet())
            target->mSystemDuration = duration;
        for (IdListNode* particleNode = emitter->mParticleList.mHead; particleNode != nullptr;
             particleNode = particleNode->mNext)
            if (Particle* particle = emitter->FindParticle(particleNode->mId))
                emitter->CrossFade(particle, target);
    }
}
