#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "game/save/save_sync_context.h"

class Board;
class MusicPlayer;
struct GameObject;

// The saved game of a level in progress ("userdata/game{id}_{mode}.v4"): a 24-byte header (the
// magic, the version, the payload length and the payload's CRC-32), then the payload, a run of
// sections. A section is its id, its data size S and S bytes of data: the format word 1, then
// versioned blobs. The writer puts one blob of version 1 in each section; the reader runs the
// section's routine over that blob and skips blobs of other versions, which leaves room for later
// layouts of a section beside the first.
//
// Every integer of the file is little-endian.

enum SaveSectionId : uint32_t
{
    SAVE_SECTION_BOARD = 1,
    SAVE_SECTION_ZOMBIES = 2,
    SAVE_SECTION_PLANTS = 3,
    SAVE_SECTION_PROJECTILES = 4,
    SAVE_SECTION_COINS = 5,
    SAVE_SECTION_ZIROMOWERS = 6,
    SAVE_SECTION_GRIDITEMS = 7,
    SAVE_SECTION_EMITTER_POOL = 8,
    SAVE_SECTION_PARTICLE_POOL = 9,
    SAVE_SECTION_PARTICLE_SYSTEMS = 10,
    SAVE_SECTION_REANIMATIONS = 11,
    SAVE_SECTION_TRAILS = 12,
    SAVE_SECTION_ATTACHMENTS = 13,
    SAVE_SECTION_CURSOR = 14,
    SAVE_SECTION_CURSOR_PREVIEW = 15,
    SAVE_SECTION_MESSAGE_BANNER = 16,
    SAVE_SECTION_SEED_BANK = 17,
    SAVE_SECTION_SEED_PACKETS = 18,
    SAVE_SECTION_CHALLENGE = 19,
    SAVE_SECTION_MUSIC = 20,
};
inline constexpr uint32_t kFirstSaveSection = SAVE_SECTION_BOARD;
inline constexpr uint32_t kLastSaveSection = SAVE_SECTION_MUSIC;

// The records of a TaggedObjectBlock.
enum SaveRecordTag : uint32_t
{
    // The GameObject header of a drawn record (25 bytes), or an effect's own fields.
    SAVE_TAG_BASE = 1,
    // The object's own fields, as its fields routine syncs them.
    SAVE_TAG_FIELDS = 100,
};

// The header: "KERM_SAVE4" and two zero bytes, version 1, payload length, payload CRC-32.
inline constexpr uint8_t kSaveGameMagic[12] = {'K', 'E', 'R', 'M', '_', 'S', 'A', 'V', 'E', '4', 0, 0};
inline constexpr uint32_t kSaveGameVersion = 1;
inline constexpr size_t kSaveGameHeaderBytes = 24;
// The word that opens every section's data, and the one blob version this program reads and writes.
inline constexpr uint32_t kSaveSectionFormat = 1;
inline constexpr uint32_t kSaveBlobVersion = 1;
// Starting capacities of the writers: a section's blob, a section's wrapper, a tagged record or a
// board chunk. They only save regrowth; the format does not depend on them.
inline constexpr size_t kSaveBlobReserve = 16384;
inline constexpr size_t kSaveWrapperReserve = 512;
inline constexpr size_t kSaveRecordReserve = 256;
// x, y, width, height, visible (one byte), row, render order.
inline constexpr uint32_t kGameObjectRecordBytes = 25;

