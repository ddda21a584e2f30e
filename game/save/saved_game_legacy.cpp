/*
 * Reads a saved game of one older binary layout into a new board and new effect pools, and undoes
 * the load when the file is refused. LoadLegacySavedGame notes the starting state, has
 * LegacySaveContext::LoadBoard read the file front to back through one shared cursor, then checks
 * the loaded values. Record images are packed by a LegacyLayout description and handed to field
 * routines, or rewrapped as blocks of the current format for its section routines. The pools come
 * first with plain fields and ids; pointers, lists and track arrays are linked in a second pass
 * that needs the restored pools. A failure must give back pool memory before the records pointing
 * at it are emptied.
 */
#include "game/save/saved_game_legacy.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "effects/core/effect_system.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/byte_reader.h"
#include "game/services/music_player.h"
#include "game/save/saved_game_loader.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/data/resource_table.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_effects.h"
#include "game/save/saved_game_format.h"
#include "game/save/saved_game_records.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

namespace
{
using Parts = std::vector<std::vector<uint8_t>>;

// The image's size of each record, and of a pool item: the record, then the slot's id, padded to
// a multiple of 8 (the attachment's 780 bytes are not).
struct PoolShape
{
    // ReadPool finds the slot id at recordBytes and steps by itemBytes: the first zombie's id is
    // at byte 360 and the second zombie starts at byte 368.
    uint32_t recordBytes;
    uint32_t itemBytes;
};
constexpr PoolShape kZombieShape{360, 368};
constexpr PoolShape kPlantShape{344, 352};
constexpr PoolShape kProjectileShape{160, 168};
constexpr PoolShape kCoinShape{216, 224};
constexpr PoolShape kZiroMowerShape{80, 88};
constexpr PoolShape kGridItemShape{240, 248};
constexpr PoolShape kParticleSystemShape{72, 80};
constexpr PoolShape kEmitterShape{208, 216};
constexpr PoolShape kParticleShape{160, 168};
constexpr PoolShape kReanimationShape{176, 184};
constexpr PoolShape kTrailShape{248, 256};
constexpr PoolShape kAttachmentShape{776, 780};
// Size of one track state in the file, used as the stride within an animation's block; the array
// in memory is sized by sizeof(ReanimTrackState) instead.
constexpr uint32_t kTrackStateBytes = 112;
// Chunk ids run from 1 to this number, both ends included; the last one lies at 22104 + 4 * 5 =
// 22124.
constexpr uint32_t kLegacyBoardChunks = 103;

// The single objects' images.
constexpr size_t kCursorBytes = 88;
constexpr size_t kCursorPreviewBytes = 56;
constexpr size_t kMessageBannerBytes = 1320;
constexpr size_t kSeedBankBytes = 1024;
constexpr size_t kChallengeBytes = 368;
constexpr size_t kMusicPlayerBytes = 88;

// An id list's entry: a byte block of 4 bytes, its length word first.
constexpr uint32_t kIdListEntryBytes = 8;
constexpr uint32_t kIdBytes = 4;

// Little-endian whatever the machine: bytes 01 02 00 00 give 0x0201, which is 513. The caller must
// have made sure that four bytes follow the offset.
uint32_t WordAt(std::span<const uint8_t> bytes, size_t offset)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not shift into the
    // sign of an int.
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

// Runs a field routine over one packed part; a part shorter than the routine leaves the rest zero.
template <typename Routine>
void ReadPart(const std::vector<uint8_t>& part, Routine routine)
{
    // The reader and context live for this one part, and a failure mark set in the context is not
    // passed on to the caller.
    DataReader reader(part);
    SaveSyncContext context = SaveSyncContext::ForReading(reader);
    routine(context);
}

// Everything a load took from a BlockPool (list nodes, track arrays), given back when it fails:
// the records that point at them are then emptied raw.
struct Taken
{
    // Addresses of lists inside pool records, so the records must still be intact when GiveBack
    // runs.
    std::vector<IdList*> lists;
    // Each track array with the pool it came from, since the pool is chosen by track count and
    // must be the one that frees it.
    std::vector<std::pair<BlockPool*, void*>> items;

