#include "effects/core/reanimation.h"

#include "effects/core/attachment.h"
#include "effects/core/block_pool.h"
#include "effects/core/reanim_atlas.h"

BlockPool* TrackStatePool(int32_t trackCount)
{
    return BlockPoolForSize(static_cast<uint32_t>(trackCount) * sizeof(ReanimTrackState));
}

void Reanimation::Reset()
{
    Tavo::ZeroRecord(*this);
    mReanimationType = -1;
    mAnimRate = 12.0f;
    mLoopType = LOOP_ONCE_THEN_DIE;
    mFrameBasePose = -1;
    mOverlayMatrix = Tavo::Matrix3();
    mColorOverride = Tavo::kColorWhite;
    mExtraAdditiveColor = Tavo::kColorWhite;
    mOverlayColor = Tavo::kColorWhite;
    mLastFrameTime = -1.0f;
    mFilterEffect = -1;
}

void Reanimation::InitType(float x, float y, ReanimType type)
{
    EnsureReanimDefinitionLoaded(type, false);
    mReanimationType = type;
    const bool known = type >= 0 && type < NUM_REANIM_TYPES && g_reanimDefinitions != nullptr;
    if (known)
        EnsureReanimAtlasBuilt(type);
    StartDefinition(x, y, known ? &g_reanimDefinitions[type] : nullptr);
}

int32_t Reanimation::TrackCount() const
{
    return mDefinition != nullptr && mDefinition->mTracks.mCount > 0 ? mDefinition->mTracks.mCount : 0;
}

void Reanimation::Die()
{
    if (mDead)
        return;
    mDead = true;
    if (mTrackInstances == nullptr)
        return;
    const int32_t tracks = TrackCount();
    for (int32_t i = 0; i < tracks; ++i)
        KillAttachment(mTrackInstances[i].mAttachmentId);
}

void Reanimation::FreeTrackStates()
{
    Die();
    // An animation that ended by its play mode was only flagged dead: the effects on its tracks
    // would otherwise stay attached, never updated and never freed.
    for (int32_t i = 0; i < TrackCount() && mTrackInstances != nullptr; ++i)
        KillAttachment(mTrackInstances[i].mAttachmentId);
    // Without a definition the block's size is unknown; it stays with its pool.
    if (mTrackInstances != nullptr && TrackCount() > 0)
        TrackStatePool(TrackCount())->Free(mTrackInstances);
    mTrackInstances = nullptr;
}

namespace Tavo
{
template <>
void IdPool<Reanimation>::ResetSlot(Reanimation& record)
{
    record.Reset();
}

template <>
void IdPool<Reanimation>::ReleaseSlot(Reanimation& record)
{
    record.FreeTrackStates();
}
} // namespace Tavo
