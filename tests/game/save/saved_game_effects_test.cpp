/*
 * Saves a board holding one of every kind of effect, changes chosen bytes of the file, and checks
 * what a load makes of it. A file is split into sections, the blob of one section is edited at
 * offsets counted from a live record, and the sections are joined again before the load. Loads go
 * into the application's current board, so a test saves first, then makes a new board with empty
 * effect pools, then loads. The state of the six effect pools, next ids included, is compared
 * before and after to show that a good file restores it exactly and a refused one leaves it alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/core/trail.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/data/resource_globals.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_format.h"
#include "tests/game/save/effect_definitions_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/saved_game_bytes.h"

namespace
{

using namespace TestSupport;

constexpr uint32_t kBoardSeed = 4242;
// The word a field of -1 has in the file.
constexpr uint32_t kMinusOne = 0xFFFFFFFFu;
// IMAGE_REANIM_SODROLLCAP's place in the resource id list.
constexpr uint32_t kTrackImageId = 7;
// The image id written for a track that has no image override.
constexpr uint32_t kNoResource = 879;

// Offsets inside the records, as the layouts give them.
constexpr size_t kEmitterFixedBytes = 150;
constexpr size_t kParticleBytes = 152;
// The system's record opens with its definition index, its emitter count and its two emitter ids:
// 4 words, 16 bytes.
constexpr size_t kFirstEmitter = 16;
// The emitter's 150 bytes include its definition position and particle count. The 12 bytes added
// are the ids of its three particles, which sit after those two words, so the first particle
// starts at 16 + 150 + 12 = 178.
constexpr size_t kFirstParticle = kFirstEmitter + kEmitterFixedBytes + 12;
constexpr size_t kReanimFixedBytes = 136;
constexpr size_t kTrackStateBytes = 84;
// Fields are packed without padding, so an offset need not be a multiple of four.
constexpr size_t kReanimFrameStart = 21;
constexpr size_t kReanimFrameBasis = 29;
constexpr size_t kReanimFilter = 132;
constexpr size_t kTrackImage = 56;
constexpr size_t kTrackRenderGroup = 60;
constexpr size_t kTrailPointCount = 164;
constexpr size_t kAttachmentEntryBytes = 46;
// The count follows 16 entries of 46 bytes: 16 * 46 = 736.
constexpr size_t kAttachmentCount = 736;

// The next id each effect pool would hand out: its free-list head under its next serial.
struct PoolState
{
    // nextId packs serial and slot together, so comparing states also catches a pool whose counts
    // agree but whose next effect would get another id.
    uint32_t highWater, live, nextId;
    bool operator==(const PoolState&) const = default;
};

template <typename T>
PoolState StateOf(const Tavo::IdPool<T>& pool)
{
    // The serial goes in the high 16 bits and the slot in the low 16: serial 5 with free head 2
    // gives 0x00050002.
    return {pool.HighWater(), pool.LiveCount(), pool.NextSerial() << 16 | pool.FreeHead()};
}

std::array<PoolState, 6> PoolStates(const EffectSystem& effects)
{
    // The order matters to callers that index the array: 1 is the emitters and 3 the animations.
    const ParticlePools& holder = *effects.mParticleHolder;
    return {StateOf(holder.mParticleSystemPool), StateOf(holder.mEmitterPool),   StateOf(holder.mParticlePool),
            StateOf(*effects.mReanimationHolder), StateOf(*effects.mTrailHolder), StateOf(*effects.mAttachmentHolder)};
}

// The offsets in an effect pool's blob at which each live slot's record starts.
std::vector<size_t> RecordOffsets(const Bytes& blob)
{
    std::vector<size_t> records;
    const uint32_t slots = WordAt(blob, 4);
    // The pool's header is five words (free-list head, slot count, live count, next serial,
    // capacity), so the first slot starts at byte 20.
    size_t at = 20;
    for (uint32_t i = 0; i < slots; ++i)
    {
        const uint32_t id = WordAt(blob, at);
        const uint32_t length = WordAt(blob, at + 4);
        // A live id has a serial of at least 1 in its high half; anything lower is a free slot's
        // link. The record lies past the slot's id and length and then the tag and the record's
        // own length, 16 bytes in all.
        if (id >= 0x10000)
            records.push_back(at + 8 + 8);
        // The length covers everything after the slot's two words, tag and record length included.
        // An edit that changes a record's size must correct it, or this walk goes astray at the
        // next slot. The emitter and particle pools hold bare ids without lengths, so they cannot
        // be walked this way.
        at += 8 + length;
    }
    return records;
}

// The record length of the first live slot (the word before the record).
uint32_t FirstRecordLength(const Bytes& blob)
{
    return WordAt(blob, RecordOffsets(blob).front() - 4);
}

using BlobEdit = std::function<void(Bytes& blob)>;

// Returns an edited copy and leaves the file given untouched, so one saved file can serve many
// edits. If no section has the id, the edit is not called.
Bytes EditBlob(const Bytes& file, uint32_t id, const BlobEdit& edit)
{
    std::vector<SavedSection> sections = SplitSavedGame(file);
    for (SavedSection& section : sections)
    {
        if (section.id != id)
            continue;
        Bytes blob = BlobOf(section);
        edit(blob);
        section.data = SectionData({{kSaveBlobVersion, blob}});
    }
    return JoinSavedGame(sections);
}

// A word of the first live record of an effect section.
Bytes SetRecordWord(const Bytes& file, uint32_t id, size_t offset, uint32_t value, size_t record = 0)
{
    // The record number counts live records, not slots: with slot 0 free, record 0 is the one in
    // slot 1.
    return EditBlob(file, id, [&](Bytes& blob) { PutWord(blob, RecordOffsets(blob)[record] + offset, value); });
}

// Returns the storage passed in, so the next call with the same storage overwrites the blob, and
// offsets found in the old one no longer apply. If the section is absent, the storage keeps its
// earlier content.
Bytes& Blob(std::vector<SavedSection>& sections, uint32_t id, Bytes& storage)
{
    for (const SavedSection& section : sections)
        if (section.id == id)
            storage = BlobOf(section);
    return storage;
}

class SavedGameEffectsTest : public EffectDefinitionsFixture
{
protected:
    void TearDown() override
    {
        // The board has to go while the application and the effects set up by the base fixture
        // still exist.
        app.KillBoard();
        app.ProcessSafeDeleteList();
        EffectDefinitionsFixture::TearDown();
    }

    Board& FreshBoard()
    {
        // Seeding before each board makes every new board start from the same random numbers. The
        // board made here replaces the current one, so whatever a test needs from the old board
        // (hash, pool states, bytes) must be taken before the call.
        SeedRandom(kBoardSeed);
        app.MakeNewBoard();
        app.ProcessSafeDeleteList();
        return *app.mBoard;
    }

    // A new board holding an effect of every kind.
    Board& BoardWithEffects()
    {
        Board& board = FreshBoard();
        // The ids of the effects are kept so that they can be looked up after a load into another
        // board.
        made = MakeEveryEffect(Effects(), MakeImage(IMAGE_REANIM_SODROLLCAP, 4, 4, 0xFF336699));
        return board;
    }

    Bytes Save(Board& board)
    {
        Bytes file;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one. The null stands for the music player: these files are built
        // without one.
        EXPECT_TRUE(BuildSavedGame(board, nullptr, file));
        return file;
    }

    bool Load(const Bytes& file, std::string* failure = nullptr)
    {
        // The load needs a reason string in any case; the caller's is written only if it asked for
        // one.
        std::string why;
        const bool loaded = LoadSavedGame(*app.mBoard, file, nullptr, why);
        if (failure != nullptr)
            *failure = why;
        return loaded;
    }

    // Every pool's serial moved on, so that a load that keeps the file's serials shows.
    void MoveSerialsOn()
    {
        // The ids returned are dropped on purpose: made must go on naming the effects in the saved
        // file. Freeing everything afterwards keeps the serials advanced but leaves the pools
        // empty, which a load demands.
        for (int i = 0; i < 3; ++i)
            MakeEveryEffect(Effects(), nullptr);
        Effects().FreeAll();
    }

    EveryEffect made;
};

TEST_F(SavedGameEffectsTest, EachEffectRecordHasItsLayout)
{
    const Bytes file = Save(BoardWithEffects());
    std::vector<SavedSection> sections = SplitSavedGame(file);
    Bytes blob;

    // Emitters: three slots (one freed), no records.
    EXPECT_EQ(Blob(sections, SAVE_SECTION_EMITTER_POOL, blob).size(), 20u + 3 * 4);
    // The last word of the header is the pool's capacity.
    EXPECT_EQ(WordAt(blob, 16), 1024u);
    EXPECT_EQ(Blob(sections, SAVE_SECTION_PARTICLE_POOL, blob).size(), 20u + 3 * 4);

    Blob(sections, SAVE_SECTION_PARTICLE_SYSTEMS, blob);
    ASSERT_EQ(RecordOffsets(blob).size(), 1u);
    // Traced: 16 bytes of system head, 150 + 12 + 3 * 152 = 618 for the first emitter with its
    // three particles, 150 for the second without any, and 11 closing bytes make 795.
    EXPECT_EQ(FirstRecordLength(blob), 795u);
    EXPECT_EQ(WordAt(blob, RecordOffsets(blob)[0] - 8), SAVE_TAG_BASE);
    const size_t system = RecordOffsets(blob)[0];
    EXPECT_EQ(WordAt(blob, system), uint32_t(kTwoEmitterParticle));
    EXPECT_EQ(WordAt(blob, system + 4), 2u);
    EXPECT_EQ(WordAt(blob, system + kFirstEmitter), 0u);
    EXPECT_EQ(WordAt(blob, system + kFirstEmitter + 4), 3u);
    // The second emitter follows the first one's particles: 178 + 3 * 152 = 634 bytes into the
    // record. Its first two words are its position in the definition (1) and its particle count
    // (0).
    const size_t second = kFirstParticle + 3 * kParticleBytes;
    EXPECT_EQ(WordAt(blob, system + second), 1u);
    EXPECT_EQ(WordAt(blob, system + second + 4), 0u);
    // The closing 11 bytes start at 784, right after the second emitter (634 + 150), with the
    // particle type.
    EXPECT_EQ(WordAt(blob, system + 795 - 11), uint32_t(kTwoEmitterParticle));

    Blob(sections, SAVE_SECTION_REANIMATIONS, blob);
    ASSERT_EQ(RecordOffsets(blob).size(), 1u);
    // 136 + 5 * 84 = 556 bytes. The number of track states comes from the definition's tracks, so
    // another definition changes the record's length.
    EXPECT_EQ(FirstRecordLength(blob), kReanimFixedBytes + 5 * kTrackStateBytes);
    const size_t reanim = RecordOffsets(blob)[0];
    EXPECT_EQ(WordAt(blob, reanim), uint32_t(kFiveTrackReanim));
    EXPECT_EQ(WordAt(blob, reanim + kReanimFrameStart), 2u);
    EXPECT_EQ(WordAt(blob, reanim + kReanimFilter), 1u);
    const size_t tracks = reanim + kReanimFixedBytes;
    // Track 2 has the image override and stores its resource id; track 1 has none and stores the
    // id that means no resource.
    EXPECT_EQ(WordAt(blob, tracks + 2 * kTrackStateBytes + kTrackImage), kTrackImageId);
    EXPECT_EQ(WordAt(blob, tracks + 1 * kTrackStateBytes + kTrackImage), kNoResource);
    EXPECT_EQ(WordAt(blob, tracks + 3 * kTrackStateBytes + kTrackRenderGroup), kMinusOne);

    Blob(sections, SAVE_SECTION_TRAILS, blob);
    EXPECT_EQ(FirstRecordLength(blob), 222u);
    EXPECT_EQ(WordAt(blob, RecordOffsets(blob)[0] + kTrailPointCount), 3u);

    Blob(sections, SAVE_SECTION_ATTACHMENTS, blob);
    ASSERT_EQ(RecordOffsets(blob).size(), 2u);
    EXPECT_EQ(WordAt(blob, RecordOffsets(blob)[0] - 8), SAVE_TAG_FIELDS);
    const size_t empty = RecordOffsets(blob)[0];
    const size_t carrying = RecordOffsets(blob)[1];
    // An attachment takes 741 bytes however many effects it carries, because all 16 entries are
    // written.
    EXPECT_EQ(WordAt(blob, empty - 4), 741u);
    EXPECT_EQ(WordAt(blob, carrying - 4), 741u);
    EXPECT_EQ(WordAt(blob, empty + kAttachmentCount), 0u);
    // The sixteenth entry of an attachment that carries nothing: entries past the count are saved
    // as they stand, not cleared.
    EXPECT_EQ(WordAt(blob, empty + 15 * kAttachmentEntryBytes), 0xABCD1234u);
    EXPECT_EQ(WordAt(blob, carrying + kAttachmentCount), 1u);
    // An entry begins with the id of the effect it carries, here the particle system's.
    EXPECT_EQ(WordAt(blob, carrying), made.mSystemId);
}

TEST_F(SavedGameEffectsTest, LoadedEffectsKeepTheirIdsAndSaveToTheSameBytes)
{
    Board& saved = BoardWithEffects();
    const uint64_t savedHash = SavedStateHash(saved);
    const std::array<PoolState, 6> savedPools = PoolStates(Effects());
    // Track states come from a pool of arrays shared by animations with the same number of tracks,
    // here five.
    const uint32_t statesBefore = TrackStatePool(5)->LiveCount();
    const Bytes file = Save(saved);

    FreshBoard();
    MoveSerialsOn();
    // Without this difference, a load that ignored the file's serials could still pass the
    // comparison below.
    ASSERT_NE(PoolStates(Effects()), savedPools);
    std::string failure;
    ASSERT_TRUE(Load(file, &failure)) << failure;
    EXPECT_EQ(SavedStateHash(*app.mBoard), savedHash);
    EXPECT_EQ(PoolStates(Effects()), savedPools);
    EXPECT_EQ(Save(*app.mBoard), file);
    // The loaded animation took one array, as the saved one had; a higher count would mean an
    // array was leaked.
    EXPECT_EQ(TrackStatePool(5)->LiveCount(), statesBefore);

    ParticlePools& holder = *Effects().mParticleHolder;
    const ParticleSystem* system = holder.mParticleSystemPool.Find(made.mSystemId);
    ASSERT_NE(system, nullptr);
    // From here on, the pointers are checked. The file holds indexes and ids only, so each link
    // must have been rebuilt to point into the live pools and definitions.
    EXPECT_EQ(system->mDefinition, &g_particleDefinitions[kTwoEmitterParticle]);
    EXPECT_EQ(system->mHolder, &holder);
    ASSERT_EQ(system->mEmitterList.mSize, 2);
    // The lists hold ids, not pointers, so each member is looked up in its pool.
    const ParticleEmitter* first = holder.mEmitterPool.Find(system->mEmitterList.mHead->mId);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mSystem, system);
    EXPECT_EQ(first->mDefinition, &system->mDefinition->mEmitterDefs.mItems[0]);
    EXPECT_EQ(first->mParticleList.mPool, &holder.mParticleListNodePool);
    ASSERT_EQ(first->mParticleList.mSize, 3);
    EXPECT_EQ(holder.mParticlePool.Find(first->mParticleList.mTail->mId)->mEmitter, first);

    const Reanimation* reanim = Effects().mReanimationHolder->Find(made.mReanimId);
    ASSERT_NE(reanim, nullptr);
    EXPECT_EQ(reanim->mDefinition, &g_reanimDefinitions[kFiveTrackReanim]);
    EXPECT_EQ(reanim->mPool, Effects().mReanimationHolder.get());
    ASSERT_NE(reanim->mTrackInstances, nullptr);
    EXPECT_EQ(reanim->mTrackInstances[2].mImageOverride, IMAGE_REANIM_SODROLLCAP);
    EXPECT_EQ(reanim->mTrackInstances[1].mAttachmentId, made.mAttachmentId);
    // EXPECT_STREQ tells a null pointer from an empty string, so this also shows that the text
    // pointer was set.
    EXPECT_STREQ(reanim->mTrackInstances[0].mBlendTransform.mText, "");
    EXPECT_EQ(Effects().mTrailHolder->Find(made.mTrailId)->mDefinition, &g_trailDefinitions[0]);

    // The next effect of each pool takes the saved free-list head and serial.
    const uint32_t nextReanim = savedPools[3].nextId;
    EXPECT_EQ(Effects().mReanimationHolder->IdOf(AllocReanimation(Effects().mReanimationHolder.get(), 0, 0, 0,
                                                                  kFiveTrackReanim)),
              nextReanim);
    // Allocating is the direct proof: a wrong free-list head or serial would give another id than
    // the saved pool would have given.
    EXPECT_EQ(holder.mEmitterPool.IdOf(holder.mEmitterPool.Alloc()), savedPools[1].nextId);
}

TEST_F(SavedGameEffectsTest, AnAnimationSavedWithoutADefinitionTakesItsTypes)
{
    // Only the definition index at offset 0 becomes -1. The type, the word at offset 4, still
    // names the animation, and the definition is taken from it.
    const Bytes file = SetRecordWord(Save(BoardWithEffects()), SAVE_SECTION_REANIMATIONS, 0, kMinusOne);
    FreshBoard();
    std::string failure;
    ASSERT_TRUE(Load(file, &failure)) << failure;
    const Reanimation* reanim = Effects().mReanimationHolder->Find(made.mReanimId);
    ASSERT_NE(reanim, nullptr);
    EXPECT_EQ(reanim->mDefinition, &g_reanimDefinitions[kFiveTrackReanim]);
    ASSERT_EQ(reanim->TrackCount(), 5);
    // A value from the last track shows that all five states were read, although their number had
    // to come from the type.
    EXPECT_EQ(reanim->mTrackInstances[4].mShakeOverride, 2.5f);
}

TEST_F(SavedGameEffectsTest, AnAnimationRecordCutShortLoadsWithItsMissingFieldsZero)
{
    // The record ends after its fixed fields: the five track states read as zeros.
    const Bytes file = EditBlob(Save(BoardWithEffects()), SAVE_SECTION_REANIMATIONS, [](Bytes& blob) {
        const size_t record = RecordOffsets(blob)[0];
        const uint32_t length = WordAt(blob, record - 4);
        // Drops the 5 * 84 = 420 bytes of track states and keeps the 136 fixed ones.
        blob.erase(blob.begin() + std::ptrdiff_t(record + kReanimFixedBytes),
                   blob.begin() + std::ptrdiff_t(record + length));
        // Both lengths must follow the cut: the record's own becomes 136, and the slot's, which
        // also counts the tag and length words, becomes 144.
        PutWord(blob, record - 4, uint32_t(kReanimFixedBytes));
        PutWord(blob, record - 12, uint32_t(8 + kReanimFixedBytes));
    });
    FreshBoard();
    std::string failure;
    ASSERT_TRUE(Load(file, &failure)) << failure;
    const Reanimation* reanim = Effects().mReanimationHolder->Find(made.mReanimId);
    ASSERT_NE(reanim, nullptr);
    EXPECT_EQ(reanim->mFrameStart, 2);
    ASSERT_EQ(reanim->TrackCount(), 5);
    // An image id of 0 loads as no image, so a zeroed track has no override.
    EXPECT_EQ(reanim->mTrackInstances[2].mImageOverride, nullptr);
    EXPECT_EQ(reanim->mTrackInstances[1].mAttachmentId, 0u);
    EXPECT_FALSE(reanim->mTrackInstances[0].mTruncateDisappearingFrames);
}

struct EffectMutation
{
    std::string name;
    // Gets the good file and returns a changed copy, so rows do not affect one another.
    std::function<Bytes(const Bytes&)> edit;
    // Empty: the file loads; else a part of the failure's text.
    std::string failure;
};

// Each row damages one thing, or sits just inside a limit as the counterpart of a refused row.
// After a refusal the pools, the track arrays, the list nodes and the board must all be as they
// were before the load.
TEST_F(SavedGameEffectsTest, DamagedEffectSectionsAreRejectedWholeWithNothingLeftBehind)
{
    const Bytes file = Save(BoardWithEffects());
    const auto word = [](uint32_t id, size_t offset, uint32_t value, size_t record = 0) {
        // Captures by value, because the lambda returned is run long after this call's arguments
        // are gone.
        return [=](const Bytes& f) { return SetRecordWord(f, id, offset, value, record); };
    };
    // The first emitter's id with another slot or serial.
    const auto emitterId = [&](const Bytes& f, uint32_t value) {
        // A value of -1 copies the second emitter's id over the first, listing it twice. Any other
        // value replaces the slot and keeps the serial: 1024 is beyond the capacity, 5 beyond the
        // three slots used, and 0 is the freed slot.
        return EditBlob(f, SAVE_SECTION_PARTICLE_SYSTEMS, [&](Bytes& blob) {
            const size_t at = RecordOffsets(blob)[0] + 8;
            PutWord(blob, at, value == kMinusOne ? WordAt(blob, at + 4) : (WordAt(blob, at) & 0xFFFF0000u) | value);
        });
    };
    // Two kinds of refusal: an index or slot that no definition or pool can have stops the section
    // from reading, while a value that fits its pool but names nothing usable is reported as out
    // of range.
    const std::string bySection10 = "section 10 does not read";
    const std::string byValue = "out of range";
    const size_t firstTrack = kReanimFixedBytes;
    const std::vector<EffectMutation> rows = {
        {"as written", [](const Bytes& f) { return f; }, ""},
        {"particle index 104 (a definition without emitters)", word(SAVE_SECTION_PARTICLE_SYSTEMS, 0, 104),
         bySection10},
        {"particle index 105", word(SAVE_SECTION_PARTICLE_SYSTEMS, 0, 105), bySection10},
        {"particle index -1", word(SAVE_SECTION_PARTICLE_SYSTEMS, 0, kMinusOne), bySection10},
        {"reanimation index 144", word(SAVE_SECTION_REANIMATIONS, 0, 144), "section 11 does not read"},
        {"reanimation index -1 and type 144",
         [&](const Bytes& f) {
             // With the index at -1 the type is used instead, so it must be held to the same
             // limit: 144 fails here too.
             return SetRecordWord(SetRecordWord(f, SAVE_SECTION_REANIMATIONS, 0, kMinusOne), SAVE_SECTION_REANIMATIONS,
                                  4, 144);
         },
         "section 11 does not read"},
        {"trail index 1", word(SAVE_SECTION_TRAILS, 0, 1), "section 12 does not read"},
        {"trail index -1", word(SAVE_SECTION_TRAILS, 0, kMinusOne), "section 12 does not read"},
        {"emitter slot 1024", [&](const Bytes& f) { return emitterId(f, 1024); }, bySection10},
        {"particle slot 1024",
         [&](const Bytes& f) {
             return EditBlob(f, SAVE_SECTION_PARTICLE_SYSTEMS, [&](Bytes& blob) {
                 // The first particle's id comes after the emitter's position and particle count,
                 // 8 bytes into the emitter.
                 const size_t at = RecordOffsets(blob)[0] + kFirstEmitter + 8;
                 PutWord(blob, at, (WordAt(blob, at) & 0xFFFF0000u) | 1024);
             });
         },
         bySection10},
        {"an emitter listed twice", [&](const Bytes& f) { return emitterId(f, kMinusOne); }, byValue},
        {"a free emitter slot (0) listed", [&](const Bytes& f) { return emitterId(f, 0); }, byValue},
        {"an emitter past the high-water mark", [&](const Bytes& f) { return emitterId(f, 5); }, byValue},
        {"a particle listed twice",
         [&](const Bytes& f) {
             return EditBlob(f, SAVE_SECTION_PARTICLE_SYSTEMS, [&](Bytes& blob) {
                 const size_t at = RecordOffsets(blob)[0] + kFirstEmitter + 8;
                 // Writes the first particle's id over the second's.
                 PutWord(blob, at + 4, WordAt(blob, at));
             });
         },
         byValue},
        {"emitter position past the array", word(SAVE_SECTION_PARTICLE_SYSTEMS, kFirstEmitter, 2), bySection10},
        {"emitter position -1", word(SAVE_SECTION_PARTICLE_SYSTEMS, kFirstEmitter, kMinusOne), bySection10},
        {"capacity 1023 in section 8",
         [](const Bytes& f) { return EditBlob(f, SAVE_SECTION_EMITTER_POOL, [](Bytes& b) { PutWord(b, 16, 1023); }); },
         "section 8 does not read"},
        {"1025 slots in section 9",
         [](const Bytes& f) { return EditBlob(f, SAVE_SECTION_PARTICLE_POOL, [](Bytes& b) { PutWord(b, 4, 1025); }); },
         "section 9 does not read"},
        {"attachment count 17", word(SAVE_SECTION_ATTACHMENTS, kAttachmentCount, 17, 1), byValue},
        {"attachment count 16", word(SAVE_SECTION_ATTACHMENTS, kAttachmentCount, 16, 1), ""},
        {"attachment kind 4", word(SAVE_SECTION_ATTACHMENTS, 4, 4, 1), byValue},
        {"trail points 21", word(SAVE_SECTION_TRAILS, kTrailPointCount, 21), byValue},
        {"trail points 20", word(SAVE_SECTION_TRAILS, kTrailPointCount, 20), ""},
        {"first frame 8 of 8", word(SAVE_SECTION_REANIMATIONS, kReanimFrameStart, 8), byValue},
        {"first frame 7 of 8", word(SAVE_SECTION_REANIMATIONS, kReanimFrameStart, 7), ""},
        {"frame basis 8 of 8", word(SAVE_SECTION_REANIMATIONS, kReanimFrameBasis, 8), byValue},
        {"frame basis -3", word(SAVE_SECTION_REANIMATIONS, kReanimFrameBasis, 0xFFFFFFFDu), byValue},
        {"filter 3", word(SAVE_SECTION_REANIMATIONS, kReanimFilter, 3), byValue},
        {"render group 14", word(SAVE_SECTION_REANIMATIONS, firstTrack + kTrackRenderGroup, 14), byValue},
        {"render group 13 (an avatar hat's outline)",
         word(SAVE_SECTION_REANIMATIONS, firstTrack + kTrackRenderGroup, 13), ""},
        {"render group 8 (the boss ball's top)", word(SAVE_SECTION_REANIMATIONS, firstTrack + kTrackRenderGroup, 8),
         ""},
        {"render group 4 (the boss's inner leg)", word(SAVE_SECTION_REANIMATIONS, firstTrack + kTrackRenderGroup, 4),
         ""},
        {"render group -2", word(SAVE_SECTION_REANIMATIONS, firstTrack + kTrackRenderGroup, 0xFFFFFFFEu), byValue},
        {"particle frame 4 of 4", word(SAVE_SECTION_PARTICLE_SYSTEMS, kFirstParticle + 36, 4), byValue},
        {"particle frame 3 of 4", word(SAVE_SECTION_PARTICLE_SYSTEMS, kFirstParticle + 36, 3), ""},
        {"track image id of a sound (loads as no image)",
         word(SAVE_SECTION_REANIMATIONS, firstTrack + 2 * kTrackStateBytes + kTrackImage, 9), ""},
        {"section 10 before section 8",
         [](const Bytes& f) {
             std::vector<SavedSection> sections = SplitSavedGame(f);
             // Two passes put the particle systems first and keep the order of the rest. The file
             // must still load, so a reader cannot count on the emitter and particle pools coming
             // before the systems that use them.
             std::vector<SavedSection> moved;
             for (const SavedSection& section : sections)
                 if (section.id == SAVE_SECTION_PARTICLE_SYSTEMS)
                     moved.push_back(section);
             for (const SavedSection& section : sections)
                 if (section.id != SAVE_SECTION_PARTICLE_SYSTEMS)
                     moved.push_back(section);
             return JoinSavedGame(moved);
         },
         ""},
        // The board section comes after the effects: a file it fails returns the loaded effects.
        {"no board section",
         [](const Bytes& f) {
             std::vector<SavedSection> sections = SplitSavedGame(f);
             // The board section is the first in a saved file.
             sections.erase(sections.begin());
             return JoinSavedGame(sections);
         },
         "no board section"},
    };

    for (const EffectMutation& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new board for every row also clears the effects that a row which loaded left in the
        // pools.
        Board& board = FreshBoard();
        MoveSerialsOn();
        const uint64_t newBoard = BoardStateHash(board);
        // Taken after the serials have moved on, so that a refusal that left the file's serials
        // behind would show.
        const std::array<PoolState, 6> before = PoolStates(Effects());
        const uint32_t statesBefore = TrackStatePool(5)->LiveCount();
        std::string failure;
        const bool loaded = Load(row.edit(file), &failure);
        EXPECT_EQ(loaded, row.failure.empty()) << failure;
        if (loaded)
            continue;
        EXPECT_NE(failure.find(row.failure), std::string::npos) << failure;
        // Equal states mean equal next ids as well: a refused load may not even use up a serial.
        EXPECT_EQ(PoolStates(Effects()), before);
        EXPECT_EQ(TrackStatePool(5)->LiveCount(), statesBefore);
        // No effect was live before the load, so a list node still in use could only be one the
        // load took and did not return.
        EXPECT_EQ(Effects().mParticleHolder->mEmitterListNodePool.LiveCount(), 0u);
        EXPECT_EQ(Effects().mParticleHolder->mParticleListNodePool.LiveCount(), 0u);
        EXPECT_EQ(BoardStateHash(board), newBoard);
    }
}

TEST_F(SavedGameEffectsTest, ARefusedEmitterOrParticleValueIsLoggedWithItsSystemsSlot)
{
    const Bytes file = Save(BoardWithEffects());
    // The low 16 bits of an id are its slot, which is how the log names the system.
    const std::string system = "Saved game refused: particle system slot " + std::to_string(made.mSystemId & 0xFFFF);
    struct Case
    {
        const char* name;
        Bytes edited;
        std::string line;
    };
    const Case cases[] = {
        {"an emitter listed twice",
         EditBlob(file, SAVE_SECTION_PARTICLE_SYSTEMS,
                  [](Bytes& blob) {
                      const size_t at = RecordOffsets(blob)[0] + 8;
                      // Gives the first emitter the second one's id, so the repeat is met at the
                      // second entry of the list.
                      PutWord(blob, at, WordAt(blob, at + 4));
                  }),
         system + ": emitter id is "},
        {"particle frame 4 of 4", SetRecordWord(file, SAVE_SECTION_PARTICLE_SYSTEMS, kFirstParticle + 36, 4),
         system + ": particle frame is 4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FreshBoard();
        // Started after the new board is made, so the lines searched are those of the load.
        TestSupport::LogCapture log;
        EXPECT_FALSE(Load(c.edited));
        EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.Texts());
    }
}

TEST_F(SavedGameEffectsTest, EffectsInUseAreNeitherLoadedOverNorThrownAway)
{
    const Bytes file = Save(BoardWithEffects());
    FreshBoard();
    // One live animation, made after the board, is enough to make the load refuse.
    Reanimation* kept = AllocReanimation(Effects().mReanimationHolder.get(), 0, 0, 0, kFiveTrackReanim);
    ASSERT_NE(kept, nullptr);
    const uint32_t keptId = Effects().mReanimationHolder->IdOf(kept);
    std::string failure;
    EXPECT_FALSE(Load(file, &failure));
    EXPECT_NE(failure.find("effects in use"), std::string::npos) << failure;
    // The same pointer under the same id: the animation was neither moved nor replaced.
    EXPECT_EQ(Effects().mReanimationHolder->Find(keptId), kept);
    EXPECT_NE(kept->mTrackInstances, nullptr);
    EXPECT_EQ(Effects().mReanimationHolder->LiveCount(), 1u);

    // A file without effect sections is refused too (its objects' animations would be missing),
    // and the effects in use stay.
    std::vector<SavedSection> sections = SplitSavedGame(file);
    // Keeps sections 1 to 7, so the first effect pool, section 8, is the first one found missing.
    // The exact text below shows that this is reported ahead of the effects in use.
    sections.resize(7);
    EXPECT_FALSE(Load(JoinSavedGame(sections), &failure));
    EXPECT_EQ(failure, "it has no section 8");
    EXPECT_EQ(Effects().mReanimationHolder->Find(keptId), kept);
    EXPECT_EQ(Effects().mReanimationHolder->LiveCount(), 1u);
}

} // namespace
