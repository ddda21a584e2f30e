#include <gtest/gtest.h>

#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/ziro_mower.h"
#include "game/data/resource_globals.h"
#include "tests/support/board_anim_fixture.h"

namespace
{
using TestSupport::BoardAnimFixture;

class ZiroMowerTest : public BoardAnimFixture
{
protected:
    // A mower already READY in a day row.
    ZiroMower& ReadyMower(Board& board, int32_t row)
    {
        ZiroMower& mower = AddMower(board, row);
        mower.mPosX = -21.0f;
        return mower;
    }
};

TEST_F(ZiroMowerTest, Init_PicksTheKindByBackdropRowAndPurchase)
{
    struct Case
    {
        BackgroundType background;
        RowType rowType;
        bool cleanersBought;
        int32_t kind;
        int32_t reanimType;
        const char* clip;
        float scale;
    };
    const Case cases[] = {
        {BACKGROUND_DAY, ROW_GRASS, true, MOWER_ZIRO, 8, "anim_normal", 0.85f},
        {BACKGROUND_POOL, ROW_POOL, false, MOWER_ZIRO, 8, "anim_normal", 0.85f},
        {BACKGROUND_POOL, ROW_POOL, true, MOWER_POOL, 90, "anim_land", 0.8f},
        {BACKGROUND_POOL, ROW_GRASS, true, MOWER_ZIRO, 8, "anim_normal", 0.85f},
        {BACKGROUND_ROOF, ROW_GRASS, false, MOWER_ROOF, 91, "whole range", 0.85f},
        {BACKGROUND_NIGHT_ROOF, ROW_POOL, true, MOWER_ROOF, 91, "whole range", 0.85f},
    };
    Board& board = PlayAdventure(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "background " << c.background << " row type " << c.rowType << " bought "
                                        << c.cleanersBought);
        board.mBackground = c.background;
        board.mRowTypes[2] = c.rowType;
        profile->mPurchases[22] = c.cleanersBought ? 1 : 0;
        ZiroMower& mower = AddMower(board, 2);
        EXPECT_EQ(mower.mKind, c.kind);
        EXPECT_EQ(mower.mPosX, -160.0f);
        EXPECT_EQ(mower.mPosY, board.RowYAtPixelX(-120.0f, 2) + 23.0f);
        EXPECT_EQ(mower.mRenderOrder, 326000);
        EXPECT_EQ(mower.mState, MOWER_READY);
        EXPECT_TRUE(mower.mVisible);
        EXPECT_FALSE(mower.mDead);
        EXPECT_EQ(mower.mPortalColumn, -1);
        EXPECT_EQ(mower.mPoolState, MOWER_POOL_LAND);
        EXPECT_EQ(mower.mBoard, &board);
        Reanimation* reanim = mower.GetReanimation();
        ASSERT_NE(reanim, nullptr);
        EXPECT_EQ(reanim->mReanimationType, c.reanimType);
        EXPECT_EQ(PlayingClip(*reanim), c.clip);
        EXPECT_EQ(reanim->mAnimRate, 0.0f);
        EXPECT_EQ(reanim->mLoopType, LOOP_REPEAT);
        EXPECT_TRUE(reanim->mManualUpdate);
        EXPECT_EQ(reanim->mOverlayMatrix.m[0][0], c.scale);
        EXPECT_EQ(reanim->mOverlayMatrix.m[1][1], c.scale);
        EXPECT_EQ(reanim->mOverlayMatrix.m[1][2], 18.0f);
        EXPECT_EQ(reanim->mRenderOrder, 326000);
        mower.Die();
    }
}

TEST_F(ZiroMowerTest, Init_TrickModePlaysTheTrickedClipOnZiroMowersOnly)
{
    Board& board = PlayAdventure(1);
    board.mHiddenModes[kHiddenModeTrickMowers] = true;
    ZiroMower& mower = AddMower(board, 0);
    ASSERT_NE(mower.GetReanimation(), nullptr);
    EXPECT_EQ(PlayingClip(*mower.GetReanimation()), "anim_tricked");

    board.mBackground = BACKGROUND_ROOF;
    ZiroMower& roof = AddMower(board, 1);
    ASSERT_NE(roof.GetReanimation(), nullptr);
    EXPECT_EQ(PlayingClip(*roof.GetReanimation()), "whole range");
}

