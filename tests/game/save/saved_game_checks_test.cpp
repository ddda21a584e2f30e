/*
 * Tests the checks that decide whether a saved game's values are fit to play. Each table case
 * takes a valid level, changes it in one respect, writes it out and loads the bytes into a fresh
 * board. The first test calls the section routines and the check functions itself, while the next
 * two go through BuildSavedGame and LoadSavedGame, where a refused file must leave the board as it
 * was and an accepted one must save again to the same bytes. The last test runs the checks on a
 * level in play, so that limits set too tight show up as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_format.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/save/saved_game_sections_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

// Writing and reading both go through this table, so blob i always belongs to routine i. The
// board's own values, such as its waves and ice, are not among these sections; the tests that use
// the whole file cover them.
const SaveSectionRoutine kBoardSections[] = {
    SyncZombiesSection,       SyncPlantsSection,   SyncProjectilesSection,   SyncCoinsSection,
    SyncZiroMowersSection,    SyncGridItemsSection, SyncCursorSection,       SyncCursorPreviewSection,
    SyncMessageBannerSection, SyncSeedBankSection, SyncSeedPacketsSection,   SyncChallengeSection,
};

// Gives the tests a level that passes the checks, so that a refusal can be put down to the one
// change a case makes.
class SavedGameChecksTest : public TestSupport::SavedGameSectionsFixture
{
protected:
    // One record of each pool, every value in range, and a level's bank.
    Board& ValidBoard()
    {
        // The board is fresh, so the first record of each pool lands in slot 0. The cases rely on
        // this when they call RecordAt(0), and so do the expected log lines that name slot 0.
        Board& board = FreshBoard();
        Zombie& zombie = *board.mZombies.Alloc();
        zombie.mZombieType = ZOMBIE;
        zombie.mRow = 2;
        // A frame length of 0 is refused, so the plant needs a positive one for the unchanged
        // level to load.
        PutPlant(board, PEASHOOTER, 3, 2).mFrameLength = 12;
        Projectile& pea = *board.mProjectiles.Alloc();
        pea.mProjectileType = PROJECTILE_PEA;
        pea.mRow = 2;
        Coin& coin = *board.mCoins.Alloc();
        coin.mType = COIN_SUN;
        coin.mSeedType = SEED_NONE;
        board.mZiroMowers.Alloc()->Init(4);
        GridItem& grave = *board.mGridItems.Alloc();
        grave.mType = GRIDITEM_GRAVESTONE;
        grave.mColumn = 7;
        grave.mRow = 1;
        board.mSeedBank->mNumPackets = 6;
        for (int i = 0; i < 6; ++i)
        {
            // A packet has to carry the number of its own slot or -1; any other index is refused.
            board.mSeedBank->mSeedPackets[size_t(i)].mIndex = i;
            board.mSeedBank->mSeedPackets[size_t(i)].mSeedType = i;
        }
        return board;
    }
};

// Each value the program indexes, divides or draws by, travelled through the file: the sections
// take it as stored, and the check pass after the walk refuses the file (one log line) or lets it
// load.
TEST_F(SavedGameChecksTest, OutOfRangeValuesAreRefusedAfterTheWalk)
{
    // NaN compares false with both ends of a range, so a check that only asks whether a value is
    // below the minimum or above the maximum would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The return types are spelled out as references: without them the lambdas would return
    // copies, and the changes the cases make would never reach the board.
    const auto zombie = [](Board& b) -> Zombie& { return *b.mZombies.RecordAt(0); };
    const auto plant = [](Board& b) -> Plant& { return *b.mPlants.RecordAt(0); };
    const auto packet = [](Board& b, int i) -> SeedPacket& { return b.mSeedBank->mSeedPackets[size_t(i)]; };
    struct Case
    {
        const char* name;
        // Changes the source before it is written, so the bad value travels through the file and
        // is not planted in the loaded board.
        std::function<void(Board&, MusicPlayer&)> mutate;
        bool loads;
    };
    // Many cases come in pairs on either side of a limit: zombie type 32 loads and 33 does not,
    // trail length 12 loads and 13 does not. Some ranges have gaps or an extra value: a cursor
    // seed of 53 is refused though 74 loads, a packet seed of 53 is refused though 54 loads, and
    // -1 passes where it means none, as for the imitater type or the cursor's packet.
    const Case cases[] = {
        {"nothing changed", [](Board&, MusicPlayer&) {}, true},
        {"zombie type 32", [&](Board& b, MusicPlayer&) { zombie(b).mZombieType = 32; }, true},
        {"zombie type 33", [&](Board& b, MusicPlayer&) { zombie(b).mZombieType = 33; }, false},
        {"zombie type -1", [&](Board& b, MusicPlayer&) { zombie(b).mZombieType = -1; }, false},
        {"zombie row 6", [&](Board& b, MusicPlayer&) { zombie(b).mRow = 6; }, false},
        {"zombie NaN posX", [&](Board& b, MusicPlayer&) { zombie(b).mPosX = nan; }, false},
        {"boss ball row -1", [&](Board& b, MusicPlayer&) { zombie(b).mBossBallRow = -1; }, true},
        {"boss ball row 6", [&](Board& b, MusicPlayer&) { zombie(b).mBossBallRow = 6; }, false},
        {"boss variant -2", [&](Board& b, MusicPlayer&) { zombie(b).mBossVariant = -2; }, false},
        {"boss maximum health 0",
         [&](Board& b, MusicPlayer&) {
             zombie(b).mZombieType = BOSS;
             zombie(b).mBodyMaxHealth = 0;
         },
         false},
        {"plant row 6", [&](Board& b, MusicPlayer&) { plant(b).mRow = 6; }, false},
        {"plant column 9", [&](Board& b, MusicPlayer&) { plant(b).mColumn = 9; }, false},
        {"plant seed 53", [&](Board& b, MusicPlayer&) { plant(b).mSeedType = 53; }, false},
        {"plant imitater none", [&](Board& b, MusicPlayer&) { plant(b).mImitaterType = -1; }, true},
        {"plant frameLength 0", [&](Board& b, MusicPlayer&) { plant(b).mFrameLength = 0; }, false},
        {"magnet item 21", [&](Board& b, MusicPlayer&) { plant(b).mMagnetItems[4].mItemType = 21; }, true},
        {"magnet item 22", [&](Board& b, MusicPlayer&) { plant(b).mMagnetItems[4].mItemType = 22; }, false},
        {"animated projectile of no frames",
         [](Board& b, MusicPlayer&) {
             // A projectile with ticks per frame set must also have frames to show, so the two
             // fields are changed together.
             b.mProjectiles.RecordAt(0)->mTicksPerFrame = 3;
             b.mProjectiles.RecordAt(0)->mFrameCount = 0;
         },
         false},
        {"projectile frame past its count",
         [](Board& b, MusicPlayer&) {
             // Two frames are numbered 0 and 1, so frame 2 is the first one past the end.
             b.mProjectiles.RecordAt(0)->mTicksPerFrame = 3;
             b.mProjectiles.RecordAt(0)->mFrameCount = 2;
             b.mProjectiles.RecordAt(0)->mFrame = 2;
         },
         false},
        {"coin infinite speed",
         [](Board& b, MusicPlayer&) { b.mCoins.RecordAt(0)->mVelY = std::numeric_limits<float>::infinity(); },
         false},
        {"mower row 6", [](Board& b, MusicPlayer&) { b.mZiroMowers.RecordAt(0)->mRow = 6; }, false},
        {"trail frames 12", [](Board& b, MusicPlayer&) { b.mGridItems.RecordAt(0)->mTrailLength = 12; }, true},
        {"trail frames 13", [](Board& b, MusicPlayer&) { b.mGridItems.RecordAt(0)->mTrailLength = 13; }, false},
        {"vase suns 6", [](Board& b, MusicPlayer&) { b.mGridItems.RecordAt(0)->mSunCount = 6; }, false},
        {"pot zombie 33", [](Board& b, MusicPlayer&) { b.mGridItems.RecordAt(0)->mZombieType = 33; }, false},
        {"cursor packet -1", [](Board& b, MusicPlayer&) { b.mCursorObject->mPacketIndex = -1; }, true},
        {"cursor packet 10", [](Board& b, MusicPlayer&) { b.mCursorObject->mPacketIndex = 10; }, false},
        {"cursor seed 53", [](Board& b, MusicPlayer&) { b.mCursorObject->mSeedType = 53; }, false},
        {"cursor seed 74", [](Board& b, MusicPlayer&) { b.mCursorObject->mSeedType = 74; }, true},
        {"cursor seed 75", [](Board& b, MusicPlayer&) { b.mCursorObject->mSeedType = 75; }, false},
        {"preview row 6", [](Board& b, MusicPlayer&) { b.mCursorPreview->mRow = 6; }, false},
        {"banner style 19", [](Board& b, MusicPlayer&) { b.mMessageBanner->mStyle = 19; }, false},
        {"banner text without a zero",
         [](Board& b, MusicPlayer&) {
             // With letters, so that laying them out again reads the text.
             b.mMessageBanner->mLetterAnimation = 98;
             // Fills the array to its last byte, so whoever looks for the closing zero would read
             // on past the end.
             std::memset(b.mMessageBanner->mText, 'A', sizeof b.mMessageBanner->mText);
         },
         false},
        {"queued text without a zero",
         [](Board& b, MusicPlayer&) {
             // The shown text stays valid here, so the refusal can only come from a check of the
             // second array.
             std::memset(b.mMessageBanner->mQueuedText, 'B', sizeof b.mMessageBanner->mQueuedText);
         },
         false},
        {"packets in use 11", [](Board& b, MusicPlayer&) { b.mSeedBank->mNumPackets = 11; }, false},
        {"packet index of another slot", [&](Board& b, MusicPlayer&) { packet(b, 2).mIndex = 3; }, false},
        {"packet index -1", [&](Board& b, MusicPlayer&) { packet(b, 2).mIndex = -1; }, true},
        {"packet seed 54", [&](Board& b, MusicPlayer&) { packet(b, 2).mSeedType = 54; }, true},
        {"packet seed 53", [&](Board& b, MusicPlayer&) { packet(b, 2).mSeedType = 53; }, false},
        {"challenge state 15",
         [](Board& b, MusicPlayer&) { b.mChallenge->mChallengeState = ChallengeState(15); }, false},
        {"tune -1", [](Board&, MusicPlayer& m) { m.mCurTune = MUSIC_TUNE_NONE; }, true},
        {"tune 0", [](Board&, MusicPlayer& m) { m.mCurTune = MusicTune(0); }, false},
        {"tune 14", [](Board&, MusicPlayer& m) { m.mCurTune = MusicTune(14); }, false},
        {"song 4", [](Board&, MusicPlayer& m) { m.mCurMainSong = MUSIC_SONG_CREDITS; }, true},
        {"song 3", [](Board&, MusicPlayer& m) { m.mCurSecondSong = 3; }, false},
        {"fade length 0 at countdown 0", [](Board&, MusicPlayer& m) { m.mFadeLength = 0; }, true},
        {"fade length 0 at countdown 5",
         [](Board&, MusicPlayer& m) {
             // The length matters only while a fade runs: 0 passes with the countdown at 0, as in
             // the case above, and is refused with 5 updates to go.
             m.mFadeCounter = 5;
             m.mFadeLength = 0;
         },
         false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        Board& source = ValidBoard();
        // Built on null pointers, which is enough because the test only sets, writes and reads its
        // fields.
        MusicPlayer sourceMusic(nullptr, nullptr);
        each.mutate(source, sourceMusic);
        // Everything the source holds is turned into bytes before FreshBoard() is called again,
        // and source is not used after that.
        std::vector<std::vector<uint8_t>> blobs;
        for (SaveSectionRoutine routine : kBoardSections)
            blobs.push_back(WriteSection(routine, source));
        const std::vector<uint8_t> music = WriteMusic(sourceMusic);

        Board& loaded = FreshBoard();
        MusicPlayer loadedMusic(nullptr, nullptr);
        // Reading has to succeed even for the bad values, since the section routines take them as
        // stored. A failure here would mean that a value was refused before the checks saw it.
        for (size_t i = 0; i < blobs.size(); ++i)
            EXPECT_TRUE(ReadSection(kBoardSections[i], loaded, blobs[i])) << "section routine " << i;
        EXPECT_TRUE(ReadMusic(loadedMusic, music));

        // Set up after the reading, so that only lines logged by the checks are caught.
        TestSupport::LogCapture log;
        // The checks run in this order and stop at the first that fails, so a later one cannot add
        // a line of its own for the same file.
        const bool accepted = CheckPoolSectionValues(loaded) && CheckInterfaceSectionValues(loaded) &&
                              CheckMusicSectionValues(loadedMusic);
        EXPECT_EQ(accepted, each.loads);
        // Tested both ways: a refusal must be logged, and a level that loads must not be reported
        // as refused.
        EXPECT_EQ(log.Contains("Saved game refused"), !each.loads);
    }
}

// Through the whole file: a value out of range refuses the file, leaving the new board as it was
// made and the music as it played; in range, the file loads and saves again to the same bytes.
TEST_F(SavedGameChecksTest, AFileHoldingAnOutOfRangeValueIsRefusedWhole)
{
    struct Case
    {
        const char* name;
        std::function<void(Board&, MusicPlayer&)> mutate;
        bool loads;
    };
    // A wave slot may hold -1, although a zombie on the board may not have that type. The wave
    // cases need the whole file because the first test does not write the section that holds them.
    const Case cases[] = {
        {"nothing changed", [](Board&, MusicPlayer&) {}, true},
        {"zombie type 33", [](Board& b, MusicPlayer&) { b.mZombies.RecordAt(0)->mZombieType = 33; }, false},
        {"wave slot -1", [](Board& b, MusicPlayer&) { b.mWaves[0][0] = ZOMBIE_INVALID; }, true},
        {"wave slot 33", [](Board& b, MusicPlayer&) { b.mWaves[0][0] = 33; }, false},
        {"NaN posX",
         [](Board& b, MusicPlayer&) { b.mZombies.RecordAt(0)->mPosX = std::numeric_limits<float>::quiet_NaN(); },
         false},
        {"magnet item 22", [](Board& b, MusicPlayer&) { b.mPlants.RecordAt(0)->mMagnetItems[0].mItemType = 22; },
         false},
        {"banner text without a zero",
         [](Board& b, MusicPlayer&) { std::memset(b.mMessageBanner->mText, 'A', kMessageBannerTextSize); }, false},
        {"fade length 0 at countdown 5",
         [](Board&, MusicPlayer& m) {
             m.mFadeCounter = 5;
             m.mFadeLength = 0;
         },
         false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        Board& source = ValidBoard();
        MusicPlayer sourceMusic(nullptr, nullptr);
        // Differs from the tune set in the loading player below, so the tune found after the load
        // tells whether the file's music was taken over.
        sourceMusic.mCurTune = MUSIC_TUNE_DAY;
        each.mutate(source, sourceMusic);
        std::vector<uint8_t> file;
        // Saving does not judge the values: a level with a bad one still has to give a file, or
        // there would be nothing to refuse. A failed ASSERT ends the whole test, not just this
        // case.
        ASSERT_TRUE(BuildSavedGame(source, &sourceMusic, file));

        Board& loaded = FreshBoard();
        // Taken before the load, as the state a refused file has to leave behind.
        const uint64_t fresh = StateHash();
        MusicPlayer playing(nullptr, nullptr);
        playing.mCurTune = MUSIC_TUNE_ROOF;
        std::string failure;
        EXPECT_EQ(LoadSavedGame(loaded, file, &playing, failure), each.loads) << failure;
        if (!each.loads)
        {
            // The bad value may sit in a late section, so a loader that filled the board as it
            // went along and then gave up would change this hash.
            EXPECT_EQ(StateHash(), fresh);
            EXPECT_EQ(playing.mCurTune, MUSIC_TUNE_ROOF);
            continue;
        }
        EXPECT_EQ(playing.mCurTune, MUSIC_TUNE_DAY);
        std::vector<uint8_t> again;
        // Equal bytes show more than a successful load: no saved value was dropped, clamped or
        // reset on the way in.
        ASSERT_TRUE(BuildSavedGame(loaded, &playing, again));
        EXPECT_EQ(again, file);
    }
}

// Values that would run away in play after a load (a counter one update from overflowing, a
// countdown that never ends, arithmetic on a health near the int32 limits, the ice tiled from far
// off the screen) refuse the file through the whole loader, and the one line logged names the first
// such value; at the ends of their ranges they load, and the level saves again to the same bytes.
TEST_F(SavedGameChecksTest, ValuesThatWouldRunAwayInPlayAreRefusedAndTheFirstIsLogged)
{
    // Returns a reference for the same reason as in the first test: the cases write through it.
    const auto zombie = [](Board& b) -> Zombie& { return *b.mZombies.RecordAt(0); };
    const auto item = [](Board& b) -> GridItem& { return *b.mGridItems.RecordAt(0); };
    struct Case
    {
        const char* name;
        std::function<void(Board&, MusicPlayer&)> mutate;
        // The line logged; empty when the file loads.
        std::string logged;
    };
    // The texts are compared whole, so they fix the order of the checks as well as the values.
    // INT32_MAX - 10 has to be logged as 2147483637, and 2^32 can be held exactly by a float, so
    // it prints as 4294967296.000000 with no rounding.
    const Case cases[] = {
        {"nothing changed", [](Board&, MusicPlayer&) {}, ""},
        {"ice x 0 and 800, countdowns 0 and the longest",
         [](Board& b, MusicPlayer&) {
             // Both ends of each range in one level. A countdown may start at INT32_MAX because it
             // moves away from the upper limit, while one below 0 is refused.
             b.mIceX[0] = 0;
             b.mIceCountdown[0] = INT32_MAX;
             b.mIceX[1] = 800;
         },
         ""},
        {"ice x -1", [](Board& b, MusicPlayer&) { b.mIceX[2] = -1; }, "Saved game refused: the board: ice x is -1"},
        {"ice x far left",
         [](Board& b, MusicPlayer&) { b.mIceX[2] = -2000000000; },
         "Saved game refused: the board: ice x is -2000000000"},
        {"ice x near the top", [](Board& b, MusicPlayer&) { b.mIceX[5] = INT32_MAX - 10; },
         "Saved game refused: the board: ice x is 2147483637"},
        {"ice countdown -1", [](Board& b, MusicPlayer&) { b.mIceCountdown[3] = -1; },
         "Saved game refused: the board: ice countdown is -1"},
        {"fog offset -65536", [](Board& b, MusicPlayer&) { b.mFogOffset = -65536.0f; }, ""},
        {"fog offset 2^32", [](Board& b, MusicPlayer&) { b.mFogOffset = 4294967296.0f; },
         "Saved game refused: the board: fog offset is 4294967296.000000"},
        {"debug display 4", [](Board& b, MusicPlayer&) { b.mDebugDisplay = 4; }, ""},
        {"debug display 5", [](Board& b, MusicPlayer&) { b.mDebugDisplay = 5; },
         "Saved game refused: the board: debug display is 5"},
        {"debug display -1", [](Board& b, MusicPlayer&) { b.mDebugDisplay = -1; },
         "Saved game refused: the board: debug display is -1"},
        {"only the first bad value is logged",
         [](Board& b, MusicPlayer&) {
             // The bad x is in entry 0 and the bad countdown in entry 1, so the x comes first
             // whether the entries or the arrays are gone through in turn.
             b.mIceX[0] = 900;
             b.mIceCountdown[1] = -1;
         },
         "Saved game refused: the board: ice x is 900"},
        {"game updates near the top", [](Board& b, MusicPlayer&) { b.mPlayTicks = INT32_MAX; },
         "Saved game refused: the board: game update counter is 2147483647"},
        {"a waiting rake at counter 0",
         [&](Board& b, MusicPlayer&) {
             // The range of the counter depends on the type and state of the item. A waiting rake
             // may stand at 0; the next case changes only the state, and the same 0 is refused.
             item(b).mType = GRIDITEM_RAKE;
             item(b).mState = kRakeStateWaiting;
             item(b).mCounter = 0;
         },
         ""},
        {"a striking rake at counter 0",
         [&](Board& b, MusicPlayer&) {
             item(b).mType = GRIDITEM_RAKE;
             item(b).mState = kRakeStateRaking;
             item(b).mCounter = 0;
         },
         "Saved game refused: grid item slot 0: counter is 0"},
        {"a brain at counter -5",
         [&](Board& b, MusicPlayer&) {
             // For a brain the counter has to be positive: -5 is refused here and 1 loads in the
             // next case but one down the table.
             item(b).mType = GRIDITEM_IZOMBIE_BRAIN;
             item(b).mCounter = -5;
         },
         "Saved game refused: grid item slot 0: counter is -5"},
        {"a brain at counter 1",
         [&](Board& b, MusicPlayer&) {
             item(b).mType = GRIDITEM_IZOMBIE_BRAIN;
             item(b).mCounter = 1;
         },
         ""},
        {"zombie maximum health INT_MIN", [&](Board& b, MusicPlayer&) { zombie(b).mBodyMaxHealth = INT32_MIN; },
         "Saved game refused: zombie slot 0: body maximum health is -2147483648"},
        {"gargantuar health and maximum 2^30",
         [&](Board& b, MusicPlayer&) {
             // Health and maximum are set alike, so the health is not refused for exceeding the
             // maximum. 2^30 fits an int32, but twice as much is 2^31, which does not. The log
             // names the health, so it is checked before the maximum.
             zombie(b).mZombieType = GARGANTUAR;
             zombie(b).mBodyHealth = 1 << 30;
             zombie(b).mBodyMaxHealth = 1 << 30;
         },
         "Saved game refused: zombie slot 0: body health is 1073741824"},
        {"boss health and maximum 2^29",
         [&](Board& b, MusicPlayer&) {
             // 2^29 can still be doubled within an int32 but not multiplied by four, and for a
             // boss it is refused as well.
             zombie(b).mZombieType = BOSS;
             zombie(b).mBodyHealth = 1 << 29;
             zombie(b).mBodyMaxHealth = 1 << 29;
         },
         "Saved game refused: zombie slot 0: body health is 536870912"},
        {"boss of 60000",
         [&](Board& b, MusicPlayer&) {
             // The counterpart to the case above: the limit has to leave room for a boss with this
             // much health.
             zombie(b).mZombieType = BOSS;
             zombie(b).mBodyHealth = 60000;
             zombie(b).mBodyMaxHealth = 60000;
         },
         ""},
        {"zombie animation counter near the top", [&](Board& b, MusicPlayer&) { zombie(b).mAnimCounter = INT32_MAX; },
         "Saved game refused: zombie slot 0: animation counter is 2147483647"},
        {"zombie age 2^30", [&](Board& b, MusicPlayer&) { zombie(b).mAge = 1 << 30; }, ""},
        {"zombie age 2^30 + 1", [&](Board& b, MusicPlayer&) { zombie(b).mAge = (1 << 30) + 1; },
         "Saved game refused: zombie slot 0: age is 1073741825"},
        {"plant animation counter near the bottom",
         [](Board& b, MusicPlayer&) { b.mPlants.RecordAt(0)->mAnimCounter = INT32_MIN; },
         "Saved game refused: plant slot 0: animation counter is -2147483648"},
        {"plant frames beyond an int32 together",
         [](Board& b, MusicPlayer&) { b.mPlants.RecordAt(0)->mFrameCount = 1 << 20; },
         "Saved game refused: plant slot 0: frame count is 1048576"},
        {"projectile age near the top", [](Board& b, MusicPlayer&) { b.mProjectiles.RecordAt(0)->mAge = INT32_MAX; },
         "Saved game refused: projectile slot 0: age is 2147483647"},
        {"coin disappear counter near the top",
         [](Board& b, MusicPlayer&) { b.mCoins.RecordAt(0)->mDisappearCounter = INT32_MAX; },
         "Saved game refused: coin slot 0: disappear counter is 2147483647"},
        {"packet refresh counter near the top",
         [](Board& b, MusicPlayer&) { b.mSeedBank->mSeedPackets[1].mRefreshCounter = INT32_MAX; },
         "Saved game refused: the board's objects: packet refresh counter is 2147483647"},
        {"challenge state counter near the bottom",
         [](Board& b, MusicPlayer&) { b.mChallenge->mChallengeStateCounter = INT32_MIN; },
         "Saved game refused: the board's objects: challenge state counter is -2147483648"},
        {"music fade counter near the top",
         [](Board&, MusicPlayer& m) {
             // The length is set to 100 so that the refusal comes from the size of the counter and
             // not from the rule against a running fade of length 0.
             m.mFadeCounter = INT32_MAX;
             m.mFadeLength = 100;
         },
         "Saved game refused: music: fade counter is 2147483647"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        Board& source = ValidBoard();
        MusicPlayer sourceMusic(nullptr, nullptr);
        sourceMusic.mCurTune = MUSIC_TUNE_DAY;
        each.mutate(source, sourceMusic);
        std::vector<uint8_t> file;
        ASSERT_TRUE(BuildSavedGame(source, &sourceMusic, file));

        Board& loaded = FreshBoard();
        const uint64_t fresh = StateHash();
        MusicPlayer playing(nullptr, nullptr);
        // Set up after the file is built, so that only what the loader logs is compared.
        TestSupport::LogCapture log;
        std::string failure;
        // One field serves as both expectations: an empty text means that the file loads.
        const bool loads = each.logged.empty();
        EXPECT_EQ(LoadSavedGame(loaded, file, &playing, failure), loads) << failure;
        if (!loads)
        {
            // The caller gets this general reason for each refused value; the slot, the field and
            // the number are found only in the log.
            EXPECT_EQ(failure, "it holds a value out of range");
            // Compares the whole list of lines, so a second line fails the case even if the first
            // is right.
            EXPECT_EQ(log.Texts(), std::vector<std::string>{each.logged});
            EXPECT_EQ(StateHash(), fresh);
            continue;
        }
        // A file that loads has to do so in silence, without even a warning about a value at the
        // end of its range.
        EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());
        std::vector<uint8_t> again;
        ASSERT_TRUE(BuildSavedGame(loaded, &playing, again));
        EXPECT_EQ(again, file);
    }
}

// A level as the game starts and plays it, and a new music player, pass the checks.
TEST_F(SavedGameChecksTest, ALevelInPlayPassesEveryCheck)
{
    Board& board = NewAdventureBoard(14, 1);
    BeginPlay();
    board.AddZombieInRow(ZOMBIE, 2, 0);
    // The boss has rules of its own for its health, so it is checked here with the values the game
    // gives it.
    board.AddZombieInRow(BOSS, 0, 0);
    board.AddPlant(1, 2, PEASHOOTER, SEED_NONE);
    // Goes through the banner's own call, so the text and style under test are ones the game
    // itself has set.
    board.mMessageBanner->SetText("Huge wave", MESSAGE_STYLE_HUGE_WAVE);
    // Lets counters, animations and positions move, so that the checks see values that play has
    // produced and not just those of a new level.
    Tick(100);
    // Separate expectations, unlike the joined checks in the first test: one that fails does not
    // keep the others from running. The board and effect checks are called directly only here.
    EXPECT_TRUE(CheckBoardSectionValues(board));
    EXPECT_TRUE(CheckEffectSectionValues(board));
    EXPECT_TRUE(CheckPoolSectionValues(board));
    EXPECT_TRUE(CheckInterfaceSectionValues(board));
    EXPECT_TRUE(CheckMusicSectionValues(MusicPlayer(nullptr, nullptr)));
}

} // namespace
