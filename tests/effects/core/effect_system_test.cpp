/*
 * Builds small effects straight from the pools of an initialised EffectSystem, then drives Die,
 * Update, ProcessDeletes and FreeAll to check what is released and when. Systems, trails,
 * reanimations and attachments end in two steps: they are marked dead but keep their record, and
 * ProcessDeletes later gives it back. A system's emitters, particles and list nodes go at once
 * when it dies. Effects are linked by id, with a serial in the high 16 bits and the slot in the
 * low ones, so an id can outlive its record and simply stop resolving. Init has to come first, as
 * it creates the pools and sets g_effectSystem.
 */
#include "effects/core/effect_system.h"

#include <gtest/gtest.h>

#include "effects/core/block_pool.h"
#include "effects/core/effect_definitions.h"

using Tavo::IdPool;

namespace
{
// Gives each test a freshly initialised effect system, so slots and serials start over. The
// helpers dereference the holders that Init creates and cannot be used before SetUp.
class EffectSystemTest : public testing::Test
{
protected:
    void SetUp() override { mEffects.Init(); }

    ParticlePools& Holder() { return *mEffects.mParticleHolder; }

    // A system with emitters of the given particle counts, linked as the particle code links them.
    ParticleSystem* MakeSystem(std::initializer_list<int> particlesPerEmitter)
    {
        ParticleSystem* system = Holder().mParticleSystemPool.Alloc();
        system->mHolder = &Holder();
        // A list takes its nodes from mPool, so the pool has to be set before the first push, here
        // and for each emitter's particle list.
        system->mEmitterList.mPool = &Holder().mEmitterListNodePool;
        for (int particles : particlesPerEmitter)
        {
            ParticleEmitter* emitter = Holder().mEmitterPool.Alloc();
            emitter->mSystem = system;
            emitter->mParticleList.mPool = &Holder().mParticleListNodePool;
            // Links downwards are ids kept in the list, while links upwards (mSystem, mEmitter)
            // are plain pointers.
            system->mEmitterList.PushBack(Holder().mEmitterPool.IdOf(emitter));
            for (int i = 0; i < particles; ++i)
            {
                Particle* particle = Holder().mParticlePool.Alloc();
                particle->mEmitter = emitter;
                emitter->mParticleList.PushFront(Holder().mParticlePool.IdOf(particle));
            }
        }
        return system;
    }

    // Update chooses between looping and dying by the definition's flags, so the tests that pass a
    // null definition do not call Update.
    Trail* MakeTrail(int duration, TrailDefinition* definition)
    {
        Trail* trail = mEffects.mTrailHolder->Alloc();
        trail->mTrailDuration = duration;
        trail->mDefinition = definition;
        return trail;
    }

    EffectSystem mEffects;
};
} // namespace

TEST_F(EffectSystemTest, InitMakesTheNamedPoolsAndBecomesTheEffectSystem)
{
    EXPECT_EQ(g_effectSystem, &mEffects);
    struct Pool
    {
        const char* name;
        uint32_t capacity;
        uint32_t serial;
    };
    const Pool pools[] = {
        {Holder().mParticleSystemPool.Name(), Holder().mParticleSystemPool.Capacity(), Holder().mParticleSystemPool.NextSerial()},
        {Holder().mEmitterPool.Name(), Holder().mEmitterPool.Capacity(), Holder().mEmitterPool.NextSerial()},
        {Holder().mParticlePool.Name(), Holder().mParticlePool.Capacity(), Holder().mParticlePool.NextSerial()},
        {mEffects.mTrailHolder->Name(), mEffects.mTrailHolder->Capacity(), mEffects.mTrailHolder->NextSerial()},
        {mEffects.mReanimationHolder->Name(), mEffects.mReanimationHolder->Capacity(), mEffects.mReanimationHolder->NextSerial()},
        {mEffects.mAttachmentHolder->Name(), mEffects.mAttachmentHolder->Capacity(), mEffects.mAttachmentHolder->NextSerial()},
    };
    // Same order as the pools above, since the loop pairs the two arrays by index.
    const char* names[] = {"particle systems", "emitters", "particles", "trails", "reanims", "attachments"};
    for (size_t i = 0; i < std::size(pools); ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(pools[i].name, names[i]);
        EXPECT_EQ(pools[i].capacity, 1024u);
        // The first id a pool gives out is therefore (1001 << 16) | 0, or 65601536, so even slot 0
        // has an id that differs from 0, the value for no effect.
        EXPECT_EQ(pools[i].serial, 1001u);
    }
    EXPECT_EQ(Holder().mParticleListNodePool.ItemsPerBlock(), 1024u);
    EXPECT_EQ(Holder().mEmitterListNodePool.ItemSize(), sizeof(IdListNode));
    EXPECT_FALSE(Holder().mShakeCache[1023].mValid);
}

