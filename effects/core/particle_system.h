#pragma once

#include <cstdint>

#include "effects/core/id_list.h"
#include "framework/graphics/color.h"
#include "framework/util/id_pool.h"

namespace Tavo
{
class Image;
} // namespace Tavo

struct ParticleDefinition;
struct EmitterDefinition;
class ParticlePools;

// One instance of a particle definition: the ids of its emitters, one per emitter definition.
struct ParticleSystem
{
    int32_t mParticleType;
    ParticleDefinition* mDefinition;
    ParticlePools* mHolder;
    IdList mEmitterList;
    bool mDead;
    // Set while an attachment carries the system: the effect system's update passes it over.
    bool mAttached;
    int32_t mRenderOrder;
    // While set, the update does nothing.
    bool mHeld;

    // One update of every emitter.
    void Update();
    // Frees every emitter and its particles at once (their slots and list nodes go back to the
    // pools), empties the emitter list and marks the system dead; the record itself waits for the
    // effect system's deferred frees.
    void Die();
};

struct ParticleEmitter
{
    EmitterDefinition* mDefinition;
    ParticleSystem* mSystem;
    IdList mParticleList;
    float mSpawnAccum;
    float mPosX;
    float mPosY;
    int32_t mParticlesSpawned;
    int32_t mSystemAge;
    int32_t mSystemDuration;
    float mSystemTime;
    float mPrevSystemTime;
    bool mDead;
    Tavo::Color mColorOverride;
    bool mExtraAdditiveDrawOverride;
    float mScaleOverride;
    Tavo::Image* mImageOverride;
    uint32_t mCrossFadeEmitterId;
    int32_t mEmitterCrossFadeCountDown;
    int32_t mFrameOverride;
    float mTrackInterp[10];
    float mSystemFieldInterp[4][2];
};

struct Particle
{
    ParticleEmitter* mEmitter;
    int32_t mDuration;
    int32_t mAge;
    float mTime;
    float mPrevTime;
    float mAnimTime;
    float mVelX;
    float mVelY;
    float mPosX;
    float mPosY;
    int32_t mImageFrame;
    float mSpinAngle;
    float mSpinVelocity;
    uint32_t mCrossFadeParticleId;
    int32_t mCrossFadeDuration;
    float mParticleInterp[16];
    float mFieldInterp[4][2];
};

// The shake field's numbers for one particle slot, drawn once under a seed and kept.
struct ShakeCacheEntry
{
    uint32_t mSeed;
    uint32_t mValue1;
    uint32_t mValue2;
    bool mValid;
};

static_assert(sizeof(ParticleSystem) == 72);
static_assert(sizeof(ParticleEmitter) == 208);
static_assert(sizeof(Particle) == 160);
static_assert(sizeof(ShakeCacheEntry) == 16);

namespace Tavo
{
// A free system slot plays no type (-1).
template <>
void IdPool<ParticleSystem>::ResetSlot(ParticleSystem& record);
// Kills the system and returns its emitter-list nodes.
template <>
void IdPool<ParticleSystem>::ReleaseSlot(ParticleSystem& record);
// A free emitter is zero with an opaque black colour.
template <>
void IdPool<ParticleEmitter>::ResetSlot(ParticleEmitter& record);
// Returns the particle-list nodes.
template <>
void IdPool<ParticleEmitter>::ReleaseSlot(ParticleEmitter& record);
} // namespace Tavo
