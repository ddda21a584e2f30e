#pragma once

// Effect definitions made on disk and effects of every kind made in the effect system's pools, for
// the saved-game tests, the saved-game fuzz target and its seed writer, and the save benchmark.
// Header-only and free of the test framework, so that all of them can include it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/core/trail.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/util/paths.h"

namespace TestSupport
{

// The particle type given a definition of two emitters, and its file.
inline constexpr int32_t kTwoEmitterParticle = PARTICLE_POW;
inline constexpr const char* kTwoEmitterFile = "particles/SavedGameTwoEmitters.xml";
// The animation type given five tracks of eight frames; every other type is empty.
inline constexpr ReanimType kFiveTrackReanim = ReanimType(7);
inline constexpr int kFiveTrackFrames = 8;
inline constexpr const char* kFiveTracks[] = {"anim_idle", "body", "head", "arm", "leg"};

// An animation whose every track is shown at every frame.
template <typename Names>
std::string ShownTracksXml(const Names& names, int frames)
{
    std::string xml = "<fps>12</fps>";
    for (const auto& name : names)
    {
        xml += "<track><name>" + std::string(name) + "</name><t><f>0</f></t>";
        for (int frame = 1; frame < frames; ++frame)
            xml += "<t/>";
        xml += "</track>";
    }
    return xml;
}

inline bool WriteFixtureFile(const std::filesystem::path& path, const std::string& text)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

// Into the resource folder: the five-track animation, an empty one for every other type (so that a
// level's preload finds each file it asks for), and the two-emitter particle definition.
inline bool WriteEffectDefinitionFiles(const std::filesystem::path& folder)
{
    bool written = true;
    for (int type = 0; type < NUM_REANIM_TYPES; ++type)
    {
        const std::filesystem::path path = folder / gReanimFileTable[type].mFileName;
        if (type == kFiveTrackReanim)
            written = written && WriteFixtureFile(path, ShownTracksXml(kFiveTracks, kFiveTrackFrames));
        else if (!std::filesystem::exists(path))
            written = written && WriteFixtureFile(path, "<fps>12</fps>");
    }
    return written && WriteFixtureFile(folder / kTwoEmitterFile,
                                       "<Emitter><Name>first</Name><ImageFrames>4</ImageFrames></Emitter>"
                                       "<Emitter><Name>second</Name></Emitter>");
}

// The two-emitter definition read from the resource folder into its slot of the table.
inline bool LoadTwoEmitterDefinition()
{
    return LoadParticleDefinition(g_particleDefinitions[kTwoEmitterParticle], kTwoEmitterFile);
}

// For a program without a test fixture (the fuzz target, its seed writer, a benchmark): the files
// written under folder/data, the definitions read from there, compiled caches kept under
// folder/user. False when any of it fails.
inline bool InstallEffectDefinitions(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder / "user", ignored);
    if (!WriteEffectDefinitionFiles(folder / "data"))
        return false;
    gResourceFolder = (folder / "data").string() + "/";
    gUserDataFolder = (folder / "user").string() + "/";
    InitReanimDefinitions();
    return LoadTwoEmitterDefinition();
}

struct EveryEffect
{
    uint32_t mSystemId = 0;
    uint32_t mReanimId = 0;
    uint32_t mTrailId = 0;
    uint32_t mAttachmentId = 0;
    uint32_t mEmptyAttachmentId = 0;
};

// A record beside a slot freed again, so that every pool has a free-list head and a serial past its
// first.
template <typename T>
T* AllocBesideAFreedSlot(Tavo::IdPool<T>& pool)
{
    T* freed = pool.Alloc();
    T* kept = pool.Alloc();
    pool.Free(freed);
    return kept;
}

