/*
 * Runs the tree mode on generated animation files and checks how its height, stock of food, talk
 * and label change. Tree writes the profile first and only then makes the board, because the
 * challenge takes its starting height from the profile. From there a test calls the challenge's
 * methods directly, or ticks the whole board when a food item has to finish its animation. Height
 * is read back from the profile and the visible growth stage from the frame range of the tree's
 * animation, so the two are checked independently.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{

// Slot of the food in mPurchases. The stock is stored with 1000 added: 1003 is three portions and
// 1000 is none.
constexpr int32_t kTreeFood = 28;
// Clips 1 to 50 match the heights of the same number; clip 51 is the one played when a tree
// already above fifty grows.
constexpr int32_t kGrowClips = 51;

class TreeOfWisdomTest : public TestSupport::ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        // The tree: clip anim_grow<n> is frames 2n - 2 and 2n - 1, so the range played names the clip.
        std::string tree = "<fps>12</fps>";
        for (int clip = 1; clip <= kGrowClips; ++clip)
        {
            tree += "<track><name>anim_grow" + std::to_string(clip) + "</name>";
            // Integer division pairs the frames: for clip 3, frames 4 and 5 give 2 == 3 - 1 and
            // get 0, while the other hundred get -1. TreeClip depends on this pairing.
            for (int frame = 0; frame < 2 * kGrowClips; ++frame)
                tree += std::string("<t><f>") + (frame / 2 == clip - 1 ? "0" : "-1") + "</f></t>";
            tree += "</track>";
        }
        for (const char* part : {"bg", "tree", "grass", "leaf"})
        {
            tree += std::string("<track><name>") + part + "</name>";
            for (int frame = 0; frame < 2 * kGrowClips; ++frame)
                tree += "<t><f>0</f></t>";
            tree += "</track>";
        }
        ASSERT_TRUE(resources.Write(gReanimFileTable[119].mFileName, tree));
        std::string clouds = "<fps>12</fps>";
        for (int cloud = 1; cloud <= 6; ++cloud)
        {
            clouds += "<track><name>Cloud" + std::to_string(cloud) + "</name>";
            // The same pairing over twelve frames gives each of the six clouds two frames of its
            // own; Cloud3 has frames 4 and 5.
            for (int frame = 0; frame < 12; ++frame)
                clouds += std::string("<t><f>") + (frame / 2 == cloud - 1 ? "0" : "-1") + "</f></t>";
            clouds += "</track>";
        }
        ASSERT_TRUE(resources.Write(gReanimFileTable[120].mFileName, clouds));
        WriteReanim(ReanimType(121), {{"anim_idle"}});
    }

    Board& Tree(int32_t height, int32_t food = 1005)
    {
        profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] = height;
        profile->mPurchases[27] = 1;
        profile->mPurchases[kTreeFood] = food;
        Board& board = NewBoard(GAMEMODE_TREE_OF_WISDOM);
        BeginPlay();
        return board;
    }

    Challenge& Rules() { return *app.mBoard->mChallenge; }
    int32_t Height() const { return profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM]; }

    // The clip the tree plays: its first frame is the clip's number less one.
    int32_t TreeClip()
    {
        // A tree whose animation is gone gives -1, which matches no clip. Otherwise a start at
        // frame 12 gives 12 / 2 + 1 = 7.
        const Reanimation* tree = FindReanimationById(Rules().mReanimChallenge);
        return tree != nullptr ? tree->mFrameStart / 2 + 1 : -1;
    }

    // Updates until the state changes (a bound catches a hang).
    void RunStateOut()
    {
        Challenge& rules = Rules();
        const ChallengeState state = rules.mChallengeState;
        // Only the challenge is updated, not the board, and the loop stops on the very update that
        // changes the state. The new state's counter can therefore be compared with its exact
        // starting value.
        for (int i = 0; i < 5000 && rules.mChallengeState == state; ++i)
            rules.TreeOfWisdomUpdate();
    }

    int CountFood()
    {
        int count = 0;
        for (const GridItem& item : app.mBoard->mGridItems)
            count += !item.mDead && item.mType == GRIDITEM_ZEN_TOOL ? 1 : 0;
        return count;
    }
};

TEST_F(TreeOfWisdomTest, StartsIdleAtItsHeightWithSixClouds)
{
    struct Case
    {
        int32_t height;
        int32_t clip;
    };
    // The clip is held between 1 and 50: height 0 still shows the first clip and height 300 the
    // fiftieth.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{7, 7}, Case{50, 50}, Case{300, 50}})
    {
        SCOPED_TRACE(c.height);
        Tree(c.height);
        EXPECT_EQ(TreeClip(), c.clip);
        EXPECT_EQ(Rules().mChallengeState, CHALLENGESTATE_TREE_IDLE);
        EXPECT_GE(Rules().mChallengeStateCounter, 700);
        EXPECT_LE(Rules().mChallengeStateCounter, 1500);
        for (uint32_t id : Rules().mReanimClouds)
            EXPECT_NE(FindReanimationById(id), nullptr);
    }
}

TEST_F(TreeOfWisdomTest, FirstFootIsSilentAndTheSecondSpeaks)
{
    Tree(0);
    Rules().TreeOfWisdomGrow();
    EXPECT_EQ(Height(), 1);
    // Growing from 0 to 1 leaves the growing state out, so no growth talk follows; the next foot
    // enters it.
    EXPECT_EQ(Rules().mChallengeState, CHALLENGESTATE_NORMAL);
    Rules().TreeOfWisdomGrow();
    EXPECT_EQ(Rules().mChallengeState, CHALLENGESTATE_TREE_GROWING);
    EXPECT_EQ(Rules().mChallengeStateCounter, 120);
    RunStateOut();
    EXPECT_EQ(Rules().mChallengeState, CHALLENGESTATE_TREE_TALKING_GROWTH);
    EXPECT_EQ(Rules().mChallengeStateCounter, 1000);
    // Height is now 2, and the talk index is one less than the height.
    EXPECT_EQ(Rules().mTreeOfWisdomTalkIndex, 1);
}

TEST_F(TreeOfWisdomTest, GrowthTalkByHeight)
{
    // Up to fifty the index is the height less one, but not below 1. Above that, heights share an
    // index, and 1000 has one to itself, since 1001 already gives another.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1},     {4, 3},      {12, 11},     {50, 49},
                                                 {100, 800}, {500, 900}, {1000, 1000}, {1001, 1100}};
    for (const auto& [height, talk] : cases)
        EXPECT_EQ(TreeGrowthTalkIndex(height), talk) << height;
}

TEST_F(TreeOfWisdomTest, GrowthAboveFiftyPlaysTheLastClip)
{
    Tree(60);
    EXPECT_EQ(TreeClip(), 50);
    Rules().TreeOfWisdomGrow();
    // Clip 51 begins at frame 100, so 100 / 2 + 1 = 51.
    EXPECT_EQ(TreeClip(), 51);
}

TEST_F(TreeOfWisdomTest, HeightLabelFromFiftyAndItsPulse)
{
    // While growing, the label keeps the old height until the counter falls to 30: at 31 a tree of
    // 50 still reads 49. Outside that state the counter has no effect.
    EXPECT_EQ(TreeLabelHeight(CHALLENGESTATE_TREE_GROWING, 31, 50), 49);
    EXPECT_EQ(TreeLabelHeight(CHALLENGESTATE_TREE_GROWING, 30, 50), 50);
    EXPECT_EQ(TreeLabelHeight(CHALLENGESTATE_TREE_IDLE, 100, 50), 50);
    EXPECT_NEAR(TreeLabelScale(CHALLENGESTATE_TREE_GROWING, 37), 1.194f, 0.001f);
    EXPECT_FLOAT_EQ(TreeLabelScale(CHALLENGESTATE_TREE_GROWING, 55), 1.0f);
    EXPECT_FLOAT_EQ(TreeLabelScale(CHALLENGESTATE_TREE_GROWING, 20), 1.0f);
    EXPECT_FLOAT_EQ(TreeLabelScale(CHALLENGESTATE_TREE_IDLE, 37), 1.0f);
}

TEST_F(TreeOfWisdomTest, HundredFeetGrantsItsAchievementOnce)
{
    Tree(99);
    profile->mAchievements[18] = false;
    Rules().TreeOfWisdomGrow();
    EXPECT_TRUE(profile->mAchievements[18]);
    // The flag is cleared by hand so that growing to 101 would show a second grant; only reaching
    // 100 exactly sets it.
    profile->mAchievements[18] = false;
    Rules().TreeOfWisdomGrow();
    EXPECT_FALSE(profile->mAchievements[18]);
}

TEST_F(TreeOfWisdomTest, HeightStopsAtTheTopOfItsRange)
{
    Tree(INT32_MAX);
    Rules().TreeOfWisdomGrow();
    // One more foot would overflow a signed 32-bit height, so it must stay where it is.
    EXPECT_EQ(Height(), INT32_MAX);
}

TEST_F(TreeOfWisdomTest, FeedingTakesOneFoodAndTheFoodGrowsTheTree)
{
    Tree(5, 1003);
    ASSERT_TRUE(Rules().TreeOfWisdomCanFeed());
    Rules().TreeOfWisdomFeed();
    // The portion is paid for when the food appears, while the height waits for the food's
    // animation to end. Until then a second feeding is refused.
    EXPECT_EQ(profile->mPurchases[kTreeFood], 1002);
    EXPECT_EQ(CountFood(), 1);
    EXPECT_EQ(Rules().mChallengeState, CHALLENGESTATE_NORMAL);
    EXPECT_FALSE(Rules().TreeOfWisdomCanFeed());
    // The food's animation ends: one foot.
    for (int i = 0; i < 2000 && CountFood() > 0; ++i)
        Tick();
    EXPECT_EQ(CountFood(), 0);
    EXPECT_EQ(Height(), 6);
    EXPECT_EQ(Rules().mChallengeState, CHALLENGESTATE_TREE_GROWING);
    EXPECT_FALSE(Rules().TreeOfWisdomCanFeed());
}

TEST_F(TreeOfWisdomTest, FeedingRefusedWithoutStock)
{
    Tree(5, 1000);
    Rules().TreeOfWisdomFeed();
    EXPECT_EQ(profile->mPurchases[kTreeFood], 1000);
    EXPECT_EQ(CountFood(), 0);
    EXPECT_NE(std::find(app.samples.begin(), app.samples.end(), SOUND_BUZZER), app.samples.end());
}

TEST_F(TreeOfWisdomTest, LeavingWithFoodInFlightGrowsOneFoot)
{
    Tree(5, 1003);
    Rules().TreeOfWisdomFeed();
    ASSERT_EQ(CountFood(), 1);
    app.KillBoard();
    // Closing the board pays out the food in flight at once. The later deletion must not pay it
    // again, hence the second check.
    EXPECT_EQ(Height(), 6);
    app.ProcessSafeDeleteList();
    EXPECT_EQ(Height(), 6);
}

TEST_F(TreeOfWisdomTest, IdleTalkByHeight)
{
    for (int32_t height : {1, 3, 20, 60})
    {
        SCOPED_TRACE(height);
        Tree(height);
        for (int round = 0; round < 20; ++round)
        {
            Rules().mChallengeState = CHALLENGESTATE_TREE_IDLE;
            // A counter of 1 lets a single update end the idle state. Twenty rounds sample the
            // choice, since above height 1 several lines are allowed.
            Rules().mChallengeStateCounter = 1;
            Rules().TreeOfWisdomUpdate();
            const int32_t talk = Rules().mTreeOfWisdomTalkIndex;
            EXPECT_EQ(Rules().mChallengeState, CHALLENGESTATE_TREE_TALKING);
            if (height <= 1)
                EXPECT_EQ(talk, 600);
            else if (height < 5)
                EXPECT_TRUE((talk >= 201 && talk <= 204) || (talk >= 101 && talk <= 110)) << talk;
            else if (height < 12)
                EXPECT_TRUE(talk == 500 || (talk >= 101 && talk <= 110) || (talk >= 201 && talk <= 204)) << talk;
            else if (height < 50)
                EXPECT_TRUE(talk == 500 || (talk >= 101 && talk <= 110) || (talk >= 301 && talk <= 304)) << talk;
            else
                EXPECT_TRUE(talk == 500 || (talk >= 101 && talk <= 110) || (talk >= 401 && talk <= 404)) << talk;
        }
    }
}

TEST_F(TreeOfWisdomTest, CheatKeysSetHeightsAndFeed)
{
    Tree(5, 0);
    app.mCheatKeysEnabled = true;
    app.mBoard->KeyChar('3');
    EXPECT_EQ(Height(), 30);
    app.mBoard->KeyChar('f');
    // An empty stock does not stop the cheat: food is placed, and the stock ends at 1000, the
    // stored form of none.
    EXPECT_EQ(profile->mPurchases[kTreeFood], 1000);
    EXPECT_EQ(CountFood(), 1);
}

} // namespace