// ---- Section routines -------------------------------------------------------------------------
//
// One routine per section, run by the writer with a writing context and by the loader with a
// reading one over exactly the bytes of the section's version-1 blob. It returns false when the
// section cannot be used; the caller treats a context left failed the same way, so a routine may
// simply return !context.mFailed. A routine fails (returns false) when:
//   - a read ran short (the context is failed);
//   - a length, count or size it read does not fit in what is left of its blob (SaveBytesLeft),
//     or is negative: checked in 64 bits before anything is allocated or read by it
//     (ReadSaveLength, ReadSaveCount);
//   - a value it must trust to store what follows (a pool's capacity, header or slot ids) is out
//     of range, or it is asked to load into something that is not as a new board left it.
// Every other value (enumerations, rows, indexes, divisors, floats) is only stored by the routine
// and checked once, by the validation pass that runs after the whole walk (the Check*Values
// functions below); a routine never uses a loaded value to index, divide or look up.
// A loaded id is only ever looked up (IdPool::Find).
//
// A load is all or nothing. When it fails the loader empties the board's six pools raw (every slot
// back to its initial state and the header as Init left it, without running code that reads what a
// record held), empties the application's effect pools the same way after giving back the block
// pool items the load took (DiscardLoadedEffects), puts back the members of section 1 and reads
// sections 14 to 19 back from the copies of them it took from the new board before the walk, and
// drops the temporary music player. So a pool routine loads only into an empty pool (and fails
// otherwise), the routines of sections 14 to 19 read back everything that their loading may have
// changed, and section 1 changes nothing but its members (BoardSectionCopy).
using SaveSectionRoutine = bool (*)(SaveSyncContext& context, Board& board);

bool SyncBoardSection(SaveSyncContext& context, Board& board);
// Reads the board member of one chunk id (1 to 103; other ids read nothing) from the bytes, as
// section 1 stores it; the older format's reader takes each member from its own offset this way.
void ReadBoardChunk(uint32_t id, std::span<const uint8_t> bytes, Board& board);

// The board's members that section 1 holds, copied as they lie: putting the copy back leaves them
// as writing section 1 and reading it back would, without the 22 KB of the format in between. A
// load takes one before its walk, to put the board back when the file is refused.
class BoardSectionCopy
{
public:
    explicit BoardSectionCopy(Board& board);
    void PutBack(Board& board) const;

private:
    std::vector<uint8_t> mBytes;
};

// What a load may change of the board it loads into, kept before the walk so that a refused file
// can be undone: the members of section 1 as they lie and sections 14 to 19 as the board writes
// them. Putting it back empties the board's six pools raw first; the effect pools are the caller's
// to empty, before.
class BoardBeforeLoad
{
public:
    explicit BoardBeforeLoad(Board& board);
    // The section whose routine failed to write, so that nothing could be kept; 0 when all were.
    uint32_t FailedSection() const { return mFailedSection; }
    void PutBack(Board& board) const;

private:
    BoardSectionCopy mMembers;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> mSections;
    uint32_t mFailedSection = 0;
};
bool SyncZombiesSection(SaveSyncContext& context, Board& board);
bool SyncPlantsSection(SaveSyncContext& context, Board& board);
bool SyncProjectilesSection(SaveSyncContext& context, Board& board);
bool SyncCoinsSection(SaveSyncContext& context, Board& board);
bool SyncZiroMowersSection(SaveSyncContext& context, Board& board);
bool SyncGridItemsSection(SaveSyncContext& context, Board& board);
// The effect sections reach the application's effect system through the board's application
// (saved_game_effects.h).
bool SyncEmitterPoolSection(SaveSyncContext& context, Board& board);
bool SyncParticlePoolSection(SaveSyncContext& context, Board& board);
bool SyncParticleSystemsSection(SaveSyncContext& context, Board& board);
bool SyncReanimationsSection(SaveSyncContext& context, Board& board);
bool SyncTrailsSection(SaveSyncContext& context, Board& board);
bool SyncAttachmentsSection(SaveSyncContext& context, Board& board);
bool SyncCursorSection(SaveSyncContext& context, Board& board);
bool SyncCursorPreviewSection(SaveSyncContext& context, Board& board);
bool SyncMessageBannerSection(SaveSyncContext& context, Board& board);
bool SyncSeedBankSection(SaveSyncContext& context, Board& board);
bool SyncSeedPacketsSection(SaveSyncContext& context, Board& board);
bool SyncChallengeSection(SaveSyncContext& context, Board& board);
// The music section syncs a player, not the board: the writer passes the application's player,
// the loader a temporary one (made with no interface and no host), whose stored fields
// CopyMusicSectionFields hands to the application's player once the whole file is accepted.
bool SyncMusicSection(SaveSyncContext& context, MusicPlayer& music);
void CopyMusicSectionFields(const MusicPlayer& from, MusicPlayer& to);

// The routine of a board section id (1 to 19), else null.
SaveSectionRoutine BoardSectionRoutine(uint32_t id);

