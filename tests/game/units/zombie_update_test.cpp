#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/data/resource_globals.h"
#include "game/services/game_button.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{
using TestSupport::ZombieFixture;

class ZombieUpdateTest : public ZombieFixture
{
protected:
    static constexpr int kLoseMusic = 201;
    static constexpr int kMindControlled = 202;

    void SetUp() override
    {
        ZombieFixture::SetUp();
        SOUND_LOSEMUSIC = kLoseMusic;
        SOUND_MINDCONTROLLED = kMindControlled;
    }

    static void Run(Zombie& zombie, int updates)
    {
        for (int i = 0; i < updates && !zombie.mDead; ++i)
            zombie.Update();
    }
};

// The walk keeps the feet on the ground: a 40-frame clip whose ground track covers 47 pixels plays
// at 20 frames a second for speed 0.5, so one update moves 47/39 x 0.2 pixels, not the speed. A
// smaller zombie plays faster over the same ground; the cold halves both.
TEST_F(ZombieUpdateTest, WalkFollowsTheGroundTrackOfTheClip)
{
    struct Case
    {
        float scale;
        bool chilled;
        float rate;
        float step;
    };
    const float ground = kGroundDistance / float(kFrames - 1) * 0.01f;
    const Case cases[] = {
        {1.0f, false, 20.0f, ground * 20.0f},
        {0.5f, false, 40.0f, ground * 20.0f},
        {1.0f, true, 10.0f, ground * 10.0f},
        {0.5f, true, 20.0f, ground * 10.0f},
    };
    Board& board = PlayingBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " chilled " << c.chilled);
        Zombie& zombie = AddZombie(board, ZOMBIE, 2);
        PlaceAt(zombie, 700.0f);
        zombie.mSpeed = 0.5f;
        zombie.mScale = c.scale;
        zombie.mChillCountdown = c.chilled ? 10000 : 0;
        zombie.UpdateAnimSpeed();
        EXPECT_FLOAT_EQ(zombie.BodyReanim()->mAnimRate, c.rate);
        const float start = zombie.mPosX;
        Run(zombie, 50);
        EXPECT_NEAR((start - zombie.mPosX) / 50.0f, c.step, 0.0005f);
        EXPECT_EQ(zombie.mX, int32_t(zombie.mPosX));
        zombie.DieNoLoot();
    }
    EXPECT_NEAR(ground * 20.0f, 0.241f, 0.001f);
}

// Outside play a zombie stands still, countdowns and all, unless it is a street or display zombie.
TEST_F(ZombieUpdateTest, OnlyPlayMovesTheZombiesOfTheLevel)
{
    Board& board = PlayingBoard();
    app.mGameScene = SCENE_LEVEL_INTRO;
    Zombie& waiting = AddZombie(board, ZOMBIE, 2);
    Zombie& street = AddZombie(board, ZOMBIE, 2, kZombieFromWaveStreet);
    PlaceAt(waiting, 700.0f);
    waiting.mChillCountdown = 50;
    const int32_t flash = waiting.mHitFlashCountdown;
    Run(waiting, 20);
    EXPECT_EQ(waiting.mPosX, 700.0f);
    EXPECT_EQ(waiting.mChillCountdown, 50);
    EXPECT_EQ(waiting.mHitFlashCountdown, flash);
    EXPECT_EQ(waiting.mAge, 20);
    const float streetX = street.mPosX;
    const float streetTime = street.BodyReanim()->mAnimTime;
    Run(street, 20);
    EXPECT_EQ(street.mPosX, streetX);
    EXPECT_NE(street.BodyReanim()->mAnimTime, streetTime);

    app.mGameScene = SCENE_PLAYING;
    Run(waiting, 20);
    EXPECT_LT(waiting.mPosX, 700.0f);
    EXPECT_EQ(waiting.mChillCountdown, 30);
}