TEST_F(ZiroMowerTest, Init_PoolCleanerKeepsTracksShownUntilTheyHide)
{
    Board& board = PlayAdventure(1);
    board.mRowTypes[3] = ROW_POOL;
    profile->mPurchases[22] = 1;
    ZiroMower& mower = AddMower(board, 3);
    Reanimation* reanim = mower.GetReanimation();
    ASSERT_NE(reanim, nullptr);
    ASSERT_GT(reanim->TrackCount(), 0);
    for (int32_t track = 0; track < reanim->TrackCount(); ++track)
        EXPECT_FALSE(reanim->mTrackInstances[track].mTruncateDisappearingFrames) << track;
}

TEST_F(ZiroMowerTest, Init_WithoutRoomForItsAnimationStillMakesAWorkingMower)
{
    Board& board = PlayAdventure(1);
    auto& pool = *app.mEffectSystem->mReanimationHolder;
    while (pool.Alloc() != nullptr)
    {
    }
    ZiroMower& mower = AddMower(board, 1);
    EXPECT_EQ(mower.mAnimationId, 0u);
    EXPECT_EQ(mower.GetReanimation(), nullptr);
    EXPECT_FALSE(mower.mDead);
    EXPECT_EQ(mower.mKind, MOWER_ZIRO);
}

// A mower made while the board gives respawns rolls in over 100 updates along a doubled
// smoothstep and ends exactly at x -21, where it waits.
TEST_F(ZiroMowerTest, RollIn_ReachesMinus21OnItsHundredthUpdate)
{
    Board& board = PlayAdventure(1);
    board.mMowerRespawn = 1;
    ZiroMower& first = AddMower(board, 2);
    first.Die();
    EXPECT_EQ(board.mMowerRespawn, 0);
    ZiroMower* rolling = nullptr;
    for (ZiroMower& mower : board.mZiroMowers)
        if (!mower.mDead)
            rolling = &mower;
    ASSERT_NE(rolling, nullptr);
    EXPECT_EQ(rolling->mState, MOWER_ROLLING_IN);
    EXPECT_EQ(rolling->mRow, 2);
    // A zombie right on its path cannot set it off while it rolls in.
    Zombie& zombie = PlaceZombie(board, ZOMBIE, 2, -100);
    float previous = rolling->mPosX;
    for (int update = 1; update < 100; ++update)
    {
        rolling->Update();
        ASSERT_GT(rolling->mPosX, previous) << update;
        ASSERT_LT(rolling->mPosX, -21.0f) << update;
        previous = rolling->mPosX;
    }
    EXPECT_NEAR(rolling->mPosX, -21.0f, 0.01f);
    EXPECT_EQ(rolling->mState, MOWER_ROLLING_IN);
    rolling->Update();
    EXPECT_EQ(rolling->mPosX, -21.0f);
    EXPECT_EQ(rolling->mState, MOWER_READY);
    EXPECT_FALSE(zombie.mDead);
}

