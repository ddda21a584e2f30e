#include "game/save/saved_game.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <optional>

#include "framework/util/byte_reader.h"
#include "framework/util/byte_writer.h"
#include "effects/core/effect_system.h"
#include "framework/util/log.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/save/saved_game_effects.h"
#include "game/save/saved_game_format.h"
#include "game/save/saved_game_host.h"

namespace
{
// The sections that the loader reads back from the new board when a load fails, besides the board's
// own members (section 1), which it copies as they lie; the pools are emptied instead, and the
// music section never reaches the application's player.
constexpr std::array<uint32_t, 6> kRestoredSections = {
    SAVE_SECTION_CURSOR,       SAVE_SECTION_CURSOR_PREVIEW, SAVE_SECTION_MESSAGE_BANNER,
    SAVE_SECTION_SEED_BANK,    SAVE_SECTION_SEED_PACKETS,   SAVE_SECTION_CHALLENGE,
};

// The board, its object pools and the effect pools: a file without any of them is refused.
constexpr uint32_t kLastPoolSection = SAVE_SECTION_ATTACHMENTS;

bool IsEffectSection(uint32_t id)
{
    return id >= SAVE_SECTION_EMITTER_POOL && id <= SAVE_SECTION_ATTACHMENTS;
}

uint32_t Crc32(std::span<const uint8_t> bytes)
{
    // zlib takes at most a uInt at a time.
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t done = 0;
    while (done < bytes.size())
    {
        const size_t part = std::min<size_t>(bytes.size() - done, 0x40000000u);
        crc = crc32(crc, bytes.data() + done, static_cast<uInt>(part));
        done += part;
    }
    return static_cast<uint32_t>(crc);
}

// Runs one section's routine, the music section's on the player; false when it failed.
bool RunSection(uint32_t id, SaveSyncContext& context, Board& board, MusicPlayer& music)
{
    bool ok = false;
    if (id == SAVE_SECTION_MUSIC)
        ok = SyncMusicSection(context, music);
    else if (SaveSectionRoutine routine = BoardSectionRoutine(id))
        ok = routine(context, board);
    return ok && !context.mFailed;
}

bool WriteSectionBlob(uint32_t id, Board& board, MusicPlayer& music, std::vector<uint8_t>& blob,
                      size_t reserve = kSaveBlobReserve)
{
    DataWriter writer(reserve);
    SaveSyncContext context = SaveSyncContext::ForWriting(writer);
    if (!RunSection(id, context, board, music))
        return false;
    blob = writer.Take();
    return true;
}

bool ReadSectionBlob(uint32_t id, std::span<const uint8_t> blob, Board& board, MusicPlayer& music)
{
    DataReader reader(blob);
    SaveSyncContext context = SaveSyncContext::ForReading(reader);
    return RunSection(id, context, board, music);
}

template <typename T>
void DiscardPool(Tavo::IdPool<T>& pool)
{
    pool.DiscardRaw();
}

// The header's checks; on success payload is the N bytes after it.
bool CheckHeader(std::span<const uint8_t> file, std::span<const uint8_t>& payload, std::string& failure)
{
    Tavo::ByteReader header(file.data(), file.size());
    std::span<const uint8_t> magic;
    uint32_t version = 0;
    uint32_t length = 0;
    uint32_t crc = 0;
    if (!header.View(sizeof kSaveGameMagic, magic) || !header.U32(version) || !header.U32(length) || !header.U32(crc))
    {
        failure = "shorter than its header";
        return false;
    }
    if (std::memcmp(magic.data(), kSaveGameMagic, sizeof kSaveGameMagic) != 0)
    {
        failure = "not a saved game";
        return false;
    }
    if (version != kSaveGameVersion)
    {
        failure = "version " + std::to_string(version) + " is not read";
        return false;
    }
    if (length > header.Left())
    {
        failure = "its payload runs past the end of the file";
        return false;
    }
    payload = std::span<const uint8_t>(header.Here(), length);
    if (Crc32(payload) != crc)
    {
        failure = "its checksum does not match";
        return false;
    }
    return true;
}

// The walk over the payload's sections; false at the first one that fails the load.
bool ReadSections(std::span<const uint8_t> payload, Board& board, MusicPlayer& music, bool& musicRead,
                  bool effectsEmpty, std::string& failure)
{
    std::array<bool, kLastSaveSection + 1> seen{};
    // A truncated last section ends the walk and is ignored.
    const bool walked = ForEachSaveRecord(payload, [&](uint32_t id, std::span<const uint8_t> data) {
        if (id < kFirstSaveSection || id > kLastSaveSection)
            return true;
        const std::string name = "section " + std::to_string(id);
        if (IsEffectSection(id) && !effectsEmpty)
        {
            failure = name + " would load over effects in use";
            return false;
        }
        // A second copy would load over what the first made.
        if (seen[id])
        {
            failure = name + " occurs twice";
            return false;
        }
        seen[id] = true;
        std::span<const uint8_t> blob;
        switch (FindSaveBlob(data, blob))
        {
        case SaveSectionBlobs::kBadFormat:
            failure = name + " has no format word 1";
            return false;
        case SaveSectionBlobs::kNone:
            failure = name + " has no blob this program reads";
            return false;
        case SaveSectionBlobs::kSecondOne:
            failure = name + " holds a second blob of version 1";
            return false;
        case SaveSectionBlobs::kOne:
            break;
        }
        if (!ReadSectionBlob(id, blob, board, music))
        {
            failure = name + " does not read";
            return false;
        }
        return true;
    });
    if (!walked)
        return false;
    if (!seen[SAVE_SECTION_BOARD])
    {
        failure = "it has no board section";
        return false;
    }
    // A file cut short after its board would resume a level without its plants, zombies or their
    // animations; the single objects and the music may be missing and keep the new board's.
    for (uint32_t id = kFirstSaveSection; id <= kLastPoolSection; ++id)
    {
        if (!seen[id])
        {
            failure = "it has no section " + std::to_string(id);
            return false;
        }
    }
    musicRead = seen[SAVE_SECTION_MUSIC];
    return true;
}
} // namespace