// Each kind reaches the house at its own line; the one that gets in ends the level.
TEST_F(ZombieUpdateTest, EachHouseLineLetsTheZombiesWin)
{
    struct Case
    {
        int32_t type;
        int32_t line;
    };
    const Case cases[] = {
        {ZOMBIE, -100},         {CONEHEAD_ZOMBIE, -100}, {POLE_VAULTING_ZOMBIE, -150},
        {FOOTBALL_ZOMBIE, -175}, {DANCING_ZOMBIE, -130},  {SNORKEL_ZOMBIE, -130},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Board& board = PlayingBoard();
        app.samples.clear();
        Zombie& zombie = AddZombie(board, c.type, 2);
        PlaceAt(zombie, float(c.line + 1));
        zombie.Update();
        EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
        PlaceAt(zombie, float(c.line));
        zombie.Update();
        EXPECT_EQ(app.mGameScene, SCENE_ZOMBIES_WON);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_LOST);
        EXPECT_EQ(app.samples, std::vector<int>{kLoseMusic});
        EXPECT_EQ(zombie.mFromWave, kZombieFromWaveHouse);
        EXPECT_TRUE(board.mMenuButton->mHidden);
        app.mBoardResult = BOARDRESULT_NONE;
    }
}

// The zombie that got in waits at the door while the house is shown, and walks in after 1.5 s.
TEST_F(ZombieUpdateTest, WinnerWalksInOnceTheHouseHasBeenShown)
{
    Board& board = PlayingBoard();
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    PlaceAt(zombie, -100.0f);
    zombie.Update();
    ASSERT_EQ(app.mGameScene, SCENE_ZOMBIES_WON);
    const float door = zombie.mPosX;
    board.mCutScene->mCutsceneTime = 1500;
    Run(zombie, 10);
    EXPECT_EQ(zombie.mPosX, door);
    board.mCutScene->mCutsceneTime = 1501;
    Run(zombie, 10);
    EXPECT_LT(zombie.mPosX, door);
    EXPECT_FALSE(zombie.mDead);
}

// A zombie whose body animation the pool refused still walks, by the old frame animation: it steps
// only on frames 0 to 2 and 6 to 8 and bites when the frame counter reaches 24.
TEST_F(ZombieUpdateTest, WithoutABodyAnimationTheZombieStepsOnItsFrames)
{
    Board& board = PlayingBoard();
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    zombie.BodyReanim()->Die();
    ASSERT_EQ(zombie.BodyReanim(), nullptr);
    PlaceAt(zombie, 700.0f);
    zombie.mSpeed = 0.5f;
    zombie.mAnimTicksPerFrame = 12;
    int steps = 0;
    for (int i = 0; i < 144; ++i)
    {
        SCOPED_TRACE(i);
        const int32_t frame = zombie.mAnimFrame;
        const float x = zombie.mPosX;
        zombie.Update();
        const bool stepFrame = frame <= 2 || (frame >= 6 && frame <= 8);
        EXPECT_FLOAT_EQ(x - zombie.mPosX, stepFrame ? 0.5f : 0.0f);
        steps += stepFrame ? 1 : 0;
    }
    EXPECT_EQ(steps, 72);

    Plant& plant = PutPlant(board, PEASHOOTER, 3, 2);
    PlaceAt(zombie, float(plant.mX - 20));
    app.sounds.clear();
    Run(zombie, 80);
    EXPECT_TRUE(zombie.mIsEating);
    EXPECT_LT(plant.mHealth, 300);
    EXPECT_NE(std::find(app.sounds.begin(), app.sounds.end(), 5), app.sounds.end());
}

// A zombie meeting a wall-nut that has a ladder on its cell takes to the ladder instead of biting.
TEST_F(ZombieUpdateTest, LadderOnAWallNutIsClimbedNotEaten)
{
    Board& board = PlayingBoard();
    Plant& nut = PutPlant(board, WALL_NUT, 5, 2, 4000);
    GridItem* ladder = board.mGridItems.Alloc();
    ladder->mType = GRIDITEM_LADDER;
    ladder->mColumn = 5;
    ladder->mRow = 2;
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    PlaceAt(zombie, float(nut.mX - 20));
    bool climbed = false;
    for (int i = 0; i < 400; ++i)
    {
        zombie.Update();
        climbed = climbed || zombie.mHeightState == HEIGHT_CLIMBING_LADDER;
    }
    EXPECT_TRUE(climbed);
    EXPECT_EQ(zombie.mLastLadderColumn, 5);
    EXPECT_EQ(nut.mHealth, 4000);
    EXPECT_LT(zombie.mPosX, float(nut.mX - 40));
    EXPECT_EQ(zombie.mAltitude, 0.0f);
}