    // Must run before the effect pools are emptied, because the list heads are kept in the records
    // themselves.
    void GiveBack()
    {
        for (IdList* list : lists)
            list->Clear();
        for (auto& [pool, item] : items)
            pool->Free(item);
        // Forgetting the entries makes a second call do nothing instead of freeing the same memory
        // twice.
        lists.clear();
        items.clear();
    }
};

// ---- The effects' own fields, in the order of their images ----------------------------------------

void SyncColor(SaveSyncContext& c, Tavo::Color& color)
{
    c.SyncInt(color.red);
    c.SyncInt(color.green);
    c.SyncInt(color.blue);
    c.SyncInt(color.alpha);
}

// The count comes from the array's type, so a change to the member's size also changes how many
// bytes are taken from the image.
template <size_t N>
void SyncFloats(SaveSyncContext& c, float (&values)[N])
{
    for (float& value : values)
        c.SyncFloat(value);
}

// Goes row by row, each through the one-dimensional overload: a [2][3] array takes its six floats
// in memory order.
template <size_t N, size_t M>
void SyncFloats(SaveSyncContext& c, float (&values)[N][M])
{
    for (auto& row : values)
        SyncFloats(c, row);
}

// The packed bytes carry no names, so the order of these calls is the format, here and in the
// routines below. The definition, holder and emitter list are filled later by
// ReadParticleSystemLinks.
void SyncParticleSystemImage(SaveSyncContext& c, ParticleSystem& system)
{
    c.SyncInt(system.mParticleType);
    c.SyncBool(system.mDead);
    c.SyncBool(system.mAttached);
    c.SyncInt(system.mRenderOrder);
    c.SyncBool(system.mHeld);
}

// Leaves out the definition, owning system, image override and particle list, which
// ReadParticleSystemLinks sets once the emitter turns up in a system's list.
void SyncEmitterImage(SaveSyncContext& c, ParticleEmitter& emitter)
{
    for (float* value : {&emitter.mSpawnAccum, &emitter.mPosX, &emitter.mPosY})
        c.SyncFloat(*value);
    c.SyncInt(emitter.mParticlesSpawned);
    c.SyncInt(emitter.mSystemAge);
    c.SyncInt(emitter.mSystemDuration);
    c.SyncFloat(emitter.mSystemTime);
    c.SyncFloat(emitter.mPrevSystemTime);
    c.SyncBool(emitter.mDead);
    SyncColor(c, emitter.mColorOverride);
    c.SyncBool(emitter.mExtraAdditiveDrawOverride);
    c.SyncFloat(emitter.mScaleOverride);
    // Taken as stored; unlike the ids in an emitter list, it is not looked up in the pool here.
    c.SyncIntAs(emitter.mCrossFadeEmitterId);
    c.SyncInt(emitter.mEmitterCrossFadeCountDown);
    c.SyncInt(emitter.mFrameOverride);
    SyncFloats(c, emitter.mTrackInterp);
    SyncFloats(c, emitter.mSystemFieldInterp);
}

// The owning emitter is not part of these fields; it is set when the particle is found in an
// emitter's list.
void SyncParticleImage(SaveSyncContext& c, Particle& particle)
{
    c.SyncInt(particle.mDuration);
    c.SyncInt(particle.mAge);
    for (float* value : {&particle.mTime, &particle.mPrevTime, &particle.mAnimTime, &particle.mVelX, &particle.mVelY,
                         &particle.mPosX, &particle.mPosY})
        c.SyncFloat(*value);
    c.SyncInt(particle.mImageFrame);
    c.SyncFloat(particle.mSpinAngle);
    c.SyncFloat(particle.mSpinVelocity);
    c.SyncIntAs(particle.mCrossFadeParticleId);
    c.SyncInt(particle.mCrossFadeDuration);
    SyncFloats(c, particle.mParticleInterp);
    SyncFloats(c, particle.mFieldInterp);
}

// The definition, pool and track array are missing here on purpose: ReadReanimationLinks sets
// them, as the array's size depends on the definition.
void SyncReanimationImage(SaveSyncContext& c, Reanimation& reanim)
{
    c.SyncInt(reanim.mReanimationType);
    c.SyncFloat(reanim.mAnimTime);
    c.SyncFloat(reanim.mAnimRate);
    c.SyncInt(reanim.mLoopType);
    c.SyncBool(reanim.mDead);
    c.SyncInt(reanim.mFrameStart);
    c.SyncInt(reanim.mFrameCount);
    c.SyncInt(reanim.mFrameBasePose);
    c.SyncMatrix(reanim.mOverlayMatrix);
    SyncColor(c, reanim.mColorOverride);
    c.SyncInt(reanim.mLoopCount);
    c.SyncBool(reanim.mManualUpdate);
    c.SyncInt(reanim.mRenderOrder);
    SyncColor(c, reanim.mExtraAdditiveColor);
    c.SyncBool(reanim.mEnableExtraAdditiveDraw);
    SyncColor(c, reanim.mOverlayColor);
    c.SyncBool(reanim.mOverlayEnabled);
    c.SyncFloat(reanim.mLastFrameTime);
    c.SyncInt(reanim.mFilterEffect);
}

// The blend pose's image, font and text are not read here; the caller sets them right after, and
// reads the image override from words behind the whole block.
void SyncTrackStateImage(SaveSyncContext& c, ReanimTrackState& track)
{
    c.SyncInt(track.mBlendCounter);
    c.SyncInt(track.mBlendTime);
    ReanimKeyframe& blend = track.mBlendTransform;
    for (float* value : {&blend.mX, &blend.mY, &blend.mSkewX, &blend.mSkewY, &blend.mScaleX, &blend.mScaleY,
                         &blend.mFrame, &blend.mAlpha, &track.mShakeOverride, &track.mShakeX, &track.mShakeY})
        c.SyncFloat(*value);
    c.SyncIntAs(track.mAttachmentId);
    c.SyncInt(track.mRenderGroup);
    SyncColor(c, track.mTrackColor);
    for (bool* flag : {&track.mIgnoreClipRect, &track.mTruncateDisappearingFrames, &track.mIgnoreColorOverride,
                       &track.mIgnoreExtraAdditiveColor})
        c.SyncBool(*flag);
}

void SyncTrailImage(SaveSyncContext& c, Trail& trail)
{
    // The image holds the full point array, so each slot is read whatever mNumTrailPoints says;
    // that count comes after the points.
    for (TrailPoint& point : trail.mTrailPoints)
    {
        c.SyncFloat(point.mX);
        c.SyncFloat(point.mY);
    }
    c.SyncInt(trail.mNumTrailPoints);
    c.SyncBool(trail.mDead);
    c.SyncInt(trail.mReserved);
    c.SyncInt(trail.mTrailAge);
    c.SyncInt(trail.mTrailDuration);
    SyncFloats(c, trail.mTrailInterp);
    c.SyncFloat(trail.mPosX);
    c.SyncFloat(trail.mPosY);
    c.SyncBool(trail.mAttached);
    SyncColor(c, trail.mColorOverride);
}

void SyncAttachmentImage(SaveSyncContext& c, Attachment& attachment)
{
    // As with the trail, unused entries are read too, because the live count follows the array.
    for (AttachedEffect& effect : attachment.mEffectArray)
    {
        c.SyncIntAs(effect.mEffectId);
        c.SyncInt(effect.mEffectType);
        c.SyncMatrix(effect.mOffset);
        c.SyncBool(effect.mDontDrawIfParentHidden);
        c.SyncBool(effect.mDontPropagateColor);
    }
    c.SyncInt(attachment.mNumEffects);
    c.SyncBool(attachment.mDead);
}

// ---- The reader -----------------------------------------------------------------------------------

class LegacySaveContext
{
public:
    // Keeps references to the board and the effects and reads from the caller's bytes, so these
    // must outlive the context.
    LegacySaveContext(std::span<const uint8_t> file, Board& board, EffectSystem& effects)
        : mBytes(file), mBoard(board), mEffects(effects)
    {
    }

