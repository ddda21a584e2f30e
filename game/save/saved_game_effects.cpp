#include "game/save/saved_game_effects.h"

#include <cstdint>
#include <span>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/core/trail.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/save/image_resource_refs.h"
#include "game/save/saved_game_format.h"
#include "game/save/saved_game_pool_sync.h"

// Definitions travel as their index in their table (-1 none), an emitter's as its position in its
// system's definition, images as resource ids; the owner pointers (a system's holder, an emitter's
// system, a particle's emitter, a reanimation's or trail's pool) are set again on loading.
//
// A record's own short read only leaves its missing fields zero, as the format says; what the
// records' users cannot live with fails the whole section instead (RecordLoad::mSectionFails): a
// definition index outside its table, a live particle system, reanimation or trail without a
// definition, a reanimation without its track states, an emitter whose definition position its
// system's definition does not have, and an emitter or particle id whose slot lies past its pool.
// Update and drawing read all of those without a check.

namespace
{
constexpr int32_t kNoDefinition = -1;

// The position of item in table[0..count), -1 when it is not one of them.
template <typename T>
int32_t IndexIn(const T* item, const T* table, int32_t count)
{
    if (item == nullptr || table == nullptr || count <= 0)
        return kNoDefinition;
    // Compared as addresses: a pointer into another array must not be subtracted from ours.
    const auto address = reinterpret_cast<uintptr_t>(item);
    const auto first = reinterpret_cast<uintptr_t>(table);
    if (address < first || (address - first) % sizeof(T) != 0 || (address - first) / sizeof(T) >= uintptr_t(count))
        return kNoDefinition;
    return int32_t((address - first) / sizeof(T));
}

// What one record's routine needs besides the record, and what it found.
struct RecordLoad
{
    EffectSystem& mEffects;
    bool mSectionFails = false;
};

void SyncColor(SaveSyncContext& context, Tavo::Color& color)
{
    context.SyncInt(color.red);
    context.SyncInt(color.green);
    context.SyncInt(color.blue);
    context.SyncInt(color.alpha);
}

void SyncId(SaveSyncContext& context, uint32_t& id)
{
    context.SyncIntAs(id);
}

template <size_t N>
void SyncFloats(SaveSyncContext& context, float* values)
{
    for (size_t i = 0; i < N; ++i)
        context.SyncFloat(values[i]);
}

// ---- Particle systems, their emitters and particles (sections 8 to 10) ------------------------

void SyncParticleFields(SaveSyncContext& context, Particle& particle)
{
    context.SyncInt(particle.mDuration);
    context.SyncInt(particle.mAge);
    context.SyncFloat(particle.mTime);
    context.SyncFloat(particle.mPrevTime);
    context.SyncFloat(particle.mAnimTime);
    context.SyncFloat(particle.mVelX);
    context.SyncFloat(particle.mVelY);
    context.SyncFloat(particle.mPosX);
    context.SyncFloat(particle.mPosY);
    context.SyncInt(particle.mImageFrame);
    context.SyncFloat(particle.mSpinAngle);
    context.SyncFloat(particle.mSpinVelocity);
    SyncId(context, particle.mCrossFadeParticleId);
    context.SyncInt(particle.mCrossFadeDuration);
    SyncFloats<16>(context, particle.mParticleInterp);
    SyncFloats<8>(context, &particle.mFieldInterp[0][0]);
}

// The record of the slot a listed id names; null (and, when loading, the section failed) when
// the slot lies past the pool: nothing may be touched for such an id.
template <typename T>
T* ListedRecord(SaveSyncContext& context, RecordLoad& load, Tavo::IdPool<T>& pool, uint32_t id)
{
    T* record = pool.RecordForWrite(id & 0xFFFF);
    if (record == nullptr && context.mReading)
        load.mSectionFails = true;
    return record;
}

void SyncEmitterFields(SaveSyncContext& context, RecordLoad& load, ParticleSystem& system, ParticleEmitter& emitter)
{
    ParticlePools& holder = *load.mEffects.mParticleHolder;
    const ParticleDefinition* definition = system.mDefinition;
    int32_t position = kNoDefinition;
    if (!context.mReading && definition != nullptr)
        position = IndexIn<EmitterDefinition>(emitter.mDefinition, definition->mEmitterDefs.mItems,
                                              definition->mEmitterDefs.mCount);
    context.SyncInt(position);
    if (context.mReading)
    {
        emitter.mSystem = &system;
        emitter.mDefinition = nullptr;
        if (definition != nullptr && position >= 0 && position < definition->mEmitterDefs.mCount)
            emitter.mDefinition = &definition->mEmitterDefs.mItems[position];
        else
            load.mSectionFails = true;
    }
    context.SyncIdList(emitter.mParticleList, &holder.mParticleListNodePool);
    context.SyncFloat(emitter.mPosX);
    context.SyncFloat(emitter.mPosY);
    SyncColor(context, emitter.mColorOverride);
    SyncImageRef(context, emitter.mImageOverride);
    context.SyncFloat(emitter.mSpawnAccum);
    context.SyncInt(emitter.mParticlesSpawned);
    context.SyncInt(emitter.mSystemAge);
    context.SyncInt(emitter.mSystemDuration);
    context.SyncFloat(emitter.mSystemTime);
    context.SyncFloat(emitter.mPrevSystemTime);
    context.SyncBool(emitter.mDead);
    context.SyncBool(emitter.mExtraAdditiveDrawOverride);
    context.SyncFloat(emitter.mScaleOverride);
    SyncId(context, emitter.mCrossFadeEmitterId);
    context.SyncInt(emitter.mEmitterCrossFadeCountDown);
    context.SyncInt(emitter.mFrameOverride);
    SyncFloats<10>(context, emitter.mTrackInterp);
    SyncFloats<8>(context, &emitter.mSystemFieldInterp[0][0]);
    for (IdListNode* node = emitter.mParticleList.mHead; node != nullptr; node = node->mNext)
    {
        Particle blank{};
        Particle* particle = ListedRecord(context, load, holder.mParticlePool, node->mId);
        if (particle == nullptr && context.mReading)
            return;
        if (particle == nullptr)
            particle = &blank;
        if (context.mReading)
            particle->mEmitter = &emitter;
        SyncParticleFields(context, *particle);
    }
}

void SyncParticleSystemFields(SaveSyncContext& context, RecordLoad& load, ParticleSystem& system)
{
    ParticlePools& holder = *load.mEffects.mParticleHolder;
    int32_t index = IndexIn<ParticleDefinition>(system.mDefinition, g_particleDefinitions, NUM_PARTICLES);
    context.SyncInt(index);
    if (context.mReading)
    {
        system.mDefinition = nullptr;
        if (index >= 0 && index < NUM_PARTICLES)
            system.mDefinition = &g_particleDefinitions[index];
        else if (index != kNoDefinition)
            load.mSectionFails = true;
        system.mHolder = &holder;
    }
    context.SyncIdList(system.mEmitterList, &holder.mEmitterListNodePool);
    for (IdListNode* node = system.mEmitterList.mHead; node != nullptr; node = node->mNext)
    {
        ParticleEmitter blank{};
        ParticleEmitter* emitter = ListedRecord(context, load, holder.mEmitterPool, node->mId);
        if (emitter == nullptr && context.mReading)
            return;
        SyncEmitterFields(context, load, system, emitter != nullptr ? *emitter : blank);
        if (load.mSectionFails)
            return;
    }
    context.SyncInt(system.mParticleType);
    context.SyncBool(system.mDead);
    context.SyncBool(system.mAttached);
    context.SyncInt(system.mRenderOrder);
    context.SyncBool(system.mHeld);
}

// ---- Reanimations (section 11) ------------------------------------------------------------------

// The loaded definition of an animation type, null for a type outside the table.
ReanimDefinition* LoadedReanimDefinition(int32_t type)
{
    if (type < 0 || type >= NUM_REANIM_TYPES)
        return nullptr;
    EnsureReanimDefinitionLoaded(ReanimType(type), true);
    return g_reanimDefinitions != nullptr ? &g_reanimDefinitions[type] : nullptr;
}

bool IsTableReanimDefinition(const ReanimDefinition* definition)
{
    return IndexIn<ReanimDefinition>(definition, g_reanimDefinitions, NUM_REANIM_TYPES) != kNoDefinition;
}

void SyncTrackStateFields(SaveSyncContext& context, ReanimTrackState& state)
{
    context.SyncInt(state.mBlendCounter);
    context.SyncInt(state.mBlendTime);
    ReanimKeyframe& blend = state.mBlendTransform;
    for (float* value : {&blend.mX, &blend.mY, &blend.mSkewX, &blend.mSkewY, &blend.mScaleX, &blend.mScaleY,
                         &blend.mFrame, &blend.mAlpha})
        context.SyncFloat(*value);
    if (context.mReading)
    {
        blend.mImage = nullptr;
        blend.mFont = nullptr;
        blend.mText = "";
    }
    context.SyncFloat(state.mShakeOverride);
    context.SyncFloat(state.mShakeX);
    context.SyncFloat(state.mShakeY);
    SyncId(context, state.mAttachmentId);
    SyncImageRef(context, state.mImageOverride);
    context.SyncInt(state.mRenderGroup);
    SyncColor(context, state.mTrackColor);
    context.SyncBool(state.mIgnoreClipRect);
    context.SyncBool(state.mTruncateDisappearingFrames);
    context.SyncBool(state.mIgnoreColorOverride);
    context.SyncBool(state.mIgnoreExtraAdditiveColor);
}

void SyncReanimationFields(SaveSyncContext& context, RecordLoad& load, Reanimation& reanim)
{
    int32_t index = IndexIn<ReanimDefinition>(reanim.mDefinition, g_reanimDefinitions, NUM_REANIM_TYPES);
    context.SyncInt(index);
    if (context.mReading)
    {
        reanim.mDefinition = LoadedReanimDefinition(index);
        if (index != kNoDefinition && (index < 0 || index >= NUM_REANIM_TYPES))
            load.mSectionFails = true;
        reanim.mPool = load.mEffects.mReanimationHolder.get();
    }
    context.SyncInt(reanim.mReanimationType);
    context.SyncFloat(reanim.mAnimTime);
    context.SyncFloat(reanim.mAnimRate);
    context.SyncInt(reanim.mLoopType);
    context.SyncBool(reanim.mDead);
    context.SyncInt(reanim.mFrameStart);
    context.SyncInt(reanim.mFrameCount);
    context.SyncInt(reanim.mFrameBasePose);
    context.SyncMatrix(reanim.mOverlayMatrix);
    SyncColor(context, reanim.mColorOverride);
    context.SyncInt(reanim.mLoopCount);
    context.SyncBool(reanim.mManualUpdate);
    context.SyncInt(reanim.mRenderOrder);
    SyncColor(context, reanim.mExtraAdditiveColor);
    context.SyncBool(reanim.mEnableExtraAdditiveDraw);
    SyncColor(context, reanim.mOverlayColor);
    context.SyncBool(reanim.mOverlayEnabled);
    context.SyncFloat(reanim.mLastFrameTime);
    context.SyncInt(reanim.mFilterEffect);

    // The track states follow the definition's tracks; an animation saved without one of the
    // table's takes its type's.
    ReanimDefinition* tracksOf = reanim.mDefinition;
    if (!IsTableReanimDefinition(tracksOf))
    {
        tracksOf = LoadedReanimDefinition(reanim.mReanimationType);
        if (context.mReading)
            reanim.mDefinition = tracksOf;
    }
    const int32_t tracks = tracksOf != nullptr && tracksOf->mTracks.mCount > 0 ? tracksOf->mTracks.mCount : 0;
    if (tracks == 0 || tracks > kMaxReanimTracks)
        return;
    BlockPool* statePool = TrackStatePool(tracks);
    const uint32_t bytes = uint32_t(tracks) * uint32_t(sizeof(ReanimTrackState));
    if (context.mReading)
    {
        reanim.mTrackInstances = static_cast<ReanimTrackState*>(statePool->Alloc(bytes));
        if (reanim.mTrackInstances == nullptr)
        {
            load.mSectionFails = true;
            return;
        }
        for (int32_t i = 0; i < tracks; ++i)
            SyncTrackStateFields(context, reanim.mTrackInstances[i]);
        return;
    }
    // Only an array of the pool for this many tracks holds that many states; anything else is
    // written as zeros, so that the record keeps its length.
    const bool held = reanim.mTrackInstances != nullptr && statePool->IsLiveItem(reanim.mTrackInstances);
    for (int32_t i = 0; i < tracks; ++i)
    {
        ReanimTrackState blank{};
        SyncTrackStateFields(context, held ? reanim.mTrackInstances[i] : blank);
    }
}

// Gives each track-state array of the pool's records back to its block pool, reading only the
// array and definition pointers a load set (the records' loaded ids are not followed).
void ReturnTrackStatesRaw(Tavo::IdPool<Reanimation>& pool)
{
    for (uint32_t i = 0; i < pool.Capacity(); ++i)
    {
        // Only a slot a load wrote can hold an array: the others are passed over unwritten, so the
        // discard that follows still skips them.
        if (pool.RecordAt(i)->mTrackInstances == nullptr)
            continue;
        Reanimation& reanim = *pool.RecordForWrite(i);
        const int32_t tracks = reanim.TrackCount();
        if (tracks > 0 && tracks <= kMaxReanimTracks)
            TrackStatePool(tracks)->Free(reanim.mTrackInstances);
        reanim.mTrackInstances = nullptr;
    }
}

// ---- Trails and attachments (sections 12 and 13) ------------------------------------------------

void SyncTrailFields(SaveSyncContext& context, RecordLoad& load, Trail& trail)
{
    int32_t index = IndexIn<TrailDefinition>(trail.mDefinition, g_trailDefinitions, NUM_TRAILS);
    context.SyncInt(index);
    if (context.mReading)
    {
        trail.mDefinition = nullptr;
        if (index >= 0 && index < NUM_TRAILS)
            trail.mDefinition = &g_trailDefinitions[index];
        else if (index != kNoDefinition)
            load.mSectionFails = true;
        trail.mPool = load.mEffects.mTrailHolder.get();
    }
    for (TrailPoint& point : trail.mTrailPoints)
    {
        context.SyncFloat(point.mX);
        context.SyncFloat(point.mY);
    }
    context.SyncInt(trail.mNumTrailPoints);
    context.SyncBool(trail.mDead);
    context.SyncInt(trail.mReserved);
    context.SyncInt(trail.mTrailAge);
    context.SyncInt(trail.mTrailDuration);
    SyncFloats<4>(context, trail.mTrailInterp);
    context.SyncFloat(trail.mPosX);
    context.SyncFloat(trail.mPosY);
    context.SyncBool(trail.mAttached);
    SyncColor(context, trail.mColorOverride);
}

void SyncAttachmentFields(SaveSyncContext& context, Attachment& attachment)
{
    for (AttachedEffect& entry : attachment.mEffectArray)
    {
        SyncId(context, entry.mEffectId);
        context.SyncInt(entry.mEffectType);
        context.SyncMatrix(entry.mOffset);
        context.SyncBool(entry.mDontDrawIfParentHidden);
        context.SyncBool(entry.mDontPropagateColor);
    }
    context.SyncInt(attachment.mNumEffects);
    context.SyncBool(attachment.mDead);
}

// ---- The pool syncs -----------------------------------------------------------------------------

template <typename T>
using EffectFields = void (*)(SaveSyncContext&, RecordLoad&, T&);

// Whether a loaded live record can stand (see the comment at the top).
bool CanStand(const ParticleSystem& system)
{
    return system.mDefinition != nullptr;
}

bool CanStand(const Reanimation& reanim)
{
    return reanim.mDefinition != nullptr && (reanim.TrackCount() == 0 || reanim.mTrackInstances != nullptr);
}

bool CanStand(const Trail& trail)
{
    return trail.mDefinition != nullptr;
}

bool CanStand(const Attachment&)
{
    return true;
}

// An effect pool with one record of the tag per live slot; discard empties a refused pool.
template <typename T, typename Discard>
bool SyncEffectPool(SaveSyncContext& context, EffectSystem& effects, Tavo::IdPool<T>& pool, uint32_t tag,
                    EffectFields<T> fields, Discard discard)
{
    const auto block = [&](SaveSyncContext& outer, T& record) {
        RecordLoad load{effects};
        SyncTaggedFields(outer, tag, [&](SaveSyncContext& inner) { fields(inner, load, record); });
        if (outer.mReading && (load.mSectionFails || !CanStand(record)))
            outer.mFailed = true;
    };
    if (!context.mReading)
        return WriteSavedPool(context, pool, block);
    return ReadSavedPool(context, pool, block, discard);
}

void SyncAttachmentRecord(SaveSyncContext& context, RecordLoad&, Attachment& attachment)
{
    SyncAttachmentFields(context, attachment);
}

// Sections 8 and 9: a pool's header and slot ids, no record. Emitters and particles travel inside
// their systems' records, so no record of the pool is touched here.
template <typename T>
bool SyncPoolHeaderSection(SaveSyncContext& context, Tavo::IdPool<T>& pool)
{
    SavedPoolHeader header;
    if (!SyncSavedPoolHeader(context, pool, header, sizeof(int32_t)))
        return false;
    if (!context.mReading)
    {
        for (uint32_t id : pool.SlotIds())
        {
            int32_t word = int32_t(id);
            context.SyncInt(word);
        }
        return !context.mFailed;
    }
    std::vector<uint32_t> ids(size_t(header.mHighWater), 0);
    for (uint32_t& id : ids)
        context.SyncIntAs(id);
    return !context.mFailed && RestoreSavedPool(pool, header, ids);
}

EffectSystem* LoadableEffects(SaveSyncContext& context, const Board& board)
{
    EffectSystem* effects = SavedGameEffects(board);
    if (effects == nullptr || !effects->mParticleHolder || !effects->mReanimationHolder || !effects->mTrailHolder ||
        !effects->mAttachmentHolder)
    {
        context.mFailed = true;
        return nullptr;
    }
    return effects;
}

// Every pool of the effect system in one order, for the serials kept across a rejected load.
template <typename Visit>
void ForEachEffectPool(EffectSystem& effects, Visit visit)
{
    ParticlePools& holder = *effects.mParticleHolder;
    visit(holder.mParticleSystemPool, 0);
    visit(holder.mEmitterPool, 1);
    visit(holder.mParticlePool, 2);
    visit(*effects.mReanimationHolder, 3);
    visit(*effects.mTrailHolder, 4);
    visit(*effects.mAttachmentHolder, 5);
}
} // namespace

