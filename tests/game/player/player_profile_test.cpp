/*
 * Checks how a player's progress is written, read back and deleted, and what loading does with
 * damaged files. Expected bytes are built by hand in ProgressFile, independent of the profile's
 * own code, so a layout change shows up as a byte difference. Size and offset tests serialize in
 * memory through Saved; tests on PlayerProfileFile go through real files in the test's folder and
 * then look at fields, log lines and .bad copies. Loading either accepts a file (correcting single
 * values), gives up only its tail, or resets the profile; the last two move the file aside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/util/random.h"
#include "game/player/data_sync.h"
#include "game/player/player_files.h"
#include "game/player/player_profile.h"
#include "tests/game/player/player_save_fixture.h"
#include "tests/support/byte_builder.h"

using TestSupport::ByteBuilder;

namespace
{

// A progress file laid out field by field as the format table gives it.
struct ProgressFile
{
    // Version 12 is the one that loads; the cases below use 11 to get a file refused.
    uint32_t version = 12;
    int32_t level = 1;
    int32_t money = 0;
    int32_t records[101] = {};
    int32_t purchases[80] = {};
    // reserved A .. reserved C, 20 ints; the plant count follows.
    int32_t ints[20] = {};
    // When set, this count is written instead of plants.size(), while the records themselves stay
    // as they are. That is how a file can claim 201 or -1 plants.
    std::optional<int32_t> plantCountOverride;
    std::vector<PottedPlant> plants;
    // Two bytes each in the file, so the block takes 40 bytes, although the profile holds plain
    // flags.
    uint16_t achievements[20] = {};
    // False ends the file right after the achievements: 820 + 40 = 860 bytes when there are no
    // plants.
    bool withTail = true;
    uint8_t terms = 0;
    std::optional<uint32_t> avatarCountOverride;
    std::vector<MorbexRecord> avatars;
    uint8_t miniGameBytes[20] = {};
    uint8_t made = 0;

    // Writes the fields in file order, integers little-endian. The 3 + 101 + 80 + 20 leading ints
    // fill 816 bytes, so the plant count sits at 816 and the first plant at 820. Changing the
    // order or width of one field shifts everything behind it.
    std::vector<uint8_t> Bytes() const
    {
        ByteBuilder out;
        out.U32Le(version).U32Le(static_cast<uint32_t>(level)).U32Le(static_cast<uint32_t>(money));
        for (int32_t value : records)
            out.U32Le(static_cast<uint32_t>(value));
        for (int32_t value : purchases)
            out.U32Le(static_cast<uint32_t>(value));
        for (int32_t value : ints)
            out.U32Le(static_cast<uint32_t>(value));
        out.U32Le(static_cast<uint32_t>(plantCountOverride.value_or(static_cast<int32_t>(plants.size()))));
        // Plants are stored as their raw memory, 88 bytes each, padding included. The struct's
        // layout is therefore part of the file format.
        for (const PottedPlant& plant : plants)
            out.Raw(&plant, sizeof plant);
        for (uint16_t value : achievements)
            out.U16Le(value);
        if (withTail)
        {
            // The tail is 26 bytes without avatars: 1 for the terms, 4 for the count, 20 mini-game
            // bytes and 1 last flag. Together with the 860 bytes before it, that gives the 886
            // used throughout the tests.
            out.U8(terms).U32Le(avatarCountOverride.value_or(static_cast<uint32_t>(avatars.size())));
            for (const MorbexRecord& avatar : avatars)
                out.Raw(&avatar, sizeof avatar);
            out.Raw(miniGameBytes, sizeof miniGameBytes);
            out.U8(made);
        }
        return out.Bytes();
    }
};

// A plant that passes the load checks: page 0, column 3, row 0, with seed types such as 2, 7 or 9.
// The watering time has bits in both 32-bit halves, so a value cut to 32 bits would be noticed.
PottedPlant Plant(int32_t seedType)
{
    PottedPlant plant{};
    plant.mSeedType = seedType;
    plant.mX = 3;
    plant.mLastWateredTime = (int64_t{7} << 32) | 5;
    plant.mFutureAttribute = -9;
    return plant;
}

// Fills the 18 fields with consecutive numbers, so a shifted or swapped field is visible.
// Avatar(40) holds 40 to 57.
MorbexRecord Avatar(int32_t first)
{
    MorbexRecord avatar{};
    for (int i = 0; i < 18; ++i)
        avatar.mFields[i] = first + i;
    return avatar;
}

// Runs the save half of SyncDetails in memory. The same method also loads when DataSync wraps a
// DataReader, so both directions share one field order. The profile is not const because saving
// also updates it, for example mMorbexCount.
std::vector<uint8_t> Saved(PlayerProfile& profile)
{
    DataWriter writer;
    DataSync sync(writer);
    profile.SyncDetails(sync);
    return writer.Bytes();
}

// LoadFrom sends hand-made bytes through the real file path, so moving a bad file aside and
// logging are exercised as well as the parsing.
class PlayerProfileFile : public PlayerSaveTest
{
protected:
    // A profile with id 1 loaded from the given bytes.
    PlayerProfile LoadFrom(const std::vector<uint8_t>& bytes)
    {
        WriteBytes("userdata/user1.dat", bytes);
        PlayerProfile profile;
        profile.mId = 1;
        profile.LoadDetails();
        return profile;
    }
};

TEST(PlayerProfile, SavedSizeGrowsBy88PerPlantAnd72PerAvatar)
{
    struct Case
    {
        int plants;
        int avatars;
        size_t size;
    };
    // With two plants and three avatars the size is 886 + 2 * 88 + 3 * 72 = 1278.
    for (const Case& item : {Case{0, 0, 886}, Case{1, 0, 974}, Case{0, 1, 958}, Case{2, 3, 886 + 176 + 216}})
    {
        SCOPED_TRACE(item.size);
        PlayerProfile profile;
        profile.mNumPottedPlants = item.plants;
        // Only the vector is filled, not mMorbexCount: the saved count has to come from the
        // vector's size.
        profile.mMorbexRecords.assign(static_cast<size_t>(item.avatars), Avatar(1));
        EXPECT_EQ(Saved(profile).size(), item.size);
    }
}

TEST(PlayerProfile, SavesNoMorePlantsThanTheRecordHolds)
{
    // Saving clamps the count to 0..200. -3 writes no plants (886 bytes), while 201 and 100000
    // both write 200 (886 + 17600 = 18486 bytes).
    for (int32_t count : {-3, 201, 100000})
    {
        SCOPED_TRACE(count);
        PlayerProfile profile;
        profile.mNumPottedPlants = count;
        const std::vector<uint8_t> bytes = Saved(profile);
        EXPECT_EQ(bytes.size(), 886u + (count < 0 ? 0 : 88u * 200));
        // Reading the bytes back proves that the stored count was clamped along with the records;
        // a stored 201 would make the load fail.
        PlayerProfile loaded;
        DataReader reader(bytes);
        DataSync sync(reader);
        EXPECT_TRUE(loaded.SyncDetails(sync));
    }
}

TEST(PlayerProfile, SavesEveryFieldAtItsOffset)
{
    PlayerProfile profile;
    profile.mLevel = 23;
    profile.mMoney = 4567;
    profile.mChallengeRecords[0] = 2;
    profile.mChallengeRecords[17] = 1; // a mini-game: mirrored in the tail
    profile.mChallengeRecords[100] = 8;
    profile.mPurchases[79] = 1003;
    profile.mReservedA = 11;
    profile.mNeedsStoreVisit = 1;
    profile.mReservedD = -4;
    profile.mReservedC = 12;
    profile.mNumPottedPlants = 1;
    profile.mPottedPlants[0] = Plant(6);
    profile.mAchievements[19] = true;
    profile.mMorbexTermsAccepted = true;
    profile.mMorbexRecords = {Avatar(40)};
    profile.mMorbexEverSaved = true;

    ProgressFile expected;
    expected.level = 23;
    expected.money = 4567;
    expected.records[0] = 2;
    expected.records[17] = 1;
    expected.records[100] = 8;
    expected.purchases[79] = 1003;
    expected.ints[0] = 11;
    // The four named ints sit at both ends of the block of 20: reserved A at index 0, the store
    // visit at 16, reserved D at 18 and reserved C at 19.
    expected.ints[16] = 1;
    expected.ints[18] = -4;
    expected.ints[19] = 12;
    expected.plants = {Plant(6)};
    expected.achievements[19] = 1;
    expected.terms = 1;
    expected.avatars = {Avatar(40)};
    // Record 17 lands in mini-game byte 1, so the mirrored run counts from record 16.
    expected.miniGameBytes[1] = 1;
    expected.made = 1;
    const std::vector<uint8_t> bytes = Saved(profile);
    EXPECT_EQ(bytes, expected.Bytes());
    // Saving has set the count from the vector; nothing above assigned it.
    EXPECT_EQ(profile.mMorbexCount, 1);
    // Spot checks against the format's offsets.
    EXPECT_EQ(bytes[4], 23);
    // Reserved D is int 3 + 101 + 80 + 18 = 202, at byte 808. Its value -4 is stored as FC FF FF
    // FF, low byte first.
    EXPECT_EQ(bytes[808], 0xFC);
    EXPECT_EQ(bytes[816], 1);
    EXPECT_EQ(bytes[820], 6);
    // One plant ends at 820 + 88 = 908, and achievement 19 starts 19 * 2 = 38 bytes later.
    EXPECT_EQ(bytes[908 + 38], 1);
}

TEST_F(PlayerProfileFile, SaveLoadSaveGivesIdenticalBytes)
{
    PlayerProfile profile;
    profile.mId = 4;
    profile.mLevel = 37;
    profile.mMoney = 99999;
    // Runs from -50 to 250, so negative records have to survive the round trip too.
    for (int i = 0; i < 101; ++i)
        profile.mChallengeRecords[i] = i * 3 - 50;
    for (int i = 0; i < 80; ++i)
        profile.mPurchases[i] = i % 7 == 0 ? 1000 + i : i;
    profile.mSnorvelChocolateTime = 1700000000;
    profile.mSnorvelX = 412;
    // 200 plants and, further down, 100 avatars are the most a save writes. The file is at its
    // largest here, and nothing may be clamped or dropped.
    profile.mNumPottedPlants = 200;
    // Seed types repeat from 0 to 52, the highest that loading accepts; type 53 would be dropped
    // and the second file would come out shorter.
    for (int i = 0; i < 200; ++i)
        profile.mPottedPlants[i] = Plant(i % 53);
    profile.mAchievements[3] = true;
    profile.mMorbexTermsAccepted = true;
    for (int i = 0; i < 100; ++i)
        profile.mMorbexRecords.push_back(Avatar(i));
    profile.mMorbexEverSaved = true;
    ASSERT_TRUE(profile.SaveDetails());
    const std::vector<uint8_t> first = FileBytes("userdata/user4.dat");

    PlayerProfile loaded;
    loaded.mId = 4;
    loaded.LoadDetails();
    EXPECT_EQ(loaded.mLevel, 37);
    EXPECT_EQ(loaded.mPottedPlants[199].mSeedType, 199 % 53);
    EXPECT_EQ(loaded.mMorbexCount, 100);
    ASSERT_TRUE(loaded.SaveDetails());
    EXPECT_EQ(FileBytes("userdata/user4.dat"), first);
    // No log line and no .bad copy: loading a file the game itself wrote must not count as a
    // repair.
    EXPECT_EQ(LogLineCount(), 0u);
    EXPECT_FALSE(Exists("userdata/user4.dat.bad"));
}

// Each case loads one variation of the same full file. Damage in the fixed part or the plant count
// resets everything, damage in the tail costs only the tail, and an out-of-range level or money is
// corrected with a log line while the file stays in place.
TEST_F(PlayerProfileFile, LoadingEdgeCases)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t level;
        int32_t money;
        int32_t plants;
        // False means that the whole tail is back at its defaults, the terms flag and the last
        // flag included, not just the records.
        bool avatarsKept;
        const char* logLine; // null: no line at all
        // True when the file must have been moved to user1.dat.bad, which leaves nothing under the
        // old name.
        bool keptAside;
    };
    ProgressFile full;
    full.level = 30;
    full.money = 250;
    full.records[16] = 4;
    full.plants = {Plant(2), Plant(9)};
    full.terms = 1;
    full.avatars = {Avatar(1), Avatar(2)};
    full.made = 1;
    // 820 + 176 for two plants + 40 for the achievements = 1036, the offset of the terms byte.
    const size_t tailStart = 820 + 88 * 2 + 40;

    ProgressFile noTail = full;
    noTail.plants.clear();
    noTail.withTail = false;
    ProgressFile version11 = full;
    version11.version = 11;
    ProgressFile avatars101 = full;
    avatars101.avatarCountOverride = 101;
    ProgressFile plants201 = full;
    plants201.plantCountOverride = 201;
    ProgressFile negativePlants = full;
    negativePlants.plantCountOverride = -1;
    ProgressFile levelZero = full;
    levelZero.level = 0;
    ProgressFile richest = full;
    richest.money = 2147483647;
    ProgressFile negativeMoney = full;
    negativeMoney.money = -5;
    ProgressFile miniGames = full;
    // The bytes disagree with the records on purpose: record 17 is 0 while its byte is 1. The
    // check on record 17 in the loop shows that loading does not copy these bytes into the
    // records.
    std::memset(miniGames.miniGameBytes, 1, sizeof miniGames.miniGameBytes);
    std::vector<uint8_t> cutInTail = full.Bytes();
    // Leaves the terms byte but nothing of the avatar count.
    cutInTail.resize(tailStart + 1);
    std::vector<uint8_t> cutAfterCount = full.Bytes();
    // Keeps the terms, the count of 2 and one whole record. That complete record is given up too,
    // since the tail is taken whole or not at all.
    cutAfterCount.resize(tailStart + 5 + 72);
    std::vector<uint8_t> cutInFixed = full.Bytes();
    // Version, level, money and records end at 12 + 404 = 416, so byte 500 falls behind purchase
    // 20.
    cutInFixed.resize(500);
    std::vector<uint8_t> cutInAchievements = full.Bytes();
    // Just one byte short: the last achievement has only its low half. That is still the fixed
    // part, so the profile is reset.
    cutInAchievements.resize(tailStart - 1);

    const char* reset = "Failed to read player data, resetting it";
    const Case cases[] = {
        {"complete", full.Bytes(), 30, 250, 2, true, nullptr, false},
        {"860 bytes without a tail", noTail.Bytes(), 30, 250, 0, false, nullptr, false},
        {"mini-game bytes", miniGames.Bytes(), 30, 250, 2, true, nullptr, false},
        {"version 11", version11.Bytes(), 1, 0, 0, false, "has version 11", true},
        {"101 avatars", avatars101.Bytes(), 30, 250, 2, false, "damaged avatar part", true},
        {"tail cut at T + 41", cutInTail, 30, 250, 2, false, "damaged avatar part", true},
        {"tail cut inside the records", cutAfterCount, 30, 250, 2, false, "damaged avatar part", true},
        {"cut in the fixed part", cutInFixed, 1, 0, 0, false, reset, true},
        {"cut in the achievements", cutInAchievements, 1, 0, 0, false, reset, true},
        {"201 plants", plants201.Bytes(), 1, 0, 0, false, reset, true},
        {"-1 plants", negativePlants.Bytes(), 1, 0, 0, false, reset, true},
        {"level 0", levelZero.Bytes(), 1, 250, 2, true, "level 0 is below 1", false},
        {"money 2^31 - 1", richest.Bytes(), 30, 99999, 2, true, "money 2147483647 is outside 0..99999", false},
        {"money -5", negativeMoney.Bytes(), 30, 0, 2, true, "money -5 is outside", false},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        // Without this, an earlier case's .bad file would still be there, failing the existence
        // checks or pushing the next copy to .bad2.
        std::filesystem::remove_all(UserPath("userdata"));
        mLog.Clear();
        PlayerProfile profile = LoadFrom(item.bytes);
        EXPECT_EQ(profile.mLevel, item.level);
        EXPECT_EQ(profile.mMoney, item.money);
        EXPECT_EQ(profile.mNumPottedPlants, item.plants);
        if (item.avatarsKept)
        {
            EXPECT_TRUE(profile.mMorbexTermsAccepted);
            EXPECT_EQ(profile.mMorbexCount, 2);
            ASSERT_EQ(profile.mMorbexRecords.size(), 2u);
            // Avatar(2) starts at 2, so its last field is 2 + 17 = 19.
            EXPECT_EQ(profile.mMorbexRecords[1].mFields[17], 19);
            EXPECT_TRUE(profile.mMorbexEverSaved);
        }
        else
        {
            EXPECT_FALSE(profile.mMorbexTermsAccepted);
            EXPECT_EQ(profile.mMorbexCount, 0);
            EXPECT_TRUE(profile.mMorbexRecords.empty());
            EXPECT_FALSE(profile.mMorbexEverSaved);
        }
        if (item.plants == 2)
        {
            EXPECT_EQ(profile.mPottedPlants[1].mSeedType, 9);
            EXPECT_EQ(profile.mPottedPlants[1].mLastWateredTime, (int64_t{7} << 32) | 5);
            EXPECT_EQ(profile.mChallengeRecords[16], 4);
            EXPECT_EQ(profile.mChallengeRecords[17], 0);
        }
        if (item.logLine == nullptr)
            EXPECT_EQ(LogLineCount(), 0u);
        else
            EXPECT_TRUE(mLog.Contains(item.logLine));
        EXPECT_EQ(Exists("userdata/user1.dat.bad"), item.keptAside);
        EXPECT_EQ(Exists("userdata/user1.dat"), !item.keptAside);
        if (item.keptAside)
        {
            // The file set aside is the original, byte for byte, not a corrected version.
            EXPECT_EQ(FileBytes("userdata/user1.dat.bad"), item.bytes);
        }
    }
}

TEST_F(PlayerProfileFile, LoadingDropsPottedPlantsTheGardenCannotShow)
{
    struct Case
    {
        const char* name;
        // Breaks one property of an otherwise good plant, so the logged fault can only come from
        // that change.
        void (*damage)(PottedPlant&);
        const char* fault; // null: the record is kept
    };
    // The limits depend on the page. On page 0 row 3 is kept and row 4 dropped, page 3 refuses row
    // 1 already, and page 2 ignores the position altogether.
    const Case cases[] = {
        {"seed 53", [](PottedPlant& p) { p.mSeedType = 53; }, "seed type"},
        {"seed -1", [](PottedPlant& p) { p.mSeedType = -1; }, "seed type"},
        {"page 4", [](PottedPlant& p) { p.mWhichZenGarden = 4; }, "garden page"},
        {"stage 4", [](PottedPlant& p) { p.mPlantAge = 4; }, "growth stage"},
        {"main row 4", [](PottedPlant& p) { p.mY = 4; }, "spot"},
        {"column 8", [](PottedPlant& p) { p.mX = 8; }, "spot"},
        {"aquarium row 1", [](PottedPlant& p) { p.mWhichZenGarden = 3, p.mY = 1; }, "spot"},
        {"main row 3", [](PottedPlant& p) { p.mY = 3; }, nullptr},
        {"wheelbarrow anywhere", [](PottedPlant& p) { p.mWhichZenGarden = 2, p.mX = 99, p.mY = -7; }, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(UserPath("userdata"));
        mLog.Clear();
        ProgressFile file;
        PottedPlant damaged = Plant(7);
        c.damage(damaged);
        PottedPlant needy = Plant(9);
        // A need of 5 is no reason to drop the plant; loading sets it to 0 and keeps the rest of
        // the record.
        needy.mPlantNeed = 5;
        file.plants = {Plant(2), damaged, needy};
        const PlayerProfile profile = LoadFrom(file.Bytes());
        // With one record dropped, the plant from slot 2 moves to slot 1, so kept - 1 finds it in
        // both outcomes.
        const int32_t kept = c.fault == nullptr ? 3 : 2;
        ASSERT_EQ(profile.mNumPottedPlants, kept);
        EXPECT_EQ(profile.mPottedPlants[0].mSeedType, 2);
        EXPECT_EQ(profile.mPottedPlants[kept - 1].mSeedType, 9) << "the later record moves down";
        EXPECT_EQ(profile.mPottedPlants[kept - 1].mPlantNeed, 0) << "an unknown need becomes none";
        if (c.fault != nullptr)
        {
            // The log counts plants from 0: the damaged one is the second in the file and is
            // reported as plant 1.
            EXPECT_TRUE(mLog.Contains(std::string("potted plant 1 dropped: its ") + c.fault));
        }
    }
}

TEST_F(PlayerProfileFile, SavingKeepsEveryByteOfTheGoodPottedPlants)
{
    // Every field set, the padding and the reserved tail too: the garden never reads them, but a
    // profile written by a later version may, so a save must carry them along unchanged.
    const auto full = [](int32_t seedType, int32_t page, int32_t x, int32_t y, int32_t salt) {
        PottedPlant plant{};
        plant.mSeedType = seedType;
        plant.mWhichZenGarden = page;
        plant.mX = x;
        plant.mY = y;
        plant.mFacing = 1;
        // The salt varies the reserved and time fields from plant to plant, so bytes taken from
        // the wrong record cannot compare equal.
        plant.mReserved1 = 0x11223344 + salt;
        plant.mLastWateredTime = (int64_t{0x7E} << 40) | salt;
        plant.mDrawVariation = 7;
        plant.mPlantAge = 2;
        plant.mTimesFed = 1;
        plant.mFeedingsPerGrow = 4;
        plant.mPlantNeed = 3;
        plant.mReserved2 = -5 - salt;
        plant.mLastNeedFulfilledTime = -1 - salt;
        plant.mLastFertilizedTime = int64_t{0x0102030405060708} + salt;
        plant.mLastChocolateTime = int64_t{1} << 62;
        plant.mFutureAttribute = -9 - salt;
        return plant;
    };
    const PottedPlant first = full(5, 0, 3, 2, 0);
    // Column 99 and row -7 are acceptable because page 2 has no position check.
    const PottedPlant second = full(47, 2, 99, -7, 1);
    // The bad plant lies between the two good ones, so the second has to be moved down on load,
    // and that move must copy its bytes in full.
    PottedPlant badPage = full(6, 0, 1, 1, 2);
    badPage.mWhichZenGarden = 9;
    ProgressFile file;
    file.plants = {first, badPage, second};
    PlayerProfile profile = LoadFrom(file.Bytes());
    ASSERT_EQ(profile.mNumPottedPlants, 2);

    const std::vector<uint8_t> saved = Saved(profile);
    // The expected bytes are raw copies of the structs rather than a field-by-field comparison,
    // which would miss the padding.
    std::vector<uint8_t> kept(sizeof(PottedPlant) * 2);
    std::memcpy(kept.data(), &first, sizeof first);
    std::memcpy(kept.data() + sizeof first, &second, sizeof second);
    // The count, then the two records back to back, at the plants' place in the file.
    const size_t countAt = 4 * (3 + 101 + 80 + 20);
    // Stops the test before the comparison below could read past the end of a save that is too
    // short.
    ASSERT_GE(saved.size(), countAt + 4 + kept.size());
    EXPECT_EQ(saved[countAt], 2);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), saved.begin() + std::ptrdiff_t(countAt + 4)));
}

TEST_F(PlayerProfileFile, EarnedAchievementLoadsAsAlreadyShown)
{
    ProgressFile file;
    file.achievements[5] = 1;
    // Any non-zero value counts as earned, so 7 loads as true just like 1. Marking both as shown
    // keeps old achievements from being taken for new ones.
    file.achievements[6] = 7;
    PlayerProfile profile = LoadFrom(file.Bytes());
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(profile.mAchievements[i], i == 5 || i == 6);
        EXPECT_EQ(profile.mAchievementsShown[i], i == 5 || i == 6);
    }
}

// A missing file is not an error: level and money set beforehand stay, and nothing is logged.
// Callers can load a new player without losing its values.
TEST_F(PlayerProfileFile, MissingFileLeavesTheProfileAsItWas)
{
    PlayerProfile profile;
    profile.mId = 8;
    profile.mLevel = 12;
    profile.mMoney = 30;
    profile.LoadDetails();
    EXPECT_EQ(profile.mLevel, 12);
    EXPECT_EQ(profile.mMoney, 30);
    EXPECT_EQ(LogLineCount(), 0u);
}

// All three files start with version 11 and differ in length (886, 100 and 10 bytes), which tells
// the copies apart. The folder is not emptied between loads, so each new copy must find a free
// name instead of overwriting an earlier one.
TEST_F(PlayerProfileFile, UnreadableFilesAreKeptAsideUnderNumberedNames)
{
    ProgressFile first;
    first.version = 11;
    std::vector<uint8_t> second = first.Bytes();
    second.resize(100);
    std::vector<uint8_t> third = second;
    third.resize(10);
    LoadFrom(first.Bytes());
    LoadFrom(second);
    LoadFrom(third);
    EXPECT_EQ(FileBytes("userdata/user1.dat.bad"), first.Bytes());
    EXPECT_EQ(FileBytes("userdata/user1.dat.bad2"), second);
    EXPECT_EQ(FileBytes("userdata/user1.dat.bad3"), third);
    EXPECT_FALSE(Exists("userdata/user1.dat"));
}

// The surplus is removed from the profile as well as from the file, so memory and disk agree after
// the save.
TEST_F(PlayerProfileFile, Saving105AvatarsWrites100AndKeeps100)
{
    PlayerProfile profile;
    profile.mId = 2;
    for (int i = 0; i < 105; ++i)
        profile.mMorbexRecords.push_back(Avatar(i));
    ASSERT_TRUE(profile.SaveDetails());
    EXPECT_EQ(profile.mMorbexRecords.size(), 100u);
    EXPECT_EQ(profile.mMorbexCount, 100);
    EXPECT_EQ(FileBytes("userdata/user2.dat").size(), 886u + 72 * 100);
}

TEST_F(PlayerProfileFile, ImpossibleWriteReturnsFalseWithOneLine)
{
    // The player folder's name is taken by a regular file.
    WriteBytes("userdata", {1, 2, 3});
    PlayerProfile profile;
    profile.mId = 3;
    EXPECT_FALSE(profile.SaveDetails());
    EXPECT_EQ(LogLineCount(), 1u);
    EXPECT_TRUE(mLog.Contains("user3.dat"));
    EXPECT_EQ(FileBytes("userdata"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(PlayerProfileFile, DeleteFilesRemovesProgressAndSavedGamesOfThisPlayerOnly)
{
    const char* const mine[] = {"userdata/user5.dat", "userdata/game5_0.v4", "userdata/game5_72.dat",
                                "userdata/game5_13.v4"};
    // Near misses: player 50 shares the leading digit, game5_73 is one past the highest number
    // deleted for player 5, and users.dat is the list of all players.
    const char* const others[] = {"userdata/user50.dat", "userdata/game50_0.v4", "userdata/game5_73.v4",
                                  "userdata/users.dat"};
    for (const char* name : mine)
        WriteBytes(name, {1});
    for (const char* name : others)
        WriteBytes(name, {1});
    PlayerProfile profile;
    profile.mId = 5;
    profile.DeleteFiles();
    for (const char* name : mine)
        EXPECT_FALSE(Exists(name)) << name;
    for (const char* name : others)
        EXPECT_TRUE(Exists(name)) << name;
}

TEST_F(PlayerProfileFile, DeleteFilesDeletesNothingWhileARecordingIsPlayedBack)
{
    WriteBytes("userdata/user5.dat", {1});
    WriteBytes("userdata/game5_0.v4", {1});
    // DeleteFiles takes no argument, so the flag can reach it only through the app object, which
    // has to stay alive during the call.
    Tavo::TavoAppBase app;
    app.demoPlaying = true;
    PlayerProfile profile;
    profile.mId = 5;
    profile.DeleteFiles();
    EXPECT_TRUE(Exists("userdata/user5.dat"));
    EXPECT_TRUE(Exists("userdata/game5_0.v4"));
}

// Reset returns everything except identity to the defaults, and the level default is 1, not 0.
// Plant slot 2 is checked separately because a count of 0 alone would leave the old record behind
// it.
TEST(PlayerProfile, ResetKeepsNameUseOrderAndIdOnly)
{
    PlayerProfile profile;
    profile.mName = "Ada";
    profile.mUseSeq = 9;
    profile.mId = 4;
    profile.mLevel = 40;
    profile.mNumPottedPlants = 3;
    profile.mPottedPlants[2] = Plant(5);
    profile.mAchievementsShown[1] = true;
    profile.mMorbexRecords = {Avatar(1)};
    profile.Reset();
    EXPECT_EQ(profile.mName, "Ada");
    EXPECT_EQ(profile.mUseSeq, 9u);
    EXPECT_EQ(profile.mId, 4u);
    EXPECT_EQ(profile.mLevel, 1);
    EXPECT_EQ(profile.mNumPottedPlants, 0);
    EXPECT_EQ(profile.mPottedPlants[2].mSeedType, 0);
    EXPECT_FALSE(profile.mAchievementsShown[1]);
    EXPECT_TRUE(profile.mMorbexRecords.empty());
}

// Both generators start from the same seed, so the expected values are drawn in the order Init
// must use: facing first, then waterings as NextRange(3) + 3. Swapping the two draws would change
// the plants a given seed produces.
TEST(PottedPlant, InitClearsThenDrawsFacingBeforeWaterings)
{
    TestSupport::ScopedRandomState keep;
    for (uint32_t seed : {1u, 77u, 4357u, 123456u})
    {
        SCOPED_TRACE(seed);
        gRandom.Seed(seed);
        Tavo::MersenneTwister same(seed);
        // Starts from a used plant, so that fields Init fails to clear would show.
        PottedPlant plant = Plant(3);
        plant.mPlantNeed = 2;
        plant.Init(17);
        const int32_t facing = static_cast<int32_t>(same.NextRange(2));
        const int32_t needed = static_cast<int32_t>(same.NextRange(3)) + 3;
        EXPECT_EQ(plant.mSeedType, 17);
        EXPECT_EQ(plant.mFacing, facing);
        EXPECT_EQ(plant.mFeedingsPerGrow, needed);
        EXPECT_EQ(plant.mX, 0);
        EXPECT_EQ(plant.mPlantNeed, 0);
        EXPECT_EQ(plant.mLastWateredTime, 0);
        EXPECT_EQ(plant.mFutureAttribute, 0);
        // Equal next values show that Init left the generator where two draws leave it. An extra
        // draw would shift all later random results.
        EXPECT_EQ(gRandom.Next(), same.Next());
    }
}

// The arguments are game number, then profile id, while the file name has them the other way
// round. ProfileFileName is relative to the user folder, unlike the two saved-game names. The id
// prints as unsigned, so the largest one does not become -1.
TEST(PlayerFiles, SaveGameNamesPutTheProfileIdFirst)
{
    TestSupport::ScopedAppFolders keep;
    gUserDataFolder = "/data/yarv";
    EXPECT_EQ(GetSaveGameFileName(13, 7), "/data/yarv/userdata/game7_13.v4");
    EXPECT_EQ(GetLegacySaveGameFileName(0, 12), "/data/yarv/userdata/game12_0.dat");
    EXPECT_EQ(ProfileFileName(4294967295u), "userdata/user4294967295.dat");
}

} // namespace
