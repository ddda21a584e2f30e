#pragma once

// Runs the saved game's section routines on their own: a section's blob written from one board and
// read into a new board, as the loader does once it has found the section's version-1 blob.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/player/data_reader.h"
#include "game/save/save_sync_context.h"
#include "game/save/saved_game_format.h"
#include "tests/game/save/effect_definitions_fixture.h"

namespace TestSupport
{

class SavedGameSectionsFixture : public EffectDefinitionsFixture
{
protected:
    static std::vector<uint8_t> WriteSection(SaveSectionRoutine routine, Board& board)
    {
        DataWriter writer(kSaveBlobReserve);
        SaveSyncContext context = SaveSyncContext::ForWriting(writer);
        EXPECT_TRUE(routine(context, board));
        EXPECT_FALSE(context.mFailed);
        return writer.Bytes();
    }

    // True when the routine accepted the blob.
    static bool ReadSection(SaveSectionRoutine routine, Board& board, std::span<const uint8_t> blob)
    {
        DataReader reader(blob);
        SaveSyncContext context = SaveSyncContext::ForReading(reader);
        const bool accepted = routine(context, board);
        return accepted && !context.mFailed;
    }

    static std::vector<uint8_t> WriteMusic(MusicPlayer& music)
    {
        DataWriter writer(kSaveBlobReserve);
        SaveSyncContext context = SaveSyncContext::ForWriting(writer);
        EXPECT_TRUE(SyncMusicSection(context, music));
        return writer.Bytes();
    }

    static bool ReadMusic(MusicPlayer& music, std::span<const uint8_t> blob)
    {
        DataReader reader(blob);
        SaveSyncContext context = SaveSyncContext::ForReading(reader);
        return SyncMusicSection(context, music) && !context.mFailed;
    }

    // A board as the loader gets it: made, never set up for a level.
    Board& FreshBoard()
    {
        app.MakeNewBoard();
        return *app.mBoard;
    }
};

// Little-endian words inside a written blob.
inline int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    return int32_t(uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
                   uint32_t(bytes[offset + 3]) << 24);
}

inline void SetWordAt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

} // namespace TestSupport