TEST_F(EffectSystemTest, FreeSlotsHoldTheirRecordsInitialState)
{
    // Nothing has been allocated yet, so the slots got these values from Init. A record that
    // skipped this would start with zeros, and type 0 is not the same as the -1 expected here.
    EXPECT_EQ(Holder().mParticleSystemPool.RecordAt(0)->mParticleType, -1);
    EXPECT_EQ(Holder().mEmitterPool.RecordAt(0)->mColorOverride, Tavo::Color(0, 0, 0, 255));
    const Trail* trail = mEffects.mTrailHolder->RecordAt(0);
    EXPECT_EQ(trail->mColorOverride, Tavo::kColorWhite);
    EXPECT_EQ(trail->mNumTrailPoints, 0);
    const Reanimation* reanimation = mEffects.mReanimationHolder->RecordAt(0);
    EXPECT_EQ(reanimation->mReanimationType, -1);
    EXPECT_EQ(reanimation->mAnimRate, 12.0f);
    EXPECT_EQ(reanimation->mLoopType, LOOP_ONCE_THEN_DIE);
    EXPECT_EQ(reanimation->mFrameBasePose, -1);
    EXPECT_EQ(reanimation->mLastFrameTime, -1.0f);
    EXPECT_EQ(reanimation->mFilterEffect, -1);
    // 1 on the diagonal and 0 off it: the overlay starts as an identity matrix, which leaves what
    // it transforms unchanged.
    EXPECT_EQ(reanimation->mOverlayMatrix.m[0][0], 1.0f);
    EXPECT_EQ(reanimation->mOverlayMatrix.m[0][2], 0.0f);
    EXPECT_EQ(reanimation->mColorOverride, Tavo::kColorWhite);
    const Attachment* attachment = mEffects.mAttachmentHolder->RecordAt(0);
    EXPECT_EQ(attachment->mEffectArray[15].mOffset.m[1][1], 1.0f);
    EXPECT_EQ(attachment->mNumEffects, 0);
}

TEST_F(EffectSystemTest, AKilledSystemIsFoundUntilProcessDeletesAndItsEmittersGoAtOnce)
{
    // One emitter with three particles and one with none, so the kill also meets an empty particle
    // list.
    ParticleSystem* system = MakeSystem({3, 0});
    const uint32_t id = Holder().mParticleSystemPool.IdOf(system);
    EXPECT_EQ(Holder().mEmitterPool.LiveCount(), 2u);
    EXPECT_EQ(Holder().mParticlePool.LiveCount(), 3u);

    system->Die();
    // The id still resolves after Die, so code holding it can see mDead before the record goes.
    EXPECT_EQ(Holder().mParticleSystemPool.Find(id), system);
    EXPECT_TRUE(system->mDead);
    EXPECT_EQ(system->mEmitterList.mSize, 0);
    EXPECT_EQ(Holder().mEmitterPool.LiveCount(), 0u);
    EXPECT_EQ(Holder().mParticlePool.LiveCount(), 0u);
    EXPECT_EQ(Holder().mEmitterListNodePool.LiveCount(), 0u);
    EXPECT_EQ(Holder().mParticleListNodePool.LiveCount(), 0u);

    mEffects.ProcessDeletes();
    EXPECT_EQ(Holder().mParticleSystemPool.Find(id), nullptr);
    EXPECT_EQ(Holder().mParticleSystemPool.LiveCount(), 0u);
    // The pool keeps the slot's memory after freeing it, so the old pointer can be read here and
    // shows the record back in its initial state.
    EXPECT_EQ(system->mParticleType, -1);
}

TEST_F(EffectSystemTest, ProcessDeletesFreesOnlyDeadRecords)
{
    Trail* dead = MakeTrail(10, nullptr);
    Trail* alive = MakeTrail(10, nullptr);
    // The flag is set directly, without Die, because it is the flag that ProcessDeletes goes by.
    dead->mDead = true;
    const uint32_t aliveId = mEffects.mTrailHolder->IdOf(alive);
    Attachment* deadAttachment = mEffects.mAttachmentHolder->Alloc();
    deadAttachment->mDead = true;
    mEffects.ProcessDeletes();
    EXPECT_EQ(mEffects.mTrailHolder->LiveCount(), 1u);
    EXPECT_EQ(mEffects.mTrailHolder->Find(aliveId), alive);
    EXPECT_EQ(mEffects.mAttachmentHolder->LiveCount(), 0u);
}