EffectSystem* SavedGameEffects(const Board& board)
{
    return board.mHost.GetEffectSystem();
}

void DropMachineMadeWithTheBoard(Board& board)
{
    EffectSystem* effects = SavedGameEffects(board);
    if (effects == nullptr || !effects->mReanimationHolder || board.mChallenge == nullptr)
        return;
    if (FindReanimationById(board.mChallenge->mReanimChallenge) == nullptr ||
        effects->mReanimationHolder->LiveCount() != 1)
        return;
    effects->FreeAll();
    board.mChallenge->mReanimChallenge = 0;
}

bool SyncEmitterPoolSection(SaveSyncContext& context, Board& board)
{
    EffectSystem* effects = LoadableEffects(context, board);
    return effects != nullptr && SyncPoolHeaderSection(context, effects->mParticleHolder->mEmitterPool);
}

bool SyncParticlePoolSection(SaveSyncContext& context, Board& board)
{
    EffectSystem* effects = LoadableEffects(context, board);
    return effects != nullptr && SyncPoolHeaderSection(context, effects->mParticleHolder->mParticlePool);
}

bool SyncParticleSystemsSection(SaveSyncContext& context, Board& board)
{
    EffectSystem* effects = LoadableEffects(context, board);
    if (effects == nullptr)
        return false;
    ParticlePools& holder = *effects->mParticleHolder;
    // List nodes left from before would be released with the loaded ones when the load fails.
    if (context.mReading &&
        (holder.mEmitterListNodePool.LiveCount() != 0 || holder.mParticleListNodePool.LiveCount() != 0))
        return false;
    return SyncEffectPool(context, *effects, holder.mParticleSystemPool, SAVE_TAG_BASE, &SyncParticleSystemFields,
                          [&holder] { holder.mParticleSystemPool.DiscardRaw(); });
}

