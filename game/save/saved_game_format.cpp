/*
 * Packs and unpacks the nested layers of a saved game: sections, versioned blobs, and
 * length-prefixed object blocks made of tagged records. Section blobs, object blocks and the
 * records within them share one shape, a tag and a length before the bytes, so a single walker
 * serves sections and objects alike. An object's fields go through one routine in both directions,
 * and the context decides whether it stores or loads. Lengths and counts read through the checked
 * helpers are compared with the bytes left before anything is sized by them.
 */
#include "game/save/saved_game_format.h"

#include "framework/util/byte_reader.h"
#include "framework/util/byte_writer.h"
#include "game/board/game_object.h"

namespace
{
constexpr size_t kSaveWordBytes = 4;
constexpr size_t kRecordHeaderBytes = 8;

void AppendRecord(std::vector<uint8_t>& bytes, uint32_t tag, const std::vector<uint8_t>& record)
{
    Tavo::ByteWriter header(kRecordHeaderBytes);
    header.U32(tag);
    header.U32(static_cast<uint32_t>(record.size()));
    bytes.insert(bytes.end(), header.Data().begin(), header.Data().end());
    bytes.insert(bytes.end(), record.begin(), record.end());
}

// The order and width of these calls are the record's layout: six 4-byte integers and one byte for
// the flag, 25 bytes in all. Writing and reading both pass through here, so reordering or
// inserting a field changes how existing saves are read.
void SyncGameObjectFields(SaveSyncContext& context, GameObject& object)
{
    context.SyncInt(object.mX);
    context.SyncInt(object.mY);
    context.SyncInt(object.mWidth);
    context.SyncInt(object.mHeight);
    context.SyncBool(object.mVisible);
    context.SyncInt(object.mRow);
    context.SyncInt(object.mRenderOrder);
}

void AppendTaggedFields(std::vector<uint8_t>& bytes, uint32_t tag, const SaveFieldsRoutine& fields)
{
    DataWriter writer(kSaveRecordReserve);
    SaveSyncContext context = SaveSyncContext::ForWriting(writer);
    fields(context);
    // A failed context leaves the record out entirely instead of storing part of it. A reader that
    // meets no such record never runs the fields routine.
    if (!context.mFailed)
        AppendRecord(bytes, tag, writer.Bytes());
}

// The base header is tested first, so fieldsTag may equal SAVE_TAG_BASE only when base is null, as
// SyncTaggedFields arranges. A tag that occurs twice is read twice, the later record over the
// earlier.
void ReadTaggedRecords(std::span<const uint8_t> block, GameObject* base, uint32_t fieldsTag,
                       const SaveFieldsRoutine& fields)
{
    ForEachSaveRecord(block, [&](uint32_t tag, std::span<const uint8_t> record) {
        if (tag == SAVE_TAG_BASE && base != nullptr)
            ReadGameObjectRecord(record, *base);
        else if (tag == fieldsTag)
        {
            DataReader reader(record);
            // Each record gets its own context, so a short one fails only here and the walk goes
            // on to the next.
            SaveSyncContext inner = SaveSyncContext::ForReading(reader);
            fields(inner);
        }
        return true;
    });
}
} // namespace

size_t SaveBytesLeft(const SaveSyncContext& context)
{
    if (!context.mReading || context.mReader == nullptr || context.mReader->Failed())
        return 0;
    return context.mReader->Size() - context.mReader->Position();
}

void ReadSaveLength(SaveSyncContext& context, int32_t& length)
{
    // With items of one byte, the count limit becomes a plain byte length limit.
    ReadSaveCount(context, length, 1);
}

void ReadSaveCount(SaveSyncContext& context, int32_t& count, uint32_t minItemBytes)
{
    context.SyncInt(count);
    if (!context.mReading || context.mFailed)
        return;
    // The sign is tested before the cast, which would turn a negative count into a huge one. The
    // 64-bit product cannot wrap: 0x40000000 items of 8 bytes would come to 0 in 32 bits. With 100
    // bytes left and 12-byte items, 8 pass (96) and 9 fail (108).
    if (count < 0 || uint64_t(count) * uint64_t(minItemBytes) > uint64_t(SaveBytesLeft(context)))
    {
        context.mFailed = true;
        count = 0;
    }
}

void AppendSaveSection(std::vector<uint8_t>& payload, uint32_t id, std::span<const uint8_t> blob)
{
    Tavo::ByteWriter header(6 * kSaveWordBytes);
    header.U32(id);
    // The size covers the three words that follow it plus the blob, but not the id or itself: a
    // 100-byte blob gives 112, and the section takes 120 bytes in the payload.
    header.U32(static_cast<uint32_t>(3 * kSaveWordBytes + blob.size()));
    header.U32(kSaveSectionFormat);
    header.U32(kSaveBlobVersion);
    header.U32(static_cast<uint32_t>(blob.size()));
    payload.insert(payload.end(), header.Data().begin(), header.Data().end());
    payload.insert(payload.end(), blob.begin(), blob.end());
}

bool ForEachSaveRecord(std::span<const uint8_t> bytes,
                       const std::function<bool(uint32_t tag, std::span<const uint8_t> record)>& visit)
{
    Tavo::ByteReader walk(bytes.data(), bytes.size());
    // One to seven trailing bytes cannot hold a header, so they end the walk quietly.
    while (walk.Left() >= kRecordHeaderBytes)
    {
        uint32_t tag = 0;
        uint32_t length = 0;
        walk.U32(tag);
        walk.U32(length);
        std::span<const uint8_t> record;
        // An overlong record also ends the walk with true, since false is kept for a visitor that
        // asked to stop. Callers therefore cannot tell a cut-off run from a complete one.
        if (!walk.View(length, record))
            return true;
        if (!visit(tag, record))
            return false;
    }
    return true;
}