    // Meant for one run per context, since the cursor does not go back. On false the board and
    // pools may be partly filled, and the caller undoes that.
    bool LoadBoard();

    // Reason for the first failure, empty while nothing has gone wrong.
    std::string mFailure;
    // A player of its own to load into, so the application's player stays untouched until the
    // whole file has been accepted.
    MusicPlayer mMusic{nullptr, nullptr};
    // Outlives a failed LoadBoard, so that LoadLegacySavedGame can return the memory.
    Taken mTaken;

private:
    // The result is false in each case, which lets callers write "condition || Fail(...)". A later
    // message does not replace the first, which is nearest to the cause.
    bool Fail(std::string why)
    {
        if (mFailure.empty())
            mFailure = std::move(why);
        return false;
    }
    bool SyncInt(uint32_t& value, const char* what)
    {
        return mBytes.U32(value) || Fail(std::string(what) + " is cut short");
    }
    // A byte block of exactly n bytes, given back in place.
    bool SyncBytes(size_t n, std::span<const uint8_t>& block, const std::string& what)
    {
        // The length word must match exactly, so callers can use fixed offsets within the block
        // without testing its size again.
        uint32_t length = 0;
        if (!SyncInt(length, what.c_str()))
            return false;
        if (length != n)
            return Fail(what + " holds " + std::to_string(length) + " bytes, not " + std::to_string(n));
        return mBytes.View(n, block) || Fail(what + " runs past the end of the file");
    }
    bool SyncInt32(int32_t& value, const char* what)
    {
        uint32_t word = 0;
        const bool read = SyncInt(word, what);
        // Words above 0x7FFFFFFF turn negative, 0xFFFFFFFF into -1, which is why the callers test
        // their indexes against 0 as well as the upper bound.
        value = int32_t(word);
        return read;
    }
    bool SyncImageRef(Tavo::Image*& image, const char* what);
    bool SyncIdList(IdList& list, BlockPool* nodes, const char* what);

    template <typename T, typename Apply>
    bool ReadPool(Tavo::IdPool<T>& pool, PoolShape shape, const char* name, Apply apply);
    template <typename T>
    bool ReadObjectPool(Tavo::IdPool<T>& pool, PoolShape shape, const char* name, std::string_view layout,
                        void (*fields)(SaveSyncContext&, T&), bool swapLastWords = false);
    // A listed emitter or particle: its slot within the pool, live with that very id, listed once.
    template <typename T>
    T* TakeListed(Tavo::IdPool<T>& pool, std::vector<bool>& listed, uint32_t id, const char* what);

    bool ReadParticleSystemLinks(ParticleSystem& system);
    bool ReadReanimationLinks(Reanimation& reanim);
    bool ReadTrailLinks(Trail& trail);
    bool ReadObjects();

