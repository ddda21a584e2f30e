/*
 * Checks how Board::RestoreAfterLoad brings a loaded board back into working order: damaged
 * zombies show their damage images again, and records and board objects point at the application
 * and the board once more. A test makes a board, puts records into its pools in the state a load
 * leaves them in, runs the restore and compares what it finds afterwards. The fixture writes a
 * small body animation and makes a separate image for each damage global, so images can be told
 * apart by pointer. The board shares the application and the effect system with the fixture, so it
 * has to be gone before the base fixture is torn down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"
#include "tests/game/save/effect_definitions_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using namespace TestSupport;

// The animation every zombie body of these tests plays: a first track that no table row names, then
// every track a damage image goes to.
constexpr ReanimType kBodyReanim = ReanimType(21);
// The order matters: anim_idle is track 0, the track an image falls back on when its own is
// missing. An image sent to a wrong name would therefore turn up under anim_idle in TrackImages
// and fail the comparison.
constexpr const char* kBodyTracks[] = {
    "anim_idle",          "Zombie_icecart_1",        "Zombie_icecart_2",     "Zombie_catapult_siding",
    "Zombie_gargantua_body1", "Zombie_gargantuar_outerarm_lower", "Zombie_gargantuar_outerleg_foot",
    "anim_head1",         "Boss_head",               "Boss_jaw",             "Boss_outerarm_hand",
    "Boss_outerarm_thumb2", "Boss_innerleg_foot",    "Boss_outerleg_foot",
};

class BoardRestoreTest : public EffectDefinitionsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the next line writes into its resources.
        EffectDefinitionsFixture::SetUp();
        // An ASSERT, so that a failed write ends the test here. Without this file the body would
        // lack the tracks that the damage images go to, and later failures would mislead.
        ASSERT_TRUE(resources.Write(gReanimFileTable[kBodyReanim].mFileName, ShownTracksXml(kBodyTracks, 4)));
        // Counting up gives each image a colour of its own, so no two have the same content.
        uint32_t colour = 0xFF000010;
        // The loop holds the addresses of the globals, so MakeImage is handed the global itself
        // and not a copy of its pointer.
        for (Tavo::MemoryImage** global :
             {&IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE1, &IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE1,
              &IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE2, &IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE2,
              &IMAGE_REANIM_ZOMBIE_CATAPULT_SIDING_DAMAGE, &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_2,
              &IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2, &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_3,
              &IMAGE_REANIM_ZOMBIE_GARGANTUAR_FOOT2, &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD2,
              &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD_REDEYE, &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD2_REDEYE,
              &IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE1, &IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE1,
              &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE1, &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE1,
              &IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE1, &IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE2,
              &IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE2, &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE2,
              &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE2, &IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE2})
            MakeImage(*global, 2, 2, colour++);
    }

    void TearDown() override
    {
        // The board's zombies refer to animations in the effect system, so the board is dropped
        // while the base fixture still stands. Running the delete list here means nothing queued
        // is left for later.
        app.KillBoard();
        app.ProcessSafeDeleteList();
        EffectDefinitionsFixture::TearDown();
    }

    // Replaces the application's board and returns the new one. The delete list runs at once so
    // that old boards don't pile up over the rows of a test. A reference from an earlier call must
    // not be used after this one.
    Board& FreshBoard()
    {
        app.MakeNewBoard();
        app.ProcessSafeDeleteList();
        return *app.mBoard;
    }

    // A zombie record as a load leaves it: type, health, a body animation of its own, and the
    // application and board pointers it was not given.
    Zombie& LoadedZombie(Board& board, int32_t type, int32_t health, int32_t maxHealth,
                         ReanimType bodyType = kBodyReanim)
    {
        Zombie& zombie = *board.mZombies.Alloc();
        zombie.mZombieType = type;
        zombie.mBodyHealth = health;
        zombie.mBodyMaxHealth = maxHealth;
        // The body lives in the effect system's holder and the zombie knows it only by id. A test
        // can therefore swap the id while the animation itself stays as it is.
        Reanimation* body = AllocReanimation(Effects().mReanimationHolder.get(), 0, 0, 0, bodyType);
        zombie.mBodyReanimId = Effects().mReanimationHolder->IdOf(body);
        // A record fresh from the pool already points at its application and board. Both are
        // cleared here, or the pointer checks after the restore would pass without the restore
        // doing anything.
        zombie.mApp = nullptr;
        zombie.mBoard = nullptr;
        return zombie;
    }

    // The image each named track shows (null for the animation's own).
    static std::map<std::string, Tavo::Image*> TrackImages(const Zombie& zombie)
    {
        // Tracks without an override are left out, so an undamaged zombie gives an empty map, and
        // comparing whole maps also catches an image on a track that should have none. An id that
        // finds no body gives an empty map too, so a test that alters the id must put the real one
        // back before it calls this.
        std::map<std::string, Tavo::Image*> images;
        const Reanimation* body = FindReanimationById(zombie.mBodyReanimId);
        for (int32_t i = 0; body != nullptr && i < body->TrackCount(); ++i)
            if (body->mTrackInstances[i].mImageOverride != nullptr)
                images[body->mDefinition->mTracks.mItems[i].mName] = body->mTrackInstances[i].mImageOverride;
        return images;
    }
};

// One row of the damage table: the zombie going in and the complete set of overrides expected
// after the restore. An empty map means that no track may change.
struct DamageCase
{
    const char* name;
    int32_t type;
    int32_t health;
    int32_t maxHealth;
    // Addresses of the image globals, followed when the expected map is built, by which time SetUp
    // has filled them.
    std::map<std::string, Tavo::MemoryImage**> images;
};

// Tests the stage limits from both sides. A gargantuar at 2000 of 3000, exactly two thirds, shows
// no damage, and at 1999 it does. The boss is still at stage 1 at exactly half, 20000 of 40000,
// and at stage 2 with 19999. Images of an earlier stage can stay: the boss keeps its damaged inner
// foot from stage 1 when the outer foot joins at stage 2.
TEST_F(BoardRestoreTest, ZombiesShowTheDamageImagesOfTheirHealth)
{
    // The rows with huge maxima are chosen for their products: 2 * 2^30 and 4 * 2^29 are both
    // 2^31, one more than an int32 can hold. 375809638 is about 0.7 * 2^29, which lies between a
    // half and four fifths, so the boss must land in stage 1. With a maximum of INT32_MIN no image
    // is expected.
    const std::vector<DamageCase> cases = {
        {"gargantuar at two thirds", GARGANTUAR, 2000, 3000, {}},
        {"gargantuar just below two thirds", GARGANTUAR, 1999, 3000,
         {{"Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_2},
          {"Zombie_gargantuar_outerarm_lower", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2}}},
        {"gargantuar below a third", GARGANTUAR, 999, 3000,
         {{"Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_3},
          {"Zombie_gargantuar_outerarm_lower", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2},
          {"Zombie_gargantuar_outerleg_foot", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_FOOT2},
          {"anim_head1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD2}}},
        {"red-eyed gargantuar at full health", REDEYED_GARGANTUAR, 6000, 6000,
         {{"anim_head1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD_REDEYE}}},
        {"red-eyed gargantuar at stage 1", REDEYED_GARGANTUAR, 3000, 6000,
         {{"Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_2},
          {"Zombie_gargantuar_outerarm_lower", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2},
          {"anim_head1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD_REDEYE}}},
        {"red-eyed gargantuar at stage 2", REDEYED_GARGANTUAR, 100, 6000,
         {{"Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_3},
          {"Zombie_gargantuar_outerarm_lower", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2},
          {"Zombie_gargantuar_outerleg_foot", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_FOOT2},
          {"anim_head1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD2_REDEYE}}},
        {"boss at exactly half (stage 1)", BOSS, 20000, 40000,
         {{"Boss_head", &IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE1},
          {"Boss_jaw", &IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE1},
          {"Boss_outerarm_hand", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE1},
          {"Boss_outerarm_thumb2", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE1},
          {"Boss_innerleg_foot", &IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE1}}},
        {"boss at four fifths (stage 0)", BOSS, 32000, 40000, {}},
        {"boss below half", BOSS, 19999, 40000,
         {{"Boss_head", &IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE2},
          {"Boss_jaw", &IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE2},
          {"Boss_outerarm_hand", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE2},
          {"Boss_outerarm_thumb2", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE2},
          {"Boss_innerleg_foot", &IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE1},
          {"Boss_outerleg_foot", &IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE2}}},
        {"zomboni at stage 1", ZOMBONI, 1300, 2000,
         {{"Zombie_icecart_1", &IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE1},
          {"Zombie_icecart_2", &IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE1}}},
        {"zomboni at stage 2", ZOMBONI, 10, 2000,
         {{"Zombie_icecart_1", &IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE2},
          {"Zombie_icecart_2", &IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE2}}},
        {"catapult at stage 2", CATAPULT_ZOMBIE, 10, 1500,
         {{"Zombie_catapult_siding", &IMAGE_REANIM_ZOMBIE_CATAPULT_SIDING_DAMAGE}}},
        {"plain zombie nearly dead", ZOMBIE, 1, 270, {}},
        // Loaded values near the ends of the int32 range: twice or four times the maximum must
        // not wrap into another stage.
        {"gargantuar at half of 2^30 (stage 1)", GARGANTUAR, 1 << 29, 1 << 30,
         {{"Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_2},
          {"Zombie_gargantuar_outerarm_lower", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2}}},
        {"boss at seven tenths of 2^29 (stage 1)", BOSS, 375809638, 1 << 29,
         {{"Boss_head", &IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE1},
          {"Boss_jaw", &IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE1},
          {"Boss_outerarm_hand", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE1},
          {"Boss_outerarm_thumb2", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE1},
          {"Boss_innerleg_foot", &IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE1}}},
        {"gargantuar of the lowest maximum", GARGANTUAR, 0, INT32_MIN, {}},
        {"plain zombie of the lowest maximum", ZOMBIE, INT32_MIN, INT32_MIN, {}},
    };
    for (const DamageCase& item : cases)
    {
        SCOPED_TRACE(item.name);
        // A new board for each row leaves one loaded zombie to look at and no override from the
        // row before.
        Board& board = FreshBoard();
        Zombie& zombie = LoadedZombie(board, item.type, item.health, item.maxHealth);
        board.RestoreAfterLoad();
        std::map<std::string, Tavo::Image*> expected;
        for (const auto& [track, global] : item.images)
            expected[track] = *global;
        EXPECT_EQ(TrackImages(zombie), expected);
        // The pointers are checked in the rows without images as well, so repairing them may not
        // depend on the zombie being damaged.
        EXPECT_EQ(zombie.mApp, &app);
        EXPECT_EQ(zombie.mBoard, &board);
    }
}

// At 10 of 3000 health the gargantuar would get its four stage 2 images if its body were found. An
// empty result therefore shows that the id was turned down, not that there was nothing to do.
TEST_F(BoardRestoreTest, ABodyIdThatNamesNoAnimationWithTracksLeavesTheZombieAlone)
{
    struct Case
    {
        const char* name;
        // Makes the bad id from the real one. The low 16 bits name the slot and the high 16 bits
        // hold the serial: adding 0x10000 keeps the slot but changes the serial, while writing
        // 0xFFFF or 1000 into the low half keeps the serial and names another slot.
        std::function<uint32_t(uint32_t id)> body;
    };
    const std::vector<Case> cases = {
        {"no id", [](uint32_t) { return 0u; }},
        {"a stale serial", [](uint32_t id) { return id + 0x10000u; }},
        {"a slot past the pool", [](uint32_t id) { return (id & 0xFFFF0000u) | 0xFFFFu; }},
        {"a free slot", [](uint32_t id) { return (id & 0xFFFF0000u) | 1000u; }},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        Board& board = FreshBoard();
        Zombie& zombie = LoadedZombie(board, GARGANTUAR, 10, 3000);
        const uint32_t realBody = zombie.mBodyReanimId;
        zombie.mBodyReanimId = item.body(realBody);
        board.RestoreAfterLoad();
        // The real id goes back before the check because TrackImages finds the body through it.
        // With the bad id still in place the map would be empty whatever the restore had done.
        zombie.mBodyReanimId = realBody;
        EXPECT_TRUE(TrackImages(zombie).empty());
        EXPECT_EQ(zombie.mBoard, &board);
    }

    // An animation without tracks (its type's file is empty) takes no image either.
    Board& board = FreshBoard();
    // With no tracks at all, even the fallback to track 0 has nowhere to put the image.
    Zombie& trackless = LoadedZombie(board, GARGANTUAR, 10, 3000, ReanimType(22));
    LogCapture log;
    board.RestoreAfterLoad();
    EXPECT_TRUE(TrackImages(trackless).empty());
    // A message here would mean that the restore had searched for a track by name in an animation
    // that has none.
    EXPECT_FALSE(log.Contains("Can't find track"));
}

// This body has no siding track, so the lookup falls back on track 0, which is anim_idle here, and
// the siding image ends up there. The log line names the track that was wanted.
TEST_F(BoardRestoreTest, AMissingTrackTakesItsImageOnTrackZeroWithALogLine)
{
    Board& board = FreshBoard();
    Zombie& zombie = LoadedZombie(board, CATAPULT_ZOMBIE, 10, 1500, kFiveTrackReanim);
    LogCapture log;
    board.RestoreAfterLoad();
    EXPECT_EQ(TrackImages(zombie),
              (std::map<std::string, Tavo::Image*>{{"anim_idle", IMAGE_REANIM_ZOMBIE_CATAPULT_SIDING_DAMAGE}}));
    EXPECT_TRUE(log.Contains("Can't find track 'Zombie_catapult_siding'")) << ::testing::PrintToString(log.Texts());
}

TEST_F(BoardRestoreTest, EveryLiveRecordAndTheBoardsObjectsPointAtTheBoardAgain)
{
    Board& board = FreshBoard();
    // A made-up address that is compared but never followed. It is neither null nor the board, so
    // a write to the freed slot can't go unnoticed.
    Board* const stranger = reinterpret_cast<Board*>(uintptr_t(0x10));
    // Live records between freed ones; a freed slot keeps what it holds.
    Plant* freedPlant = board.mPlants.Alloc();
    // Allocated while the first plant still holds its slot, so the two can't share one. After the
    // Free below, the pool has both a freed and a live slot.
    Plant& plant = *board.mPlants.Alloc();
    board.mPlants.Free(freedPlant);
    // Set after the Free, so the value checked at the end is the one written here.
    freedPlant->mBoard = stranger;
    ZiroMower& mower = *board.mZiroMowers.Alloc();
    GridItem& item = *board.mGridItems.Alloc();
    Projectile& shot = *board.mProjectiles.Alloc();
    Coin& coin = *board.mCoins.Alloc();
    plant.mBoard = nullptr;
    mower.mApp = nullptr;
    mower.mBoard = nullptr;
    item.mBoard = nullptr;
    shot.mApp = nullptr;
    coin.mBoard = nullptr;
    board.mMessageBanner->mApp = nullptr;
    board.mCursorObject->mBoard = nullptr;
    board.mCursorPreview->mApp = nullptr;
    board.mSeedBank->mBoard = nullptr;
    // A packet well behind the first, so repairing just the start of the bank would not be enough.
    board.mSeedBank->mSeedPackets[9].mApp = nullptr;
    board.mChallenge->mBoard = nullptr;
    // Nothing is played, so null arguments will do. The raw pointer is kept to show that the
    // restore leaves an existing player in place instead of making another.
    app.mMusicPlayer = std::make_unique<MusicPlayer>(nullptr, nullptr);
    MusicPlayer* music = app.mMusicPlayer.get();

    board.RestoreAfterLoad();
    EXPECT_EQ(plant.mBoard, &board);
    EXPECT_EQ(freedPlant->mBoard, stranger);
    EXPECT_EQ(mower.mApp, &app);
    EXPECT_EQ(mower.mBoard, &board);
    EXPECT_EQ(item.mBoard, &board);
    EXPECT_EQ(shot.mApp, &app);
    EXPECT_EQ(coin.mBoard, &board);
    EXPECT_EQ(board.mMessageBanner->mApp, &app);
    EXPECT_EQ(board.mCursorObject->mBoard, &board);
    EXPECT_EQ(board.mCursorPreview->mApp, &app);
    EXPECT_EQ(board.mSeedBank->mBoard, &board);
    EXPECT_EQ(board.mSeedBank->mSeedPackets[9].mApp, &app);
    EXPECT_EQ(board.mChallenge->mBoard, &board);
    EXPECT_EQ(app.mMusicPlayer.get(), music);
    // Takes the made-up address out of the pool before the board is destroyed in TearDown.
    freedPlant->mBoard = &board;
    app.mMusicPlayer.reset();
}

} // namespace