// ---- The validation pass ------------------------------------------------------------------------
//
// Run once after the walk over every section, before the board is given its links back, and
// shared with the older format's reader: each returns false on any value out of the range that its
// users rely on (see the routines' comment above). The loader rejects the file then.
bool CheckBoardSectionValues(const Board& board);
bool CheckPoolSectionValues(const Board& board);
bool CheckInterfaceSectionValues(const Board& board);
// The effect pools: each listed emitter and particle id live with that exact id and listed once,
// every live emitter and particle listed (a cross-fade id reaches a particle through its emitter),
// animation frames within their definitions, render groups, filters and image frames in range,
// attachment counts 0..16 and the kinds of their entries, trail point counts 0..20.
bool CheckEffectSectionValues(const Board& board);
bool CheckMusicSectionValues(const MusicPlayer& music);

// ---- Blobs and sections -------------------------------------------------------------------------

// Bytes not yet read by a reading context (0 for a writing one).
size_t SaveBytesLeft(const SaveSyncContext& context);
// Syncs a length or byte count: when reading, a negative value or one larger than the bytes left
// fails the context and gives 0.
void ReadSaveLength(SaveSyncContext& context, int32_t& length);
// Syncs a count of items of at least minItemBytes bytes each: when reading, a negative count or
// one whose items cannot fit in the bytes left (64-bit product) fails the context and gives 0.
void ReadSaveCount(SaveSyncContext& context, int32_t& count, uint32_t minItemBytes);

// Walks a run of records that are each a uint32 tag (a section id, blob version, chunk id or record
// tag), a uint32 length and that many bytes, calling visit for each in order. Stops at the first
// record that does not fit in what is left, and when visit returns false; gives false only then.
bool ForEachSaveRecord(std::span<const uint8_t> bytes,
                       const std::function<bool(uint32_t tag, std::span<const uint8_t> record)>& visit);

// Appends one written section: id, S = 12 + B, format 1, blob version 1, B, the blob's bytes.
void AppendSaveSection(std::vector<uint8_t>& payload, uint32_t id, std::span<const uint8_t> blob);

// What a known section's data holds.
enum class SaveSectionBlobs
{
    kOne,          // exactly one version-1 blob (given back in blob)
    kBadFormat,    // shorter than 4 bytes, or its format word is not 1
    kNone,         // no version-1 blob
    kSecondOne,    // two or more version-1 blobs: each would run the routine again over the first's
};
// Walks a section's blobs, skipping other versions and stopping at a blob that does not fit.
SaveSectionBlobs FindSaveBlob(std::span<const uint8_t> sectionData, std::span<const uint8_t>& blob);

// ---- Tagged records -------------------------------------------------------------------------------

// An object's own fields routine, run with a fresh context over its tag-100 record.
using SaveFieldsRoutine = std::function<void(SaveSyncContext& context)>;

// Appends the tag-1 record of a GameObject header.
void AppendGameObjectRecord(std::vector<uint8_t>& bytes, GameObject& object);
// Reads a tag-1 record; fields missing at its end read as 0. True when all 25 bytes were there.
bool ReadGameObjectRecord(std::span<const uint8_t> record, GameObject& object);
// Runs the fields routine in writing mode and appends its bytes as a tag-100 record.
void AppendFieldsRecord(std::vector<uint8_t>& bytes, const SaveFieldsRoutine& fields);
// Syncs one object as a TaggedObjectBlock: the int32 length L, then L bytes of records. base is the
// object's GameObject header when it writes and reads tag 1, null when it keeps tag 100 only.
// Reading: an L that is negative or larger than the bytes left fails the context (nothing is
// allocated for it); records that do not fit end the walk; unread tags are skipped; a record
// shorter or longer than its reader leaves the missing fields 0 or its extra bytes unread, without
// failing the outer context.
void SyncTaggedObject(SaveSyncContext& context, GameObject* base, const SaveFieldsRoutine& fields);
// Syncs an object stored as a block of one record of the tag, its fields routine's bytes, with no
// GameObject header: the effects keep their fields under tag 1, attachments under tag 100. Reading
// is as for SyncTaggedObject.
void SyncTaggedFields(SaveSyncContext& context, uint32_t tag, const SaveFieldsRoutine& fields);
