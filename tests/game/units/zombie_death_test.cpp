#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
using TestSupport::ZombieFixture;

class ZombieDeathTest : public ZombieFixture
{
protected:
    // The plain zombie's body with each death clip on frames of its own (a tenth of the frames each,
    // in the order given) beside the tracks its set-up reads, so the clip played shows in the frames.
    void WriteDeathClips(const std::vector<std::string>& clips)
    {
        const std::vector<std::string> plain = {"_ground", "anim_walk", "anim_idle", "anim_tongue", "anim_head1",
                                                "anim_head2", "Zombie_outerarm_hand", "Zombie_outerarm_upper",
                                                "Zombie_outerarm_lower", "anim_innerarm1", "anim_eat",
                                                "Zombie_duckytube", "Zombie_whitewater"};
        std::string xml = "<fps>12</fps>";
        for (const std::string& track : plain)
        {
            xml += "<track><name>" + track + "</name>";
            for (int frame = 0; frame < kFrames; ++frame)
                xml += "<t><f>0</f></t>";
            xml += "</track>";
        }
        for (size_t clip = 0; clip < clips.size(); ++clip)
        {
            xml += "<track><name>" + clips[clip] + "</name>";
            for (int frame = 0; frame < kFrames; ++frame)
                xml += int(clip) * kClipFrames <= frame && frame < int(clip + 1) * kClipFrames ? "<t><f>0</f></t>"
                                                                                              : "<t><f>-1</f></t>";
            xml += "</track>";
        }
        ASSERT_TRUE(resources.Write(gReanimFileTable[gZombieDefs[ZOMBIE].mReanimType].mFileName, xml));
    }