BoardBeforeLoad::BoardBeforeLoad(Board& board) : mMembers(board)
{
    MusicPlayer unused(nullptr, nullptr);
    for (uint32_t id : kRestoredSections)
    {
        // These sections of a new board are small: the room a saved file's section starts with
        // would be most of what a refused load costs.
        std::vector<uint8_t> blob;
        if (!WriteSectionBlob(id, board, unused, blob, kSaveRecordReserve))
        {
            mFailedSection = id;
            return;
        }
        mSections.emplace_back(id, std::move(blob));
    }
}

void BoardBeforeLoad::PutBack(Board& board) const
{
    DiscardPool(board.mZombies);
    DiscardPool(board.mPlants);
    DiscardPool(board.mProjectiles);
    DiscardPool(board.mCoins);
    DiscardPool(board.mZiroMowers);
    DiscardPool(board.mGridItems);
    mMembers.PutBack(board);
    MusicPlayer unused(nullptr, nullptr);
    for (const auto& [id, blob] : mSections)
        ReadSectionBlob(id, blob, board, unused);
}

bool BuildSavedGame(Board& board, MusicPlayer* music, std::vector<uint8_t>& file)
{
    std::optional<MusicPlayer> newPlayer;
    if (music == nullptr)
        music = &newPlayer.emplace(nullptr, nullptr);
    // The sections go straight after room for the header, which is filled in once the payload is
    // known: the bytes are not copied again.
    file.assign(kSaveGameHeaderBytes, 0);
    std::vector<uint8_t> blob;
    for (uint32_t id = kFirstSaveSection; id <= kLastSaveSection; ++id)
    {
        if (!WriteSectionBlob(id, board, *music, blob))
        {
            file.clear();
            return false;
        }
        AppendSaveSection(file, id, blob);
    }
    const std::span<const uint8_t> payload(file.data() + kSaveGameHeaderBytes, file.size() - kSaveGameHeaderBytes);
    Tavo::ByteWriter header(kSaveGameHeaderBytes);
    header.Bytes(kSaveGameMagic, sizeof kSaveGameMagic);
    header.U32(kSaveGameVersion);
    header.U32(static_cast<uint32_t>(payload.size()));
    header.U32(Crc32(payload));
    std::memcpy(file.data(), header.Data().data(), kSaveGameHeaderBytes);
    return true;
}

bool CheckLoadedValues(const Board& board, const MusicPlayer& music)
{
    return CheckBoardSectionValues(board) && CheckPoolSectionValues(board) && CheckInterfaceSectionValues(board) &&
           CheckEffectSectionValues(board) && CheckMusicSectionValues(music);
}

bool LoadSavedGame(Board& board, std::span<const uint8_t> file, MusicPlayer* music, std::string& failure)
{
    std::span<const uint8_t> payload;
    if (!CheckHeader(file, payload, failure))
        return false;

    MusicPlayer loadedMusic(nullptr, nullptr);
    const BoardBeforeLoad newBoard(board);
    if (newBoard.FailedSection() != 0)
    {
        failure = "the new board's section " + std::to_string(newBoard.FailedSection()) + " cannot be kept";
        return false;
    }

    DropMachineMadeWithTheBoard(board);
    const EffectPoolsBeforeLoad effectsBefore = NoteEffectPoolsBeforeLoad(board);
    bool musicRead = false;
    bool ok = ReadSections(payload, board, loadedMusic, musicRead, effectsBefore.mEmpty, failure);
    if (ok && !CheckLoadedValues(board, loadedMusic))
    {
        failure = "it holds a value out of range";
        ok = false;
    }
    if (!ok)
    {
        DiscardLoadedEffects(board, effectsBefore);
        newBoard.PutBack(board);
        return false;
    }
    if (musicRead && music != nullptr)
        CopyMusicSectionFields(loadedMusic, *music);
    board.RestoreAfterLoad();
    return true;
}

bool SaveGameV4(SavedGameHost& host, Board& board, const std::string& path)
{
    std::vector<uint8_t> file;
    if (!BuildSavedGame(board, host.GetSavedGameMusic(), file))
    {
        LogFormatted("Couldn't save the game to '{}': a part of the level could not be written", path);
        return false;
    }
    return host.WriteSavedGameFile(path, file);
}

bool LoadGameV4(SavedGameHost& host, Board& board, const std::string& path, std::string& failure)
{
    std::vector<uint8_t> file;
    if (!host.ReadSavedGameFile(path, file))
        return false;
    if (!LoadSavedGame(board, file, host.GetSavedGameMusic(), failure))
        return false;
    host.StartPlayingLoadedGame();
    return true;
}

bool LoadGameV4(SavedGameHost& host, Board& board, const std::string& path)
{
    std::string failure;
    if (LoadGameV4(host, board, path, failure))
        return true;
    if (!failure.empty())
        LogFormatted("Saved game '{}' was not loaded: {}", path, failure);
    return false;
}