SaveSectionBlobs FindSaveBlob(std::span<const uint8_t> sectionData, std::span<const uint8_t>& blob)
{
    Tavo::ByteReader formatWord(sectionData.data(), sectionData.size());
    uint32_t format = 0;
    if (!formatWord.U32(format) || format != kSaveSectionFormat)
        return SaveSectionBlobs::kBadFormat;
    SaveSectionBlobs found = SaveSectionBlobs::kNone;
    // The subspan relies on the check above: a format word that was read proves that at least four
    // bytes are there.
    ForEachSaveRecord(sectionData.subspan(kSaveWordBytes), [&](uint32_t version, std::span<const uint8_t> bytes) {
        if (version != kSaveBlobVersion)
            return true;
        if (found == SaveSectionBlobs::kOne)
        {
            // The blob argument still views the first match here, so callers must go by the result
            // and not by whether blob was filled. With kNone or kBadFormat it is left untouched.
            found = SaveSectionBlobs::kSecondOne;
            return false;
        }
        found = SaveSectionBlobs::kOne;
        blob = bytes;
        return true;
    });
    return found;
}

void AppendGameObjectRecord(std::vector<uint8_t>& bytes, GameObject& object)
{
    DataWriter writer(kSaveRecordReserve);
    SaveSyncContext context = SaveSyncContext::ForWriting(writer);
    SyncGameObjectFields(context, object);
    if (!context.mFailed)
        AppendRecord(bytes, SAVE_TAG_BASE, writer.Bytes());
}

bool ReadGameObjectRecord(std::span<const uint8_t> record, GameObject& object)
{
    DataReader reader(record);
    SaveSyncContext context = SaveSyncContext::ForReading(reader);
    SyncGameObjectFields(context, object);
    return !context.mFailed;
}

void AppendFieldsRecord(std::vector<uint8_t>& bytes, const SaveFieldsRoutine& fields)
{
    AppendTaggedFields(bytes, SAVE_TAG_FIELDS, fields);
}

namespace
{
void SyncBlock(SaveSyncContext& context, GameObject* base, uint32_t fieldsTag, const SaveFieldsRoutine& fields)
{
    if (!context.mReading)
    {
        // The length goes in front of the records, so they are built in a separate buffer first.
        // An object with a base header and 10 bytes of fields gives 8 + 25 + 8 + 10 = 51.
        std::vector<uint8_t> block;
        if (base != nullptr)
            AppendGameObjectRecord(block, *base);
        AppendTaggedFields(block, fieldsTag, fields);
        int32_t length = static_cast<int32_t>(block.size());
        context.SyncInt(length);
        context.SyncBytes(block.data(), block.size());
        return;
    }
    int32_t length = 0;
    // This check must come before the vector is sized, so that a corrupt length cannot cause a
    // huge or negative allocation.
    ReadSaveLength(context, length);
    if (context.mFailed)
        return;
    std::vector<uint8_t> block(static_cast<size_t>(length));
    context.SyncBytes(block.data(), block.size());
    if (context.mFailed)
        return;
    // The outer context has already consumed the whole block, so it stands at the next object
    // however much of these records gets read.
    ReadTaggedRecords(block, base, fieldsTag, fields);
}
} // namespace

void SyncTaggedObject(SaveSyncContext& context, GameObject* base, const SaveFieldsRoutine& fields)
{
    SyncBlock(context, base, SAVE_TAG_FIELDS, fields);
}

void SyncTaggedFields(SaveSyncContext& context, uint32_t tag, const SaveFieldsRoutine& fields)
{
    SyncBlock(context, nullptr, tag, fields);
}

// Callers must test for null, which is returned for the music section and for unknown ids.
SaveSectionRoutine BoardSectionRoutine(uint32_t id)
{
    switch (id)
    {
    case SAVE_SECTION_BOARD:
        return SyncBoardSection;
    case SAVE_SECTION_ZOMBIES:
        return SyncZombiesSection;
    case SAVE_SECTION_PLANTS:
        return SyncPlantsSection;
    case SAVE_SECTION_PROJECTILES:
        return SyncProjectilesSection;
    case SAVE_SECTION_COINS:
        return SyncCoinsSection;
    case SAVE_SECTION_ZIROMOWERS:
        return SyncZiroMowersSection;
    case SAVE_SECTION_GRIDITEMS:
        return SyncGridItemsSection;
    case SAVE_SECTION_EMITTER_POOL:
        return SyncEmitterPoolSection;
    case SAVE_SECTION_PARTICLE_POOL:
        return SyncParticlePoolSection;
    case SAVE_SECTION_PARTICLE_SYSTEMS:
        return SyncParticleSystemsSection;
    case SAVE_SECTION_REANIMATIONS:
        return SyncReanimationsSection;
    case SAVE_SECTION_TRAILS:
        return SyncTrailsSection;
    case SAVE_SECTION_ATTACHMENTS:
        return SyncAttachmentsSection;
    case SAVE_SECTION_CURSOR:
        return SyncCursorSection;
    case SAVE_SECTION_CURSOR_PREVIEW:
        return SyncCursorPreviewSection;
    case SAVE_SECTION_MESSAGE_BANNER:
        return SyncMessageBannerSection;
    case SAVE_SECTION_SEED_BANK:
        return SyncSeedBankSection;
    case SAVE_SECTION_SEED_PACKETS:
        return SyncSeedPacketsSection;
    case SAVE_SECTION_CHALLENGE:
        return SyncChallengeSection;
    default:
        // The music section syncs the player, not the board.
        return nullptr;
    }
}