    // Seeds the generator so that the next draw out of 100 is the given one.
    static void SeedNextHundred(uint32_t draw)
    {
        for (uint32_t seed = 1; seed < 100000; ++seed)
        {
            Tavo::MersenneTwister peek(seed);
            if (peek.NextRange(100) == draw)
            {
                SeedRandom(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed draws " << draw;
    }

    static constexpr int kClipFrames = 4;
};

// A zombie whose body has only "anim_death" falls at that clip's time (0.77), and asking which clip
// plays does not look for the clips it lacks (no log line on every update of its death).
TEST_F(ZombieDeathTest, TheFallComesAtThePlayedClipsTime)
{
    Board& board = NewAdventureBoard(12, 1);
    BeginPlay();
    AddZombie(board, ZOMBIE, 4);
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    zombie.mPosX = 500.0f;
    zombie.TakeDamage(1000, 0);
    ASSERT_EQ(zombie.mPhase, PHASE_DYING);
    const Reanimation* body = zombie.BodyReanim();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->CountVisibleFrames("anim_death"));
    app.sounds.clear();
    TestSupport::LogCapture log;
    int falls = 0;
    for (int i = 0; i < 300 && !zombie.mDead && body->mLoopCount == 0; ++i)
    {
        // The death step reads the body's last advance, made at the end of the update before.
        const float from = body->mLastFrameTime;
        const float to = body->mAnimTime;
        zombie.Update();
        const long fell = std::count(app.sounds.begin(), app.sounds.end(), SFX_ZOMBIE_FALLING_1);
        if (fell > falls)
        {
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            EXPECT_LE(from, 0.77f);
            EXPECT_GT(to, 0.77f);
            falls = int(fell);
        }
    }
    EXPECT_EQ(falls, 1);
    EXPECT_FALSE(log.Contains("Can't find track"));
}

// The death clip by the draw out of 100: a rare 99 plays the very long fall (at 14 frames a second)
// for a player past level 5 or through the adventure, when the zombie is not chilled and at most five
// zombies are active, else the second clip; up to 50 the first clip, above it the second. A zombie in
// the pool plays its water death whatever the draw. Clips the body lacks fall back to the first.
TEST_F(ZombieDeathTest, TheDeathClipFollowsTheDrawThePlayerAndThePool)
{
    struct Case
    {
        const char* mName;
        std::vector<std::string> mClips;
        uint32_t mDraw;
        int32_t mLevel;
        int32_t mFinished;
        bool mChilled;
        int mOthers;
        bool mInPool;
        const char* mPlayed;
    };
    const std::vector<std::string> all = {"anim_death", "anim_death2", "anim_superlongdeath", "anim_waterdeath"};
    const std::vector<std::string> plainOnly = {"anim_death"};
    const std::vector<std::string> noLong = {"anim_death", "anim_death2"};
    const Case cases[] = {
        {"99, the long fall", all, 99, 12, 1, false, 5, false, "anim_superlongdeath"},
        {"99, past level 5 on a first play", all, 99, 6, 0, false, 0, false, "anim_superlongdeath"},
        {"99, level 5 on a first play", all, 99, 5, 0, false, 0, false, "anim_death2"},
        {"99, chilled", all, 99, 12, 1, true, 0, false, "anim_death2"},
        {"99, six others active", all, 99, 12, 1, false, 6, false, "anim_death2"},
        {"99, no long fall", noLong, 99, 12, 1, false, 0, false, "anim_death2"},
        {"99, the first clip only", plainOnly, 99, 12, 1, false, 0, false, "anim_death"},
        {"50", all, 50, 12, 1, false, 0, false, "anim_death"},
        {"0", all, 0, 12, 1, false, 0, false, "anim_death"},
        {"51", all, 51, 12, 1, false, 0, false, "anim_death2"},
        {"51, the first clip only", plainOnly, 51, 12, 1, false, 0, false, "anim_death"},
        {"in the pool", all, 99, 12, 1, false, 0, true, "anim_waterdeath"},
        {"in the pool without a water death", noLong, 20, 12, 1, false, 0, true, "anim_death"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        WriteDeathClips(c.mClips);
        FreeReanimDefinitions();
        InitReanimDefinitions();
        Board& board = NewAdventureBoard(c.mLevel, c.mFinished);
        BeginPlay();
        for (int i = 0; i < c.mOthers; ++i)
            AddZombie(board, ZOMBIE, i % 5);
        Zombie& zombie = AddZombie(board, ZOMBIE, 2);
        PlaceAt(zombie, 500.0f);
        zombie.mChillCountdown = c.mChilled ? 300 : 0;
        zombie.mInPool = c.mInPool;
        SeedNextHundred(c.mDraw);
        zombie.PlayDeathAnim(0);
        ASSERT_EQ(zombie.mPhase, PHASE_DYING);
        const Reanimation* body = zombie.BodyReanim();
        ASSERT_NE(body, nullptr);
        const size_t clip = size_t(std::find(c.mClips.begin(), c.mClips.end(), c.mPlayed) - c.mClips.begin());
        ASSERT_LT(clip, c.mClips.size());
        EXPECT_EQ(body->mFrameStart, int32_t(clip) * kClipFrames);
        EXPECT_EQ(body->mFrameCount, kClipFrames);
        if (std::string(c.mPlayed) == "anim_superlongdeath")
        {
            EXPECT_EQ(body->mAnimRate, 14.0f);
        }
        // A chilled zombie's clips run slower still, so only a warm one's rate is the type's.
        else if (!c.mChilled)
        {
            EXPECT_GE(body->mAnimRate, 24.0f);
            EXPECT_LE(body->mAnimRate, 30.0f);
        }
        EXPECT_EQ(Group(zombie, "anim_tongue"), kRenderGroupHidden);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Once the death clip has played through, the body fades for 100 updates, in the pool for only 10.
TEST_F(ZombieDeathTest, ThePoolsFadeIsShorter)
{
    for (bool inPool : {false, true})
    {
        SCOPED_TRACE(inPool);
        Board& board = NewAdventureBoard(12, 1);
        BeginPlay();
        AddZombie(board, ZOMBIE, 4);
        Zombie& zombie = AddZombie(board, ZOMBIE, 2);
        PlaceAt(zombie, 500.0f);
        zombie.mInPool = inPool;
        zombie.PlayDeathAnim(0);
        ASSERT_EQ(zombie.mPhase, PHASE_DYING);
        Reanimation* body = zombie.BodyReanim();
        ASSERT_NE(body, nullptr);
        zombie.UpdateDeath();
        EXPECT_EQ(zombie.mRemoveCountdown, -1) << "the clip is still playing";
        body->mLoopCount = 1;
        zombie.UpdateDeath();
        EXPECT_EQ(zombie.mRemoveCountdown, inPool ? 10 : 100);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}
} // namespace