// One effect of every kind in empty pools of the effect system, with values in every field kind:
// a particle system of the two-emitter definition whose first emitter has three particles, an
// animation of the five-track type with an image and an attachment on a track, a trail of three
// points, an attachment carrying the system and one with no entry in use. The definitions must be
// loaded (InitReanimDefinitions, LoadTwoEmitterDefinition).
inline EveryEffect MakeEveryEffect(EffectSystem& effects, Tavo::Image* trackImage)
{
    EveryEffect made;
    ParticlePools& holder = *effects.mParticleHolder;
    ParticleSystem& system = *AllocBesideAFreedSlot(holder.mParticleSystemPool);
    system.mParticleType = kTwoEmitterParticle;
    system.mDefinition = &g_particleDefinitions[kTwoEmitterParticle];
    system.mHolder = &holder;
    system.mEmitterList.mPool = &holder.mEmitterListNodePool;
    system.mRenderOrder = 305123;
    system.mAttached = true;
    for (int32_t e = 0; e < 2; ++e)
    {
        ParticleEmitter& emitter = *AllocBesideAFreedSlot(holder.mEmitterPool);
        emitter.mDefinition = &system.mDefinition->mEmitterDefs.mItems[e];
        emitter.mSystem = &system;
        emitter.mParticleList.mPool = &holder.mParticleListNodePool;
        emitter.mPosX = 120.25f + float(e);
        emitter.mPosY = 80.5f;
        emitter.mColorOverride = Tavo::Color(10, 20, 30, 200);
        emitter.mSystemAge = 7 + e;
        emitter.mSystemDuration = 40;
        emitter.mSystemTime = 0.175f;
        emitter.mPrevSystemTime = 0.15f;
        emitter.mScaleOverride = 1.5f;
        emitter.mFrameOverride = -1;
        emitter.mTrackInterp[9] = 0.625f;
        emitter.mSystemFieldInterp[3][1] = 0.375f;
        system.mEmitterList.PushBack(holder.mEmitterPool.IdOf(&emitter));
        for (int32_t p = 0; e == 0 && p < 3; ++p)
        {
            Particle& particle = *holder.mParticlePool.Alloc();
            particle.mEmitter = &emitter;
            particle.mDuration = 30 + p;
            particle.mAge = p;
            particle.mPosX = 3.5f * float(p);
            particle.mVelY = -1.25f;
            particle.mImageFrame = p;
            particle.mParticleInterp[15] = 0.5f;
            particle.mFieldInterp[0][0] = 0.25f;
            emitter.mParticleList.PushBack(holder.mParticlePool.IdOf(&particle));
        }
    }
    made.mSystemId = holder.mParticleSystemPool.IdOf(&system);

    Tavo::IdPool<Reanimation>& reanims = *effects.mReanimationHolder;
    Reanimation* freed = AllocReanimation(&reanims, 0, 0, 0, kFiveTrackReanim);
    Reanimation& reanim = *AllocReanimation(&reanims, 250.0f, 300.0f, 302456, kFiveTrackReanim);
    freed->FreeTrackStates();
    reanims.Free(freed);
    reanim.mAnimTime = 0.375f;
    reanim.mLoopType = LOOP_REPEAT;
    reanim.mFrameStart = 2;
    reanim.mFrameCount = 4;
    reanim.mFrameBasePose = 3;
    reanim.mFilterEffect = 1;
    reanim.mColorOverride = Tavo::Color(255, 128, 64, 32);
    reanim.mTrackInstances[2].mImageOverride = trackImage;
    reanim.mTrackInstances[3].mRenderGroup = -1;
    reanim.mTrackInstances[4].mShakeOverride = 2.5f;
    made.mReanimId = reanims.IdOf(&reanim);

    Tavo::IdPool<Trail>& trails = *effects.mTrailHolder;
    Trail& trail = *AllocBesideAFreedSlot(trails);
    trail.mDefinition = &g_trailDefinitions[0];
    trail.mNumTrailPoints = 3;
    for (int i = 0; i < 3; ++i)
        trail.mTrailPoints[i] = {float(i) * 10.5f, float(i) * -4.25f};
    trail.mTrailDuration = 90;
    trail.mTrailAge = 12;
    trail.mReserved = 0x5A5A;
    trail.mTrailInterp[3] = 0.75f;
    made.mTrailId = trails.IdOf(&trail);

    Tavo::IdPool<Attachment>& attachments = *effects.mAttachmentHolder;
    made.mEmptyAttachmentId = attachments.IdOf(attachments.Alloc());
    Attachment* freedAttachment = attachments.Alloc();
    AddAttachedEffect(made.mAttachmentId, EFFECT_PARTICLE, made.mSystemId, 6.0f, -3.0f);
    attachments.Free(freedAttachment);
    reanim.mTrackInstances[1].mAttachmentId = made.mAttachmentId;
    // Entries past the count keep what they hold.
    attachments.Find(made.mEmptyAttachmentId)->mEffectArray[15].mEffectId = 0xABCD1234u;
    return made;
}

} // namespace TestSupport
