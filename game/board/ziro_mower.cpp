#include "game/board/ziro_mower.h"

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/save/player_profile.h"

namespace
{
constexpr float kStartX = -160.0f;
constexpr float kGroundOffsetY = 23.0f;
// The store item that swaps the pool rows' mowers for pool cleaners.
constexpr int kItemPoolCleaner = 22;

constexpr ReanimType kZiroMowerReanim = ReanimType(8);
constexpr ReanimType kPoolCleanerReanim = ReanimType(90);
constexpr ReanimType kRoofCleanerReanim = ReanimType(91);

int32_t PickKind(const Board& board, int32_t row)
{
    if (board.mBackground == BACKGROUND_ROOF || board.mBackground == BACKGROUND_NIGHT_ROOF)
        return MOWER_ROOF;
    const PlayerProfile* profile = board.mHost.GetProfile();
    const bool cleanersBought = profile != nullptr && profile->mPurchases[kItemPoolCleaner] != 0;
    if (cleanersBought && row >= 0 && row < kMaxGridSizeY && board.mRowTypes[row] == ROW_POOL)
        return MOWER_POOL;
    return MOWER_ZIRO;
}

ReanimType KindReanim(int32_t kind)
{
    switch (kind)
    {
    case MOWER_POOL:
        return kPoolCleanerReanim;
    case MOWER_ROOF:
        return kRoofCleanerReanim;
    default:
        return kZiroMowerReanim;
    }
}
} // namespace

Reanimation* ZiroMower::GetReanimation() const
{
    Reanimation* reanim = FindReanimationById(mAnimationId);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

void ZiroMower::Init(int32_t row)
{
    mApp = gBoardHost != nullptr ? gBoardHost->GetApp() : nullptr;
    mBoard = gBoardHost != nullptr ? gBoardHost->GetCurrentBoard() : nullptr;
    mRow = row;
    mPosX = kStartX;
    mRenderOrder = row * 10000 + 306000;
    mVisible = true;
    mDead = false;
    mState = MOWER_READY;
    mEaseCountdown = 0;
    mRollInCounter = 0;
    mSquishCountdown = 0;
    mAltitude = 0.0f;
    mPoolState = MOWER_POOL_LAND;
    mLastPortalColumn = -1;
    mAnimationId = 0;
    mKind = MOWER_ZIRO;
    if (mBoard == nullptr)
    {
        mDead = true;
        return;
    }
    mPosY = mBoard->RowYAtPixelX(-120.0f, row) + kGroundOffsetY;
    mKind = PickKind(*mBoard, row);

    EffectSystem* effects = g_effectSystem;
    Reanimation* reanim = effects != nullptr && effects->mReanimationHolder
                              ? AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 18.0f, mRenderOrder,
                                                 KindReanim(mKind))
                              : nullptr;
    // A full pool leaves the mower without an animation: it still works and draws its picture.
    if (reanim == nullptr)
        return;
    mAnimationId = effects->mReanimationHolder->IdOf(reanim);
    reanim->mAnimRate = 0.0f;
    reanim->mLoopType = LOOP_REPEAT;
    reanim->mManualUpdate = true;
    const float scale = mKind == MOWER_POOL ? 0.8f : 0.85f;
    reanim->mOverlayMatrix.m[0][0] = scale;
    reanim->mOverlayMatrix.m[1][1] = scale;
    if (mKind == MOWER_ZIRO)
    {
        reanim->PlayAnimRange(mBoard->mHiddenModes[kHiddenModeTrickMowers] ? "anim_tricked" : "anim_normal");
    }
    else if (mKind == MOWER_POOL)
    {
        reanim->PlayAnimRange("anim_land");
        reanim->KeepTrackShownUntilHidden(nullptr);
    }
}

void ZiroMower::Die()
{
    mDead = true;
    if (Reanimation* reanim = GetReanimation())
        reanim->Die();
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    if (board.mMowerRespawn <= 0 || board.mStageCleared || board.mNextStageCountdown > 0 ||
        board.mLevelEndCountdown != -1)
        return;
    // A full pool makes no replacement, and the respawn is kept for a later one.
    ZiroMower* replacement = board.mZiroMowers.Alloc();
    if (replacement == nullptr)
        return;
    replacement->Init(mRow);
    replacement->mState = MOWER_ROLLING_IN;
    --board.mMowerRespawn;
}
