/*
 * Runs the saved game's field routines one record at a time, without sections or header, and looks
 * at the bytes they give. One routine serves both directions: the SaveSyncContext decides whether
 * fields go out to a DataWriter or come in from a DataReader. The tests pin total widths, the
 * offsets of chosen words, and one byte that is written yet not taken over when read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "game/services/music_player.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/board/ziro_mower.h"
#include "game/player/data_reader.h"
#include "game/save/save_sync_context.h"
#include "game/save/saved_game_records.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

class SavedGameRecordsTest : public BoardFixture
{
};

// The width of each record's fields in the file: any field added, dropped or of another width
// changes it and breaks every file written before.
TEST_F(SavedGameRecordsTest, EachKindsFieldsHaveTheirFileWidth)
{
    // The comma makes the board first and reads mBoard second; taken the other way round, the
    // reference would be to the board from before the call.
    Board& board = *(app.MakeNewBoard(), app.mBoard);
    Zombie zombie{};
    Plant plant{};
    Projectile projectile{};
    Coin coin{};
    ZiroMower mower{};
    GridItem item{};
    SeedPacket packet{};
    MusicPlayer music(nullptr, nullptr);
    struct Case
    {
        const char* name;
        size_t bytes;
        std::function<void(SaveSyncContext&)> sync;
    };
    // The widths are literals rather than sizeof, which would follow the memory layout and its
    // padding and so shift along with the very change this test has to catch.
    const Case cases[] = {
        {"zombie", 292, [&](SaveSyncContext& c) { SyncZombieFields(c, zombie); }},
        {"plant", 290, [&](SaveSyncContext& c) { SyncPlantFields(c, plant); }},
        {"projectile", 102, [&](SaveSyncContext& c) { SyncProjectileFields(c, projectile); }},
        {"coin", 153, [&](SaveSyncContext& c) { SyncCoinFields(c, coin); }},
        {"ziro mower", 58, [&](SaveSyncContext& c) { SyncZiroMowerFields(c, mower); }},
        {"grid item", 218, [&](SaveSyncContext& c) { SyncGridItemFields(c, item); }},
        {"cursor", 40, [&](SaveSyncContext& c) { SyncCursorFields(c, *board.mCursorObject); }},
        {"cursor preview", 8, [&](SaveSyncContext& c) { SyncCursorPreviewFields(c, *board.mCursorPreview); }},
        {"message banner", 792, [&](SaveSyncContext& c) { SyncMessageBannerFields(c, *board.mMessageBanner); }},
        {"seed bank", 12, [&](SaveSyncContext& c) { SyncSeedBankFields(c, *board.mSeedBank); }},
        {"seed packet", 42, [&](SaveSyncContext& c) { SyncSeedPacketFields(c, packet); }},
        {"challenge", 348, [&](SaveSyncContext& c) { SyncChallengeFields(c, *board.mChallenge); }},
        {"music player", 66, [&](SaveSyncContext& c) { SyncMusicPlayerFields(c, music); }},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        // A writer of its own for each record, so that Bytes() holds that record alone.
        DataWriter writer;
        SaveSyncContext context = SaveSyncContext::ForWriting(writer);
        each.sync(context);
        EXPECT_EQ(writer.Bytes().size(), each.bytes);
    }
}

// Fields that the file keeps in another order than memory, or that memory does not keep.
TEST_F(SavedGameRecordsTest, FieldsOutOfMemoryOrderLandInTheirFilePlace)
{
    Zombie zombie{};
    zombie.mMoweredReanimId = 0x10001;
    zombie.mPortalColumn = 7;
    zombie.mMorbexHeadReanimId = 0x20002;
    DataWriter writer;
    SaveSyncContext context = SaveSyncContext::ForWriting(writer);
    SyncZombieFields(context, zombie);
    const std::vector<uint8_t>& bytes = writer.Bytes();
    // word() below does no bounds check, so the length must hold first: its last read covers bytes
    // 288 to 291.
    ASSERT_EQ(bytes.size(), 292u);
    const auto word = [&](size_t offset) {
        int32_t value = 0;
        std::memcpy(&value, &bytes[offset], 4);
        return value;
    };
    EXPECT_EQ(word(280), 0x10001);
    EXPECT_EQ(word(284), 7);
    EXPECT_EQ(word(288), 0x20002);

    Challenge& challenge = *(app.MakeNewBoard(), app.mBoard)->mChallenge;
    challenge.mTreeOfWisdomTalkIndex = 42;
    DataWriter challengeWriter;
    SaveSyncContext challengeContext = SaveSyncContext::ForWriting(challengeWriter);
    SyncChallengeFields(challengeContext, challenge);
    int32_t last = 0;
    // 344 plus the word's four bytes is 348, the full width of a challenge record, so this is its
    // last word.
    std::memcpy(&last, &challengeWriter.Bytes()[344], 4);
    EXPECT_EQ(last, 42) << "the last challenge word is the tree's talk index";
}

// The songs-failed byte speaks of the songs of the program that wrote the file.
TEST_F(SavedGameRecordsTest, TheSongsFailedByteIsReadAndDropped)
{
    MusicPlayer writing(nullptr, nullptr);
    writing.mMusicDisabled = true;
    writing.mFadeCounter = 9;
    DataWriter writer;
    SaveSyncContext context = SaveSyncContext::ForWriting(writer);
    SyncMusicPlayerFields(context, writing);
    // The flag does reach the file: byte 57 of the 66 is 1, so the false found after reading comes
    // from dropping it, not from never having written it.
    EXPECT_EQ(writer.Bytes()[57], 1);

    MusicPlayer reading(nullptr, nullptr);
    DataReader reader(writer.Bytes());
    SaveSyncContext readContext = SaveSyncContext::ForReading(reader);
    SyncMusicPlayerFields(readContext, reading);
    EXPECT_FALSE(readContext.mFailed);
    EXPECT_FALSE(reading.mMusicDisabled.load());
    // The fade counter is the control: its 9 arrives, which shows that the record was really read
    // while the flag was held back.
    EXPECT_EQ(reading.mFadeCounter, 9);
}

} // namespace
