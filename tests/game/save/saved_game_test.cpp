/*
 * Saves a played board to bytes, alters the bytes and loads them into a new board, then compares
 * boards by hash, field or re-saved file. The edit helpers split a file into sections and chunks,
 * change one thing and put it together again with a matching checksum, so that the loader is
 * tested on the rule behind the checksum. Load reads into app.mBoard, so FreshBoard has to come
 * before it; FreshBoard also replaces the played board, so whatever is wanted from that one must
 * be taken earlier. The last tests go through real files and the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/util/file_read.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/player/player_files.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_format.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/game/save/effect_definitions_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_music.h"
#include "tests/support/saved_game_bytes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
// Defined only under address sanitizer, whose runtime offers the malloc hooks used below; other
// builds run the same tests without the allocation limit. The two conditions are nested because a
// compiler that lacks __has_feature could not parse the call in a single #if.
#define SAVED_GAME_WATCH_ALLOCATIONS 1
#endif
#endif

namespace
{

using namespace TestSupport;

constexpr uint32_t kBoardSeed = 4242;
constexpr uint32_t kMinusOne = 0xFFFFFFFFu;
// As a signed word this is the lowest int32_t, as an unsigned one 2 GiB, so a size check goes
// wrong on it if it mixes the two.
constexpr uint32_t kTwoTo31 = 0x80000000u;

#ifdef SAVED_GAME_WATCH_ALLOCATIONS
// The largest single allocation while a load is watched.
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};

// Runs inside each allocation, on whichever thread makes it, so it may only touch atomics:
// allocating here would lead straight back into the hook. Watched sizes of 100, 4000 and 60 leave
// 4000.
void OnMalloc(const volatile void*, size_t size)
{
    if (gWatching.load(std::memory_order_relaxed) && size > gLargest.load(std::memory_order_relaxed))
        gLargest.store(size, std::memory_order_relaxed);
}

void OnFree(const volatile void*)
{
}

void InstallAllocationWatch()
{
    // A function-local static is set up once, however often Load calls this. Installed hooks add
    // up instead of replacing one another, so gWatching, not removal, turns the watch off.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)installed;
}
#endif

struct MusicFields
{
    int32_t tune, main, second, burst, drum, fade;
    bool paused;
    bool operator==(const MusicFields&) const = default;
};

MusicFields FieldsOf(const MusicPlayer& music)
{
    return {music.mCurTune,    music.mCurMainSong, music.mCurSecondSong, music.mBurstState,
            music.mDrumState, music.mFadeLength,  music.mPaused};
}

class SavedGameTest : public EffectDefinitionsFixture
{
protected:
    void SetUp() override
    {
        EffectDefinitionsFixture::SetUp();
        // The player is given pointers to two members of this fixture, so TearDown resets it while
        // they still exist.
        app.mMusicPlayer = std::make_unique<MusicPlayer>(&music, &musicHost);
    }

    void TearDown() override
    {
        app.KillBoard();
        // Runs the deferred deletions while the music player is still there, so that what they
        // destroy can still reach it.
        app.ProcessSafeDeleteList();
        app.mMusicPlayer.reset();
        EffectDefinitionsFixture::TearDown();
    }

    // Level 12 played until its fifth wave is in, with the waves called early, and a few plants.
    Board& PlayedBoard()
    {
        Board& board = NewAdventureBoard(12);
        BeginPlay();
        EXPECT_NE(board.NewPlant(0, 1, SUNFLOWER, SEED_NONE), nullptr);
        EXPECT_NE(board.NewPlant(1, 2, PEASHOOTER, SEED_NONE), nullptr);
        EXPECT_NE(board.NewPlant(5, 3, WALL_NUT, SEED_NONE), nullptr);
        // The limit of 6000 ticks turns a game that never gets to wave 5 into a failed check below
        // instead of an endless loop.
        for (int tick = 0; tick < 6000 && board.mCurrentWave < 5; ++tick)
        {
            // Longer waits are cut to 30 ticks; a countdown already at 30 or less runs on, since
            // resetting it each tick would keep it from ever ending.
            if (board.mZombieCountdown > 30)
                board.mZombieCountdown = 30;
            Tick();
        }
        EXPECT_GE(board.mCurrentWave, 5);
        // A 64-bit time whose high word is set, and a float that is not a whole number.
        board.mStartTime = 0x123456789ALL;
        // 12.75 is 8 + 4 + 0.5 + 0.25, exact in a float, so the round trip can be checked with
        // plain equality.
        board.mFogOffset = 12.75f;
        return board;
    }

    Bytes Save(Board& board)
    {
        Bytes file;
        EXPECT_TRUE(BuildSavedGame(board, app.mMusicPlayer.get(), file));
        return file;
    }

    // A board as the application makes one to load into, from a fixed generator.
    Board& FreshBoard()
    {
        SeedRandom(kBoardSeed);
        app.MakeNewBoard();
        app.ProcessSafeDeleteList();
        // Zero means not measured yet. The first call in a test saves the new board for its size,
        // then makes another from the same seed, so the caller gets a board that was never saved.
        if (mNewBoardFileSize == 0)
        {
            mNewBoardFileSize = Save(*app.mBoard).size();
            SeedRandom(kBoardSeed);
            app.MakeNewBoard();
            app.ProcessSafeDeleteList();
        }
        return *app.mBoard;
    }

    bool Load(const Bytes& file, std::string* failure = nullptr)
    {
        std::string why;
#ifdef SAVED_GAME_WATCH_ALLOCATIONS
        InstallAllocationWatch();
        // The peak is cleared before the flag goes up; the flag comes down before the check, whose
        // own message may allocate.
        gLargest = 0;
        gWatching = true;
#endif
        const bool loaded = LoadSavedGame(*app.mBoard, file, app.mMusicPlayer.get(), why);
#ifdef SAVED_GAME_WATCH_ALLOCATIONS
        gWatching = false;
        // Besides the file, the loader keeps its copy of the new board's sections, whatever the file.
        EXPECT_LE(gLargest.load(), std::max(file.size(), NewBoardFileSize())) << "a length was trusted";
#endif
        if (failure != nullptr)
            *failure = why;
        return loaded;
    }

    MusicPlayer& Music() { return *app.mMusicPlayer; }

    size_t NewBoardFileSize() const { return mNewBoardFileSize; }
    size_t mNewBoardFileSize = 0;

    RecordingMusicInterface music;
    NoBoardMusicHost musicHost;
};

// A file edited through its sections, then given a correct header.
using SectionEdit = std::function<void(std::vector<SavedSection>&)>;
// Section 1's chunks edited.
using ChunkEdit = std::function<void(std::vector<BoardChunk>&)>;

// Gives the first section with the id, or null. The pointer goes into the vector and is stale once
// that grows or shifts, so callers use it at once and do not keep it.
SavedSection* Find(std::vector<SavedSection>& sections, uint32_t id)
{
    for (SavedSection& section : sections)
        if (section.id == id)
            return &section;
    return nullptr;
}

BoardChunk* FindChunk(std::vector<BoardChunk>& chunks, uint32_t id)
{
    for (BoardChunk& chunk : chunks)
        if (chunk.id == id)
            return &chunk;
    return nullptr;
}

Bytes EditSections(const Bytes& file, const SectionEdit& edit)
{
    std::vector<SavedSection> sections = SplitSavedGame(file);
    edit(sections);
    return JoinSavedGame(sections);
}

// Opens one layer more than EditSections: the board section's version-1 blob is taken out, its
// chunks edited, and the lengths around them built anew, so a resized chunk still makes a
// well-formed file. The section is left with that one blob.
Bytes EditChunks(const Bytes& file, const ChunkEdit& edit)
{
    return EditSections(file, [&](std::vector<SavedSection>& sections) {
        SavedSection& board = *Find(sections, SAVE_SECTION_BOARD);
        std::vector<BoardChunk> chunks = SplitBoardBlob(BlobOf(board));
        edit(chunks);
        board.data = SectionData({{kSaveBlobVersion, JoinBoardBlob(chunks)}});
    });
}

// A word of section 1 at an offset into its data (0: the format word, 8: the blob length B, 12: L,
// 16: the first chunk's id), its checksum rewritten.
Bytes EditBoardWord(const Bytes& file, size_t offset, uint32_t value)
{
    return EditSections(file, [&](std::vector<SavedSection>& sections) {
        // Offset 4 is the blob's version and 20 the first chunk's size. Nothing else in the data
        // is adapted, so a changed length really disagrees with the bytes that follow.
        PutWord(Find(sections, SAVE_SECTION_BOARD)->data, offset, value);
    });
}

// A section's size word S, in place, its checksum rewritten.
Bytes EditSectionSize(const Bytes& file, uint32_t id, uint32_t value)
{
    Bytes edited = file;
    // Each section is an id word, a size word S and S bytes of data, so the next one starts 8 + S
    // further on. The steps use the sizes in the untouched file; the board's 22937 bytes put
    // section 2 at 22945 past the header.
    for (size_t at = kSaveGameHeaderBytes; at + 8 <= edited.size(); at += 8 + WordAt(file, at + 4))
    {
        if (WordAt(file, at) == id)
        {
            PutWord(edited, at + 4, value);
            break;
        }
    }
    RewriteChecksum(edited);
    return edited;
}

Bytes SetChunkWord(const Bytes& file, uint32_t chunkId, size_t index, uint32_t value)
{
    return EditChunks(file, [&](std::vector<BoardChunk>& chunks) {
        // The index counts four-byte words: index 33 is byte 132 of the chunk's data.
        PutWord(FindChunk(chunks, chunkId)->data, index * 4, value);
    });
}

uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number, so -1.0f gives 0xBF800000, and NaN
    // and infinity, which no integer can hold, get into the file intact.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(SavedGameTest, ALoadedBoardEqualsTheSavedOneAndSavesToTheSameBytes)
{
    Board& played = PlayedBoard();
    const uint64_t playedHash = SavedStateHash(played);
    const Bytes file = Save(played);

    Board& loaded = FreshBoard();
    std::string failure;
    ASSERT_TRUE(Load(file, &failure)) << failure;
    EXPECT_EQ(SavedStateHash(loaded), playedHash);
    EXPECT_EQ(loaded.mStartTime, 0x123456789ALL);
    EXPECT_EQ(loaded.mFogOffset, 12.75f);
    // A second save compares every byte, so a difference that the hash does not cover shows up
    // too.
    EXPECT_EQ(Save(loaded), file);
}

TEST_F(SavedGameTest, TheBoardSectionHasItsFixedSizesAndEveryChunkInOrder)
{
    const Bytes file = Save(PlayedBoard());
    const std::vector<SavedSection> sections = SplitSavedGame(file);
    ASSERT_FALSE(sections.empty());
    const SavedSection& board = sections.front();
    EXPECT_EQ(board.id, SAVE_SECTION_BOARD);
    // The sizes nest: format word, blob version and blob length B take 12 bytes, 12 + 22925 =
    // 22937; the blob is the length L and then the chunks, 4 + 22921 = 22925. Of L, 103 chunk
    // headers of 8 bytes take 824.
    EXPECT_EQ(board.data.size(), 22937u);
    EXPECT_EQ(WordAt(board.data, 0), kSaveSectionFormat);
    EXPECT_EQ(WordAt(board.data, 4), kSaveBlobVersion);
    EXPECT_EQ(WordAt(board.data, 8), 22925u);
    const Bytes blob = BlobOf(board);
    EXPECT_EQ(WordAt(blob, 0), 22921u);
    const std::vector<BoardChunk> chunks = SplitBoardBlob(blob);
    ASSERT_EQ(chunks.size(), 103u);
    // A few sizes of the table: a bool, a grid, the row picks, the waves, the 64-bit times.
    const std::vector<std::pair<uint32_t, size_t>> sizes = {{1, 1},  {2, 216}, {4, 432}, {5, 252}, {17, 96},
                                                            {18, 20000}, {19, 100}, {48, 66}, {64, 288}, {85, 8},
                                                            {88, 4}, {90, 8}, {103, 4}};
    for (size_t i = 0; i < chunks.size(); ++i)
        EXPECT_EQ(chunks[i].id, i + 1);
    for (const auto& [id, size] : sizes)
        EXPECT_EQ(chunks[id - 1].data.size(), size) << "chunk " << id;
    // The sections follow in their order.
    std::vector<uint32_t> ids;
    for (const SavedSection& section : sections)
        ids.push_back(section.id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

struct Mutation
{
    std::string name;
    std::function<Bytes(const Bytes&)> edit;
    bool loads;
};

TEST_F(SavedGameTest, EachDamagedFileIsRejectedWholeOrLoadsAsTheRulesSay)
{
    const Bytes file = Save(PlayedBoard());
    const size_t payload = file.size() - kSaveGameHeaderBytes;
    // Bytes left in section 1's blob after L, and the first chunk's size word (offset in the data).
    const uint32_t afterL = WordAt(SplitSavedGame(file).front().data, 8) - 4;
    // Format word, blob version, B, L and the first chunk's id, four bytes each, come before it.
    // Being a constant, it can be used in the lambdas without a capture; afterL cannot.
    const size_t firstChunkSize = 20;
    const std::vector<Mutation> rows = {
        {"as written", [](const Bytes& f) { return f; }, true},
        {"23 bytes", [](const Bytes& f) { return Bytes(f.begin(), f.begin() + 23); }, false},
        {"byte 10 set", [](const Bytes& f) { Bytes e = f; e[10] = 1; return e; }, false},
        {"byte 11 set", [](const Bytes& f) { Bytes e = f; e[11] = 'X'; return e; }, false},
        {"version 2", [](const Bytes& f) { Bytes e = f; PutWord(e, 12, 2); return e; }, false},
        {"N one past the file",
         [&](const Bytes& f) {
             Bytes e = f;
             PutWord(e, 16, uint32_t(payload + 1));
             return e;
         },
         false},
        {"N -1", [](const Bytes& f) { Bytes e = f; PutWord(e, 16, kMinusOne); return e; }, false},
        {"a payload byte flipped", [](const Bytes& f) { Bytes e = f; e[100] ^= 0x10; return e; }, false},
        {"bytes after the payload", [](const Bytes& f) { Bytes e = f; e.insert(e.end(), 40, 0xAB); return e; }, true},
        // The pools the board needs are refused missing; the single objects and the music keep the
        // new board's.
        {"section 1 alone", [](const Bytes& f) { return EditSections(f, [](auto& s) { s.resize(1); }); }, false},
        {"no section 13", [](const Bytes& f) {
             return EditSections(f, [](auto& s) { s.erase(s.begin() + 12); });
         }, false},
        {"sections 1 to 13 alone", [](const Bytes& f) {
             return EditSections(f, [](auto& s) { s.resize(13); });
         }, true},
        {"no section 1", [](const Bytes& f) { return EditSections(f, [](auto& s) { s.erase(s.begin()); }); }, false},
        {"unknown ids 0 and 21", [](const Bytes& f) {
             return EditSections(f, [](auto& s) {
                 // Seven bytes cannot hold a format word and a blob's version and length, so this
                 // also shows that an unknown section is skipped without being parsed.
                 s.insert(s.begin(), SavedSection{0, Bytes(7, 1)});
                 s.push_back({21, SectionData({})});
             });
         }, true},
        {"section 3 twice", [](const Bytes& f) {
             return EditSections(f, [](auto& s) { s.push_back(*Find(s, SAVE_SECTION_PLANTS)); });
         }, false},
        {"section 1 twice",
         [](const Bytes& f) { return EditSections(f, [](auto& s) { s.push_back(s.front()); }); }, false},
        {"format word 2", [](const Bytes& f) { return EditBoardWord(f, 0, 2); }, false},
        {"section data of 3 bytes", [](const Bytes& f) {
             // Too short for the four-byte format word.
             return EditSections(f, [](auto& s) { Find(s, SAVE_SECTION_COINS)->data = Bytes(3, 1); });
         }, false},
        {"only a version-2 blob", [](const Bytes& f) { return EditBoardWord(f, 4, 2); }, false},
        {"a version-2 blob before the version-1 blob", [](const Bytes& f) {
             return EditSections(f, [](auto& s) {
                 SavedSection& board = s.front();
                 // The right side is built in full before the assignment, so BlobOf still reads
                 // the old data. The loader has to step over the version-2 blob by its length of
                 // 9.
                 board.data = SectionData({{2, Bytes(9, 0xEE)}, {kSaveBlobVersion, BlobOf(board)}});
             });
         }, true},
        {"a second version-1 blob", [](const Bytes& f) {
             return EditSections(f, [](auto& s) {
                 SavedSection& board = s.front();
                 board.data = SectionData({{kSaveBlobVersion, BlobOf(board)}, {kSaveBlobVersion, BlobOf(board)}});
             });
         }, false},
        // A section that runs past the payload ends the walk: section 1 is then missing.
        {"S of section 1 -1", [](const Bytes& f) { return EditSectionSize(f, SAVE_SECTION_BOARD, kMinusOne); }, false},
        {"S of section 1 2^31", [](const Bytes& f) { return EditSectionSize(f, SAVE_SECTION_BOARD, kTwoTo31); }, false},
        {"S of section 1 one past the end", [&](const Bytes& f) {
             // Section 1 opens the payload with 8 bytes of id and size, so payload - 8 is the
             // largest S that fits.
             return EditSectionSize(f, SAVE_SECTION_BOARD, uint32_t(payload - 8 + 1));
         }, false},
        // The same on the last section leaves it out, the rest loads.
        {"S of the last section one past the end", [](const Bytes& f) {
             const std::vector<SavedSection> s = SplitSavedGame(f);
             return EditSectionSize(f, s.back().id, uint32_t(s.back().data.size() + 1));
         }, true},
        {"B -1", [](const Bytes& f) { return EditBoardWord(f, 8, kMinusOne); }, false},
        {"B 2^31", [](const Bytes& f) { return EditBoardWord(f, 8, kTwoTo31); }, false},
        {"B one past the section", [&](const Bytes& f) { return EditBoardWord(f, 8, afterL + 4 + 1); }, false},
        {"L -1", [](const Bytes& f) { return EditBoardWord(f, 12, kMinusOne); }, false},
        {"L 2^31", [](const Bytes& f) { return EditBoardWord(f, 12, kTwoTo31); }, false},
        {"L one past the blob", [&](const Bytes& f) { return EditBoardWord(f, 12, afterL + 1); }, false},
        {"L 0", [](const Bytes& f) { return EditBoardWord(f, 12, 0); }, true},
        // A chunk running past L loses the chunk walk's step: the members after it would keep the
        // new board's values.
        {"n -1", [](const Bytes& f) { return EditBoardWord(f, firstChunkSize, kMinusOne); }, false},
        {"n 2^31", [](const Bytes& f) { return EditBoardWord(f, firstChunkSize, kTwoTo31); }, false},
        {"n one past L", [&](const Bytes& f) { return EditBoardWord(f, firstChunkSize, afterL - 8 + 1); }, false},
        {"chunk ids 0 and 104", [](const Bytes& f) {
             return EditChunks(f, [](auto& c) {
                 c.insert(c.begin(), BoardChunk{0, Bytes(4, 9)});
                 c.push_back({104, Bytes(4, 9)});
             });
         }, true},
        {"zombie type 33 in a wave", [](const Bytes& f) { return SetChunkWord(f, 18, 7, 33); }, false},
        {"wave slot 33 empty (-1)", [](const Bytes& f) { return SetChunkWord(f, 18, 33, kMinusOne); }, true},
        {"zombie type -2 in a wave", [](const Bytes& f) { return SetChunkWord(f, 18, 3, 0xFFFFFFFEu); }, false},
        {"grid square 5", [](const Bytes& f) { return SetChunkWord(f, 2, 10, 5); }, false},
        {"fog variation 20", [](const Bytes& f) { return SetChunkWord(f, 3, 0, 20); }, false},
        {"row type 4", [](const Bytes& f) { return SetChunkWord(f, 11, 5, 4); }, false},
        {"101 waves", [](const Bytes& f) { return SetChunkWord(f, 31, 0, 101); }, false},
        {"current wave past the waves", [](const Bytes& f) {
             return EditChunks(f, [](auto& c) {
                 // Ten waves with wave 11 as the current one: the two chunks are at odds, so the
                 // check has to look at both together.
                 PutWord(FindChunk(c, 31)->data, 0, 10);
                 PutWord(FindChunk(c, 37)->data, 0, 11);
             });
         }, false},
        {"advice 66", [](const Bytes& f) { return SetChunkWord(f, 49, 0, 66); }, false},
        {"advice -2", [](const Bytes& f) { return SetChunkWord(f, 49, 0, 0xFFFFFFFEu); }, false},
        // The special levels' lessons go past the named ones: the aquarium's 19 to 21, the
        // garden's up to 30.
        {"tutorial 19", [](const Bytes& f) { return SetChunkWord(f, 39, 0, 19); }, true},
        {"tutorial 30", [](const Bytes& f) { return SetChunkWord(f, 39, 0, 30); }, true},
        {"tutorial 31", [](const Bytes& f) { return SetChunkWord(f, 39, 0, 31); }, false},
        {"tutorial -1", [](const Bytes& f) { return SetChunkWord(f, 39, 0, kMinusOne); }, false},
        {"background 10", [](const Bytes& f) { return SetChunkWord(f, 25, 0, 10); }, false},
        {"previous result 7", [](const Bytes& f) { return SetChunkWord(f, 80, 0, 7); }, false},
        {"row pick row 6", [](const Bytes& f) { return SetChunkWord(f, 17, 4, 6); }, false},
        {"row weight -1", [](const Bytes& f) { return SetChunkWord(f, 17, 1, FloatBits(-1.0f)); }, false},
        {"NaN fog offset", [](const Bytes& f) {
             // NaN compares false with everything, so a range check of the form x < low || x >
             // high would let it through.
             return SetChunkWord(f, 9, 0, FloatBits(std::numeric_limits<float>::quiet_NaN()));
         }, false},
        {"infinite lowest frame rate", [](const Bytes& f) {
             return SetChunkWord(f, 88, 0, FloatBits(std::numeric_limits<float>::infinity()));
         }, false},
    };

    Board& fresh = FreshBoard();
    // The yardstick for refused files: the rows' boards come from the same seed, so this one hash
    // serves for them all.
    const uint64_t newBoard = BoardStateHash(fresh);
    for (const Mutation& row : rows)
    {
        SCOPED_TRACE(row.name);
        FreshBoard();
        // The music player lives on from row to row, and a file that loads may change it, so it is
        // compared with its state just before this load.
        const MusicFields music = FieldsOf(Music());
        std::string failure;
        const Bytes edited = row.edit(file);
        EXPECT_EQ(Load(edited, &failure), row.loads) << failure;
        if (row.loads)
            continue;
        EXPECT_FALSE(failure.empty());
        EXPECT_EQ(BoardStateHash(*app.mBoard), newBoard);
        EXPECT_EQ(FieldsOf(Music()), music);
    }
}

TEST_F(SavedGameTest, ChunksApplyOneByOneAndAShortChunkLeavesZero)
{
    Board& played = PlayedBoard();
    played.mSun = 1234;
    played.mAwardItemsFound = 5;
    const Bytes file = Save(played);
    struct Case
    {
        std::string name;
        ChunkEdit edit;
        std::function<void(const Board&)> check;
    };
    const std::vector<Case> cases = {
        {"only the sun", [](auto& c) { c = {*FindChunk(c, 30)}; },
         [](const Board& b) {
             EXPECT_EQ(b.mSun, 1234);
             // Level 12 was saved with its waves, so 0 is the new board's value, left by the
             // missing chunk 31.
             EXPECT_EQ(b.mNumWaves, 0);
         }},
        {"current wave in 2 bytes", [](auto& c) { FindChunk(c, 37)->data.resize(2); },
         [](const Board& b) {
             // The two bytes kept are the low half of a wave number of 5 or more; 0 shows that a
             // short chunk is not applied in part.
             EXPECT_EQ(b.mCurrentWave, 0);
             EXPECT_EQ(b.mSun, 1234);
         }},
        {"the sun twice, the later wins", [](auto& c) {
             BoardChunk later = *FindChunk(c, 30);
             PutWord(later.data, 0, 77);
             c.push_back(later);
         },
         [](const Board& b) { EXPECT_EQ(b.mSun, 77); }},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        FreshBoard();
        const Bytes edited = EditChunks(file, item.edit);
        std::string failure;
        ASSERT_TRUE(Load(edited, &failure)) << failure;
        item.check(*app.mBoard);
    }
}

// A file whose checksum holds but whose board chunks lose their step, or which was cut short after
// its board, would resume a level that was never saved (level 1-0 with no waves, or no plants and
// zombies): it is refused, and the log says why.
TEST_F(SavedGameTest, ABoardNotReadWholeOrAFileCutShortIsRefusedWithItsReason)
{
    Board& played = PlayedBoard();
    const Bytes file = Save(played);
    const uint64_t playedHash = SavedStateHash(played);
    const std::vector<SavedSection> sections = SplitSavedGame(file);
    // The payload up to the end of section n, its checksum rewritten.
    const auto cutAfter = [&](size_t n) {
        size_t end = kSaveGameHeaderBytes;
        for (size_t i = 0; i < n; ++i)
            end += 8 + sections[i].data.size();
        Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(end));
        // N has to shrink with the file, or the loader would refuse it for its length and not for
        // the missing section.
        PutWord(cut, 16, uint32_t(end - kSaveGameHeaderBytes));
        RewriteChecksum(cut);
        return cut;
    };
    struct Case
    {
        const char* name;
        Bytes file;
        // The failure named, and the line logged besides it (empty: the file loads).
        std::string failure;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"as written", file, "", ""},
        {"the last chunk one byte past L",
         EditSections(file,
                      [](std::vector<SavedSection>& s) {
                          // The last chunk keeps its size word of 4 and loses a byte: it runs past L.
                          std::vector<BoardChunk> chunks = SplitBoardBlob(BlobOf(s.front()));
                          chunks.back().data.resize(3);
                          Bytes blob = JoinBoardBlob(chunks);
                          // JoinBoardBlob has written the true size 3, in the word just before the
                          // last three bytes; 4 goes back there. The chunk starts 12 bytes before
                          // the old end, 22921 - 12 = 22909, and L is now 22920.
                          PutWord(blob, blob.size() - 3 - 4, 4);
                          s.front().data = SectionData({{kSaveBlobVersion, blob}});
                      }),
         "section 1 does not read", "Saved game refused: the board's chunks lose their step at byte 22909 of 22920"},
        {"five bytes of a chunk header after the last chunk",
         EditSections(file,
                      [](std::vector<SavedSection>& s) {
                          Bytes blob = BlobOf(s.front());
                          blob.insert(blob.end(), 5, 0xAB);
                          // L grows to 22926 to take the strays in. The walk ends chunk 103 at
                          // 22921 and finds 5 bytes, too few for an 8-byte chunk header.
                          PutWord(blob, 0, WordAt(blob, 0) + 5);
                          s.front().data = SectionData({{kSaveBlobVersion, blob}});
                      }),
         "section 1 does not read", "Saved game refused: the board's chunks lose their step at byte 22921 of 22926"},
        {"the first chunk's size -1", EditBoardWord(file, 20, kMinusOne), "section 1 does not read",
         "Saved game refused: the board's chunks lose their step at byte 0 of 22921"},
        {"cut after section 1", cutAfter(1), "it has no section 2", ""},
        {"cut after section 12", cutAfter(12), "it has no section 13", ""},
        {"cut after section 13", cutAfter(13), "", ""},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        FreshBoard();
        // Made anew for each row, so a line logged by an earlier row cannot satisfy this one.
        LogCapture log;
        std::string failure;
        const bool loaded = Load(item.file, &failure);
        EXPECT_EQ(loaded, item.failure.empty()) << failure;
        EXPECT_EQ(failure, item.failure);
        if (!item.logged.empty())
        {
            EXPECT_TRUE(log.Contains(item.logged)) << ::testing::PrintToString(log.Texts());
        }
        // The file cut after section 13 loads too, but lacks sections 14 to 20, so only the
        // unedited one is held against the played board.
        if (loaded && item.file == file)
        {
            EXPECT_EQ(SavedStateHash(*app.mBoard), playedHash);
        }
    }
}

TEST_F(SavedGameTest, TheBoardsSaveWritesTheFileAndTheLoaderReadsIt)
{
    Board& played = PlayedBoard();
    const uint64_t playedHash = SavedStateHash(played);
    const std::string path = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    played.SaveGame();
    std::vector<uint8_t> written;
    ASSERT_EQ(Tavo::ReadDiskFile(path, written), Tavo::FileReadResult::kOk);
    // SaveGame and BuildSavedGame must give the same bytes, and the first save must not have
    // altered the board.
    EXPECT_EQ(written, Save(played));

    FreshBoard();
    // Set to another scene first, so the SCENE_PLAYING found at the end is the loader's doing.
    app.mGameScene = SCENE_LEVEL_INTRO;
    ASSERT_TRUE(LoadGameV4(app.mSavedGameHost, *app.mBoard, path));
    EXPECT_EQ(SavedStateHash(*app.mBoard), playedHash);
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
}

TEST_F(SavedGameTest, ARejectedFileIsLoggedAndAMissingOneIsNot)
{
    Board& played = PlayedBoard();
    const std::string path = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    Bytes file = Save(played);
    // One flipped bit and no new checksum, unlike in the edit helpers, so the checksum is what
    // must catch it.
    file[60] ^= 1;
    ASSERT_TRUE(app.WriteBufferToFile(path, file.data(), int64_t(file.size())));
    FreshBoard();
    LogCapture log;
    EXPECT_FALSE(LoadGameV4(app.mSavedGameHost, *app.mBoard, path));
    EXPECT_TRUE(log.Contains("checksum")) << ::testing::PrintToString(log.Texts());
    log.Clear();
    // A file that is not there also gives false, but no log line: having no saved game is an
    // ordinary case.
    EXPECT_FALSE(LoadGameV4(app.mSavedGameHost, *app.mBoard, path + ".none"));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(SavedGameTest, AFailedWriteIsReportedAndLeavesTheTargetAlone)
{
    Board& played = PlayedBoard();
    // A folder in the file's place, holding a file of its own: the rename over it fails.
    const std::string path = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    // A file cannot be renamed over a directory that has something in it, which makes the write
    // fail at its last step.
    std::filesystem::create_directories(path);
    const Bytes kept = {1, 2, 3};
    ASSERT_TRUE(app.WriteBufferToFile(path + "/kept", kept.data(), int64_t(kept.size())));
    LogCapture log;
    EXPECT_FALSE(SaveGameV4(app.mSavedGameHost, played, path));
    EXPECT_TRUE(log.Contains(path)) << ::testing::PrintToString(log.Texts());
    std::vector<uint8_t> after;
    ASSERT_EQ(Tavo::ReadDiskFile(path + "/kept", after), Tavo::FileReadResult::kOk);
    EXPECT_EQ(after, kept);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(SavedGameTest, NothingIsSavedOutsidePlayOrInTheGarden)
{
    struct Case
    {
        GameMode mode;
        GameScene scene;
        bool saves;
    };
    for (const Case& item : {Case{GAMEMODE_ADVENTURE, SCENE_PLAYING, true},
                             Case{GAMEMODE_ADVENTURE, SCENE_LEVEL_INTRO, false},
                             Case{GAMEMODE_ZEN_GARDEN, SCENE_PLAYING, false}})
    {
        SCOPED_TRACE(int(item.mode) * 100 + int(item.scene));
        // The board is an adventure one in each row, and mode and scene are switched afterwards,
        // so they alone decide.
        Board& board = NewBoard(GAMEMODE_ADVENTURE);
        app.mGameMode = item.mode;
        app.mGameScene = item.scene;
        const std::string path = GetSaveGameFileName(item.mode, profile->mId);
        // The first two rows share the adventure path; without this the second would find the
        // first one's file and seem to have saved. Removing a missing file is no error.
        std::filesystem::remove(path);
        board.SaveGame();
        EXPECT_EQ(std::filesystem::exists(path), item.saves);
    }
}

} // namespace