// Lobbed shots aim where the body's centre will be: ahead by the speed, less in the cold, not at
// all while the zombie eats, and the other way for a zombie walking right.
TEST_F(ZombieUpdateTest, LeadPointFollowsSpeedAndDirection)
{
    Board& board = PlayingBoard();
    struct Case
    {
        const char* name;
        bool chilled;
        bool eating;
        bool hypnotised;
        float expected;
    };
    const Case cases[] = {
        {"walking", false, false, false, 557.0f - 30.0f},
        {"chilled", true, false, false, 557.0f - 12.0f},
        {"eating", false, true, false, 557.0f},
        {"hypnotised", false, false, true, 563.0f + 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zombie& zombie = AddZombie(board, ZOMBIE, 2);
        zombie.mX = 500;
        zombie.mSpeed = 0.3f;
        zombie.mChillCountdown = c.chilled ? 10 : 0;
        zombie.mIsEating = c.eating;
        zombie.mHypnotized = c.hypnotised;
        EXPECT_FLOAT_EQ(zombie.GetTargetLeadX(100.0f), c.expected);
    }
}

// In the levels where the player sends the zombies, one that walks off the left edge only leaves.
TEST_F(ZombieUpdateTest, ZombiesOfThePlayerLeaveAtTheHouse)
{
    NewBoard(GAMEMODE_I_ZOMBIE_1);
    BeginPlay();
    Zombie& zombie = AddZombie(*app.mBoard, ZOMBIE, 2);
    PlaceAt(zombie, -100.0f);
    zombie.Update();
    EXPECT_TRUE(zombie.mDead);
    EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
}

// A zombie that bites an awake hypno-shroom turns: it walks right at 0.17 and is gone past 850.
TEST_F(ZombieUpdateTest, HypnotisedZombieWalksRightAndLeavesPastTheEdge)
{
    Board& board = PlayingBoard();
    Plant& shroom = PutPlant(board, HYPNO_SHROOM, 6, 2);
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    PlaceAt(zombie, float(shroom.mX - 20));
    app.samples.clear();
    app.sounds.clear();
    zombie.Bite();
    EXPECT_TRUE(zombie.mHypnotized);
    EXPECT_FLOAT_EQ(zombie.mSpeed, 0.17f);
    EXPECT_EQ(zombie.mAnimTicksPerFrame, 18);
    EXPECT_TRUE(shroom.mDead);
    EXPECT_EQ(app.samples, std::vector<int>{kMindControlled});
    EXPECT_EQ(app.sounds.back(), 68);
    EXPECT_TRUE(zombie.IsWalkingBackwards());

    float last = zombie.mPosX;
    int updates = 0;
    while (!zombie.mDead && updates < 5000)
    {
        ASSERT_LE(zombie.mPosX, 850.0f);
        zombie.Update();
        ++updates;
        ASSERT_GE(zombie.mPosX, last);
        last = zombie.mPosX;
    }
    EXPECT_TRUE(zombie.mDead);
    EXPECT_GT(zombie.mPosX, 850.0f);
    EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
}

// While the pool is held still, a zombie that reaches the water is frozen at the edge for the
// hold instead of going in.
TEST_F(ZombieUpdateTest, PoolHoldFreezesAZombieAtTheEdge)
{
    for (int32_t hold : {0, 300})
    {
        SCOPED_TRACE(hold);
        Board& board = PlayingBoard(25);
        ASSERT_EQ(board.mRowTypes[2], ROW_POOL);
        board.mPoolSparkleHold = hold;
        Zombie& zombie = AddZombie(board, ZOMBIE, 2);
        PlaceAt(zombie, 760.0f);
        int updates = 0;
        while (!zombie.mInPool && zombie.mIceTrapCountdown == 0 && updates++ < 3000)
            zombie.Update();
        if (hold == 0)
        {
            EXPECT_TRUE(zombie.mInPool);
            EXPECT_EQ(zombie.mHeightState, HEIGHT_INTO_POOL);
            Run(zombie, 60);
            // Down to 40 pixels at full size; the level's small zombies sink half as deep.
            EXPECT_EQ(zombie.mAltitude, std::trunc(-40.0f * zombie.mScale));
            EXPECT_EQ(zombie.mHeightState, HEIGHT_NORMAL);
            continue;
        }
        EXPECT_FALSE(zombie.mInPool);
        EXPECT_EQ(zombie.mIceTrapCountdown, hold);
        EXPECT_EQ(zombie.BodyReanim()->mAnimRate, 0.0f);
        const float edge = zombie.mPosX;
        Run(zombie, hold - 1);
        EXPECT_EQ(zombie.mPosX, edge);
        EXPECT_FALSE(zombie.mInPool);
        EXPECT_EQ(zombie.mAltitude, 0.0f);
    }
}

// The hit flash and the groan countdown fall for ever while nothing resets them; they stop far
// below every value read, so a zombie that lives very long cannot wrap them round.
TEST_F(ZombieUpdateTest, FallingCountdownsStopAtTheirFloor)
{
    Board& board = PlayingBoard();
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    PlaceAt(zombie, 700.0f);
    zombie.mHitFlashCountdown = -99999;
    zombie.mGroanCountdown = -99999;
    Run(zombie, 3);
    EXPECT_EQ(zombie.mHitFlashCountdown, -100000);
    EXPECT_EQ(zombie.mGroanCountdown, -100000);
}

// A zombie groans when its countdown runs out and it is the one drawn among the live zombies; one
// that cannot groan then keeps its countdown falling and never tries again.
TEST_F(ZombieUpdateTest, GroanComesWhenTheCountdownEndsAndTheZombieIsDrawn)
{
    Board& board = PlayingBoard();
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    PlaceAt(zombie, 700.0f);
    zombie.mGroanCountdown = 2;
    app.sounds.clear();
    Run(zombie, 2);
    // Alone on the board it is always drawn.
    EXPECT_EQ(app.sounds, std::vector<int32_t>{11});
    EXPECT_EQ(app.pitches, std::vector<float>{0.0f});
    EXPECT_GE(zombie.mGroanCountdown, 500);
    EXPECT_LT(zombie.mGroanCountdown, 1500);

    zombie.mGroanCountdown = 1;
    zombie.mHasHead = false;
    app.sounds.clear();
    Run(zombie, 5);
    EXPECT_TRUE(app.sounds.empty());
    EXPECT_EQ(zombie.mGroanCountdown, -4);
}

// Two runs of a level whose waves walk in give the same board, in every build.
TEST_F(ZombieUpdateTest, WalkingWavesGiveTheRecordedHashTwice)
{
    constexpr uint64_t kRecorded = 0x0a3345b0d665579full;
    const auto run = [this]
    {
        app.KillBoard();
        app.ProcessSafeDeleteList();
        app.mBoardResult = BOARDRESULT_NONE;
        // A fresh effect system: the animation ids the records keep count in the hash.
        app.mEffectSystem->FreeAll();
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        SeedRandom(kSeed);
        Board& board = NewAdventureBoard(6, 1);
        BeginPlay();
        board.StartLevel();
        Tick(4000);
        float leftmost = 1000.0f;
        for (const Zombie& zombie : board.mZombies)
            leftmost = std::min(leftmost, zombie.mPosX);
        EXPECT_GE(board.mCurrentWave, 1);
        EXPECT_LT(leftmost, 600.0f);
        EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
        return StateHash();
    };
    const uint64_t first = run();
    EXPECT_EQ(run(), first);
    EXPECT_EQ(first, kRecorded) << std::hex << first;
}

} // namespace