bool SyncReanimationsSection(SaveSyncContext& context, Board& board)
{
    EffectSystem* effects = LoadableEffects(context, board);
    if (effects == nullptr)
        return false;
    Tavo::IdPool<Reanimation>& pool = *effects->mReanimationHolder;
    return SyncEffectPool(context, *effects, pool, SAVE_TAG_BASE, &SyncReanimationFields, [&pool] {
        ReturnTrackStatesRaw(pool);
        pool.DiscardRaw();
    });
}

bool SyncTrailsSection(SaveSyncContext& context, Board& board)
{
    EffectSystem* effects = LoadableEffects(context, board);
    if (effects == nullptr)
        return false;
    Tavo::IdPool<Trail>& pool = *effects->mTrailHolder;
    return SyncEffectPool(context, *effects, pool, SAVE_TAG_BASE, &SyncTrailFields, [&pool] { pool.DiscardRaw(); });
}

bool SyncAttachmentsSection(SaveSyncContext& context, Board& board)
{
    EffectSystem* effects = LoadableEffects(context, board);
    if (effects == nullptr)
        return false;
    Tavo::IdPool<Attachment>& pool = *effects->mAttachmentHolder;
    return SyncEffectPool(context, *effects, pool, SAVE_TAG_FIELDS, &SyncAttachmentRecord,
                          [&pool] { pool.DiscardRaw(); });
}

