#pragma once

#include <cstdint>

#include "effects/core/effect_definitions.h"
#include "framework/graphics/color.h"
#include "framework/util/id_pool.h"
#include "framework/util/matrix.h"

// What happens when the time leaves the range 0..1; other values play without end handling.
enum ReanimPlayMode : int32_t
{
    LOOP_REPEAT = 0,
    LOOP_REPEAT_WHOLE_LAST_FRAME = 1,
    LOOP_ONCE_THEN_DIE = 2,
    LOOP_ONCE_THEN_HOLD = 3,
    LOOP_ONCE_WHOLE_LAST_FRAME_THEN_DIE = 4,
    LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD = 5,
};

// The run-time state of one track of a playing animation.
struct ReanimTrackState
{
    int32_t mBlendCounter;
    int32_t mBlendTime;
    ReanimKeyframe mBlendTransform;
    float mShakeOverride;
    float mShakeX;
    float mShakeY;
    uint32_t mAttachmentId;
    Tavo::Image* mImageOverride;
    int32_t mRenderGroup;
    Tavo::Color mTrackColor;
    bool mIgnoreClipRect;
    // Hide the track as soon as it moves toward a hidden frame.
    bool mTruncateDisappearingFrames;
    bool mIgnoreColorOverride;
    bool mIgnoreExtraAdditiveColor;
};
static_assert(sizeof(ReanimTrackState) == 112);

// One playing copy of an animation definition.
struct Reanimation
{
    int32_t mReanimationType;
    float mAnimTime;
    float mAnimRate;
    ReanimDefinition* mDefinition;
    int32_t mLoopType;
    bool mDead;
    int32_t mFrameStart;
    int32_t mFrameCount;
    // -1 the range's first frame, -2 no rest pose, else that frame.
    int32_t mFrameBasePose;
    Tavo::Matrix3 mOverlayMatrix;
    Tavo::Color mColorOverride;
    // One per track of the definition, a block of the shared pool for that many track states.
    ReanimTrackState* mTrackInstances;
    int32_t mLoopCount;
    Tavo::IdPool<Reanimation>* mPool;
    // Set while an attachment carries the animation: its owner updates it, the effect system's
    // update passes it over.
    bool mManualUpdate;
    int32_t mRenderOrder;
    Tavo::Color mExtraAdditiveColor;
    bool mEnableExtraAdditiveDraw;
    Tavo::Color mOverlayColor;
    bool mOverlayEnabled;
    float mLastFrameTime;
    int32_t mFilterEffect;

    // Every field to its default (the pool's slot initialiser).
    void Reset();
    // One 10 ms step.
    void Update();
    // Marks the animation dead and kills the attachments of its tracks; nothing when already dead.
    void Die();
    // Die, then the track states go back to the shared pool they came from.
    void FreeTrackStates();
    int32_t TrackCount() const;
};
static_assert(sizeof(Reanimation) == 176);

// The shared block pool that holds track-state arrays for this many tracks.
class BlockPool;
BlockPool* TrackStatePool(int32_t trackCount);

namespace Tavo
{
template <>
void IdPool<Reanimation>::ResetSlot(Reanimation& record);
// Kills the animation and returns its track states.
template <>
void IdPool<Reanimation>::ReleaseSlot(Reanimation& record);
} // namespace Tavo
