/*
 * Round-trip checks for the save sections of a board's single objects and of the music player. A
 * section routine turns a filled board into bytes, and the same routine reads those bytes into a
 * fresh board, which is then judged by its fields, by writing it out again, or both. The seed
 * packet test also edits the stored bytes before reading, to pin down which counts load. Music
 * takes one step more: the bytes go into a separate player, whose fields are then copied to the
 * target.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/save/saved_game_format.h"
#include "tests/game/save/saved_game_sections_fixture.h"

namespace
{

using TestSupport::SetWordAt;
using TestSupport::WordAt;

// Pairs a routine with a label that SCOPED_TRACE prints, so a failure inside a loop shows which
// section it belongs to.
struct ObjectSection
{
    const char* name;
    SaveSectionRoutine routine;
};

// Blobs are matched to routines by their index in this table, and sections are also read in this
// order.
const ObjectSection kObjectSections[] = {
    {"cursor", SyncCursorSection},         {"cursor preview", SyncCursorPreviewSection},
    {"message banner", SyncMessageBannerSection}, {"seed bank", SyncSeedBankSection},
    {"seed packets", SyncSeedPacketsSection},     {"challenge", SyncChallengeSection},
};

class SavedGameObjectsTest : public TestSupport::SavedGameSectionsFixture
{
protected:
    // A board whose single objects all hold something besides their defaults.
    Board& BoardInUse()
    {
        Board& board = FreshBoard();
        CursorObject& cursor = *board.mCursorObject;
        cursor.mX = 123;
        cursor.mPacketIndex = 2;
        cursor.mSeedType = SUNFLOWER;
        cursor.mCursorType = CURSOR_BANK_PLANT;
        cursor.mCobCannonPlantId = 0x30003;
        board.mCursorPreview->mColumn = 4;
        board.mCursorPreview->mRow = 1;
        board.mCursorPreview->mY = -40;
        board.mMessageBanner->SetText("H\xc3\xbcge wave", MESSAGE_STYLE_HUGE_WAVE);
        std::strcpy(board.mMessageBanner->mQueuedText, "next");
        board.mMessageBanner->mQueuedStyle = MESSAGE_STYLE_HINT_FAST;
        SeedBank& bank = *board.mSeedBank;
        bank.mNumPackets = 6;
        bank.mConveyorCounter = 77;
        bank.mWidth = 500;
        // Values follow the slot number, so a packet loaded into the wrong slot shows up: slot 9
        // gets a refresh counter of 109 and an mX of 90.
        for (int i = 0; i < kNumSeedPackets; ++i)
        {
            SeedPacket& packet = bank.mSeedPackets[size_t(i)];
            packet.mIndex = i;
            packet.mSeedType = i;
            packet.mRefreshCounter = 100 + i;
            packet.mReelPosition = 0.25f * float(i);
            packet.mX = 10 * i;
        }
        Challenge& challenge = *board.mChallenge;
        challenge.mGemrotCraters[53] = 5;
        challenge.mChallengeState = CHALLENGESTATE_TREE_IDLE;
        challenge.mCloudsCounter[5] = 66;
        challenge.mTreeOfWisdomTalkIndex = 12;
        return board;
    }

    // Returns one blob per entry of kObjectSections, in table order, so blob i must be read back
    // with routine i.
    std::vector<std::vector<uint8_t>> WriteObjects(Board& board)
    {
        std::vector<std::vector<uint8_t>> blobs;
        for (const ObjectSection& section : kObjectSections)
            blobs.push_back(WriteSection(section.routine, board));
        return blobs;
    }
};

TEST_F(SavedGameObjectsTest, ObjectsReadIntoANewBoardWriteTheSameBytes)
{
    Board& used = BoardInUse();
    const std::vector<std::vector<uint8_t>> written = WriteObjects(used);
    const int32_t letterCount = used.mMessageBanner->mLetterCount;
    ASSERT_EQ(letterCount, 9) << "one letter per character, the two-byte one included";
    // Copied out so that the layout SetText made can be compared with the one made on loading.
    std::vector<int32_t> offsets(used.mMessageBanner->mLetterOffsets,
                                 used.mMessageBanner->mLetterOffsets + letterCount);

    Board& loaded = FreshBoard();
    for (size_t i = 0; i < std::size(kObjectSections); ++i)
    {
        SCOPED_TRACE(kObjectSections[i].name);
        // EXPECT rather than ASSERT lets the remaining sections still be read and reported after
        // one fails.
        EXPECT_TRUE(ReadSection(kObjectSections[i].routine, loaded, written[i]));
    }
    // Writing the loaded board again compares everything the sections store, without listing the
    // fields here.
    const std::vector<std::vector<uint8_t>> again = WriteObjects(loaded);
    for (size_t i = 0; i < std::size(kObjectSections); ++i)
    {
        SCOPED_TRACE(kObjectSections[i].name);
        EXPECT_EQ(again[i], written[i]);
    }
    // Equal bytes would also result if a field were missed by both writing and reading, so a few
    // values are checked directly.
    EXPECT_EQ(loaded.mCursorObject->mX, 123);
    EXPECT_EQ(loaded.mSeedBank->mWidth, 500);
    EXPECT_EQ(loaded.mSeedBank->mSeedPackets[9].mX, 90);
    EXPECT_EQ(loaded.mChallenge->mTreeOfWisdomTalkIndex, 12);
    // The letters' places are laid out again from the text.
    const MessageBanner& banner = *loaded.mMessageBanner;
    // The count has to match before it is used as the length of the range read below.
    ASSERT_EQ(banner.mLetterCount, letterCount);
    EXPECT_EQ(std::vector<int32_t>(banner.mLetterOffsets, banner.mLetterOffsets + letterCount), offsets);
    // Offsets count bytes, not letters: H is byte 0, the two-byte letter takes bytes 1 and 2, so
    // the third letter starts at 3.
    EXPECT_EQ(offsets[2], 3);
}

TEST_F(SavedGameObjectsTest, ABannerWithoutLettersLoadsWithoutLetters)
{
    Board& used = FreshBoard();
    used.mMessageBanner->SetText("", MESSAGE_STYLE_HINT_FAST);
    const std::vector<uint8_t> blob = WriteSection(SyncMessageBannerSection, used);
    Board& loaded = FreshBoard();
    ASSERT_TRUE(ReadSection(SyncMessageBannerSection, loaded, blob));
    EXPECT_STREQ(loaded.mMessageBanner->mText, "");
    // Compared with the board that was written, so the test does not depend on a particular
    // countdown length.
    EXPECT_EQ(loaded.mMessageBanner->mCountdown, used.mMessageBanner->mCountdown);
    EXPECT_EQ(loaded.mMessageBanner->mLetterCount, 0);
}

// The stored packet count picks how many slots are read; the writer always writes ten.
TEST_F(SavedGameObjectsTest, ThePacketCountPicksTheSlotsRead)
{
    const std::vector<uint8_t> written = WriteSection(SyncSeedPacketsSection, BoardInUse());
    ASSERT_EQ(WordAt(written, 0), 10);
    struct Case
    {
        int32_t count;
        int extraBlocks;
        bool loads;
        // Slots below this number must hold written values and the rest their defaults; it is not
        // looked at when loads is false.
        int slotsRead;
    };
    // A count of 3 leaves seven blocks unread and still loads. A count of 12 loads with or without
    // the two extra blocks and fills ten slots, while 1000 and -1 are refused.
    const Case cases[] = {{3, 0, true, 3}, {0, 0, true, 0}, {12, 2, true, 10}, {12, 0, true, 10}, {1000, 0, false, 0}, {-1, 0, false, 0}};
    // Every packet's block has the same length: the last one's bytes make the extra blocks.
    const size_t blockBytes = (written.size() - 4) / 10;
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.count);
        std::vector<uint8_t> blob = written;
        SetWordAt(blob, 0, each.count);
        // The copied range comes from written, not blob, because a vector must not be given its
        // own elements as an insert range. With two extra blocks the blob holds the twelve that
        // its count states.
        for (int i = 0; i < each.extraBlocks; ++i)
            blob.insert(blob.end(), written.end() - std::ptrdiff_t(blockBytes), written.end());
        Board& loaded = FreshBoard();
        EXPECT_EQ(ReadSection(SyncSeedPacketsSection, loaded, blob), each.loads);
        if (!each.loads)
            continue;
        for (int i = 0; i < kNumSeedPackets; ++i)
        {
            const SeedPacket& packet = loaded.mSeedBank->mSeedPackets[size_t(i)];
            // Written counters run from 100 to 109, so 0 can only mean that the slot was not read.
            EXPECT_EQ(packet.mRefreshCounter, i < each.slotsRead ? 100 + i : 0) << "slot " << i;
        }
    }
}

TEST_F(SavedGameObjectsTest, MusicIsReadIntoAPlayerOfItsOwnAndCopiedWithoutTheSongsFlag)
{
    MusicPlayer playing(nullptr, nullptr);
    playing.mCurTune = MUSIC_TUNE_NIGHT;
    playing.mCurMainSong = MUSIC_SONG_MAIN;
    playing.mCurSecondSong = MUSIC_SONG_DRUMS;
    playing.mDrumState = MUSIC_DRUMS_ON;
    playing.mSavedMainPosition = 0x50012;
    playing.mPaused = true;
    playing.mMusicDisabled = true;
    playing.mFadeCounter = 5;
    playing.mFadeLength = 20;
    const std::vector<uint8_t> blob = WriteMusic(playing);

    MusicPlayer decoded(nullptr, nullptr);
    ASSERT_TRUE(ReadMusic(decoded, blob));
    MusicPlayer target(nullptr, nullptr);
    // Reading fills decoded only; this copy is what brings the values to the target, and it passes
    // over mMusicDisabled.
    CopyMusicSectionFields(decoded, target);
    EXPECT_EQ(target.mCurTune, MUSIC_TUNE_NIGHT);
    EXPECT_EQ(target.mCurSecondSong, MUSIC_SONG_DRUMS);
    EXPECT_EQ(target.mDrumState, MUSIC_DRUMS_ON);
    EXPECT_EQ(target.mSavedMainPosition, 0x50012);
    EXPECT_TRUE(target.mPaused);
    EXPECT_EQ(target.mFadeCounter, 5);
    EXPECT_EQ(target.mFadeLength, 20);
    // The flag was set in the player that was written, so false here shows the target kept its own
    // value.
    EXPECT_FALSE(target.mMusicDisabled.load());
    // Equal bytes but for the songs flag, which a player keeps its own of.
    std::vector<uint8_t> rewritten = WriteMusic(target);
    ASSERT_EQ(rewritten.size(), blob.size());
    std::vector<uint8_t> expected = blob;
    // The flag is a single byte with eight more after it, hence nine from the end.
    expected[expected.size() - 9] = 0;
    EXPECT_EQ(rewritten, expected);
}

} // namespace
