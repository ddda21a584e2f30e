/*
 * Checks granting achievements, the message text for one, the test for owning every plant, and the
 * texts of the achievement table. The grant tests share a fixture whose application records
 * samples instead of playing them: a test points mProfile at a player, calls the application, then
 * reads the player's flags, the recorded samples and the captured log. No test here creates a
 * board, so a grant may set an earned flag but has to stay quiet. Profiles are saved and loaded by
 * id through the user data folder that the fixture sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/yarv_app.h"
#include "game/data/achievement_table.h"
#include "tests/game/app/sample_recording_app.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{

using TestSupport::SampleRecordingApp;

// Members are built in the order they are declared and the constructor body runs after them, so
// mFolders exists before gUserDataFolder is pointed at mFolder, and it is destroyed after mFolder.
class GrantAchievementTest : public testing::Test
{
protected:
    GrantAchievementTest() { gUserDataFolder = mFolder.Path(); }

    // Taking the array by reference keeps its length in the type, so std::begin and std::end work
    // and an array of another length does not compile. The vector copy lets one EXPECT_EQ compare
    // all flags.
    static std::vector<bool> Flags(const bool (&flags)[PlayerProfile::kNumAchievements])
    {
        return std::vector<bool>(std::begin(flags), std::end(flags));
    }

    TestSupport::ScopedAppFolders mFolders;
    TestSupport::TempFolder mFolder;
    TestSupport::LogCapture mLog;
    SampleRecordingApp mApp;
    PlayerProfile mPlayer;
};

TEST_F(GrantAchievementTest, WithoutAPlayerNothingHappens)
{
    mApp.mProfile = nullptr;
    mApp.GrantAchievement(ACHIEVEMENT_SUNNY_DAYS, true);
    mApp.GrantAchievement(ACHIEVEMENT_SUNNY_DAYS, false);
    EXPECT_TRUE(mApp.samples.empty());
    EXPECT_TRUE(mLog.Texts().empty());
}

struct GrantCase
{
    const char* name;
    int32_t id;
    bool show;
    bool earnedBefore;
    bool shownBefore;
    bool earnedAfter;
    bool shownAfter;
};

// Without a board no grant announces anything: the shown flag is left for the award screen.
const GrantCase kGrantCases[] = {
    {"silent grant earns, stays unannounced", ACHIEVEMENT_GROUNDED, false, false, false, true, false},
    {"shown grant without a board earns, stays unannounced", ACHIEVEMENT_SUNNY_DAYS, true, false, false, true, false},
    {"first id", ACHIEVEMENT_HOME_SECURITY, true, false, false, true, false},
    {"last id", ACHIEVEMENT_ZORAVIVU_MODE, true, false, false, true, false},
    {"already earned and unannounced stays so", ACHIEVEMENT_SUNNY_DAYS, true, true, false, true, false},
    {"already earned and announced stays so", ACHIEVEMENT_SPUDOW, true, true, true, true, true},
};

TEST_F(GrantAchievementTest, GrantSetsOnlyItsOwnEarnedFlag)
{
    for (const GrantCase& item : kGrantCases)
    {
        SCOPED_TRACE(item.name);
        PlayerProfile player;
        player.mAchievements[item.id] = item.earnedBefore;
        player.mAchievementsShown[item.id] = item.shownBefore;
        mApp.mProfile = &player;
        mApp.samples.clear();

        mApp.GrantAchievement(item.id, item.show);

        // All flags but the granted one are expected to be false, so a grant that touches a
        // neighbour fails. The vectors are sized by NUM_ACHIEVEMENTS and the profile's arrays by
        // kNumAchievements, so the comparison also fails if the two differ.
        std::vector<bool> earned(NUM_ACHIEVEMENTS, false);
        std::vector<bool> shown(NUM_ACHIEVEMENTS, false);
        earned[static_cast<size_t>(item.id)] = item.earnedAfter;
        shown[static_cast<size_t>(item.id)] = item.shownAfter;
        EXPECT_EQ(Flags(player.mAchievements), earned);
        EXPECT_EQ(Flags(player.mAchievementsShown), shown);
        EXPECT_TRUE(mApp.samples.empty());
    }
}

TEST_F(GrantAchievementTest, IdOutOfRangeIsLoggedAndChangesNothing)
{
    mApp.mProfile = &mPlayer;
    // Tries the id just below the first, the one just past the last, and one far beyond.
    for (int32_t id : {-1, int32_t{NUM_ACHIEVEMENTS}, 1000})
    {
        SCOPED_TRACE(id);
        // Clearing leaves only this id's line to compare. The log is read before
        // GetAchievementMessage runs, so nothing that call might log is counted.
        mLog.Clear();
        mApp.GrantAchievement(id, true);
        EXPECT_EQ(mLog.Texts(), std::vector<std::string>{"GrantAchievement: no achievement " + std::to_string(id)});
        EXPECT_EQ(mApp.GetAchievementMessage(id), "");
    }
    EXPECT_EQ(Flags(mPlayer.mAchievements), std::vector<bool>(NUM_ACHIEVEMENTS, false));
}

TEST_F(GrantAchievementTest, EarnedBeforeLoadingCountsAsAnnouncedAndIsNotGrantedAgain)
{
    // The id has to be set before saving and again before loading, as it ties the two profiles
    // together. The shown flag stays unset here, so finding it true afterwards shows that loading
    // set it.
    mPlayer.mId = 7;
    mPlayer.mAchievements[ACHIEVEMENT_SUNNY_DAYS] = true;
    ASSERT_TRUE(mPlayer.SaveDetails());

    PlayerProfile loaded;
    loaded.mId = 7;
    loaded.LoadDetails();
    ASSERT_TRUE(loaded.mAchievements[ACHIEVEMENT_SUNNY_DAYS]);
    EXPECT_TRUE(loaded.mAchievementsShown[ACHIEVEMENT_SUNNY_DAYS]);

    mApp.mProfile = &loaded;
    mApp.GrantAchievement(ACHIEVEMENT_SUNNY_DAYS, true);
    // A new grant on the same loaded profile stays unannounced, unlike the one that was earned
    // before loading.
    mApp.GrantAchievement(ACHIEVEMENT_SPUDOW, true);

    EXPECT_TRUE(loaded.mAchievementsShown[ACHIEVEMENT_SUNNY_DAYS]);
    EXPECT_TRUE(loaded.mAchievements[ACHIEVEMENT_SPUDOW]);
    EXPECT_FALSE(loaded.mAchievementsShown[ACHIEVEMENT_SPUDOW]);
    EXPECT_TRUE(mApp.samples.empty());
}

TEST_F(GrantAchievementTest, GrantDoesNotWriteTheProfile)
{
    mPlayer.mId = 8;
    mApp.mProfile = &mPlayer;
    mApp.GrantAchievement(ACHIEVEMENT_SUNNY_DAYS, true);

    // A second profile with the same id sees only what was saved, so the flag set in memory must
    // be missing here.
    PlayerProfile loaded;
    loaded.mId = 8;
    loaded.LoadDetails();
    EXPECT_FALSE(loaded.mAchievements[ACHIEVEMENT_SUNNY_DAYS]);
}

struct MessageCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    int32_t id;
    std::string expected;
};

// Neither the name nor the line is a format: "%" sequences other than the one "%s" stay as they are.
const MessageCase kMessageCases[] = {
    {"no entries", {}, ACHIEVEMENT_SUNNY_DAYS, "Sunny Days Achievement!"},
    {"name with an apostrophe", {}, ACHIEVEMENT_DONT_PEA_IN_THE_POOL, "Don't Pea in the Pool Achievement!"},
    {"translated name", {{"Sunny Days", "Sonnentage"}}, ACHIEVEMENT_SUNNY_DAYS, "Sonnentage Achievement!"},
    {"translated line", {{"%s Achievement!", "Erfolg: %s!"}}, ACHIEVEMENT_IMMORTAL, "Erfolg: Immortal!"},
    {"name full of conversions", {{"Sunny Days", "%n%s%x"}}, ACHIEVEMENT_SUNNY_DAYS, "%n%s%x Achievement!"},
    {"line with more conversions", {{"%s Achievement!", "%d%% %s %s %n"}}, ACHIEVEMENT_SPUDOW,
     "%d%% SPUDOW! %s %n"},
    {"line without a slot", {{"%s Achievement!", "Well done!"}}, ACHIEVEMENT_SPUDOW, "Well done!"},
    {"name that is a slot", {{"Immortal", "%s"}, {"%s Achievement!", "%s and %s"}}, ACHIEVEMENT_IMMORTAL,
     "%s and %s"},
};

// Only the first "%s" of the line is replaced, and the inserted name is not searched again: "%s
// and %s" with the name "%s" stays "%s and %s".
TEST_F(GrantAchievementTest, MessagePutsTheNameInAsItIs)
{
    for (const MessageCase& item : kMessageCases)
    {
        SCOPED_TRACE(item.name);
        // A new application for each case keeps one case's translations out of the next.
        SampleRecordingApp app;
        for (const auto& [key, text] : item.entries)
            app.SetString(key, text);
        EXPECT_EQ(app.GetAchievementMessage(item.id), item.expected);
    }
}

struct PlantsCase
{
    const char* name;
    int32_t level;
    int32_t finishedAdventure;
    int32_t upgradesBought; // store items 0 up to this one
    bool expected;
};

// All 49: the 40 the adventure gives and the 9 upgrades the store sells. The upgrades alone are not
// enough, nor is the finished adventure alone.
const PlantsCase kPlantsCases[] = {
    {"new player", 1, 0, 0, false},
    {"every upgrade early in the adventure", 10, 0, 9, false},
    {"adventure finished, no upgrade", 1, 1, 0, false},
    {"adventure finished, one upgrade short", 1, 1, 8, false},
    {"adventure finished, every upgrade", 1, 1, 9, true},
    {"past the last level, every upgrade", 51, 0, 9, true},
};

TEST_F(GrantAchievementTest, AllPlantsNeedsEverySeedTypeBelow49)
{
    mApp.mProfile = nullptr;
    EXPECT_FALSE(mApp.HasAllPlants());
    for (const PlantsCase& item : kPlantsCases)
    {
        SCOPED_TRACE(item.name);
        PlayerProfile player;
        player.mLevel = item.level;
        // FinishedAdventure() returns a reference, so this assignment changes the player.
        player.FinishedAdventure() = item.finishedAdventure;
        // With 8 upgrades the loop buys items 0 to 7 and leaves item 8 out, which is enough to
        // make the answer false.
        for (int32_t i = 0; i < item.upgradesBought; ++i)
            player.mPurchases[i] = 1;
        mApp.mProfile = &player;
        EXPECT_EQ(mApp.HasAllPlants(), item.expected);
    }
}

TEST(AchievementTable, TextsAreWholeAndDistinct)
{
    EXPECT_EQ(AchievementTable[ACHIEVEMENT_HOME_SECURITY].mName, "Home Ziro Security");
    EXPECT_EQ(AchievementTable[ACHIEVEMENT_SUNNY_DAYS].mName, "Sunny Days");
    EXPECT_EQ(AchievementTable[ACHIEVEMENT_ZORAVIVU_MODE].mDescription, "Enable Zoravivu Mode");
    for (size_t i = 0; i < AchievementTable.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(AchievementTable[i].mName.empty());
        EXPECT_FALSE(AchievementTable[i].mDescription.empty());
        // Comparing each name only with the earlier ones covers every pair once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(AchievementTable[i].mName, AchievementTable[j].mName);
    }
}

} // namespace