TEST_F(ZiroMowerTest, Trigger_OnlyAZombieThatReachesItWithItsHead)
{
    struct Case
    {
        const char* name;
        int32_t type;
        int32_t hitLeft;
        bool hasHead;
        bool hypnotized;
        int32_t row;
        bool triggers;
    };
    // The mower spans x -21 to 29.
    const Case cases[] = {
        {"touching", ZOMBIE, 28, true, false, 1, true},
        {"edge to edge", ZOMBIE, 29, true, false, 1, false},
        {"headless", ZOMBIE, 0, false, false, 1, false},
        {"hypnotised", ZOMBIE, 0, true, true, 1, false},
        {"other row", ZOMBIE, 0, true, false, 2, false},
        {"balloon by 21", BALLOON_ZOMBIE, 8, true, false, 1, true},
        {"balloon by 20", BALLOON_ZOMBIE, 9, true, false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayAdventure(5, 1);
        ZiroMower& mower = ReadyMower(board, 1);
        Zombie& zombie = PlaceZombie(board, c.type, c.row, c.hitLeft);
        zombie.mHasHead = c.hasHead;
        zombie.mHypnotized = c.hypnotized;
        board.mCurrentWave = 4;
        app.sounds.clear();
        mower.Update();
        EXPECT_EQ(mower.mState, c.triggers ? MOWER_TRIGGERED : MOWER_READY);
        // A walker is carried off by its mowed animation; a flying balloon goes up in a puff at once.
        EXPECT_EQ(zombie.mPhase == PHASE_MOWED || zombie.mDead, c.triggers);
        EXPECT_EQ(board.mMowersTriggered, c.triggers ? 1 : 0);
        EXPECT_EQ(board.mMowerWave[1], c.triggers ? 4 : -100);
        if (c.triggers)
        {
            EXPECT_EQ(app.sounds, (std::vector<int32_t>{2, 1}));
            ASSERT_NE(mower.GetReanimation(), nullptr);
            EXPECT_EQ(mower.GetReanimation()->mAnimRate, 70.0f);
        }
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// A zombie a tangle kelp holds, or has dragged under, is the kelp's: the mower passes over it. A
// kelp that holds another zombie does not shield this one.
TEST_F(ZiroMowerTest, Trigger_PassesOverAZombieHeldByATangleKelp)
{
    enum class Kelp
    {
        None,
        HoldsIt,
        HoldsAnother,
        DraggedUnder,
    };
    struct Case
    {
        const char* name;
        Kelp kelp;
        bool triggers;
    };
    const Case cases[] = {
        {"free", Kelp::None, true},
        {"held by a kelp", Kelp::HoldsIt, false},
        {"kelp holds another", Kelp::HoldsAnother, true},
        {"dragged under", Kelp::DraggedUnder, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayAdventure(5, 1);
        ZiroMower& mower = ReadyMower(board, 1);
        Zombie& zombie = PlaceZombie(board, ZOMBIE, 1, 0);
        Zombie& other = PlaceZombie(board, ZOMBIE, 3, 400);
        if (c.kelp == Kelp::HoldsIt || c.kelp == Kelp::HoldsAnother)
        {
            Plant* kelp = board.NewPlant(6, 1, TANGLE_KELP, SEED_NONE);
            ASSERT_NE(kelp, nullptr);
            kelp->mTargetZombieId = board.mZombies.IdOf(c.kelp == Kelp::HoldsIt ? &zombie : &other);
        }
        if (c.kelp == Kelp::DraggedUnder)
            zombie.mHeightState = HEIGHT_DRAGGED_UNDER;
        mower.Update();
        EXPECT_EQ(mower.mState, c.triggers ? MOWER_TRIGGERED : MOWER_READY);
        EXPECT_EQ(zombie.mPhase == PHASE_MOWED || zombie.mDead, c.triggers);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// A bungee zombie does not set a waiting mower off, but a driving one takes it while it hangs or
// grabs.
TEST_F(ZiroMowerTest, Trigger_BungeeOnlyMowedByADrivingMowerWhileItHangs)
{
    Board& board = PlayAdventure(5, 1);
    ZiroMower& mower = ReadyMower(board, 1);
    Zombie& bungee = PlaceZombie(board, BUNGEE_ZOMBIE, 1, 0);
    // The bungee's set-up chose a cell of its own: it hangs over the mower's row.
    bungee.mRow = 1;
    bungee.mPhase = PHASE_BUNGEE_HANGING;
    mower.Update();
    EXPECT_EQ(mower.mState, MOWER_READY);
    EXPECT_FALSE(bungee.mDead);

    mower.mState = MOWER_TRIGGERED;
    bungee.mPhase = PHASE_BUNGEE_RISING;
    mower.mPosX = -21.0f;
    mower.Update();
    EXPECT_FALSE(bungee.mDead);
    bungee.mPhase = PHASE_BUNGEE_GRABBING;
    mower.Update();
    EXPECT_TRUE(bungee.mDead);
}

// The first zombie slows the mower to about a pixel per update; every later one to its slowest
// again, with full speed back after 50 updates.
TEST_F(ZiroMowerTest, Ease_SlowsAfterEachZombieAndRecovers)
{
    Board& board = PlayAdventure(5, 1);
    ZiroMower& mower = ReadyMower(board, 1);
    PlaceZombie(board, ZOMBIE, 1, 0);
    float before = mower.mPosX;
    mower.Update();
    EXPECT_NEAR(mower.mPosX - before, 1.003728f, 1e-4f);

    // Let it reach full speed, then meet a second zombie just ahead.
    for (int i = 0; i < 30; ++i)
        mower.Update();
    before = mower.mPosX;
    mower.Update();
    EXPECT_NEAR(mower.mPosX - before, 3.33f, 1e-4f);
    PlaceZombie(board, ZOMBIE, 1, int32_t(mower.mPosX) + 49);
    std::vector<float> steps;
    for (int i = 0; i < 51; ++i)
    {
        before = mower.mPosX;
        mower.Update();
        steps.push_back(mower.mPosX - before);
    }
    EXPECT_NEAR(steps[0], 3.147f, 1e-3f);
    EXPECT_NEAR(steps[24], 1.0f, 1e-4f);
    EXPECT_NEAR(steps[49], 3.33f, 1e-4f);
    EXPECT_NEAR(steps[50], 3.33f, 1e-4f);
    EXPECT_LT(steps[10], steps[0]);
    EXPECT_GT(steps[40], steps[24]);
}

TEST_F(ZiroMowerTest, Ease_RatioIsTakenInFloats)
{
    const struct
    {
        int32_t countdown;
        float speed;
    } cases[] = {{0, 3.33f}, {1, 3.33f}, {25, 1.003728f}, {26, 1.0f}, {50, 3.147328f}, {51, 3.33f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.countdown);
        EXPECT_NEAR(ZiroMowerSpeedAfterHit(3.33f, c.countdown), c.speed, 1e-5f);
    }
    EXPECT_NEAR(ZiroMowerSpeedAfterHit(2.5f, 26), 1.0f, 1e-5f);
}

// A ziro mower in a water row (no pool cleaner bought) sinks once past x 50 with its engine
// stopped; it never reaches the right edge.
TEST_F(ZiroMowerTest, ZiroMowerSinksInAPoolRowPastFifty)
{
    Board& board = PlayAdventure(21, 1);
    ASSERT_EQ(board.mRowTypes[2], ROW_POOL);
    ZiroMower& mower = ReadyMower(board, 2);
    ASSERT_EQ(mower.mKind, MOWER_ZIRO);
    mower.mState = MOWER_TRIGGERED;
    app.samples.clear();
    while (!mower.mDead && mower.mPosX <= 50.0f)
        mower.Update();
    ASSERT_TRUE(mower.mDead);
    EXPECT_GT(mower.mPosX, 50.0f);
    EXPECT_LT(mower.mPosX, 50.0f + 3.34f);
    EXPECT_EQ(app.samples, (std::vector<int>{int(SOUND_ZOMBIE_ENTERING_WATER)}));
    EXPECT_EQ(app.stoppedSounds, (std::vector<int32_t>{2}));
    EXPECT_EQ(CountReanimations(32), 1);
}

// The pool cleaner dives 2 pixels an update for 14 updates once past x 26, swims, and surfaces the
// same way after 660; a swallow in the water plays its clip and then swims on.
TEST_F(ZiroMowerTest, PoolCleanerDivesSwimsAndSurfaces)
{
    Board& board = PlayAdventure(21, 1);
    profile->mPurchases[22] = 1;
    ZiroMower& mower = ReadyMower(board, 2);
    ASSERT_EQ(mower.mKind, MOWER_POOL);
    mower.mState = MOWER_TRIGGERED;
    while (mower.mPosX <= 26.0f)
        mower.Update();
    EXPECT_EQ(mower.mPoolState, MOWER_POOL_DIVING);
    EXPECT_EQ(mower.mAltitude, 0.0f);
    EXPECT_EQ(app.sounds.back(), 19);
    for (int i = 1; i <= 13; ++i)
    {
        mower.Update();
        EXPECT_EQ(mower.mAltitude, -2.0f * float(i));
        EXPECT_EQ(mower.mPoolState, MOWER_POOL_DIVING);
    }
    mower.Update();
    EXPECT_EQ(mower.mPoolState, MOWER_POOL_WATER);
    ASSERT_NE(mower.GetReanimation(), nullptr);
    EXPECT_EQ(PlayingClip(*mower.GetReanimation()), "anim_water");

    Zombie& swimmer = PlaceZombie(board, ZOMBIE, 2, int32_t(mower.mPosX) + 40);
    mower.Update();
    EXPECT_TRUE(swimmer.mDead);
    EXPECT_EQ(PlayingClip(*mower.GetReanimation()), "anim_suck");
    EXPECT_EQ(mower.GetReanimation()->mLoopType, LOOP_ONCE_THEN_HOLD);
    for (int i = 0; i < 20 && PlayingClip(*mower.GetReanimation()) == "anim_suck"; ++i)
        mower.Update();
    EXPECT_EQ(PlayingClip(*mower.GetReanimation()), "anim_water");
    EXPECT_EQ(mower.GetReanimation()->mLoopType, LOOP_REPEAT);

    while (mower.mPosX < 660.0f)
        mower.Update();
    EXPECT_EQ(mower.mPoolState, MOWER_POOL_SURFACING);
    EXPECT_EQ(mower.mAltitude, -28.0f);
    EXPECT_EQ(app.sounds.back(), 52);
    EXPECT_EQ(PlayingClip(*mower.GetReanimation()), "anim_land");
    for (int i = 0; i < 14; ++i)
        mower.Update();
    EXPECT_EQ(mower.mPoolState, MOWER_POOL_LAND);
    EXPECT_EQ(mower.mAltitude, 0.0f);
    while (!mower.mDead)
        mower.Update();
    EXPECT_GT(mower.mPosX, 800.0f);
}

TEST_F(ZiroMowerTest, SquishedMowerIsRemovedAfter500Updates)
{
    Board& board = PlayAdventure(5, 1);
    ZiroMower& mower = ReadyMower(board, 0);
    mower.mState = MOWER_SQUISHED;
    mower.mSquishCountdown = 500;
    PlaceZombie(board, ZOMBIE, 0, 0);
    for (int i = 0; i < 499; ++i)
        mower.Update();
    EXPECT_FALSE(mower.mDead);
    EXPECT_EQ(mower.mPosX, -21.0f);
    mower.Update();
    EXPECT_TRUE(mower.mDead);
}

// A replacement is made only while respawns are left and the level goes on; one the pool refuses
// is not made and leaves the respawn for later.
TEST_F(ZiroMowerTest, Die_ReplacesOnlyWhileTheLevelGoesOnAndThePoolHasRoom)
{
    Board& board = PlayAdventure(5, 1);
    struct Case
    {
        const char* name;
        bool stageCleared;
        int32_t nextStage;
        int32_t levelEnd;
        bool made;
    };
    for (const Case& c : {Case{"playing", false, 0, -1, true}, Case{"cleared", true, 0, -1, false},
                          Case{"next stage", false, 5, -1, false}, Case{"level end", false, 0, 300, false}})
    {
        SCOPED_TRACE(c.name);
        board.mZiroMowers.FreeAll();
        board.mMowerRespawn = 2;
        board.mStageCleared = c.stageCleared;
        board.mNextStageCountdown = c.nextStage;
        board.mLevelEndCountdown = c.levelEnd;
        AddMower(board, 3).Die();
        EXPECT_EQ(board.mZiroMowers.LiveCount(), c.made ? 2u : 1u);
        EXPECT_EQ(board.mMowerRespawn, c.made ? 1 : 2);
    }
    board.mStageCleared = false;
    board.mNextStageCountdown = 0;
    board.mLevelEndCountdown = -1;
    board.mZiroMowers.FreeAll();
    while (board.mZiroMowers.Alloc() != nullptr)
    {
    }
    ZiroMower* last = board.mZiroMowers.RecordAt(0);
    last->Init(3);
    last->Die();
    EXPECT_EQ(board.mMowerRespawn, 2);
    EXPECT_EQ(board.mZiroMowers.LiveCount(), Board::kZiroMowerCapacity);
}

// The board drives its mowers in play: a zombie at the mower sets it off during a game update.
TEST_F(ZiroMowerTest, BoardUpdatesItsMowersInPlay)
{
    Board& board = PlayAdventure(5, 1);
    ZiroMower& mower = ReadyMower(board, 4);
    PlaceZombie(board, ZOMBIE, 4, 0);
    Tick();
    EXPECT_EQ(mower.mState, MOWER_TRIGGERED);
    const float x = mower.mPosX;
    Tick();
    EXPECT_GT(mower.mPosX, x);
}

// At the end of a won replay the idle mowers turn into gold one by one, bottom row first, 40
// updates apart from 200 on, each sounding higher.
TEST_F(ZiroMowerTest, LevelEnd_IdleMowersBecomeCoinsBottomRowFirst)
{
    Board& board = PlayAdventure(5, 1);
    // Only the test's own mowers stand at the house, not those the intro placed.
    board.mZiroMowers.FreeAll();
    ZiroMower& top = ReadyMower(board, 0);
    ZiroMower& middle = ReadyMower(board, 1);
    ZiroMower& bottom = ReadyMower(board, 4);
    ZiroMower& driving = ReadyMower(board, 3);
    driving.mState = MOWER_TRIGGERED;
    board.BeginLevelEnd();
    Tick(199);
    EXPECT_TRUE(app.pitchedSamples.empty());
    Tick();
    EXPECT_EQ(app.pitchedSamples, (std::vector<std::pair<int, int>>{{int(SOUND_POINTS), 3}}));
    EXPECT_TRUE(bottom.mDead);
    EXPECT_FALSE(middle.mDead);
    Tick(39);
    EXPECT_EQ(app.pitchedSamples.size(), 1u);
    Tick();
    EXPECT_TRUE(middle.mDead);
    Tick(40);
    EXPECT_TRUE(top.mDead);
    EXPECT_EQ(app.pitchedSamples, (std::vector<std::pair<int, int>>{
                                      {int(SOUND_POINTS), 3}, {int(SOUND_POINTS), 4}, {int(SOUND_POINTS), 5}}));
    Tick(120);
    EXPECT_EQ(app.pitchedSamples.size(), 3u);
}

// Only live mowers that have neither started nor finished count as idle: one that has died in
// this update still sits in the pool until the next update frees it.
TEST_F(ZiroMowerTest, CountIdleZiroMowers_CountsOnlyLiveWaitingMowers)
{
    Board& board = PlayAdventure(5, 1);
    board.mMowerRespawn = 0;
    struct Case
    {
        const char* name;
        int32_t state;
        bool dead;
        int32_t idle;
    };
    const Case cases[] = {
        {"ready", MOWER_READY, false, 1},         {"rolling in", MOWER_ROLLING_IN, false, 1},
        {"triggered", MOWER_TRIGGERED, false, 0}, {"squished", MOWER_SQUISHED, false, 0},
        {"ready but dead", MOWER_READY, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        board.mZiroMowers.FreeAll();
        ZiroMower& mower = ReadyMower(board, 2);
        mower.mState = c.state;
        if (c.dead)
            mower.Die();
        EXPECT_EQ(board.CountIdleZiroMowers(), c.idle);
    }
}

} // namespace
