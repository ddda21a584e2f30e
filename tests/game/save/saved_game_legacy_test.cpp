#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/music_player.h"
#include "game/save/saved_game_loader.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/data/resource_table.h"
#include "game/save/saved_game.h"
#include "game/save/saved_game_legacy.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/legacy_save_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_music.h"
#include "tests/support/saved_game_bytes.h"

namespace
{

using namespace TestSupport;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBoardSeed = 5151;
constexpr int32_t kBurstType = PARTICLE_ZOMBIE_FUTURE_GLASSES;

void PutWordAt(Bytes& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

uint32_t WordOf(const Bytes& bytes, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class LegacySaveTest : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        app.mMusicPlayer = std::make_unique<MusicPlayer>(&music, &musicHost);
        ASSERT_TRUE(resources.Write("particles/TestBurst.xml",
                                    "<Emitter><Name>a</Name><SpawnMinActive>3</SpawnMinActive>"
                                    "<SystemDuration>100000</SystemDuration></Emitter>"
                                    "<Emitter><Name>b</Name></Emitter>"));
        ASSERT_TRUE(LoadParticleDefinition(g_particleDefinitions[kBurstType], "particles/TestBurst.xml"));
    }

    void TearDown() override
    {
        app.KillBoard();
        app.ProcessSafeDeleteList();
        if (app.mEffectSystem)
            app.mEffectSystem->FreeAll();
        app.mMusicPlayer.reset();
        FreeParticleDefinition(g_particleDefinitions[kBurstType]);
        ZombieFixture::TearDown();
    }

    EffectSystem& Effects() { return *app.mEffectSystem; }

    // A night level in its waves: zombies with their animations and attachments, plants, a burst
    // of two emitters, a trail, free slots between live ones.
    Board& PlayedBoard()
    {
        Board& board = NewAdventureBoard(12, 1);
        BeginPlay();
        EXPECT_NE(board.NewPlant(0, 1, SUNFLOWER, SEED_NONE), nullptr);
        EXPECT_NE(board.NewPlant(1, 2, PEASHOOTER, SEED_NONE), nullptr);
        AddZombie(board, ZOMBIE, 1);
        Zombie& freed = AddZombie(board, ZOMBIE, 2);
        AddZombie(board, BUCKETHEAD_ZOMBIE, 3);
        freed.DieNoLoot();
        ParticleSystem* burst = CreateParticleSystem(kBurstType, 300, 200, 400000);
        EXPECT_NE(burst, nullptr);
        Trail* trail = Effects().mTrailHolder->Alloc();
        EXPECT_NE(trail, nullptr);
        trail->mDefinition = &g_trailDefinitions[0];
        trail->mPool = Effects().mTrailHolder.get();
        trail->mNumTrailPoints = 2;
        trail->mTrailPoints[1] = {12.5f, -3.0f};
        Tick(150);
        board.mStartTime = 0x123456789ALL;
        return board;
    }

    Board& FreshBoard()
    {
        SeedRandom(kBoardSeed);
        app.MakeNewBoard();
        app.ProcessSafeDeleteList();
        return *app.mBoard;
    }

    LegacySaveFile Write(Board& board)
    {
        LegacyWriterProblems().clear();
        LegacySaveFile file = WriteLegacySave(board, Effects(), *app.mMusicPlayer);
        EXPECT_EQ(LegacyWriterProblems(), std::vector<std::string>{});
        return file;
    }

    bool Load(const Bytes& file, std::string* failure = nullptr)
    {
        std::string why;
        const bool loaded = LoadLegacySavedGame(*app.mBoard, Effects(), file, app.mMusicPlayer.get(), why);
        if (failure != nullptr)
            *failure = why;
        return loaded;
    }

    Bytes CurrentFormat(Board& board)
    {
        Bytes bytes;
        EXPECT_TRUE(BuildSavedGame(board, app.mMusicPlayer.get(), bytes));
        return bytes;
    }

    // The current format of the board without the pools' next serials, which the older format
    // does not keep: every pool section (2 to 13) starts with the free-list head, the high-water
    // count, the live count and the next serial.
    Bytes CurrentFormatWithoutSerials(Board& board)
    {
        std::vector<SavedSection> sections = SplitSavedGame(CurrentFormat(board));
        for (SavedSection& section : sections)
        {
            if (section.id < SAVE_SECTION_ZOMBIES || section.id > SAVE_SECTION_ATTACHMENTS)
                continue;
            Bytes blob = BlobOf(section);
            PutWord(blob, 12, 0);
            section.data = SectionData({{kSaveBlobVersion, blob}});
        }
        return JoinSavedGame(sections);
    }

    uint32_t LiveEffects()
    {
        ParticlePools& particles = *Effects().mParticleHolder;
        return particles.mParticleSystemPool.LiveCount() + particles.mEmitterPool.LiveCount() +
               particles.mParticlePool.LiveCount() + Effects().mReanimationHolder->LiveCount() +
               Effects().mTrailHolder->LiveCount() + Effects().mAttachmentHolder->LiveCount();
    }

    RecordingMusicInterface music;
    NoBoardMusicHost musicHost;
};

// The offset of slot i's id word in a pool block.
size_t SlotIdOffset(const LegacySaveFile& file, const char* pool, uint32_t slot, size_t record, size_t item)
{
    return file.at.at(pool) + 16 + slot * item + record;
}

TEST_F(LegacySaveTest, AnOlderFileLoadsEveryFieldItHolds)
{
    Board& played = PlayedBoard();
    ASSERT_GT(played.mZombies.LiveCount(), 0u);
    ASSERT_GT(Effects().mReanimationHolder->LiveCount(), 0u);
    ASSERT_GT(Effects().mParticleHolder->mParticlePool.LiveCount(), 0u);
    ASSERT_GT(Effects().mAttachmentHolder->LiveCount(), 0u);
    // Animations of definitions with tracks and without: the latter have no track-state block.
    std::set<bool> withTracks;
    for (const Reanimation& reanim : *Effects().mReanimationHolder)
        withTracks.insert(reanim.TrackCount() > 0);
    ASSERT_EQ(withTracks.size(), 2u);
    const LegacySaveFile file = Write(played);
    const Bytes current = CurrentFormatWithoutSerials(played);
    const uint64_t hash = SavedStateHash(played);
    const uint32_t zombieSerial = played.mZombies.NextSerial();

    Board& loaded = FreshBoard();
    std::string failure;
    ASSERT_TRUE(Load(file.bytes, &failure)) << failure;
    EXPECT_EQ(SavedStateHash(loaded), hash);
    EXPECT_EQ(CurrentFormatWithoutSerials(loaded), current);
    EXPECT_EQ(loaded.mStartTime, 0x123456789ALL);
    // Every image, link and object field written again from what was read gives the same file.
    EXPECT_EQ(Write(loaded).bytes, file.bytes);
    // The block keeps no serial: the next id goes on above the highest one restored.
    uint32_t highest = 0;
    for (uint32_t id : loaded.mZombies.SlotIds())
        if (id >= 0x10000)
            highest = std::max(highest, id >> 16);
    EXPECT_EQ(loaded.mZombies.NextSerial(), highest + 1);
    EXPECT_LE(loaded.mZombies.NextSerial(), zombieSerial);
    // The effects' links point into the loaded pools and definitions.
    for (ParticleSystem& system : Effects().mParticleHolder->mParticleSystemPool)
    {
        EXPECT_EQ(system.mHolder, Effects().mParticleHolder.get());
        for (IdListNode* node = system.mEmitterList.mHead; node != nullptr; node = node->mNext)
            EXPECT_EQ(system.FindEmitter(node->mId)->mSystem, &system);
    }
    for (Reanimation& reanim : *Effects().mReanimationHolder)
    {
        EXPECT_EQ(reanim.mPool, Effects().mReanimationHolder.get());
        for (int32_t t = 0; t < reanim.TrackCount(); ++t)
            EXPECT_STREQ(reanim.mTrackInstances[t].mBlendTransform.mText, "");
    }
}

TEST_F(LegacySaveTest, ThePointerAndPaddingBytesOfTheImagesAreNeverRead)
{
    // The writer fills them with its poison; the file written with another loads to the same board.
    // (Only the writer knows which bytes they are: a value of a field may hold the poison's byte.)
    Board& played = PlayedBoard();
    const Bytes poisoned = Write(played).bytes;
    LegacyPoison() = 0x3C;
    const Bytes other = Write(played).bytes;
    LegacyPoison() = kLegacyPoison;
    ASSERT_EQ(other.size(), poisoned.size());
    EXPECT_NE(other, poisoned);
    const Bytes current = CurrentFormatWithoutSerials(played);
    FreshBoard();
    ASSERT_TRUE(Load(other));
    EXPECT_EQ(CurrentFormatWithoutSerials(*app.mBoard), current);
}

// A damaged file is refused whole: the board is as the new board was, no effect is left, and every
// list node and track array the load took is back in its pool.
struct Damage
{
    const char* name;
    std::function<void(LegacySaveFile&)> edit;
    const char* failure;
};

TEST_F(LegacySaveTest, DamagedFilesAreRefusedAndLeaveTheNewBoard)
{
    Board& played = PlayedBoard();
    const LegacySaveFile good = Write(played);
    const size_t zombieItems = good.at.at("zombies") + 12;
    // The first live record of an effect pool, and where its image starts in the file.
    auto firstLive = [](auto& pool) {
        uint32_t slot = 0;
        while (pool.SlotIds()[slot] < 0x10000)
            ++slot;
        return slot;
    };
    const size_t attachment = good.at.at("attachments") + 16 + 780 * firstLive(*Effects().mAttachmentHolder);
    const size_t trail = good.at.at("trails") + 16 + 256 * firstLive(*Effects().mTrailHolder);
    // The first animation with tracks: its image, and its links after those of the animations
    // before it (a definition index, and for T tracks the block and T image indexes).
    size_t reanim = 0;
    size_t reanimLinks = good.at.at("reanim links");
    for (uint32_t slot = 0; slot < Effects().mReanimationHolder->HighWater() && reanim == 0; ++slot)
    {
        if (Effects().mReanimationHolder->SlotIds()[slot] < 0x10000)
            continue;
        const size_t tracks = size_t(Effects().mReanimationHolder->RecordAt(slot)->TrackCount());
        if (tracks > 0)
            reanim = good.at.at("reanims") + 16 + 184 * slot;
        else
            reanimLinks += 4;
    }
    ASSERT_NE(reanim, 0u);
    // The track-state arrays of the board's animations, by their sizes.
    std::set<int32_t> trackCounts;
    for (const Reanimation& r : *Effects().mReanimationHolder)
        trackCounts.insert(r.TrackCount());
    auto trackArrays = [&] {
        uint32_t live = 0;
        for (int32_t tracks : trackCounts)
            if (tracks > 0)
                live += TrackStatePool(tracks)->LiveCount();
        return live;
    };
    int32_t sound = 0;
    while (gResourceGlobalTable[sound].kind != ResourceGlobalKind::Sound)
        ++sound;
    // The first system's first emitter: its definition position, image and particle list follow
    // the system's definition and its list of two emitters.
    const size_t emitterImage = good.at.at("links") + 4 + 4 + 16 + 4;
    const Damage damages[] = {
        {"a byte missing from the trailer", [](LegacySaveFile& f) { f.bytes.pop_back(); }, "magic"},
        {"a wrong trailer", [](LegacySaveFile& f) { f.bytes.back() = 0; }, "magic"},
        {"version 3", [](LegacySaveFile& f) { PutWordAt(f.bytes, 4, 3); }, "not an older saved game"},
        {"another build", [](LegacySaveFile& f) { PutWordAt(f.bytes, 8, 1); }, "not an older saved game"},
        {"a board block one byte short", [](LegacySaveFile& f) { PutWordAt(f.bytes, 12, 22127); }, "the board"},
        {"1025 zombie slots", [](LegacySaveFile& f) { PutWordAt(f.bytes, f.at.at("zombies") + 4, 1025); },
         "more than its 1024"},
        {"a zombie block one byte off",
         [=](LegacySaveFile& f) { PutWordAt(f.bytes, zombieItems, WordOf(f.bytes, zombieItems) + 1); }, "bytes, not"},
        {"a live count that disagrees",
         [](LegacySaveFile& f) {
             PutWordAt(f.bytes, f.at.at("plants") + 8, WordOf(f.bytes, f.at.at("plants") + 8) + 1);
         },
         "do not agree"},
        {"a slot id in another slot",
         [](LegacySaveFile& f) {
             const size_t at = SlotIdOffset(f, "zombies", 0, 360, 368);
             PutWordAt(f.bytes, at, WordOf(f.bytes, at) + 1);
         },
         "do not agree"},
        {"an emitter list counting 2^31 ids",
         [](LegacySaveFile& f) { PutWordAt(f.bytes, f.at.at("links") + 4, 0x80000000u); }, "more than the file holds"},
        {"particle definition 105", [](LegacySaveFile& f) { PutWordAt(f.bytes, f.at.at("links"), 105); },
         "definition 105"},
        {"particle definition -1", [](LegacySaveFile& f) { PutWordAt(f.bytes, f.at.at("links"), 0xFFFFFFFFu); },
         "definition -1"},
        {"an emitter listed twice",
         [](LegacySaveFile& f) {
             const size_t links = f.at.at("links");
             PutWordAt(f.bytes, links + 20, WordOf(f.bytes, links + 12));
         },
         "listed twice"},
        {"emitter definition 2 of 2", [](LegacySaveFile& f) { PutWordAt(f.bytes, f.at.at("links") + 4 + 4 + 16, 2); },
         "definition 2 of 2"},
        {"a cursor block of 87 bytes", [](LegacySaveFile& f) { PutWordAt(f.bytes, f.at.at("objects"), 87); },
         "the cursor"},
        {"an emitter image that is a sound",
         [=](LegacySaveFile& f) { PutWordAt(f.bytes, emitterImage, uint32_t(sound)); }, "which is no image"},
        {"an emitter image past the resources",
         [=](LegacySaveFile& f) { PutWordAt(f.bytes, emitterImage, RESOURCE_ID_COUNT + 1); }, "which is no image"},
        {"a particle id of another serial",
         [=](LegacySaveFile& f) {
             PutWordAt(f.bytes, emitterImage + 12, WordOf(f.bytes, emitterImage + 12) + 0x10000);
         },
         "names no live record"},
        {"an attachment of 17 effects", [=](LegacySaveFile& f) { PutWordAt(f.bytes, attachment + 768, 17); },
         "entries is 17"},
        {"an attachment holding kind 4",
         [=](LegacySaveFile& f) {
             PutWordAt(f.bytes, attachment + 768, 1);
             PutWordAt(f.bytes, attachment + 4, 4);
         },
         "entry kind is 4"},
        {"a trail of 21 points", [=](LegacySaveFile& f) { PutWordAt(f.bytes, trail + 160, 21); }, "points is 21"},
        {"an animation playing past its frames", [=](LegacySaveFile& f) { PutWordAt(f.bytes, reanim + 32, 100000); },
         "first frame is 100000"},
        {"animation definition 144", [=](LegacySaveFile& f) { PutWordAt(f.bytes, good.at.at("reanim links"), 144); },
         "definition 144"},
        {"a track-state block one byte short",
         [=](LegacySaveFile& f) { PutWordAt(f.bytes, reanimLinks + 4, WordOf(f.bytes, reanimLinks + 4) - 1); },
         "track states"},
        {"trail definition 1", [](LegacySaveFile& f) { PutWordAt(f.bytes, f.at.at("trail links"), 1); },
         "definition 1"},
        {"a file cut inside its pools", [](LegacySaveFile& f) { f.bytes.resize(f.at.at("reanims") + 20); },
         "past the end"},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        LegacySaveFile file = good;
        damage.edit(file);
        Board& board = FreshBoard();
        const Bytes asMade = CurrentFormat(board);
        const uint64_t madeHash = SavedStateHash(board);
        const uint32_t nodes = Effects().mParticleHolder->mEmitterListNodePool.LiveCount() +
                               Effects().mParticleHolder->mParticleListNodePool.LiveCount();
        const uint32_t arrays = trackArrays();
        std::string failure;
        LogCapture log;
        EXPECT_FALSE(Load(file.bytes, &failure));
        // A value out of range is named by the line the check logs.
        EXPECT_TRUE(failure.find(damage.failure) != std::string::npos || log.Contains(damage.failure)) << failure;
        EXPECT_EQ(CurrentFormat(board), asMade);
        EXPECT_EQ(SavedStateHash(board), madeHash);
        EXPECT_EQ(LiveEffects(), 0u);
        EXPECT_EQ(Effects().mParticleHolder->mEmitterListNodePool.LiveCount() +
                      Effects().mParticleHolder->mParticleListNodePool.LiveCount(),
                  nodes);
        EXPECT_EQ(trackArrays(), arrays);
    }
}

// Both formats' readers hold the animations to one set of limits: a frame count may run past the
// definition's frames (the potato mine's light blinks over a count of its own, and the frame lookup
// stays inside the frames), a first frame may not; the render groups reach 13 (an avatar hat's outline).
TEST_F(LegacySaveTest, AnimationValuesAreHeldToTheLimitsOfTheCurrentFormat)
{
    struct Case
    {
        const char* name;
        std::function<void(Reanimation&, int32_t frames)> edit;
        bool loads;
    };
    const Case cases[] = {
        {"a count past the frames",
         [](Reanimation& r, int32_t frames) {
             r.mFrameStart = frames - 1;
             r.mFrameCount = 10;
         },
         true},
        {"the first frame past the frames", [](Reanimation& r, int32_t frames) { r.mFrameStart = frames; }, false},
        {"render group 8", [](Reanimation& r, int32_t) { r.mTrackInstances[0].mRenderGroup = 8; }, true},
        {"render group 13", [](Reanimation& r, int32_t) { r.mTrackInstances[0].mRenderGroup = 13; }, true},
        {"render group 14", [](Reanimation& r, int32_t) { r.mTrackInstances[0].mRenderGroup = 14; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& played = PlayedBoard();
        Reanimation* body = nullptr;
        for (Reanimation& reanim : *Effects().mReanimationHolder)
            if (body == nullptr && reanim.TrackCount() > 0)
                body = &reanim;
        ASSERT_NE(body, nullptr);
        c.edit(*body, body->mDefinition->mTracks.mItems[0].mTransforms.mCount);
        const LegacySaveFile file = Write(played);
        FreshBoard();
        std::string failure;
        EXPECT_EQ(Load(file.bytes, &failure), c.loads) << failure;
        EXPECT_EQ(LiveEffects() > 0, c.loads);
    }
}

TEST_F(LegacySaveTest, ABoardOrEffectsInUseAreLeftAlone)
{
    const LegacySaveFile file = Write(PlayedBoard());
    // The played board's effects are still live: the load may not empty the pools they are in.
    const uint32_t live = LiveEffects();
    std::string failure;
    EXPECT_FALSE(Load(file.bytes, &failure));
    EXPECT_EQ(failure, "the board is not new");
    Board& board = FreshBoard();
    ASSERT_NE(CreateParticleSystem(kBurstType, 10, 10, 0), nullptr);
    EXPECT_FALSE(Load(file.bytes, &failure));
    EXPECT_EQ(failure, "the effect pools are missing or not empty");
    EXPECT_EQ(board.mZombies.LiveCount(), 0u);
    EXPECT_GT(LiveEffects(), 0u);
    EXPECT_GT(live, LiveEffects());
}

TEST_F(LegacySaveTest, AFreeSlotKeepsTheNewRecordWhateverItsImageHolds)
{
    Board& played = PlayedBoard();
    LegacySaveFile file = Write(played);
    // The freed zombie's slot: its id is a free-list link, its image all poison.
    uint32_t freeSlot = 0;
    while (played.mZombies.SlotIds()[freeSlot] >= 0x10000)
        ++freeSlot;
    ASSERT_LT(freeSlot, played.mZombies.HighWater());
    const uint32_t link = played.mZombies.SlotIds()[freeSlot];
    Board& board = FreshBoard();
    ASSERT_TRUE(Load(file.bytes));
    EXPECT_EQ(board.mZombies.SlotIds()[freeSlot], link);
    const Zombie& record = *board.mZombies.RecordAt(freeSlot);
    EXPECT_EQ(record.mZombieType, 0);
    EXPECT_EQ(record.mRenderOrder, kDefaultRenderOrder);
}

TEST_F(LegacySaveTest, TheLayoutsFitTheirRecords)
{
    // The records end on the layout's last field rounded up to 8, but for the plant and the
    // projectile, whose images hold 8 bytes more that no field of theirs names.
    struct Case
    {
        std::string_view layout;
        size_t bytes;
        size_t unnamed = 0;
    };
    const Case cases[] = {
        {LegacyLayout::kZombie, 360},        {LegacyLayout::kPlant, 344, 8},        {LegacyLayout::kProjectile, 160, 8},
        {LegacyLayout::kCoin, 216},          {LegacyLayout::kZiroMower, 80},     {LegacyLayout::kGridItem, 240},
        {LegacyLayout::kCursor, 88},         {LegacyLayout::kCursorPreview, 56}, {LegacyLayout::kMessageBanner, 1320},
        {LegacyLayout::kChallenge, 368},     {LegacyLayout::kMusicPlayer, 88},   {LegacyLayout::kParticleSystem, 72},
        {LegacyLayout::kEmitter, 208},       {LegacyLayout::kParticle, 160},     {LegacyLayout::kReanimation, 176},
        {LegacyLayout::kTrackState, 112},    {LegacyLayout::kTrail, 248},        {LegacyLayout::kAttachment, 776},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.layout));
        const size_t span = LegacyLayout::Span(c.layout);
        EXPECT_EQ((span + 7) / 8 * 8 + c.unnamed, c.bytes);
    }
    // The coin's potted plant keeps its 88-byte layout, and the record ends on its size.
    EXPECT_EQ(LegacyLayout::Span("iA5iq5i4q"), 96u);
    EXPECT_EQ(LegacyLayout::Span("2(i"), 0u);
    EXPECT_EQ(LegacyLayout::Span("iz"), 0u);
}

TEST_F(LegacySaveTest, TheBoardImageHoldsEachChunkAtItsOffset)
{
    for (uint32_t id = 1; id <= 103; ++id)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(LegacyBoardChunkOffset(id), LegacyWriterChunkOffset(id));
    }
    // The sun alone, at its offset in an otherwise poisoned image, reaches the board.
    Board& played = PlayedBoard();
    played.mSun = 4321;
    const LegacySaveFile file = Write(played);
    EXPECT_EQ(WordOf(file.bytes, file.at.at("board") + 4 + 21460 + 4 * 10), 4321u);
    Board& board = FreshBoard();
    ASSERT_TRUE(Load(file.bytes));
    EXPECT_EQ(board.mSun, 4321);
}

} // namespace
