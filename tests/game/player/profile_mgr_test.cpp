/*
 * Checks the list of players: its file format, the order and uniqueness of names, how ids and
 * use-order numbers are handed out, and what renaming, evicting and deleting do to a player's
 * files. ListBytes builds list files by hand, and serves both as input to Load and as the expected
 * result of Save. The manager's two counters run through nearly all tests: each new player takes
 * the next id, and adding or getting a player takes the next use-order number, so expected values
 * depend on the exact sequence of calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/player/data_sync.h"
#include "game/player/profile_mgr.h"
#include "tests/game/player/player_save_fixture.h"
#include "tests/support/byte_builder.h"

using TestSupport::ByteBuilder;

namespace
{

// One row of the list file as a test states it, kept apart from PlayerProfile so that expectations
// do not lean on the class under test.
struct Entry
{
    std::string name;
    uint32_t useSeq;
    uint32_t id;
};

// Layout: 4 bytes version, 2 bytes count, then per entry a 2-byte name length, the name without
// terminator, 4 bytes use-order and 4 bytes id. {"Ann", 1, 1} alone makes 6 + 13 = 19 bytes.
// Entries are written in the order given, not sorted.
std::vector<uint8_t> ListBytes(const std::vector<Entry>& entries, uint32_t version = 14)
{
    ByteBuilder out;
    out.U32Le(version).U16Le(static_cast<uint16_t>(entries.size()));
    for (const Entry& entry : entries)
        out.U16Le(static_cast<uint16_t>(entry.name.size())).Str(entry.name).U32Le(entry.useSeq).U32Le(entry.id);
    return out.Bytes();
}

class ProfileMgrFile : public PlayerSaveTest
{
protected:
    // Replaces the list file and loads it into the same manager, so a second call also tests what
    // happens to players already there.
    void LoadList(const std::vector<uint8_t>& bytes)
    {
        WriteBytes("userdata/users.dat", bytes);
        mMgr.Load();
    }
    // Collects the players in the container's own order, which is by name ignoring case. Expected
    // lists have to be written in that order.
    std::vector<Entry> Entries() const
    {
        std::vector<Entry> entries;
        for (const auto& [key, profile] : mMgr.GetProfiles())
            entries.push_back({profile.mName, profile.mUseSeq, profile.mId});
        return entries;
    }
    void ExpectEntries(const std::vector<Entry>& expected) const
    {
        const std::vector<Entry> actual = Entries();
        // Stops here when the sizes differ, since the loop indexes both lists with the same i.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].name, expected[i].name);
            EXPECT_EQ(actual[i].useSeq, expected[i].useSeq);
            EXPECT_EQ(actual[i].id, expected[i].id);
        }
    }

    ProfileMgr mMgr;
};

// Names that are false in both directions, like "ANNA" and "anna", count as the same player. The
// lookups, the refusal of taken names and the merging of entries on load rest on this.
TEST(ProfileNameLess, OrdersAsciiLettersIgnoringCase)
{
    ProfileNameLess less;
    EXPECT_TRUE(less("anna", "Bob"));
    EXPECT_FALSE(less("Bob", "anna"));
    EXPECT_FALSE(less("ANNA", "anna"));
    EXPECT_FALSE(less("anna", "ANNA"));
    // A name that is the beginning of another sorts before it.
    EXPECT_TRUE(less("ann", "Anna"));
    // Bytes are compared after lower-casing: '_' (0x5F) comes before every letter.
    EXPECT_TRUE(less("_x", "a"));
    // Bytes compare as unsigned: 'z' is 0x7A and the first byte of the other name is 0xC3.
    // Compared as signed chars, 0xC3 would be negative and the order would flip.
    EXPECT_TRUE(less("Z", "\xC3\x84"));
}

TEST_F(ProfileMgrFile, LoadingEdgeCases)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<Entry> expected;
        // Both counters end one above the highest value read. Entries later replaced count as
        // well: Anna's use-order 4 gives 5, although only ANNA with 2 remains.
        uint32_t nextId;
        uint32_t nextUseSeq;
        const char* logLine; // null: no line at all
        bool keptAside;
    };
    std::vector<uint8_t> cutInEntry = ListBytes({{"Ann", 1, 1}, {"Bob", 2, 2}});
    // Leaves one byte of Bob's 4-byte id. Ann's entry is complete, yet the expected list is empty:
    // a cut file yields no players at all.
    cutInEntry.resize(cutInEntry.size() - 3);
    // In the repeated-id cases the entry that comes first in the file keeps the id, even if the
    // other sorts first by name, as with AL and Bo. The later one gets an id above all ids in the
    // file: Bob becomes 7 rather than 6, because Cy, listed after him, already has 6.
    const Case cases[] = {
        {"names differing in case", ListBytes({{"Anna", 4, 1}, {"ANNA", 2, 6}}), {{"ANNA", 2, 6}}, 7, 5, nullptr,
         false},
        {"ids 7 then 3", ListBytes({{"Zed", 1, 7}, {"Amy", 9, 3}}), {{"Amy", 9, 3}, {"Zed", 1, 7}}, 8, 10, nullptr,
         false},
        {"count 0", ListBytes({}), {}, 1, 1, nullptr, false},
        {"use-order compared unsigned", ListBytes({{"Al", 0xFFFFFFF0u, 0x80000000u}}),
         {{"Al", 0xFFFFFFF0u, 0x80000000u}}, 0x80000001u, 0xFFFFFFF1u, nullptr, false},
        {"repeated id", ListBytes({{"Ann", 1, 5}, {"Bob", 2, 5}, {"Cy", 3, 6}}),
         {{"Ann", 1, 5}, {"Bob", 2, 7}, {"Cy", 3, 6}}, 8, 4, "'Bob' repeats id 5; it gets id 7", false},
        {"repeating entry written again under its id", ListBytes({{"Al", 1, 1}, {"Bo", 2, 1}, {"BO", 3, 1}}),
         {{"Al", 1, 1}, {"BO", 3, 2}}, 3, 4, "'BO' repeats id 1; it gets id 2", false},
        {"id repeated by a later entry of a listed name", ListBytes({{"Al", 1, 1}, {"Bo", 2, 2}, {"AL", 3, 2}}),
         {{"AL", 3, 3}, {"Bo", 2, 2}}, 4, 4, "'AL' repeats id 2; it gets id 3", false},
        {"version 14 and count 1 only", ByteBuilder().U32Le(14).U16Le(1).Bytes(), {}, 1, 1, "ends inside an entry",
         true},
        {"cut inside an entry", cutInEntry, {}, 1, 1, "ends inside an entry", true},
        {"version 13", ListBytes({{"Ann", 1, 1}}, 13), {{"Old", 3, 9}}, 10, 4, "has version 13", true},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        std::filesystem::remove_all(UserPath("userdata"));
        mLog.Clear();
        // What the list held before: kept by a file of another version, replaced otherwise.
        LoadList(ListBytes({{"Old", 3, 9}}));
        // The log is not cleared between the two loads, so the good list before must load silently
        // as well.
        LoadList(item.bytes);
        ExpectEntries(item.expected);
        EXPECT_EQ(mMgr.mNextProfileId, item.nextId);
        EXPECT_EQ(mMgr.mNextProfileUseSeq, item.nextUseSeq);
        if (item.logLine == nullptr)
            EXPECT_EQ(LogLineCount(), 0u);
        else
            EXPECT_TRUE(mLog.Contains(item.logLine));
        EXPECT_EQ(Exists("userdata/users.dat.bad"), item.keptAside);
    }
}

// Ids and use-order follow the order of adding, while the file is sorted by name: bob was added
// first with id 1 but comes second.
TEST_F(ProfileMgrFile, SavesEntriesInNameOrderByteExact)
{
    ASSERT_NE(mMgr.AddProfile("bob"), nullptr);
    ASSERT_NE(mMgr.AddProfile("Ann"), nullptr);
    ASSERT_NE(mMgr.AddProfile("Carl"), nullptr);
    ASSERT_TRUE(mMgr.Save());
    EXPECT_EQ(FileBytes("userdata/users.dat"), ListBytes({{"Ann", 2, 2}, {"bob", 1, 1}, {"Carl", 3, 3}}));

    // Save, load, save: the same bytes.
    ProfileMgr again;
    again.Load();
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(FileBytes("userdata/users.dat"), ListBytes({{"Ann", 2, 2}, {"bob", 1, 1}, {"Carl", 3, 3}}));
    EXPECT_EQ(LogLineCount(), 0u);
}

TEST_F(ProfileMgrFile, SecondRunReadsThePlayersAndProgressTheFirstWrote)
{
    {
        ProfileMgr first;
        for (const char* name : {"Ann", "Bea", "Cy"})
        {
            PlayerProfile* profile = first.AddProfile(name);
            ASSERT_NE(profile, nullptr);
            // Makes the level depend on the id (11, 12, 13), so a progress file loaded for the
            // wrong player would be noticed.
            profile->mLevel = 10 + static_cast<int32_t>(profile->mId);
            ASSERT_TRUE(profile->SaveDetails());
        }
        ASSERT_TRUE(first.Save());
    }
    ProfileMgr second;
    second.Load();
    EXPECT_EQ(second.GetNumProfiles(), 3u);
    PlayerProfile* bea = second.GetProfile("BEA");
    ASSERT_NE(bea, nullptr);
    EXPECT_EQ(bea->mName, "Bea");
    EXPECT_EQ(bea->mId, 2u);
    EXPECT_EQ(bea->mLevel, 12);
    // The list held use-order 1 to 3, so this lookup takes 4 and the next one, GetAnyProfile,
    // takes 5.
    EXPECT_EQ(bea->mUseSeq, 4u);
    PlayerProfile* any = second.GetAnyProfile();
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->mName, "Ann");
    EXPECT_EQ(any->mLevel, 11);
    EXPECT_EQ(any->mUseSeq, 5u);
}

// Files count even if their player is no longer listed; otherwise a new player could take over the
// progress or saved games of a lost one. Progress files, saved games and set-aside copies all
// raise the next id, while names without a number in the right place are ignored.
TEST_F(ProfileMgrFile, NewIdsAreAboveEveryListedIdAndEveryPlayerFile)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> files;
        uint32_t expectedId;
    };
    const Case cases[] = {
        {"list only", {}, 8},
        {"user9.dat", {"userdata/user9.dat"}, 10},
        {"saved game of player 12", {"userdata/game12_3.v4", "userdata/user9.dat"}, 13},
        {"kept-aside file", {"userdata/user20.dat.bad"}, 21},
        {"unrelated names", {"userdata/users.dat.bad", "userdata/userX.dat", "userdata/game_1.v4"}, 8},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        std::filesystem::remove_all(UserPath("userdata"));
        // The files exist before the list is loaded. Their content does not matter here, only the
        // number in the name.
        for (const char* file : item.files)
            WriteBytes(file, {0});
        LoadList(ListBytes({{"Zed", 1, 7}, {"Amy", 2, 3}}));
        PlayerProfile* added = mMgr.AddProfile("New");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->mId, item.expectedId);
        EXPECT_EQ(mMgr.mNextProfileId, item.expectedId + 1);
        mMgr.Clear();
    }
}

// Past the top id new ids do not wrap to 0, 1, 2 ... into the ids of existing players: they take the
// lowest id above 0 that no listed player and no player file uses.
TEST_F(ProfileMgrFile, NewIdsAtTheTopOfTheIdSpaceTakeTheLowestFreeId)
{
    struct Case
    {
        const char* name;
        std::vector<Entry> list;
        std::vector<const char*> files;
        std::vector<uint32_t> expectedIds; // of three players added one after another
    };
    // In the second case ids 1, 2, 3 and 5 are taken by Ann, a progress file, a saved game and a
    // set-aside file, which leaves 4, 6 and 7. In the last case the top id itself is still handed
    // out once before the search starts from 1.
    const Case cases[] = {
        {"listed top id", {{"Top", 1, 0xFFFFFFFFu}, {"Ann", 2, 1}, {"Bob", 3, 2}}, {}, {3, 4, 5}},
        {"listed top id and files of lost players",
         {{"Top", 1, 0xFFFFFFFFu}, {"Ann", 2, 1}},
         {"userdata/user2.dat", "userdata/game3_0.v4", "userdata/user5.dat.bad"},
         {4, 6, 7}},
        {"file with the top id", {{"Ann", 1, 1}}, {"userdata/user4294967295.dat"}, {2, 3, 4}},
        {"one below the top", {{"Ann", 1, 0xFFFFFFFEu}}, {}, {0xFFFFFFFFu, 1, 2}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        std::filesystem::remove_all(UserPath("userdata"));
        mMgr.Clear();
        for (const char* file : item.files)
            WriteBytes(file, {0});
        LoadList(ListBytes(item.list));
        // The new players are never saved, so the second and third must avoid the ids of the ones
        // before them through the list alone.
        for (size_t i = 0; i < item.expectedIds.size(); ++i)
        {
            PlayerProfile* added = mMgr.AddProfile(fmt::format("New{}", i));
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->mId, item.expectedIds[i]) << "player " << i;
        }
    }
}

// A renumbered player keeps its new id in the next run, where its progress file then lives.
TEST_F(ProfileMgrFile, RepeatedIdIsRenumberedInTheSavedList)
{
    LoadList(ListBytes({{"Ann", 1, 5}, {"Bob", 2, 5}}));
    // Loading has rewritten the list by itself; no Save was called. If the new id lived only in
    // memory, the next run would meet the repeat again.
    EXPECT_EQ(FileBytes("userdata/users.dat"), ListBytes({{"Ann", 1, 5}, {"Bob", 2, 6}}));
    PlayerProfile* bob = mMgr.GetProfile("Bob");
    ASSERT_NE(bob, nullptr);
    bob->mLevel = 3;
    ASSERT_TRUE(bob->SaveDetails());

    mLog.Clear();
    ProfileMgr second;
    second.Load();
    // The second run finds no repeated id and so has nothing to report.
    EXPECT_EQ(LogLineCount(), 0u);
    PlayerProfile* bobAgain = second.GetProfile("Bob");
    ASSERT_NE(bobAgain, nullptr);
    EXPECT_EQ(bobAgain->mLevel, 3);
    EXPECT_EQ(bobAgain->mId, 6u);
}

// The counters are checked too: a refused name must not use up an id or a use-order number.
TEST_F(ProfileMgrFile, AddingATakenNameIgnoringCaseChangesNothing)
{
    PlayerProfile* bob = mMgr.AddProfile("Bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(mMgr.AddProfile("bob"), nullptr);
    EXPECT_EQ(mMgr.GetNumProfiles(), 1u);
    EXPECT_EQ(mMgr.mNextProfileId, 2u);
    EXPECT_EQ(mMgr.mNextProfileUseSeq, 2u);
    EXPECT_EQ(bob->mName, "Bob");
}

// Adding takes use-order 1 and the two lookups take 2 and 3. The failed lookup takes none, so the
// next number is 4.
TEST_F(ProfileMgrFile, GettingAPlayerTwiceStampsItTwice)
{
    mMgr.AddProfile("Ann");
    EXPECT_EQ(mMgr.GetProfile("ann")->mUseSeq, 2u);
    EXPECT_EQ(mMgr.GetProfile("ANN")->mUseSeq, 3u);
    EXPECT_EQ(mMgr.GetProfile("nobody"), nullptr);
    EXPECT_EQ(mMgr.mNextProfileUseSeq, 4u);
}

// Changes that were not saved are lost on the next lookup: level 9 gives way to the 7 in the file.
// Call SaveDetails before getting the same player again.
TEST_F(ProfileMgrFile, GetProfileReadsTheProgressFileAgain)
{
    PlayerProfile* ann = mMgr.AddProfile("Ann");
    ann->mLevel = 7;
    ASSERT_TRUE(ann->SaveDetails());
    ann->mLevel = 9;
    EXPECT_EQ(mMgr.GetProfile("Ann")->mLevel, 7);
}

// The list holds at most 200 players. Adding one more removes the player with the lowest
// use-order, and the first by name among equals, together with its progress and saved games.
TEST_F(ProfileMgrFile, The201stPlayerEvictsTheLeastRecentlyUsedWithItsFiles)
{
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < 200; ++i)
    {
        // Padding to three digits makes name order equal to number order, so P003 really precedes
        // P005.
        const std::string name = fmt::format("P{:03}", i);
        // P005 and P003 share the smallest use-order; P003 comes first by name.
        const uint32_t useSeq = i == 5 || i == 3 ? 1 : 10 + i;
        entries.push_back({name, useSeq, i + 1});
    }
    LoadList(ListBytes(entries));
    // Ids are i + 1, so these are the files of P003 (id 4), and user6.dat further down belongs to
    // P005, which must keep it.
    WriteBytes("userdata/user4.dat", {1});
    WriteBytes("userdata/game4_0.v4", {1});
    WriteBytes("userdata/game4_22.dat", {1});
    WriteBytes("userdata/user6.dat", {1});
    PlayerProfile* added = mMgr.AddProfile("Zoe");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->mName, "Zoe");
    EXPECT_EQ(mMgr.GetNumProfiles(), 200u);
    EXPECT_EQ(mMgr.Find("P003"), mMgr.End());
    EXPECT_NE(mMgr.Find("P005"), mMgr.End());
    EXPECT_FALSE(Exists("userdata/user4.dat"));
    EXPECT_FALSE(Exists("userdata/game4_0.v4"));
    EXPECT_FALSE(Exists("userdata/game4_22.dat"));
    EXPECT_TRUE(Exists("userdata/user6.dat"));
}

TEST_F(ProfileMgrFile, AddingToAListOf150DeletesNothing)
{
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < 150; ++i)
        entries.push_back({fmt::format("P{}", i), i + 1, i + 1});
    LoadList(ListBytes(entries));
    ASSERT_NE(mMgr.AddProfile("New"), nullptr);
    EXPECT_EQ(mMgr.GetNumProfiles(), 151u);
}

// A change of case alone matches the player's own entry, so it must not be refused as a taken
// name. The entry stays at its address and keeps id 1, so pointers to it remain valid.
TEST_F(ProfileMgrFile, RenamingOnlyTheCaseKeepsTheEntryIdAndFiles)
{
    PlayerProfile* current = mMgr.AddProfile("bob");
    current->SaveDetails();
    const PlayerProfile* entry = &mMgr.Find("bob")->second;
    ASSERT_TRUE(mMgr.RenameProfile("bob", "Bob", current));
    EXPECT_EQ(current, entry);
    EXPECT_EQ(current->mName, "Bob");
    EXPECT_EQ(current->mId, 1u);
    EXPECT_TRUE(Exists("userdata/user1.dat"));
    // Renaming writes the list itself, and use-order 2 shows that it also stamps the player.
    EXPECT_EQ(FileBytes("userdata/users.dat"), ListBytes({{"Bob", 2, 1}}));
}

// A truly new name gives the player a new entry, so a pointer to the old one would dangle. The
// rename therefore updates the caller's pointer, while id, level and progress file stay with the
// player.
TEST_F(ProfileMgrFile, RenamingTheCurrentPlayerPointsCurrentAtTheNewEntry)
{
    mMgr.AddProfile("Ann");
    PlayerProfile* current = mMgr.AddProfile("bob");
    current->mLevel = 14;
    ASSERT_TRUE(current->SaveDetails());
    // The old name is passed straight from the entry that the rename frees.
    ASSERT_TRUE(mMgr.RenameProfile(current->mName, "Carl", current));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, &mMgr.Find("carl")->second);
    EXPECT_EQ(current->mName, "Carl");
    EXPECT_EQ(current->mId, 2u);
    EXPECT_EQ(current->mLevel, 14);
    EXPECT_EQ(mMgr.Find("bob"), mMgr.End());
    EXPECT_EQ(FileBytes("userdata/users.dat"), ListBytes({{"Ann", 1, 1}, {"Carl", 3, 2}}));
    // The file has use-order 3 and memory has 4: the player is stamped once more after the list is
    // written, so the two differ until the next save.
    EXPECT_EQ(current->mUseSeq, 4u);
}

TEST_F(ProfileMgrFile, RenamingAnotherPlayerLeavesCurrentAlone)
{
    PlayerProfile* ann = mMgr.AddProfile("Ann");
    mMgr.AddProfile("bob");
    PlayerProfile* current = ann;
    ASSERT_TRUE(mMgr.RenameProfile("bob", "Dan", current));
    EXPECT_EQ(current, ann);
    EXPECT_EQ(mMgr.Find("dan")->second.mName, "Dan");
}

// Both refusals return false: a name that another player has in any case, and an old name that is
// not listed. For the second, a null current pointer is accepted.
TEST_F(ProfileMgrFile, RenamingToATakenNameIsRefused)
{
    mMgr.AddProfile("Ann");
    PlayerProfile* current = mMgr.AddProfile("bob");
    EXPECT_FALSE(mMgr.RenameProfile("bob", "ANN", current));
    EXPECT_EQ(current->mName, "bob");
    EXPECT_EQ(mMgr.GetNumProfiles(), 2u);
    PlayerProfile* none = nullptr;
    EXPECT_FALSE(mMgr.RenameProfile("nobody", "Eve", none));
}

TEST_F(ProfileMgrFile, DeleteProfileRemovesEntryAndFiles)
{
    PlayerProfile* ann = mMgr.AddProfile("Ann");
    ASSERT_TRUE(ann->SaveDetails());
    // A saved game of player 1, to show that deletion goes beyond the progress file.
    WriteBytes("userdata/game1_5.v4", {1});
    mMgr.DeleteProfile(mMgr.Find("ann"));
    EXPECT_EQ(mMgr.GetNumProfiles(), 0u);
    EXPECT_FALSE(Exists("userdata/user1.dat"));
    EXPECT_FALSE(Exists("userdata/game1_5.v4"));
}

TEST_F(ProfileMgrFile, ImpossibleWriteReturnsFalseWithOneLine)
{
    mMgr.AddProfile("Ann");
    // A plain file takes the place of the player folder, so the list cannot be written. The
    // failure must come back as false with exactly one log line that names the file.
    WriteBytes("userdata", {1});
    EXPECT_FALSE(mMgr.Save());
    EXPECT_EQ(LogLineCount(), 1u);
    EXPECT_TRUE(mLog.Contains("users.dat"));
}

TEST_F(ProfileMgrFile, UnreadableListsAreKeptAsideUnderNumberedNames)
{
    const std::vector<uint8_t> first = ListBytes({{"Ann", 1, 1}}, 15);
    // The right version with a count of 2 but no entries, so this list is refused for being cut
    // short, whereas the first is refused for its version 15.
    const std::vector<uint8_t> second = ByteBuilder().U32Le(14).U16Le(2).Bytes();
    LoadList(first);
    LoadList(second);
    EXPECT_EQ(FileBytes("userdata/users.dat.bad"), first);
    EXPECT_EQ(FileBytes("userdata/users.dat.bad2"), second);
    // The next save writes a fresh list beside them.
    mMgr.AddProfile("Bo");
    ASSERT_TRUE(mMgr.Save());
    EXPECT_EQ(FileBytes("userdata/users.dat.bad"), first);
    // Bo gets id 1 and use-order 1, so neither unreadable list has moved the counters.
    EXPECT_EQ(FileBytes("userdata/users.dat"), ListBytes({{"Bo", 1, 1}}));
}

// Having no list file is different from having an empty one: a file with count 0 clears the
// players, a missing file leaves them alone and logs nothing.
TEST_F(ProfileMgrFile, MissingListChangesNothing)
{
    mMgr.AddProfile("Ann");
    mMgr.Load();
    EXPECT_EQ(mMgr.GetNumProfiles(), 1u);
    EXPECT_EQ(LogLineCount(), 0u);
}

} // namespace
