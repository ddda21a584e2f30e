/*
 * Advances particle effects by one step at a time. A system walks its emitters; each live emitter
 * ages, moves, updates the particles it has, and then spawns new ones, which take their first step
 * inside SpawnParticle. Values come from tracks evaluated at a life fraction together with a
 * random number kept in the record, so a particle follows the same curve through its life. A
 * particle that expires may fade into a new emitter, and cross-fade partners, linked by id, are
 * deleted together.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/core/effect_definitions.h"
#include "effects/core/particle_math.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "framework/util/strings.h"

namespace
{
// Scales track rates to a single update: a launch speed of 150 moves a particle 1.5 units per
// update.
constexpr float kPerUpdate = 0.01f;
constexpr float kDegreesToRadians = kPi / 180.0f;

// The first two values of the linear congruential generator seeded with the seed.
void ShakeValues(uint32_t seed, uint32_t& first, uint32_t& second)
{
    // Each value is bits 16 to 30 of the state, so 0 to 32767, and the arithmetic wraps at 32
    // bits. Seed 0 gives 38 and then 7719.
    uint32_t state = seed;
    state = state * 214013u + 2531011u;
    first = (state >> 16) & 0x7FFF;
    state = state * 214013u + 2531011u;
    second = (state >> 16) & 0x7FFF;
}

float ShakeOffset(float amplitude, uint32_t value)
{
    // Maps 0 to -amplitude and 32767 to +amplitude.
    return amplitude * (2.0f * static_cast<float>(value) / 32767.0f - 1.0f);
}

int32_t ActiveLimit(const FloatTrack& track, float time, float random)
{
    // The active limits treat a negative result as no limit. NaN becomes 0, which is a real limit.
    return TrackValueToInt(track.Evaluate(time, random));
}

// Walks the particles from the head (newest first) and deletes, with its partner, each one for
// which remove is true; nodes of vanished particles are dropped. The partner lives in another
// emitter except in a definition that fades into itself, so the walk steps over its node too.
template <typename Remove>
void SweepParticles(ParticleEmitter& emitter, Remove remove)
{
    IdListNode* next = nullptr;
    for (IdListNode* node = emitter.mParticleList.mHead; node != nullptr; node = next)
    {
        // Read before the node can be removed, since a removed node must not be followed.
        next = node->mNext;
        Particle* particle = emitter.FindParticle(node->mId);
        if (particle == nullptr)
        {
            emitter.mParticleList.Remove(node);
            continue;
        }
        if (!remove(particle))
            continue;
        if (Particle* partner = emitter.FindParticle(particle->mCrossFadeParticleId))
        {
            // Deleting the partner also removes its node. If ids 9, 8, 7 are listed and 9 fades
            // into 8, the walk has to go on at 7.
            if (next != nullptr && next->mId == particle->mCrossFadeParticleId)
                next = next->mNext;
            particle->mCrossFadeParticleId = 0;
            partner->mEmitter->DeleteParticle(partner);
        }
        emitter.mParticleList.Remove(node);
        emitter.mSystem->mHolder->mParticlePool.Free(particle);
    }
}
} // namespace

EmitterDefinition* FindEmitterDefinition(const ParticleSystem* system, const char* name)
{
    if (system == nullptr || system->mDefinition == nullptr || name == nullptr)
        return nullptr;
    DefinitionArray<EmitterDefinition>& emitters = system->mDefinition->mEmitterDefs;
    for (int32_t i = 0; i < emitters.mCount; ++i)
    {
        const char* candidate = emitters.mItems[i].mName;
        // When two names differ only in case, the first definition in the array wins.
        if (candidate != nullptr && Tavo::EqualsIgnoringCase(candidate, name))
            return &emitters.mItems[i];
    }
    return nullptr;
}

void ParticleSystem::Update()
{
    // Returning before the walk leaves ages and mDead as they are, so a held system neither
    // advances nor ends here.
    if (mHeld)
        return;
    bool alive = false;
    IdListNode* next = nullptr;
    // Cross-fades may append emitters during the walk; they are visited too.
    for (IdListNode* node = mEmitterList.mHead; node != nullptr; node = next)
    {
        ParticleEmitter* emitter = FindEmitter(node->mId);
        if (emitter == nullptr)
        {
            next = node->mNext;
            continue;
        }
        if (!emitter->mDead)
            emitter->Update();
        // Read after the update, not before: an update of the last emitter may append one, and an
        // earlier read would have given null and ended the walk.
        next = node->mNext;
        // A dead emitter made as a cross-fade target would otherwise stay listed: a looping system
        // fading every particle out makes one per particle and would use up the shared pool.
        if (emitter->mDead && emitter->mParticleList.mSize == 0 && emitter->mDefinition != nullptr &&
            emitter->mDefinition->mCrossFadeDuration.IsSet())
        {
            mEmitterList.Remove(node);
            mHolder->mEmitterPool.Free(emitter);
            continue;
        }
        if (emitter->KeepsSystemAlive())
            alive = true;
    }
    // An empty list also ends here, since nothing in it set alive.
    if (!alive)
        mDead = true;
}

void ParticleEmitter::Init(float x, float y, ParticleSystem* system, EmitterDefinition* definition)
{
    mSpawnAccum = 0;
    mParticlesSpawned = 0;
    mDead = false;
    // -1 means that there is no earlier time, so the first update applies a position field's full
    // value instead of a difference.
    mSystemTime = -1;
    mPrevSystemTime = -1;
    // Update increments before it uses the age, so the first update runs at age 0.
    mSystemAge = -1;
    mFrameOverride = -1;
    mPosX = x;
    mPosY = y;
    mColorOverride = Tavo::kColorWhite;
    mScaleOverride = 1.0f;
    mExtraAdditiveDrawOverride = false;
    mImageOverride = nullptr;
    mSystemDuration = 0;
    mDefinition = definition;
    mSystem = system;
    // Has to be set before the Update below, which may push particles onto the list.
    mParticleList.mPool = system != nullptr && system->mHolder != nullptr ? &system->mHolder->mParticleListNodePool
                                                                          : nullptr;
    if (definition == nullptr)
    {
        mDead = true;
        return;
    }

    float duration = 0;
    if (definition->mSystemDuration.IsSet())
    {
        const float r = RandomFloat(1);
        duration = definition->mSystemDuration.Evaluate(0, r);
    }
    else
    {
        // Without a system duration the emitter lasts as long as a particle whose random number is
        // 1.
        duration = definition->mParticleDuration.Evaluate(0, 1);
    }
    // At least one update, also for a zero, negative or NaN duration: 0.4 truncates to 0 and is
    // raised to 1.
    mSystemDuration = std::max(TrackValueToInt(duration), 1);

    for (int32_t i = 0; i < definition->mSystemFields.mCount; ++i)
    {
        const float first = RandomFloat(1);
        const float second = RandomFloat(1);
        // Only four fields have room for their numbers; later ones still draw two, and are
        // evaluated with 0.
        if (i < 4)
        {
            mSystemFieldInterp[i][0] = first;
            mSystemFieldInterp[i][1] = second;
        }
    }
    for (float& random : mTrackInterp)
        random = RandomFloat(1);

    // The first step runs at creation, so an emitter can have particles before its system is next
    // updated.
    Update();
}

void ParticleEmitter::Update()
{
    if (mDead)
        return;
    if (mDefinition == nullptr || mSystem == nullptr || mSystem->mHolder == nullptr)
    {
        mDead = true;
        return;
    }
    const EmitterDefinition& definition = *mDefinition;
    bool dying = false;

    ++mSystemAge;
    // A duration of 3 gives ages 0, 1 and 2, with fractions 0, 0.5 and 1. The fourth update either
    // wraps to 0 or stays at 2 and starts dying. Because the age is set back to 2, the following
    // updates reach this branch again.
    if (mSystemAge >= mSystemDuration)
    {
        if (HasFlag(definition.mParticleFlags, ParticleFlag::SystemLoops))
        {
            mSystemAge = 0;
        }
        else
        {
            mSystemAge = mSystemDuration - 1;
            dying = true;
        }
    }

    // A target with no countdown left means the fade is over, in this update and every later one,
    // so that the emitter goes on dying until its held particles are gone.
    if (mEmitterCrossFadeCountDown > 0)
        --mEmitterCrossFadeCountDown;
    if (mEmitterCrossFadeCountDown == 0 && mCrossFadeEmitterId != 0)
        dying = true;

    ParticleEmitter* target = nullptr;
    if (mCrossFadeEmitterId != 0)
    {
        target = mSystem->FindEmitter(mCrossFadeEmitterId);
        if (target == nullptr || target->mDead)
        {
            // A lost target ends the fade, and spawning below falls back to this emitter's own
            // tracks.
            target = nullptr;
            dying = true;
        }
    }

    const float time = LifeFraction(mSystemAge, mSystemDuration);
    mSystemTime = time;

    for (int32_t i = 0; i < definition.mSystemFields.mCount; ++i)
    {
        const ParticleField& field = definition.mSystemFields.mItems[i];
        if (field.mFieldType != static_cast<int32_t>(ParticleFieldType::SystemPosition))
            continue;
        const float r1 = i < 4 ? mSystemFieldInterp[i][0] : 0.0f;
        const float r2 = i < 4 ? mSystemFieldInterp[i][1] : 0.0f;
        float previousX = 0;
        float previousY = 0;
        if (mPrevSystemTime >= 0)
        {
            previousX = field.mX.Evaluate(mPrevSystemTime, r1);
            previousY = field.mY.Evaluate(mPrevSystemTime, r2);
        }
        // The field gives an offset, not a speed, so only its change is added: 10 before and 14
        // now moves the emitter by 4. That keeps moves made by SetPosition, and on a loop the step
        // from the last offset to the first takes the emitter back.
        mPosX += field.mX.Evaluate(time, r1) - previousX;
        mPosY += field.mY.Evaluate(time, r2) - previousY;
    }

    // Runs before spawning, because a new particle already takes its first step in SpawnParticle
    // and would otherwise be updated twice.
    SweepParticles(*this, [this](Particle* particle) { return !UpdateParticle(particle); });

    // Spawning follows the target's tracks while this emitter fades into it.
    const ParticleEmitter& source = target != nullptr ? *target : *this;
    const EmitterDefinition& spawnDefinition = *source.mDefinition;
    const float spawnTime = source.mSystemTime;
    // The fraction that makes no whole particle is carried over. A rate of 150 adds 1.5 per
    // update: the first spawns 1 and keeps 0.5, the second reaches 2.0 and spawns 2.
    float accumulated = spawnDefinition.mSpawnRate.Evaluate(spawnTime, source.mTrackInterp[0]) * kPerUpdate + mSpawnAccum;
    if (!std::isfinite(accumulated))
        accumulated = std::isnan(accumulated) ? 0.0f : accumulated;
    int64_t count = TrackValueToInt(accumulated);
    // An infinite sum has no remainder to carry; kept as it is, it would stay infinite in the
    // following updates.
    mSpawnAccum = std::isfinite(accumulated) ? accumulated - static_cast<float>(count) : 0.0f;
    const int64_t live = mParticleList.mSize;
    const int32_t minActive = ActiveLimit(spawnDefinition.mSpawnMinActive, spawnTime, source.mTrackInterp[1]);
    // The minimum raises the count and the maximum then caps it, so the maximum wins. With 3 live,
    // a minimum of 5 asks for 2 and a maximum of 4 cuts that to 1. Too many live particles give a
    // negative count, which becomes 0 below; none are removed for it.
    if (minActive >= 0)
        count = std::max<int64_t>(count, minActive - live);
    const int32_t maxActive = ActiveLimit(spawnDefinition.mSpawnMaxActive, spawnTime, source.mTrackInterp[2]);
    if (maxActive >= 0)
        count = std::min<int64_t>(count, maxActive - live);
    if (spawnDefinition.mSpawnMaxLaunched.IsSet())
    {
        const int32_t maxLaunched = ActiveLimit(spawnDefinition.mSpawnMaxLaunched, spawnTime, source.mTrackInterp[3]);
        // Counts this emitter's launches over its whole life, as a loop does not reset
        // mParticlesSpawned. The limit itself may come from the target's track.
        count = std::min<int64_t>(count, static_cast<int64_t>(maxLaunched) - mParticlesSpawned);
    }
    const auto spawnCount = static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX));
    for (int32_t j = 0; j < spawnCount; ++j)
    {
        Particle* particle = SpawnParticle(j, spawnCount);
        // A full pool refuses the rest of the step as well.
        if (particle == nullptr)
            break;
        if (target != nullptr)
            CrossFade(particle, target);
    }

    if (dying)
    {
        // Particles outside a cross-fade go at once, including those spawned just above. Fading
        // ones keep the emitter alive until a later update finds the list empty.
        SweepParticles(*this, [](Particle* particle) { return particle->mCrossFadeDuration <= 0; });
        if (mParticleList.mSize == 0)
        {
            mDead = true;
            return;
        }
    }

    // Stored last, so that the system fields above still see the time of the update before.
    mPrevSystemTime = time;
}

Particle* ParticleEmitter::SpawnParticle(int32_t index, int32_t count)
{
    ParticlePools* holder = mSystem->mHolder;
    Tavo::IdPool<Particle>& pool = holder->mParticlePool;
    if (pool.LiveCount() >= pool.Capacity())
    {
        holder->LogTooManyParticles(mDefinition->mName);
        return nullptr;
    }
    Particle* particle = pool.Alloc();
    if (particle == nullptr)
        return nullptr;
    const EmitterDefinition& definition = *mDefinition;
    // Set before the first UpdateParticle; partners are later deleted through this pointer, since
    // only their own emitter's list holds their node.
    particle->mEmitter = this;

    for (int32_t i = 0; i < definition.mParticleFields.mCount; ++i)
    {
        const float first = RandomFloat(1);
        const float second = RandomFloat(1);
        if (i < 4)
        {
            particle->mFieldInterp[i][0] = first;
            particle->mFieldInterp[i][1] = second;
        }
    }
    for (float& random : particle->mParticleInterp)
        random = RandomFloat(1);
    const float randomDuration = RandomFloat(1);
    const float randomSpeed = RandomFloat(1);
    const float randomOffsetX = RandomFloat(1);
    const float randomOffsetY = RandomFloat(1);

    // The particle's values follow this emitter's definition and time, even when a fade target's
    // tracks decided how many to spawn.
    const float time = mSystemTime;
    // The minimum of 1 keeps the random start age below from asking for a number out of an empty
    // range.
    particle->mDuration = std::max(TrackValueToInt(definition.mParticleDuration.Evaluate(time, randomDuration)), 1);
    particle->mAge = 0;
    particle->mTime = -1;
    particle->mPrevTime = -1;
    if (HasFlag(definition.mParticleFlags, ParticleFlag::RandomStartTime))
        particle->mAge = static_cast<int32_t>(gRandom.NextRange(static_cast<uint32_t>(particle->mDuration)));

    const float speed = definition.mLaunchSpeed.Evaluate(time, randomSpeed) * kPerUpdate;
    const float randomAngle = RandomFloat(1);
    float angle = 0;
    const auto emitterType = static_cast<EmitterType>(definition.mEmitterType);
    if (emitterType == EmitterType::CirclePath)
    {
        // The path value is a fraction of a full turn: 0.25 puts the particle a quarter of the way
        // round, and the launch angle is added to that.
        angle = 2 * kPi * definition.mEmitterPath.Evaluate(time, mTrackInterp[4]) +
                definition.mLaunchAngle.Evaluate(time, randomAngle) * kDegreesToRadians;
    }
    else if (emitterType == EmitterType::CircleEvenSpacing)
    {
        // Spreads the particles of one step over the circle: four of them get 0, 90, 180 and 270
        // degrees on top of the launch angle.
        angle = definition.mLaunchAngle.Evaluate(time, randomAngle) * kDegreesToRadians +
                2 * kPi * static_cast<float>(index) / static_cast<float>(std::max(count, 1));
    }
    else
    {
        const FloatTrack& launchAngle = definition.mLaunchAngle;
        // A track without nodes, or with a single node of 0 to 0, means any direction. A constant
        // launch angle of 0 therefore cannot be written as one zero node.
        const bool noAngle = launchAngle.mNodeCount == 0 ||
                             (launchAngle.mNodeCount == 1 && launchAngle.mNodes[0].mLowValue == 0 &&
                              launchAngle.mNodes[0].mHighValue == 0);
        if (noAngle)
            angle = RandomFloat(2 * kPi);
        else
            angle = launchAngle.Evaluate(time, randomAngle) * kDegreesToRadians;
    }

    float offsetX = 0;
    float offsetY = 0;
    switch (emitterType)
    {
    case EmitterType::Circle:
    case EmitterType::CirclePath:
    case EmitterType::CircleEvenSpacing: {
        const float radius = definition.mEmitterRadius.Evaluate(time, RandomFloat(1));
        // Angle 0 points along positive y, here and for the velocity below, so particles launched
        // from a circle fly straight outwards when the speed is positive.
        offsetX = std::sin(angle) * radius;
        offsetY = std::cos(angle) * radius;
        break;
    }
    case EmitterType::Box: {
        const float randomX = RandomFloat(1);
        const float randomY = RandomFloat(1);
        offsetX = definition.mEmitterBoxX.Evaluate(time, randomX);
        offsetY = definition.mEmitterBoxY.Evaluate(time, randomY);
        break;
    }
    case EmitterType::BoxPath: {
        // Walks the edge of the box: up x0 from y0 to y1, along y1, back down x1, then along y0.
        // For x 0 to 10 and y 0 to 4 the edge is 28 long; a path value of 0.25 gives d = 7, which
        // is 3 past the first corner, at (3, 4).
        const float x0 = definition.mEmitterBoxX.Evaluate(time, 0);
        const float x1 = definition.mEmitterBoxX.Evaluate(time, 1);
        const float y0 = definition.mEmitterBoxY.Evaluate(time, 0);
        const float y1 = definition.mEmitterBoxY.Evaluate(time, 1);
        const float w = x1 - x0;
        const float h = y1 - y0;
        const float d = definition.mEmitterPath.Evaluate(time, mTrackInterp[4]) * (2 * w + 2 * h);
        if (d < h)
        {
            offsetX = x0;
            offsetY = y0 + d;
        }
        else if (d < w + h)
        {
            offsetX = x0 + (d - h);
            offsetY = y1;
        }
        else if (d < w + 2 * h)
        {
            offsetX = x1;
            offsetY = y1 - (d - h - w);
        }
        else
        {
            offsetX = x1 - (d - 2 * h - w);
            offsetY = y0;
        }
        break;
    }
    }

    const float randomSkewX = RandomFloat(1);
    const float randomSkewY = RandomFloat(1);
    const float skewX = definition.mEmitterSkewX.Evaluate(time, randomSkewX);
    const float skewY = definition.mEmitterSkewY.Evaluate(time, randomSkewY);
    // Both skews use the offsets from before skewing. With an offset of (0, 10) and a skewX of
    // 0.5, x shifts by 5 and y is not affected by it.
    particle->mPosX = mPosX + offsetX + skewX * offsetY + definition.mEmitterOffsetX.Evaluate(time, randomOffsetX);
    particle->mPosY = mPosY + offsetY + skewY * offsetX + definition.mEmitterOffsetY.Evaluate(time, randomOffsetY);
    particle->mVelX = std::sin(angle) * speed;
    particle->mVelY = std::cos(angle) * speed;
    particle->mAnimTime = 0;

    particle->mImageFrame = 0;
    // Without animation the frame is picked once and identifies the particle's look; an image
    // count below 1 is treated as one frame.
    if (definition.mAnimated == 0 && !definition.mAnimationRate.IsSet())
        particle->mImageFrame =
            static_cast<int32_t>(gRandom.NextRange(static_cast<uint32_t>(std::max(definition.mImageFrames, 1))));

    // The random spin wins when both flags are set.
    if (HasFlag(definition.mParticleFlags, ParticleFlag::RandomLaunchSpin))
        particle->mSpinAngle = RandomFloat(2 * kPi);
    else if (HasFlag(definition.mParticleFlags, ParticleFlag::AlignLaunchSpin))
        particle->mSpinAngle = angle;
    else
        particle->mSpinAngle = 0;
    particle->mSpinVelocity = 0;
    particle->mCrossFadeParticleId = 0;
    particle->mCrossFadeDuration = 0;

    const uint32_t id = pool.IdOf(particle);
    // The shake cache is indexed by pool slot, which is the record's distance from the first one.
    // The entry is cleared before the first step, which may already read it, so numbers from the
    // slot's former particle are not used.
    const auto slot = static_cast<uint32_t>(particle - pool.RecordAt(0));
    holder->mShakeCache[slot].mValid = false;
    if (mParticleList.PushFront(id) == nullptr)
    {
        // An unlisted particle would never be updated or removed by its emitter, so the slot is
        // given back.
        pool.Free(particle);
        return nullptr;
    }
    ++mParticlesSpawned;
    // Applies the tracks and fields once, so a particle that started at age 0 leaves here at age
    // 1.
    UpdateParticle(particle);
    return particle;
}

bool ParticleEmitter::UpdateParticle(Particle* particle)
{
    const EmitterDefinition& definition = *mDefinition;
    // The age names the step about to run. A duration of 3 allows steps 0, 1 and 2, and the fourth
    // call finds the particle expired.
    if (particle->mAge >= particle->mDuration)
    {
        if (HasFlag(definition.mParticleFlags, ParticleFlag::ParticleLoops))
        {
            particle->mAge = 0;
        }
        else if (particle->mCrossFadeDuration < 1)
        {
            const char* onDuration = definition.mOnDuration;
            // Without a definition to fade into, expiry simply removes the particle; returning
            // false leaves the deletion to the sweep.
            if (onDuration == nullptr || onDuration[0] == '\0')
                return false;
            EmitterDefinition* targetDefinition = FindEmitterDefinition(mSystem, onDuration);
            if (targetDefinition == nullptr)
            {
                LogWithCString("Can't find emitter to cross fade: {}", onDuration);
                return false;
            }
            // Checked before the emitter is made, so that a refused fade leaves no stray emitter.
            if (!targetDefinition->mCrossFadeDuration.IsSet())
            {
                LogFormatted("Can't cross fade to emitter that doesn't have CrossFadeDuration");
                return false;
            }
            Tavo::IdPool<ParticleEmitter>& emitters = mSystem->mHolder->mEmitterPool;
            if (emitters.LiveCount() >= emitters.Capacity())
            {
                LogFormatted("Too many emitters to cross fade");
                return false;
            }
            ParticleEmitter* target = emitters.Alloc();
            if (target == nullptr)
                return false;
            target->Init(mPosX, mPosY, mSystem, targetDefinition);
            mSystem->mEmitterList.PushBack(emitters.IdOf(target));
            if (!CrossFade(particle, target))
                return false;
        }
        else
        {
            // A particle already in a fade is held at its last step, where the life fraction is 1,
            // until the fade removes it.
            particle->mAge = particle->mDuration - 1;
        }
    }

    // An id that is set but no longer resolves means that the other half of the fade is gone, so
    // this half goes too.
    if (particle->mCrossFadeParticleId != 0 && FindParticle(particle->mCrossFadeParticleId) == nullptr)
        return false;

    const float time = LifeFraction(particle->mAge, particle->mDuration);
    particle->mTime = time;

    // Fields run in definition order and before the move, so they change this very step. A
    // MaxVelocity listed before an Acceleration does not cap what that one adds.
    for (int32_t i = 0; i < definition.mParticleFields.mCount; ++i)
        ApplyField(particle, &definition.mParticleFields.mItems[i], time, i);

    particle->mPosX += particle->mVelX;
    particle->mPosY += particle->mVelY;

    const float spinRandom = particle->mParticleInterp[6];
    const float previousSpin =
        particle->mPrevTime >= 0 ? definition.mParticleSpinAngle.Evaluate(particle->mPrevTime, spinRandom) : 0.0f;
    // The angle track is absolute, so only its change is added: from 30 to 36 degrees turns the
    // particle by about 0.105 radians. The speed track is in degrees too, while mSpinVelocity is
    // already in radians and stays outside the conversion.
    particle->mSpinAngle += (definition.mParticleSpinAngle.Evaluate(time, spinRandom) +
                             definition.mParticleSpinSpeed.Evaluate(time, particle->mParticleInterp[5]) * kPerUpdate -
                             previousSpin) *
                                kDegreesToRadians +
                            particle->mSpinVelocity;

    if (definition.mAnimationRate.IsSet())
    {
        float phase = particle->mAnimTime +
                      definition.mAnimationRate.Evaluate(time, particle->mParticleInterp[15]) * kPerUpdate;
        // Keeps the phase in 0 to 1 in both directions: 1.05 becomes 0.05 and -0.05 becomes 0.95.
        // A tiny negative phase can round up to exactly 1, which the test below turns into 0.
        phase -= std::floor(phase);
        // An infinite or undefined rate leaves no phase to wrap.
        particle->mAnimTime = std::isfinite(phase) && phase >= 0 && phase < 1 ? phase : 0.0f;
    }

    ++particle->mAge;
    particle->mPrevTime = time;
    return true;
}

void ParticleEmitter::ApplyField(Particle* particle, const ParticleField* field, float particleTime,
                                 int32_t fieldIndex)
{
    const float r1 = fieldIndex < 4 ? particle->mFieldInterp[fieldIndex][0] : 0.0f;
    const float r2 = fieldIndex < 4 ? particle->mFieldInterp[fieldIndex][1] : 0.0f;
    const float fx = field->mX.Evaluate(particleTime, r1);
    const float fy = field->mY.Evaluate(particleTime, r2);
    switch (static_cast<ParticleFieldType>(field->mFieldType))
    {
    case ParticleFieldType::Friction:
        // The value is the share of velocity lost per update: 0.1 keeps 90 percent and 1 stops the
        // particle.
        particle->mVelX *= 1 - fx;
        particle->mVelY *= 1 - fy;
        break;
    case ParticleFieldType::Acceleration:
        particle->mVelX += fx * kPerUpdate;
        particle->mVelY += fy * kPerUpdate;
        break;
    case ParticleFieldType::Attractor:
        // Pulls towards the point (fx, fy) relative to the emitter, harder with distance: with fx
        // at 0, a particle 50 to the right gets -0.5 added to its x velocity.
        particle->mVelX += (fx - (particle->mPosX - mPosX)) * kPerUpdate;
        particle->mVelY += (fy - (particle->mPosY - mPosY)) * kPerUpdate;
        break;
    case ParticleFieldType::MaxVelocity:
        // std::clamp needs its lower bound not above the upper one, hence the absolute value for a
        // negative track.
        particle->mVelX = std::clamp(particle->mVelX, -std::fabs(fx), std::fabs(fx));
        particle->mVelY = std::clamp(particle->mVelY, -std::fabs(fy), std::fabs(fy));
        break;
    case ParticleFieldType::Velocity:
        // Shifts the position directly and leaves mVelX and mVelY alone, so Friction and
        // MaxVelocity do not act on it.
        particle->mPosX += fx * kPerUpdate;
        particle->mPosY += fy * kPerUpdate;
        break;
    case ParticleFieldType::Position: {
        float previousX = 0;
        float previousY = 0;
        if (particle->mPrevTime >= 0)
        {
            previousX = field->mX.Evaluate(particle->mPrevTime, r1);
            previousY = field->mY.Evaluate(particle->mPrevTime, r2);
        }
        // Adds the change of the offset since the last step, so other movement is kept.
        particle->mPosX += fx - previousX;
        particle->mPosY += fy - previousY;
        break;
    }
    case ParticleFieldType::GroundConstraint: {
        const float ground = mPosY + fy;
        if (particle->mPosY > ground)
        {
            particle->mPosY = ground;
            const float reflect = mDefinition->mCollisionReflect.Evaluate(particleTime, particle->mParticleInterp[9]);
            // Taken from the falling speed before the lines below flip it: a speed of 4 and a spin
            // value of 50 give 0.2 radians per update, kept until the next hit. With a reflect of
            // 0.5 that speed then becomes -2.
            particle->mSpinVelocity =
                particle->mVelY * mDefinition->mCollisionSpin.Evaluate(particleTime, particle->mParticleInterp[10]) /
                1000.0f;
            particle->mVelX *= reflect;
            particle->mVelY = -particle->mVelY * reflect;
        }
        break;
    }
    case ParticleFieldType::Shake: {
        Tavo::IdPool<Particle>& pool = mSystem->mHolder->mParticlePool;
        const uint32_t key = pool.IdOf(particle);
        ShakeCacheEntry& cache = mSystem->mHolder->mShakeCache[static_cast<uint32_t>(particle - pool.RecordAt(0))];
        // A particle at age 0 with an earlier step has just looped, so that step ran at age
        // mDuration - 1.
        const int32_t previousAge = particle->mAge == 0 ? particle->mDuration - 1 : particle->mAge - 1;
        // Unsigned: the product is taken modulo 2^32 on purpose.
        const uint32_t previousSeed = key * static_cast<uint32_t>(previousAge);
        uint32_t first = 0;
        uint32_t second = 0;
        // The cache only saves work: the numbers depend on the seed alone, so recomputing them
        // gives the same result.
        if (cache.mValid && cache.mSeed == previousSeed)
        {
            first = cache.mValue1;
            second = cache.mValue2;
        }
        else
        {
            ShakeValues(previousSeed, first, second);
        }
        float previousX = 0;
        float previousY = 0;
        if (particle->mPrevTime >= 0)
        {
            previousX = field->mX.Evaluate(particle->mPrevTime, r1);
            previousY = field->mY.Evaluate(particle->mPrevTime, r2);
        }
        // Takes the previous offset back before adding the new one, so the particle jitters around
        // its path instead of drifting away from it.
        particle->mPosX -= ShakeOffset(previousX, first);
        particle->mPosY -= ShakeOffset(previousY, second);
        const uint32_t seed = key * static_cast<uint32_t>(particle->mAge);
        ShakeValues(seed, first, second);
        particle->mPosX += ShakeOffset(fx, first);
        particle->mPosY += ShakeOffset(fy, second);
        cache = ShakeCacheEntry{seed, first, second, true};
        break;
    }
    case ParticleFieldType::Circle:
    case ParticleFieldType::Away: {
        const float dx = particle->mPosX - mPosX;
        const float dy = particle->mPosY - mPosY;
        const float length = std::sqrt(dx * dx + dy * dy);
        // At the centre there is no direction, and the division below would be by zero.
        if (length == 0)
            break;
        // The division by length turns dx and dy into a direction. With dx 10, dy 0, fx 50 and fy
        // 0 the push is 0.05: Away moves x by 0.5, while Circle moves y by 0.5, at a right angle
        // to the line from the emitter.
        const float push = (fx + fy * length) * kPerUpdate / length;
        if (field->mFieldType == static_cast<int32_t>(ParticleFieldType::Circle))
        {
            particle->mPosX += -dy * push;
            particle->mPosY += dx * push;
        }
        else
        {
            particle->mPosX += dx * push;
            particle->mPosY += dy * push;
        }
        break;
    }
    default:
        break;
    }
}

void ParticleEmitter::DeleteParticle(Particle* particle)
{
    if (Particle* partner = FindParticle(particle->mCrossFadeParticleId))
    {
        // Cut before the call, so the recursion cannot follow this link a second time.
        particle->mCrossFadeParticleId = 0;
        partner->mEmitter->DeleteParticle(partner);
    }
    Tavo::IdPool<Particle>& pool = mSystem->mHolder->mParticlePool;
    const uint32_t id = pool.IdOf(particle);
    // The particle keeps no pointer to its node, so the list is searched for its id, which has to
    // be read before the slot is freed.
    for (IdListNode* node = mParticleList.mHead; node != nullptr; node = node->mNext)
    {
        if (node->mId == id)
        {
            mParticleList.Remove(node);
            break;
        }
    }
    pool.Free(particle);
}
