#pragma once

// Writes saved games in the older format (".dat") as the program that wrote them did: memory images
// of the board, its pools, the effect pools and the single objects, laid out by this file's own copy
// of the board image's offsets and of the records' layouts. No such file exists to test against, so
// the reader is proven against this writer. Every pointer and padding byte of an image holds a
// poison value: the reader must never take one.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/board/ziro_mower.h"
#include "game/data/resource_table.h"
#include "game/player/data_reader.h"
#include "game/save/saved_game_format.h"
#include "game/save/saved_game_records.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

namespace TestSupport
{

inline constexpr uint8_t kLegacyPoison = 0xE7;

// The byte the writer puts in every pointer and padding byte it lays out; a test sets another to
// show the reader takes none of them.
inline uint8_t& LegacyPoison()
{
    static uint8_t poison = kLegacyPoison;
    return poison;
}

struct LegacySaveFile
{
    std::vector<uint8_t> bytes;
    // Where each part starts: "board", each pool's name ("zombies" ... "attachments") at its
    // free-list head word, "links" (the particle systems'), "reanim links", "trail links", "objects" (the cursor's
    // length word), "trailer".
    std::map<std::string, size_t> at;
};

// The fields of a layout, with their offsets: kind 'p' pointer, 'i' 4 bytes, 'b' 1 byte, 'q' 8
// bytes, 'x' a skipped word; '|' (no width) where a GameObject header ends.
struct LegacyField
{
    size_t offset;
    size_t width;
    char kind;
};

// What the writer found that it could not lay out (a field past its image, an image of no
// resource); a test expects it empty after writing.
inline std::vector<std::string>& LegacyWriterProblems()
{
    static std::vector<std::string> problems;
    return problems;
}

inline void LegacyCheck(bool holds, const std::string& what)
{
    if (!holds)
        LegacyWriterProblems().push_back(what);
}

// The writer's own copy of the layouts: the record's fields in declaration order at their natural
// alignment, 8-byte pointers; a '|' ends the GameObject header.
namespace LegacyWriterLayout
{
inline const std::string kHeader = "2p4ib2i|";
inline const std::string kZombie = kHeader + "2i3i6i2b7ib1ib2i1ib4i4i3i8b2i4i1i4ib1i4ib2i3i3i9ib1i1i1i";
inline const std::string kPlant = kHeader + "15i8i3i1i1i7i4i2i25i5i6b";
inline const std::string kProjectile = kHeader + "3i8ib5i2ib3i1i3i";
inline const std::string kCoin = kHeader + "5ib1i2i2ib6iA5iq5i4q3b1i";
inline const std::string kMower = "2p10i2b4i";
inline const std::string kGridItem = "2p6ib4i2i3ib2i36i1i";
inline const std::string kCursor = kHeader + "10i";
inline const std::string kPreview = kHeader + "2i";
inline const std::string kBanner = "p128b3i128i128xx2i128b1i";
inline const std::string kChallenge = "2p3i54i4i1i7i1i6i6i5i";
inline const std::string kMusic = "2p5i2i7i2b2i";
inline const std::string kPacket = kHeader + "8i1i2b1i";
inline const std::string kParticleSystem = "ippppxpbbib";
inline const std::string kEmitter = "ppppxp3i3i2ib4ibip3i10i8i";
inline const std::string kParticle = "p2i3i4ii2i2i16i8i";
inline const std::string kReanimation = "iiipibiii9i4ipipbi4ib4ibii";
inline const std::string kTrackState = "2i8ippp3iipi4i4b";
inline const std::string kTrail = "40iibiiipp4iiib4i";
} // namespace LegacyWriterLayout

inline std::vector<LegacyField> LegacyFields(const std::string& layout)
{
    std::vector<LegacyField> fields;
    size_t offset = 0;
    size_t count = 0;
    for (char letter : layout)
    {
        if (letter >= '0' && letter <= '9')
        {
            count = count * 10 + size_t(letter - '0');
            continue;
        }
        const size_t times = count == 0 ? 1 : count;
        count = 0;
        size_t width = 0;
        switch (letter)
        {
        case 'p':
        case 'q':
            width = 8;
            break;
        case 'i':
        case 'x':
            width = 4;
            break;
        case 'b':
            width = 1;
            break;
        case 'A':
            offset = (offset + 7) / 8 * 8;
            continue;
        default: // '|' marks a part; the field list runs on
            fields.push_back({offset, 0, '|'});
            continue;
        }
        for (size_t n = 0; n < times; ++n)
        {
            offset = (offset + width - 1) / width * width;
            fields.push_back({offset, width, letter});
            offset += width;
        }
    }
    return fields;
}

// The bytes of the tagged records of one object as the current format writes them, without their
// tag and length words, the header's first.
inline std::vector<uint8_t> LegacyPackedFields(GameObject* header, const SaveFieldsRoutine& fields)
{
    std::vector<uint8_t> records;
    if (header != nullptr)
        AppendGameObjectRecord(records, *header);
    AppendFieldsRecord(records, fields);
    std::vector<uint8_t> packed;
    for (size_t at = 0; at + 8 <= records.size();)
    {
        uint32_t length = 0;
        std::memcpy(&length, records.data() + at + 4, 4);
        packed.insert(packed.end(), records.begin() + ptrdiff_t(at + 8), records.begin() + ptrdiff_t(at + 8 + length));
        at += 8 + length;
    }
    return packed;
}

// Lays packed fields out in an image of the given size: every byte that no kept field covers
// (pointers, padding, skipped words) holds the poison.
inline std::vector<uint8_t> LegacyImage(const std::string& layout, const std::vector<uint8_t>& packed, size_t size)
{
    std::vector<uint8_t> image(size, LegacyPoison());
    size_t from = 0;
    for (const LegacyField& field : LegacyFields(layout))
    {
        if (field.kind == 'p' || field.kind == 'x' || field.kind == '|')
            continue;
        LegacyCheck(field.offset + field.width <= size, "a field past its image: " + layout);
        LegacyCheck(from + field.width <= packed.size(), "fewer fields packed than laid out: " + layout);
        if (field.offset + field.width > size || from + field.width > packed.size())
            break;
        std::memcpy(image.data() + field.offset, packed.data() + from, field.width);
        from += field.width;
    }
    LegacyCheck(from == packed.size(), "more fields packed than laid out: " + layout);
    return image;
}

// An effect record's image is the record as it lies in memory, its pointers poisoned.
template <typename T>
std::vector<uint8_t> LegacyEffectImage(const T& record, const std::string& layout)
{
    std::vector<uint8_t> image(sizeof record);
    std::memcpy(image.data(), &record, sizeof record);
    for (const LegacyField& field : LegacyFields(layout))
    {
        if (field.kind == 'p' || field.kind == 'x')
            std::memset(image.data() + field.offset, LegacyPoison(), field.width);
    }
    return image;
}

inline void LegacyWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

inline void LegacyBlock(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    LegacyWord(out, uint32_t(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline uint32_t LegacyBuildTag()
{
    static const char stamp[] = "Jul  2 201011:47:03";
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(stamp), uInt(sizeof stamp - 1)));
}

// The writer's copy of where each board chunk's member lies in the board image.
inline size_t LegacyWriterChunkOffset(uint32_t id)
{
    static const uint32_t fixed[] = {0,    0,    4,    220,  436,  868,  1120, 1124, 1128, 1132, 1136, 1140,
                                     1164, 1188, 1192, 1216, 1240, 1264, 1360, 21360};
    if (id <= 19)
        return fixed[id];
    if (id <= 33)
        return 21460 + 4 * (id - 20);
    if (id <= 48)
        return 21520 + 4 * (id - 34);
    if (id <= 51)
        return id == 49 ? 21644 : 21648 + (id - 50);
    if (id <= 64)
        return 21652 + 4 * (id - 52);
    if (id <= 72)
        return 21988 + 4 * (id - 65);
    if (id <= 79)
        return 22017 + (id - 73);
    if (id <= 84)
        return 22024 + 4 * (id - 80);
    if (id <= 90)
    {
        static const uint32_t late[] = {22048, 22056, 22064, 22068, 22072, 22080};
        return late[id - 85];
    }
    if (id <= 93)
        return 22088 + 4 * (id - 91);
    if (id <= 97)
        return 22100 + (id - 94);
    return 22104 + 4 * (id - 98);
}

inline std::vector<uint8_t> LegacyBoardImage(Board& board)
{
    DataWriter writer;
    SaveSyncContext context = SaveSyncContext::ForWriting(writer);
    LegacyCheck(SyncBoardSection(context, board), "the board's chunks");
    const std::vector<uint8_t>& chunks = writer.Bytes();
    std::vector<uint8_t> image(22128, LegacyPoison());
    for (size_t at = 4; at + 8 <= chunks.size();)
    {
        uint32_t id = 0;
        uint32_t size = 0;
        std::memcpy(&id, chunks.data() + at, 4);
        std::memcpy(&size, chunks.data() + at + 4, 4);
        const size_t offset = LegacyWriterChunkOffset(id);
        LegacyCheck(offset + size <= image.size(), "chunk " + std::to_string(id) + " past the image");
        if (offset + size <= image.size())
            std::memcpy(image.data() + offset, chunks.data() + at + 8, size);
        at += 8 + size;
    }
    return image;
}

// A pool block: the header words, then the items, each the record's image and the slot's id.
template <typename T, typename Image>
void LegacyPool(LegacySaveFile& file, const char* name, Tavo::IdPool<T>& pool, size_t recordBytes, size_t itemBytes,
                Image image)
{
    file.at[name] = file.bytes.size();
    LegacyWord(file.bytes, pool.FreeHead());
    LegacyWord(file.bytes, pool.HighWater());
    LegacyWord(file.bytes, pool.LiveCount());
    std::vector<uint8_t> items;
    const std::span<const uint32_t> ids = pool.SlotIds();
    for (uint32_t i = 0; i < ids.size(); ++i)
    {
        std::vector<uint8_t> item(itemBytes, LegacyPoison());
        if (ids[i] >= Tavo::IdPool<T>::kFirstId)
        {
            const std::vector<uint8_t> record = image(*pool.RecordAt(i));
            LegacyCheck(record.size() == recordBytes, std::string("a record of another size in ") + name);
            std::memcpy(item.data(), record.data(), std::min(record.size(), recordBytes));
        }
        std::memcpy(item.data() + recordBytes, &ids[i], 4);
        items.insert(items.end(), item.begin(), item.end());
    }
    LegacyBlock(file.bytes, items);
}

template <typename T>
auto LegacyObjectImage(const std::string& layout, size_t size, void (*fields)(SaveSyncContext&, T&))
{
    return [=](T& record) {
        GameObject* header = nullptr;
        if constexpr (std::is_base_of_v<GameObject, T>)
            header = &record;
        std::vector<uint8_t> packed = LegacyPackedFields(header, [&](SaveSyncContext& c) { fields(c, record); });
        if constexpr (std::is_same_v<T, Zombie>)
        {
            // The last two words lie the other way round in memory.
            std::swap_ranges(packed.end() - 8, packed.end() - 4, packed.end() - 4);
        }
        return LegacyImage(layout, packed, size);
    };
}

template <typename T>
uint32_t LegacyIndexIn(const T* item, const T* table, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (item == &table[i])
            return i;
    return 0xFFFFFFFFu;
}

inline uint32_t LegacyImageIndex(const void* image)
{
    if (image == nullptr)
        return uint32_t(RESOURCE_ID_COUNT);
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
    {
        const ResourceGlobalEntry& entry = gResourceGlobalTable[id];
        if (entry.kind == ResourceGlobalKind::Image && static_cast<const void*>(*entry.address.image) == image)
            return uint32_t(id);
    }
    LegacyCheck(false, "an image of no resource");
    return uint32_t(RESOURCE_ID_COUNT);
}

inline void LegacyIdList(std::vector<uint8_t>& out, const IdList& list)
{
    LegacyWord(out, uint32_t(list.mSize));
    for (IdListNode* node = list.mHead; node != nullptr; node = node->mNext)
    {
        LegacyWord(out, 4);
        LegacyWord(out, node->mId);
    }
}

inline LegacySaveFile WriteLegacySave(Board& board, EffectSystem& effects, MusicPlayer& music)
{
    namespace L = LegacyWriterLayout;
    LegacySaveFile file;
    for (uint32_t word : {0xFEEDDEADu, 2u, LegacyBuildTag()})
        LegacyWord(file.bytes, word);
    file.at["board"] = file.bytes.size();
    LegacyBlock(file.bytes, LegacyBoardImage(board));

    LegacyPool(file, "zombies", board.mZombies, 360, 368, LegacyObjectImage(L::kZombie, 360, &SyncZombieFields));
    LegacyPool(file, "plants", board.mPlants, 344, 352, LegacyObjectImage(L::kPlant, 344, &SyncPlantFields));
    LegacyPool(file, "projectiles", board.mProjectiles, 160, 168,
               LegacyObjectImage(L::kProjectile, 160, &SyncProjectileFields));
    LegacyPool(file, "coins", board.mCoins, 216, 224, LegacyObjectImage(L::kCoin, 216, &SyncCoinFields));
    LegacyPool(file, "ziromowers", board.mZiroMowers, 80, 88, LegacyObjectImage(L::kMower, 80, &SyncZiroMowerFields));
    LegacyPool(file, "griditems", board.mGridItems, 240, 248,
               LegacyObjectImage(L::kGridItem, 240, &SyncGridItemFields));

    ParticlePools& particles = *effects.mParticleHolder;
    auto effect = [](const std::string& layout) {
        return [layout](auto& record) { return LegacyEffectImage(record, layout); };
    };
    LegacyPool(file, "particle systems", particles.mParticleSystemPool, 72, 80, effect(L::kParticleSystem));
    LegacyPool(file, "emitters", particles.mEmitterPool, 208, 216, effect(L::kEmitter));
    LegacyPool(file, "particles", particles.mParticlePool, 160, 168, effect(L::kParticle));
    LegacyPool(file, "reanims", *effects.mReanimationHolder, 176, 184, effect(L::kReanimation));
    LegacyPool(file, "trails", *effects.mTrailHolder, 248, 256, effect(L::kTrail));
    // The attachment holds no pointer: its image is the record.
    LegacyPool(file, "attachments", *effects.mAttachmentHolder, 776, 780, effect(""));

    file.at["links"] = file.bytes.size();
    for (ParticleSystem& system : particles.mParticleSystemPool)
    {
        LegacyWord(file.bytes,
                   LegacyIndexIn<ParticleDefinition>(system.mDefinition, g_particleDefinitions, NUM_PARTICLES));
        LegacyIdList(file.bytes, system.mEmitterList);
        for (IdListNode* node = system.mEmitterList.mHead; node != nullptr; node = node->mNext)
        {
            ParticleEmitter& emitter = *particles.mEmitterPool.Find(node->mId);
            const DefinitionArray<EmitterDefinition>& definitions = system.mDefinition->mEmitterDefs;
            LegacyWord(file.bytes, LegacyIndexIn<EmitterDefinition>(emitter.mDefinition, definitions.mItems,
                                                                     uint32_t(definitions.mCount)));
            LegacyWord(file.bytes, LegacyImageIndex(emitter.mImageOverride));
            LegacyIdList(file.bytes, emitter.mParticleList);
        }
    }
    file.at["reanim links"] = file.bytes.size();
    for (Reanimation& reanim : *effects.mReanimationHolder)
    {
        LegacyWord(file.bytes,
                   reanim.mDefinition == nullptr ? 0xFFFFFFFFu : uint32_t(reanim.mDefinition - g_reanimDefinitions));
        const int32_t tracks = reanim.mDefinition == nullptr ? 0 : reanim.mDefinition->mTracks.mCount;
        if (tracks <= 0)
            continue;
        std::vector<uint8_t> states;
        for (int32_t t = 0; t < tracks; ++t)
        {
            const std::vector<uint8_t> state = LegacyEffectImage(reanim.mTrackInstances[t], L::kTrackState);
            states.insert(states.end(), state.begin(), state.end());
        }
        LegacyBlock(file.bytes, states);
        for (int32_t t = 0; t < tracks; ++t)
            LegacyWord(file.bytes, LegacyImageIndex(reanim.mTrackInstances[t].mImageOverride));
    }
    file.at["trail links"] = file.bytes.size();
    for (Trail& trail : *effects.mTrailHolder)
        LegacyWord(file.bytes, trail.mDefinition == &g_trailDefinitions[0] ? 0u : 0xFFFFFFFFu);

    file.at["objects"] = file.bytes.size();
    auto object = [&](GameObject* header, const std::string& layout, size_t size, const SaveFieldsRoutine& fields) {
        LegacyBlock(file.bytes, LegacyImage(layout, LegacyPackedFields(header, fields), size));
    };
    object(board.mCursorObject.get(), L::kCursor, 88,
           [&](SaveSyncContext& c) { SyncCursorFields(c, *board.mCursorObject); });
    object(board.mCursorPreview.get(), L::kPreview, 56,
           [&](SaveSyncContext& c) { SyncCursorPreviewFields(c, *board.mCursorPreview); });
    object(nullptr, L::kBanner, 1320, [&](SaveSyncContext& c) { SyncMessageBannerFields(c, *board.mMessageBanner); });
    // The seed bank: its header and count, its ten packets, its last two fields.
    SeedBank& bank = *board.mSeedBank;
    std::vector<uint8_t> bankImage(1024, LegacyPoison());
    const std::vector<uint8_t> bankFields =
        LegacyPackedFields(&bank, [&](SaveSyncContext& c) { SyncSeedBankFields(c, bank); });
    const std::vector<uint8_t> head(bankFields.begin(), bankFields.end() - 8);
    const std::vector<uint8_t> tail(bankFields.end() - 8, bankFields.end());
    const std::vector<uint8_t> headImage = LegacyImage(L::kHeader + "1i", head, 48);
    std::memcpy(bankImage.data(), headImage.data(), headImage.size());
    for (size_t i = 0; i < bank.mSeedPackets.size(); ++i)
    {
        SeedPacket& packet = bank.mSeedPackets[i];
        const std::vector<uint8_t> image = LegacyImage(
            L::kPacket, LegacyPackedFields(&packet, [&](SaveSyncContext& c) { SyncSeedPacketFields(c, packet); }), 88);
        std::memcpy(bankImage.data() + 48 + 88 * i, image.data(), image.size());
    }
    std::memcpy(bankImage.data() + 928, tail.data(), tail.size());
    LegacyBlock(file.bytes, bankImage);
    object(nullptr, L::kChallenge, 368, [&](SaveSyncContext& c) { SyncChallengeFields(c, *board.mChallenge); });
    object(nullptr, L::kMusic, 88, [&](SaveSyncContext& c) { SyncMusicPlayerFields(c, music); });
    file.at["trailer"] = file.bytes.size();
    LegacyWord(file.bytes, 0xFEEDDEADu);
    return file;
}

} // namespace TestSupport