EffectPoolsBeforeLoad NoteEffectPoolsBeforeLoad(EffectSystem& effects)
{
    EffectPoolsBeforeLoad before;
    if (!effects.mParticleHolder || !effects.mReanimationHolder || !effects.mTrailHolder || !effects.mAttachmentHolder)
        return before;
    before.mEmpty = effects.mParticleHolder->mEmitterListNodePool.LiveCount() == 0 &&
                    effects.mParticleHolder->mParticleListNodePool.LiveCount() == 0;
    ForEachEffectPool(effects, [&](const auto& pool, int index) {
        before.mEmpty = before.mEmpty && pool.HighWater() == 0 && pool.LiveCount() == 0;
        before.mSerials[index] = pool.NextSerial();
    });
    return before;
}

EffectPoolsBeforeLoad NoteEffectPoolsBeforeLoad(const Board& board)
{
    EffectSystem* effects = SavedGameEffects(board);
    return effects != nullptr ? NoteEffectPoolsBeforeLoad(*effects) : EffectPoolsBeforeLoad{};
}

void EmptyEffectPoolsRaw(EffectSystem& effects, const EffectPoolsBeforeLoad& before)
{
    ForEachEffectPool(effects, [&](auto& pool, int index) {
        pool.DiscardRaw();
        pool.Restore(0, 0, 0, before.mSerials[index], {});
    });
}

void DiscardLoadedEffects(const Board& board, const EffectPoolsBeforeLoad& before)
{
    EffectSystem* effects = SavedGameEffects(board);
    if (!before.mEmpty || effects == nullptr)
        return;
    ReturnTrackStatesRaw(*effects->mReanimationHolder);
    // The node pools held nothing before the load: every node in them is the load's.
    effects->mParticleHolder->mEmitterListNodePool.ReleaseBlocks();
    effects->mParticleHolder->mParticleListNodePool.ReleaseBlocks();
    EmptyEffectPoolsRaw(*effects, before);
}