    // The single read position for the whole load: each read moves it on, so the order of calls in
    // the methods below must be the order of the file.
    Tavo::ByteReader mBytes;
    Board& mBoard;
    EffectSystem& mEffects;
    // One flag per pool slot, shared by all systems of the load, so an emitter cannot end up with
    // two owners.
    std::vector<bool> mListedEmitters;
    // The same for particles, across the lists of all emitters.
    std::vector<bool> mListedParticles;
};

bool LegacySaveContext::SyncImageRef(Tavo::Image*& image, const char* what)
{
    uint32_t index = 0;
    if (!SyncInt(index, what))
        return false;
    image = nullptr;
    // The index one past the last resource stands for no image and is a valid value, not an error.
    if (index == uint32_t(RESOURCE_ID_COUNT))
        return true;
    // The bound is tested first, so the table is not indexed beyond its end.
    if (index > uint32_t(RESOURCE_ID_COUNT) || gResourceGlobalTable[index].kind != ResourceGlobalKind::Image)
        return Fail(std::string(what) + " names resource " + std::to_string(index) + ", which is no image");
    // The table holds the address of the image variable; what is stored in the record is the
    // pointer that variable holds at load time.
    image = *gResourceGlobalTable[index].address.image;
    return true;
}

bool LegacySaveContext::SyncIdList(IdList& list, BlockPool* nodes, const char* what)
{
    // Overwrites the list without clearing it, so it must not own nodes at this point.
    list = IdList{nullptr, nullptr, 0, nodes};
    // Noted before the first node is taken, so a list that fails halfway is given back too.
    mTaken.lists.push_back(&list);
    uint32_t count = 0;
    if (!SyncInt(count, what))
        return false;
    // Multiplied in 64 bits: a count of 0x20000000 times 8 would wrap to 0 in 32 bits and pass.
    // Testing here also refuses an absurd count before any node is taken.
    if (uint64_t(count) * kIdListEntryBytes > mBytes.Left())
        return Fail(std::string(what) + " counts " + std::to_string(count) + " ids, more than the file holds");
    for (uint32_t i = 0; i < count; ++i)
    {
        std::span<const uint8_t> id;
        if (!SyncBytes(kIdBytes, id, what))
            return false;
        // Appending keeps the file's order, which ReadParticleSystemLinks relies on when it reads
        // the words belonging to each listed emitter.
        if (list.PushBack(WordAt(id, 0)) == nullptr)
            return Fail(std::string(what) + ": no list node to be had");
    }
    return true;
}

// Reads three counters, then one block with the items of the used slots. Live items go through
// apply into their records, and Restore then takes over the counters and ids.
template <typename T, typename Apply>
bool LegacySaveContext::ReadPool(Tavo::IdPool<T>& pool, PoolShape shape, const char* name, Apply apply)
{
    const std::string what = std::string("the pool ") + name;
    uint32_t freeHead = 0;
    uint32_t highWater = 0;
    uint32_t liveCount = 0;
    if (!SyncInt(freeHead, name) || !SyncInt(highWater, name) || !SyncInt(liveCount, name))
        return false;
    // Bounds the slots before any record is written, since each index below highWater is passed to
    // RecordForWrite.
    if (highWater > pool.Capacity())
        return Fail(what + " has " + std::to_string(highWater) + " slots, more than its " +
                    std::to_string(pool.Capacity()));
    // The block's length follows from the high-water mark: three zombie slots need exactly 3 * 368
    // = 1104 bytes.
    std::span<const uint8_t> items;
    if (!SyncBytes(size_t(uint64_t(highWater) * shape.itemBytes), items, what))
        return false;

    std::vector<uint32_t> ids(highWater, 0);
    uint32_t highestSerial = 0;
    for (uint32_t i = 0; i < highWater; ++i)
    {
        const std::span<const uint8_t> item = items.subspan(size_t(i) * shape.itemBytes, shape.itemBytes);
        // The word is kept for free slots too, as Restore is given the words of the whole used
        // range to check against the free list.
        ids[i] = WordAt(item, shape.recordBytes);
        // A free slot keeps the record the new pool holds.
        if (ids[i] < Tavo::IdPool<T>::kFirstId)
            continue;
        // An id has its serial in the upper 16 bits and its slot in the lower: 0x00050002 is
        // serial 5 in slot 2.
        highestSerial = std::max(highestSerial, ids[i] >> 16);
        T& record = *pool.RecordForWrite(i);
        // Has to come before apply, which fills just the fields found in the image; a reset
        // afterwards would wipe them.
        Tavo::IdPool<T>::ResetSlot(record);
        if (!apply(item.first(shape.recordBytes), record))
            return Fail(what + ": slot " + std::to_string(i) + " does not match its layout");
    }
    // The block keeps no serial: the next id goes on above every restored one (a pool that
    // restores none keeps its own).
    uint32_t nextSerial = pool.NextSerial();
    // A highest serial of 0x0012 makes the next one 0x0013; 0xFFFF goes round to 1, skipping 0 and
    // staying within 16 bits.
    if (highestSerial != 0)
        nextSerial = highestSerial == 0xFFFF ? 1 : highestSerial + 1;
    // Comes last, with the records already filled; the link pass walks the pool's live records
    // once this has succeeded.
    if (!pool.Restore(freeHead, highWater, liveCount, nextSerial, ids))
        return Fail(what + " has slot ids, a free list or a live count that do not agree");
    return true;
}

// Supplies ReadPool with an apply step that packs the image by its layout and runs the type's
// field routine on the result.
template <typename T>
bool LegacySaveContext::ReadObjectPool(Tavo::IdPool<T>& pool, PoolShape shape, const char* name,
                                       std::string_view layout, void (*fields)(SaveSyncContext&, T&),
                                       bool swapLastWords)
{
    return ReadPool(pool, shape, name, [&](std::span<const uint8_t> image, T& record) {
        Parts parts;
        // A layout mismatch comes back as false, and ReadPool turns it into a message naming the
        // pool and the slot.
        if (!LegacyLayout::Pack(image, layout, parts))
            return false;
        // Types derived from GameObject have the header as their first part. It is read and
        // removed, so the type's own fields are at the front in both cases.
        if constexpr (std::is_base_of_v<GameObject, T>)
        {
            ReadGameObjectRecord(parts.front(), record);
            parts.erase(parts.begin());
        }
        std::vector<uint8_t>& own = parts.front();
        // Exchanges the last two 4-byte words, so a part ending in A B is read as B A. The zombies
        // ask for this: their image has the two in the opposite order to SyncZombieFields.
        if (swapLastWords && own.size() >= 8)
            std::swap_ranges(own.end() - 8, own.end() - 4, own.end() - 4);
        ReadPart(own, [&](SaveSyncContext& context) { fields(context, record); });
        return true;
    });
}

template <typename T>
T* LegacySaveContext::TakeListed(Tavo::IdPool<T>& pool, std::vector<bool>& listed, uint32_t id, const char* what)
{
    // The low half is the slot: id 0x00070003 looks at slot 3, and Find is then asked for the full
    // id.
    const uint32_t slot = id & 0xFFFF;
    // The capacity test also keeps the index into the flags below in range, as they are sized by
    // capacity.
    if (slot >= pool.Capacity() || pool.Find(id) == nullptr)
    {
        Fail(std::string(what) + " id " + std::to_string(id) + " names no live record");
        return nullptr;
    }
    // A second listing would overwrite the owner set by the first and leave two lists holding one
    // record.
    if (listed[slot])
    {
        Fail(std::string(what) + " id " + std::to_string(id) + " is listed twice");
        return nullptr;
    }
    listed[slot] = true;
    return pool.Find(id);
}

// The words for a system are its definition, its emitter list, then for each listed emitter a
// definition, an image and a particle list. Particles have no words here; they just get their
// owner.
bool LegacySaveContext::ReadParticleSystemLinks(ParticleSystem& system)
{
    ParticlePools& holder = *mEffects.mParticleHolder;
    int32_t index = 0;
    if (!SyncInt32(index, "a particle system's definition"))
        return false;
    // Its update and drawing read the definition: a live system needs one.
    if (index < 0 || index >= NUM_PARTICLES)
        return Fail("a particle system has definition " + std::to_string(index));
    system.mDefinition = &g_particleDefinitions[index];
    system.mHolder = &holder;
    if (!SyncIdList(system.mEmitterList, &holder.mEmitterListNodePool, "a particle system's emitter list"))
        return false;
    const DefinitionArray<EmitterDefinition>& definitions = system.mDefinition->mEmitterDefs;
    // The list just built drives the reading: its nodes are visited in the order of the emitters'
    // words in the file.
    for (IdListNode* node = system.mEmitterList.mHead; node != nullptr; node = node->mNext)
    {
        ParticleEmitter* emitter = TakeListed(holder.mEmitterPool, mListedEmitters, node->mId, "an emitter");
        if (emitter == nullptr)
            return false;
        int32_t position = 0;
        if (!SyncInt32(position, "an emitter's definition"))
            return false;
        // The position counts within this system's own definition, not in a global table: with
        // three emitter definitions, 0 to 2 are accepted.
        if (position < 0 || position >= definitions.mCount || definitions.mItems == nullptr)
            return Fail("an emitter names definition " + std::to_string(position) + " of " +
                        std::to_string(definitions.mCount));
        // Points into the definition's array, which stays the owner.
        emitter->mDefinition = &definitions.mItems[position];
        emitter->mSystem = &system;
        if (!SyncImageRef(emitter->mImageOverride, "an emitter's image") ||
            !SyncIdList(emitter->mParticleList, &holder.mParticleListNodePool, "an emitter's particle list"))
            return false;
        for (IdListNode* entry = emitter->mParticleList.mHead; entry != nullptr; entry = entry->mNext)
        {
            Particle* particle = TakeListed(holder.mParticlePool, mListedParticles, entry->mId, "a particle");
            if (particle == nullptr)
                return false;
            // The way back from particle to emitter, matching the list that leads from emitter to
            // particle.
            particle->mEmitter = emitter;
        }
    }
    return true;
}

bool LegacySaveContext::ReadReanimationLinks(Reanimation& reanim)
{
    int32_t index = 0;
    if (!SyncInt32(index, "an animation's definition"))
        return false;
    if (index < 0 || index >= NUM_REANIM_TYPES)
        return Fail("an animation has definition " + std::to_string(index));
    // The track count decides how many bytes come next, so the definition has to be loaded before
    // anything more is read for this animation.
    EnsureReanimDefinitionLoaded(ReanimType(index), true);
    if (g_reanimDefinitions == nullptr)
        return Fail("the animation definitions are not there");
    reanim.mDefinition = &g_reanimDefinitions[index];
    reanim.mPool = mEffects.mReanimationHolder.get();
    // A negative count is treated as no tracks, so the sizes worked out below cannot go wrong in
    // the conversion to unsigned.
    const int32_t tracks = std::max(reanim.mDefinition->mTracks.mCount, 0);
    // Without tracks the file has neither a block nor image words for this animation, so not even
    // a length may be read.
    if (tracks == 0)
        return true;
    std::span<const uint8_t> block;
    // An animation with 5 tracks needs a block of exactly 5 * 112 = 560 bytes.
    if (!SyncBytes(size_t(tracks) * kTrackStateBytes, block, "an animation's track states"))
        return false;
    BlockPool* pool = TrackStatePool(tracks);
    const uint32_t bytes = uint32_t(tracks) * uint32_t(sizeof(ReanimTrackState));
    auto* states = static_cast<ReanimTrackState*>(pool != nullptr ? pool->Alloc(bytes) : nullptr);
    if (states == nullptr)
        return Fail("no track-state array to be had");
    // Noted at once, because each failure from here on must still return the array to its pool.
    mTaken.items.emplace_back(pool, states);
    reanim.mTrackInstances = states;
    for (int32_t t = 0; t < tracks; ++t)
    {
        Parts parts;
        if (!LegacyLayout::Pack(block.subspan(size_t(t) * kTrackStateBytes, kTrackStateBytes),
                                LegacyLayout::kTrackState, parts))
            return Fail("a track state does not match its layout");
        ReanimTrackState& state = states[t];
        ReadPart(parts.front(), [&](SaveSyncContext& context) { SyncTrackStateImage(context, state); });
        // The field routine does not fill these three, so they are given empty values that do not
        // depend on what the array held.
        state.mBlendTransform.mImage = nullptr;
        state.mBlendTransform.mFont = nullptr;
        state.mBlendTransform.mText = "";
    }
    // A loop of its own, since the image words follow the complete block, one per track, and are
    // not mixed in with the states.
    for (int32_t t = 0; t < tracks; ++t)
    {
        if (!SyncImageRef(states[t].mImageOverride, "a track's image"))
            return false;
    }
    return true;
}

bool LegacySaveContext::ReadTrailLinks(Trail& trail)
{
    int32_t index = 0;
    if (!SyncInt32(index, "a trail's definition"))
        return false;
    // One trail definition is accepted, index 0; anything else refuses the file.
    if (index != 0)
        return Fail("a trail has definition " + std::to_string(index));
    trail.mDefinition = &g_trailDefinitions[0];
    trail.mPool = mEffects.mTrailHolder.get();
    return true;
}

// One object as the current format stores it (a TaggedObjectBlock): its length, then the
// GameObject header's record when there is one, then the record of its own fields.
void AppendTaggedBlock(DataWriter& out, const std::vector<uint8_t>* header, const std::vector<uint8_t>& fields)
{
    // The records are built in a writer of their own because their total length goes in front. A
    // 10-byte header and 20 bytes of fields give (8 + 10) + (8 + 20) = 46, written before those 46
    // bytes.
    DataWriter records;
    auto record = [&](uint32_t tag, const std::vector<uint8_t>& bytes) {
        records.WriteInt32(int32_t(tag));
        records.WriteInt32(int32_t(bytes.size()));
        records.WriteBytes(bytes.data(), bytes.size());
    };
    if (header != nullptr)
        record(SAVE_TAG_BASE, *header);
    record(SAVE_TAG_FIELDS, fields);
    out.WriteInt32(int32_t(records.Bytes().size()));
    out.WriteBytes(records.Bytes().data(), records.Bytes().size());
}

size_t AlignUp8(size_t offset)
{
    // Rounds up to a multiple of 8 and leaves exact multiples alone: 13 becomes 16, and 16 stays
    // 16.
    return (offset + 7) & ~size_t{7};
}

// The images of the single objects, each read by its section's routine of the current format as
// if it came in a file of that format.
bool LegacySaveContext::ReadObjects()
{
    // All six blocks are taken first, in file order; after that they can be handled in another
    // order, as the seed bank is, which goes last.
    std::span<const uint8_t> cursor, preview, banner, bank, challenge, music;
    if (!SyncBytes(kCursorBytes, cursor, "the cursor") ||
        !SyncBytes(kCursorPreviewBytes, preview, "the cursor preview") ||
        !SyncBytes(kMessageBannerBytes, banner, "the message banner") ||
        !SyncBytes(kSeedBankBytes, bank, "the seed bank") || !SyncBytes(kChallengeBytes, challenge, "the challenge") ||
        !SyncBytes(kMusicPlayerBytes, music, "the music player"))
        return false;

    // Feeds a finished blob to a section routine. Both a false result and a failure marked in the
    // context count, as either can report bad data.
    auto run = [&](const char* name, const DataWriter& blob, auto routine) {
        DataReader reader(blob.Bytes());
        SaveSyncContext context = SaveSyncContext::ForReading(reader);
        return (routine(context) && !context.mFailed) || Fail(std::string(name) + " does not read");
    };
    // Packs an image into the writer as one block; false when it does not match its layout.
    auto pack = [](std::span<const uint8_t> image, std::string_view layout, DataWriter& out) {
        // Two parts mean a GameObject header followed by own fields; otherwise the last part is
        // the fields and no header record is written.
        Parts parts;
        if (!LegacyLayout::Pack(image, layout, parts))
            return false;
        AppendTaggedBlock(out, parts.size() == 2 ? &parts[0] : nullptr, parts.back());
        return true;
    };
    // Packs one image, wraps it as a block and runs its routine, with a separate message for a
    // layout mismatch and for a routine that fails.
    auto single = [&](const char* name, std::span<const uint8_t> image, std::string_view layout, auto routine) {
        DataWriter blob;
        return (pack(image, layout, blob) || Fail(std::string(name) + " does not match its layout")) &&
               run(name, blob, routine);
    };
    // Adapts a routine that takes context and board to the one-argument form run expects. The
    // routine pointer is copied, so the returned lambda does not depend on this call's parameter.
    auto onBoard = [&](SaveSectionRoutine routine) {
        return [this, routine](SaveSyncContext& c) { return routine(c, mBoard); };
    };
    // Each routine writes straight to the board, so a failure further down leaves earlier objects
    // changed until the caller puts the new board back.
    if (!single("the cursor", cursor, LegacyLayout::kCursor, onBoard(&SyncCursorSection)) ||
        !single("the cursor preview", preview, LegacyLayout::kCursorPreview, onBoard(&SyncCursorPreviewSection)) ||
        !single("the message banner", banner, LegacyLayout::kMessageBanner, onBoard(&SyncMessageBannerSection)) ||
        !single("the challenge", challenge, LegacyLayout::kChallenge, onBoard(&SyncChallengeSection)) ||
        !single("the music player", music, LegacyLayout::kMusicPlayer,
                [this](SaveSyncContext& c) { return SyncMusicSection(c, mMusic); }))
        return false;

    // The seed bank holds its ten packets between its own fields; each packet starts at a multiple
    // of 8, as its pointers do.
    const size_t firstPacket = AlignUp8(LegacyLayout::Span(LegacyLayout::kSeedBankHead));
    const size_t packetBytes = AlignUp8(LegacyLayout::Span(LegacyLayout::kSeedPacket));
    // Offset of the bank's fields behind the packets: the first packet's offset plus ten padded
    // packet sizes.
    const size_t tail = firstPacket + packetBytes * size_t(kNumSeedPackets);
    Parts head;
    Parts rest;
    // The size test stands first because taking a subspan that starts beyond the end is undefined.
    if (tail > bank.size() || !LegacyLayout::Pack(bank, LegacyLayout::kSeedBankHead, head) ||
        !LegacyLayout::Pack(bank.subspan(tail), LegacyLayout::kSeedBankTail, rest))
        return Fail("the seed bank does not match its layout");
    // The bank's own fields lie on both sides of the packets in the image; joined head first, they
    // make the single fields record its section reads.
    std::vector<uint8_t> bankFields = head[1];
    bankFields.insert(bankFields.end(), rest[0].begin(), rest[0].end());
    DataWriter bankBlob;
    AppendTaggedBlock(bankBlob, &head[0], bankFields);
    DataWriter packetsBlob;
    // The packets' section starts with a count, which the old image does not store as it has a
    // fixed number of them.
    packetsBlob.WriteInt32(kNumSeedPackets);
    for (size_t i = 0; i < size_t(kNumSeedPackets); ++i)
    {
        if (!pack(bank.subspan(firstPacket + i * packetBytes, packetBytes), LegacyLayout::kSeedPacket, packetsBlob))
            return Fail("a seed packet does not match its layout");
    }
    // The bank itself is read before its packets, and the packets are skipped if it fails.
    return run("the seed bank", bankBlob, onBoard(&SyncSeedBankSection)) &&
           run("the seed packets", packetsBlob, onBoard(&SyncSeedPacketsSection));
}

// Order of the file: header, board image, twelve pools, link words, single objects, closing magic.
// Each step starts where the one before it stopped.
bool LegacySaveContext::LoadBoard()
{
    uint32_t magic = 0;
    uint32_t version = 0;
    uint32_t tag = 0;
    if (!SyncInt(magic, "the header") || !SyncInt(version, "the header") || !SyncInt(tag, "the header"))
        return false;
    // Magic, version and build tag must all match, since the images that follow are raw memory
    // layouts and have no description of their own.
    if (magic != kLegacySaveMagic || version != kLegacySaveVersion || tag != LegacySaveBuildTag())
        return Fail("not an older saved game of the build this program reads");

    std::span<const uint8_t> image;
    if (!SyncBytes(kLegacyBoardImageBytes, image, "the board"))
        return false;
    // Each chunk gets the image from its offset to the end, not a slice of its own size; how much
    // is used is up to ReadBoardChunk.
    for (uint32_t id = 1; id <= kLegacyBoardChunks; ++id)
        ReadBoardChunk(id, image.subspan(LegacyBoardChunkOffset(id)), mBoard);

    ParticlePools& particles = *mEffects.mParticleHolder;
    // The link words come after the last pool, and the links look up emitters and particles by id,
    // so the pools are restored before any linking starts.
    if (!ReadObjectPool(mBoard.mZombies, kZombieShape, "zombies", LegacyLayout::kZombie, &SyncZombieFields, true) ||
        !ReadObjectPool(mBoard.mPlants, kPlantShape, "plants", LegacyLayout::kPlant, &SyncPlantFields) ||
        !ReadObjectPool(mBoard.mProjectiles, kProjectileShape, "projectiles", LegacyLayout::kProjectile,
                        &SyncProjectileFields) ||
        !ReadObjectPool(mBoard.mCoins, kCoinShape, "coins", LegacyLayout::kCoin, &SyncCoinFields) ||
        !ReadObjectPool(mBoard.mZiroMowers, kZiroMowerShape, "ziromowers", LegacyLayout::kZiroMower,
                        &SyncZiroMowerFields) ||
        !ReadObjectPool(mBoard.mGridItems, kGridItemShape, "griditems", LegacyLayout::kGridItem, &SyncGridItemFields) ||
        !ReadObjectPool(particles.mParticleSystemPool, kParticleSystemShape, "particle systems",
                        LegacyLayout::kParticleSystem, &SyncParticleSystemImage) ||
        !ReadObjectPool(particles.mEmitterPool, kEmitterShape, "emitters", LegacyLayout::kEmitter, &SyncEmitterImage) ||
        !ReadObjectPool(particles.mParticlePool, kParticleShape, "particles", LegacyLayout::kParticle,
                        &SyncParticleImage) ||
        !ReadObjectPool(*mEffects.mReanimationHolder, kReanimationShape, "reanims", LegacyLayout::kReanimation,
                        &SyncReanimationImage) ||
        !ReadObjectPool(*mEffects.mTrailHolder, kTrailShape, "trails", LegacyLayout::kTrail, &SyncTrailImage) ||
        !ReadObjectPool(*mEffects.mAttachmentHolder, kAttachmentShape, "attachments", LegacyLayout::kAttachment,
                        &SyncAttachmentImage))
        return false;

    // Sized by capacity and not by high-water mark, because that is the bound TakeListed tests
    // before it uses a slot as index.
    mListedEmitters.assign(particles.mEmitterPool.Capacity(), false);
    mListedParticles.assign(particles.mParticlePool.Capacity(), false);
    // The link words have no slot number: they belong to the live records in the pool's walking
    // order, for systems, then animations, then trails.
    for (ParticleSystem& system : particles.mParticleSystemPool)
    {
        if (!ReadParticleSystemLinks(system))
            return false;
    }
    for (Reanimation& reanim : *mEffects.mReanimationHolder)
    {
        if (!ReadReanimationLinks(reanim))
            return false;
    }
    for (Trail& trail : *mEffects.mTrailHolder)
    {
        if (!ReadTrailLinks(trail))
            return false;
    }
    if (!ReadObjects())
        return false;
    // The file ends with the same word it starts with; finding it here shows the reading kept in
    // step with the layout.
    uint32_t trailer = 0;
    if (!mBytes.U32(trailer) || trailer != kLegacySaveMagic)
        return Fail("it does not end with its magic");
    // The values the effects' update and drawing use as counts or indexes are checked with the rest
    // of the loaded values, by the pass the current format's reader runs too.
    return true;
}

// A pool with used slots but no live record does not count as empty either.
template <typename... Pools>
bool AllEmpty(const Pools&... pools)
{
    return ((pools.HighWater() == 0 && pools.LiveCount() == 0) && ...);
}
} // namespace

