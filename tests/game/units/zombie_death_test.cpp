#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "effects/core/reanimation.h"
#include "game/app/sound_effects.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
using TestSupport::ZombieFixture;

class ZombieDeathTest : public ZombieFixture
{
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
} // namespace