TEST_F(EffectSystemTest, TrailsAgeToTheirDurationThenLoopOrDie)
{
    TrailDefinition looping{};
    // TrailFlag::Loops is a bit number and not a mask, hence the shift.
    looping.mTrailFlags = 1 << static_cast<int>(TrailFlag::Loops);
    TrailDefinition once{};
    Trail* loops = MakeTrail(3, &looping);
    Trail* dies = MakeTrail(3, &once);
    Trail* attached = MakeTrail(3, &once);
    attached->mAttached = true;
    for (int update = 1; update <= 2; ++update)
        mEffects.Update();
    EXPECT_EQ(loops->mTrailAge, 2);
    EXPECT_FALSE(dies->mDead);
    // The third update reaches the duration of 3: the looping trail goes from age 2 back to 0, and
    // the other is marked dead but keeps its record, as ProcessDeletes has not run.
    mEffects.Update();
    EXPECT_EQ(loops->mTrailAge, 0);
    EXPECT_FALSE(loops->mDead);
    EXPECT_TRUE(dies->mDead);
    // Its owner's attachment ages an attached trail, never the effect system.
    EXPECT_EQ(attached->mTrailAge, 0);
    EXPECT_FALSE(attached->mDead);
}

TEST_F(EffectSystemTest, FreeAllEmptiesEveryPoolAndSerialsGoOn)
{
    MakeSystem({2});
    MakeSystem({1});
    // Leaves a free slot 0 in front of the live system in slot 1, so FreeAll has to get past the
    // gap.
    Holder().mParticleSystemPool.Free(Holder().mParticleSystemPool.RecordAt(0));
    MakeTrail(5, nullptr);
    mEffects.mReanimationHolder->Alloc();
    mEffects.mAttachmentHolder->Alloc();
    // Both serials are read before FreeAll so that the ids made afterwards can be compared with
    // them.
    const uint32_t trailSerial = mEffects.mTrailHolder->NextSerial();
    const uint32_t systemSerial = Holder().mParticleSystemPool.NextSerial();

    mEffects.FreeAll();
    for (uint32_t live : {Holder().mParticleSystemPool.LiveCount(), Holder().mEmitterPool.LiveCount(),
                          Holder().mParticlePool.LiveCount(), mEffects.mTrailHolder->LiveCount(),
                          mEffects.mReanimationHolder->LiveCount(), mEffects.mAttachmentHolder->LiveCount()})
        EXPECT_EQ(live, 0u);
    EXPECT_EQ(Holder().mParticleSystemPool.HighWater(), 0u);
    EXPECT_EQ(Holder().mParticleListNodePool.BlockCount(), 0u);
    EXPECT_EQ(Holder().mEmitterListNodePool.BlockCount(), 0u);

    const uint32_t trailId = mEffects.mTrailHolder->IdOf(MakeTrail(5, nullptr));
    // Slots start again at 0 but the serial carries on, so an id kept from before FreeAll does not
    // match the new record in the same slot.
    EXPECT_EQ(trailId, (trailSerial << 16) | 0);
    const uint32_t systemId = Holder().mParticleSystemPool.IdOf(Holder().mParticleSystemPool.Alloc());
    EXPECT_EQ(systemId, (systemSerial << 16) | 0);
}