uint32_t LegacyBoardChunkOffset(uint32_t chunkId)
{
    // Runs of members of one width lie side by side: the run's first chunk id and offset, and the
    // width of each member in it.
    struct Run
    {
        // The step is 0 for a run of a single member, where the distance to the first id is 0 as
        // well.
        uint32_t firstId;
        uint32_t offset;
        uint32_t step;
    };
    // Must stay sorted by first id: the search below keeps the last run that starts at or before
    // the wanted chunk.
    static constexpr Run kRuns[] = {
        {1, 0, 0},        {2, 4, 0},        {3, 220, 0},      {4, 436, 0},      {5, 868, 0},      {6, 1120, 4},
        {11, 1140, 0},    {12, 1164, 0},    {13, 1188, 0},    {14, 1192, 0},    {15, 1216, 0},    {16, 1240, 0},
        {17, 1264, 0},    {18, 1360, 0},    {19, 21360, 0},   {20, 21460, 4},   {34, 21520, 4},   {49, 21644, 0},
        {50, 21648, 1},   {52, 21652, 4},   {65, 21988, 4},   {73, 22017, 1},   {80, 22024, 4},   {85, 22048, 0},
        {86, 22056, 0},   {87, 22064, 4},   {90, 22080, 0},   {91, 22088, 4},   {94, 22100, 1},   {98, 22104, 4},
    };
    // An id of 0 matches no run and falls back to this one, which gives offset 0.
    const Run* run = &kRuns[0];
    for (const Run& candidate : kRuns)
    {
        if (candidate.firstId <= chunkId)
            run = &candidate;
    }
    // Chunk 36 falls in the run that starts at id 34: 21520 + 4 * (36 - 34) = 21528. Chunk 51 lies
    // in a run of single bytes: 21648 + 1 = 21649.
    return run->offset + run->step * (chunkId - run->firstId);
}

