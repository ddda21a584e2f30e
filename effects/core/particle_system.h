#pragma once

#include <cstdint>

#include "effects/core/id_list.h"
#include "framework/graphics/color.h"
#include "framework/util/id_pool.h"

namespace Tavo
{
class Graphics;
class Image;
} // namespace Tavo

struct ParticleDefinition;
struct EmitterDefinition;
struct ParticleField;
struct ParticleRenderParams;
struct ParticleEmitter;
struct Particle;
class ParticlePools;
struct TriangleBatch;

// Records link each other by ids that are looked up every time; a stale id finds nothing and counts
// as gone. All of it runs on the main thread.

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

    // One update of every emitter (nothing while held); the system is dead once no emitter keeps
    // it alive. Dead emitters made as cross-fade targets are freed and unlisted, so that a looping
    // system does not keep one per faded particle.
    void Update();
    // Frees every emitter and its particles at once (their slots and list nodes go back to the
    // pools), empties the emitter list and marks the system dead; the record itself waits for the
    // effect system's deferred frees.
    void Die();
    // Draws every emitter in list order.
    void Draw(Tavo::Graphics* g);
    // Moves every emitter; live particles move with it unless the emitter's definition has
    // ParticlesDontFollow. A move below the float epsilon moves nothing.
    void SetPosition(float x, float y);
    void OverrideImage(Tavo::Image* image);
    // Tints the emitters whose definition has no name; named emitters keep their colour.
    void SetColor(const Tavo::Color& color);
    // Every emitter takes the colour and the additive overlay flag.
    void PropagateColor(const Tavo::Color& color, bool additiveOverlay);
    // Every emitter's scale.
    void SetScale(float scale);
    // Replaces every emitter by one of the emitter definition of that name through cross-fades;
    // problems are logged and change nothing (a pool too full to take the new emitters kills the
    // system).
    void CrossFade(const char* emitterName);
    // The emitter of the id when it belongs to these pools.
    ParticleEmitter* FindEmitter(uint32_t id) const;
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

    // Sets the emitter up at (x, y) for its system and definition, then runs its first update.
    void Init(float x, float y, ParticleSystem* system, EmitterDefinition* definition);
    void Update();
    // The index-th of count particles spawned together; null when the particle pool is full.
    Particle* SpawnParticle(int32_t index, int32_t count);
    // False when the particle is to be removed.
    bool UpdateParticle(Particle* particle);
    void ApplyField(Particle* particle, const ParticleField* field, float particleTime, int32_t fieldIndex);
    // Deletes the particle's cross-fade partner first, then the particle.
    void DeleteParticle(Particle* particle);
    // Starts replacing the particle by a new particle of the target; false (with a log line) when
    // it cannot.
    bool CrossFade(Particle* particle, ParticleEmitter* target);
    // All particles, newest first, so that the oldest end on top. Nothing for SoftwareOnly.
    void Draw(Tavo::Graphics* g);
    void DrawParticle(Tavo::Graphics* g, Particle* particle, TriangleBatch& batch);
    // The particle of the id when it belongs to these pools.
    Particle* FindParticle(uint32_t id) const;
    // Alive for its system: not dead, or a cross-fade target that still has particles.
    bool KeepsSystemAlive() const;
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

    // The render values from the system and particle tracks, blended with the cross-fade partner's
    // while the partner still exists; always true.
    bool GetRenderParams(ParticleRenderParams& params) const;
};

// What a particle is drawn with; a value counts in a cross-fade blend only where it is given.
struct ParticleRenderParams
{
    bool mRedIsSet;
    bool mGreenIsSet;
    bool mBlueIsSet;
    bool mAlphaIsSet;
    bool mScaleIsSet;
    bool mStretchIsSet;
    bool mRotationIsSet;
    bool mPositionIsSet;
    // 0..255 scale.
    float mRed;
    float mGreen;
    float mBlue;
    float mAlpha;
    float mScale;
    float mStretch;
    // Radians.
    float mRotation;
    float mPosX;
    float mPosY;
};

// The emitter definition of the system's definition whose name equals the name ignoring ASCII case.
EmitterDefinition* FindEmitterDefinition(const ParticleSystem* system, const char* name);

// The image, colour and render values of one particle drawn through its emitter's definition;
// `particle` supplies the image, frame and clip values.
void DrawParticleImage(Tavo::Graphics* g, Particle* particle, const Tavo::Color& color,
                       const ParticleRenderParams& params, TriangleBatch& batch);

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