TEST_F(EffectSystemTest, AReanimationsDeathKillsTheEffectsOnItsTracksAndReturnsItsTrackStates)
{
    ReanimDefinition definition{};
    ReanimTrack tracks[2]{};
    definition.mTracks = {tracks, 2};
    BlockPool* statePool = TrackStatePool(2);
    // This pool lies outside mEffects and can hold items from elsewhere, so the test compares with
    // the count at this point and not with zero.
    const uint32_t liveBefore = statePool->LiveCount();

    Reanimation* reanimation = mEffects.mReanimationHolder->Alloc();
    reanimation->mDefinition = &definition;
    // Alloc clears the bytes asked for, so both tracks start with attachment id 0, and track 0
    // stays without one.
    reanimation->mTrackInstances = static_cast<ReanimTrackState*>(statePool->Alloc(2 * sizeof(ReanimTrackState)));
    Trail* trail = MakeTrail(100, nullptr);
    Attachment* attachment = mEffects.mAttachmentHolder->Alloc();
    attachment->mEffectArray[0].mEffectId = mEffects.mTrailHolder->IdOf(trail);
    attachment->mEffectArray[0].mEffectType = EFFECT_TRAIL;
    attachment->mNumEffects = 1;
    // Completes the chain that Die has to follow: reanimation, track 1, attachment, trail.
    reanimation->mTrackInstances[1].mAttachmentId = mEffects.mAttachmentHolder->IdOf(attachment);

    reanimation->Die();
    EXPECT_TRUE(reanimation->mDead);
    EXPECT_TRUE(trail->mDead);
    EXPECT_TRUE(attachment->mDead);
    // The track states can still be read after Die; they are back in their pool once
    // ProcessDeletes has run.
    EXPECT_EQ(reanimation->mTrackInstances[1].mAttachmentId, 0u);

    mEffects.ProcessDeletes();
    EXPECT_EQ(mEffects.mReanimationHolder->LiveCount(), 0u);
    EXPECT_EQ(mEffects.mTrailHolder->LiveCount(), 0u);
    EXPECT_EQ(mEffects.mAttachmentHolder->LiveCount(), 0u);
    EXPECT_EQ(statePool->LiveCount(), liveBefore);
}

TEST_F(EffectSystemTest, KillingAnAttachmentEndsNestedOnesAndSurvivesOneListingItself)
{
    Attachment* outer = mEffects.mAttachmentHolder->Alloc();
    Attachment* inner = mEffects.mAttachmentHolder->Alloc();
    ParticleSystem* system = MakeSystem({1});
    const uint32_t outerId = mEffects.mAttachmentHolder->IdOf(outer);
    inner->mEffectArray[0] = {Holder().mParticleSystemPool.IdOf(system), EFFECT_PARTICLE, {}, false, false};
    // Inner points back to outer, and outer also lists itself below. A kill that followed these
    // ids without stopping at attachments already dead would recurse forever.
    inner->mEffectArray[1] = {outerId, EFFECT_ATTACHMENT, {}, false, false};
    inner->mNumEffects = 2;
    outer->mEffectArray[0] = {mEffects.mAttachmentHolder->IdOf(inner), EFFECT_ATTACHMENT, {}, false, false};
    outer->mEffectArray[1] = {outerId, EFFECT_ATTACHMENT, {}, false, false};
    outer->mNumEffects = 2;

    // KillAttachment zeroes the id variable it is given, so it gets a copy and outerId stays
    // usable for the stale check.
    uint32_t held = outerId;
    KillAttachment(held);
    EXPECT_EQ(held, 0u);
    EXPECT_TRUE(outer->mDead);
    EXPECT_TRUE(inner->mDead);
    // Reached through two levels, outer to inner to system, and its particle is gone before any
    // ProcessDeletes.
    EXPECT_TRUE(system->mDead);
    EXPECT_EQ(Holder().mParticlePool.LiveCount(), 0u);

    // A stale id is cleared and ends nothing.
    mEffects.ProcessDeletes();
    uint32_t stale = outerId;
    KillAttachment(stale);
    EXPECT_EQ(stale, 0u);
}

TEST(EffectSystemLifetime, DestroyingTheEffectSystemClearsTheGlobalAndFreesEverything)
{
    {
        EffectSystem effects;
        effects.Init();
        ParticleSystem* system = effects.mParticleHolder->mParticleSystemPool.Alloc();
        system->mHolder = effects.mParticleHolder.get();
        system->mEmitterList.mPool = &effects.mParticleHolder->mEmitterListNodePool;
        // Gives the first pools a live emitter, so that the zero count after the second Init shows
        // they were replaced.
        system->mEmitterList.PushBack(effects.mParticleHolder->mEmitterPool.IdOf(effects.mParticleHolder->mEmitterPool.Alloc()));
        effects.Init(); // a second Init releases the first pools
        // The holder is read afresh here. The pointer in system belongs to the first pools and
        // must not be used after the second Init.
        EXPECT_EQ(effects.mParticleHolder->mEmitterPool.LiveCount(), 0u);
    }
    // The inner scope has ended and the destructor has run. A global left set would point at a
    // destroyed local object.
    EXPECT_EQ(g_effectSystem, nullptr);
}