bool LoadLegacySavedGame(Board& board, EffectSystem& effects, std::span<const uint8_t> file, MusicPlayer* music,
                         std::string& failure)
{
    // Done before the pools are tested and before the board is noted, so a refused file brings
    // back the board as it is after this call.
    DropMachineMadeWithTheBoard(board);
    // A failed load empties every pool it fills: nothing may be in them that the load did not put.
    if (!AllEmpty(board.mZombies, board.mPlants, board.mProjectiles, board.mCoins, board.mZiroMowers, board.mGridItems))
    {
        failure = "the board is not new";
        return false;
    }
    // The null tests come first in the condition, so the pools are not dereferenced when a holder
    // is missing.
    if (!effects.mParticleHolder || !effects.mReanimationHolder || !effects.mTrailHolder || !effects.mAttachmentHolder ||
        !AllEmpty(effects.mParticleHolder->mParticleSystemPool, effects.mParticleHolder->mEmitterPool,
                  effects.mParticleHolder->mParticlePool, *effects.mReanimationHolder, *effects.mTrailHolder,
                  *effects.mAttachmentHolder))
    {
        failure = "the effect pools are missing or not empty";
        return false;
    }
    // What the new board holds, put back should the file be refused, and where the effect pools'
    // serials stood.
    const BoardBeforeLoad newBoard(board);
    // Has to be noted before the load, which moves the serials on.
    const EffectPoolsBeforeLoad effectsBefore = NoteEffectPoolsBeforeLoad(effects);
    // Without a complete copy there would be no way back, so the load is refused before a byte of
    // the file is used.
    if (newBoard.FailedSection() != 0)
    {
        failure = "the new board cannot be kept";
        return false;
    }
    LegacySaveContext context(file, board, effects);
    bool ok = context.LoadBoard();
    // Runs on the finished load, and on the context's own music player, whose state is not yet in
    // the application's.
    if (ok && !CheckLoadedValues(board, context.mMusic))
    {
        // Set directly: LoadBoard succeeded, so there is no earlier reason to keep.
        context.mFailure = "it holds a value out of range";
        ok = false;
    }
    if (ok)
    {
        // The music state is handed over as the last step; without a player it is dropped and the
        // load still counts as a success.
        if (music != nullptr)
            CopyMusicSectionFields(context.mMusic, *music);
        return true;
    }
    failure = context.mFailure;
    // No release code may follow what the refused file put in the records.
    context.mTaken.GiveBack();
    // Follows GiveBack, as wiping the records first would lose the list heads through which the
    // nodes are returned.
    EmptyEffectPoolsRaw(effects, effectsBefore);
    // Last of all the board gets back what it held before the load, so the caller can go on with
    // it as a new board.
    newBoard.PutBack(board);
    return false;
}
