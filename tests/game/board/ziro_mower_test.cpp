#include <gtest/gtest.h>

#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/ziro_mower.h"
#include "tests/game/board/mower_fixture.h"

namespace
{
using TestSupport::MowerFixture;

class ZiroMowerTest : public MowerFixture
{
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
        EXPECT_EQ(mower.mLastPortalColumn, -1);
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

} // namespace
