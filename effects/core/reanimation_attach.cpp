/*
 * Joins animations and particle systems to the tracks of a parent animation, and keeps children
 * that are named by keyframe text in step with that parent. UpdateAttacherTrack parses the track's
 * current text, looks the name up in the file table, creates or reuses the child, then sets its
 * clip and rate and passes the colours on. Links are held as pool ids in the track's mAttachmentId
 * rather than as pointers, so a child needs a pool before it can be attached. mFrameBasePose is
 * shared by all tracks of the parent and selects the pose that attached effects are measured from.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "framework/util/strings.h"

namespace
{
// The float machine epsilon. Rates, durations and lengths below it count as zero, which keeps
// MatchGroundSpeed from dividing by zero.
constexpr float kEpsilon = 1.1920929e-7f;
// Just below 1: where a backward play starts.
constexpr float kBackwardStartTime = 0.99999988f;
// Updates a newly named clip blends in over.
constexpr int32_t kClipBlendUpdates = 20;

// A linear search in which the first match wins: "abc" is compared as "reanim/abc.reanim".
// REANIM_NONE tells the caller there is nothing to attach.
ReanimType FindReanimTypeByName(const std::string& name)
{
    const std::string fileName = fmt::format("reanim/{}.reanim", name);
    for (const ReanimFileEntry& entry : gReanimFileTable)
    {
        if (entry.mFileName != nullptr && Tavo::EqualsIgnoringCase(entry.mFileName, fileName))
            return entry.mType;
    }
    return REANIM_NONE;
}

uint32_t IdInPool(Reanimation* reanimation)
{
    return reanimation->mPool != nullptr ? reanimation->mPool->IdOf(reanimation) : 0;
}

// The pointer can be non-null while count is 0, so callers test both before they clamp an index to
// count - 1. The track index itself is not checked here.
const ReanimKeyframe* Keyframes(const ReanimDefinition* definition, int32_t track, int32_t& count)
{
    const DefinitionArray<ReanimKeyframe>& frames = definition->mTracks.mItems[track].mTransforms;
    count = frames.mItems != nullptr ? std::max(frames.mCount, 0) : 0;
    return frames.mItems;
}

// Rounded half away from zero, clamped to a colour channel.
int ScaledAlpha(int alpha, float factor)
{
    const float scaled = std::round(static_cast<float>(alpha) * factor);
    // The limits are tested on the float, before the cast, because converting an out-of-range
    // float to int is undefined. 255 at 0.5 gives 127.5 and so 128; a NaN fails both tests and
    // gives 0.
    return scaled >= 255.0f ? 255 : (scaled > 0.0f ? static_cast<int>(scaled) : 0);
}
} // namespace

Reanimation* AllocReanimation(Tavo::IdPool<Reanimation>* pool, float x, float y, int32_t renderOrder, ReanimType type)
{
    if (pool == nullptr)
        return nullptr;
    Reanimation* reanimation = pool->Alloc();
    if (reanimation == nullptr)
        return nullptr;
    reanimation->mRenderOrder = renderOrder;
    reanimation->mPool = pool;
    reanimation->InitType(x, y, type);
    return reanimation;
}

AttachedEffect* AttachReanimToTrack(Reanimation* child, Reanimation* parent, const char* trackName)
{
    if (child == nullptr || parent == nullptr || parent->TrackCount() == 0 || parent->mTrackInstances == nullptr)
        return nullptr;
    const uint32_t childId = IdInPool(child);
    if (childId == 0)
        return nullptr;
    // An unknown name falls back to the first track, so the child is still attached, only there.
    const int32_t track = parent->TrackIndexByName(trackName);
    if (track < 0)
        return nullptr;
    // At -1 the base pose follows mFrameStart and would move with the next clip change. Pinning it
    // here keeps the child measured from the pose it was attached in; -2 and fixed frames are left
    // alone.
    if (parent->mFrameBasePose == -1)
        parent->mFrameBasePose = parent->mFrameStart;
    AttachedEffect* entry =
        AddAttachedEffect(parent->mTrackInstances[track].mAttachmentId, EFFECT_REANIM, childId, 0.0f, 0.0f);
    child->mManualUpdate = true;
    return entry;
}

AttachedEffect* Reanimation::AttachParticleToTrack(const char* trackName, ParticleSystem* system, float x, float y)
{
    if (system == nullptr || mTrackInstances == nullptr)
        return nullptr;
    const int32_t track = TrackIndexByName(trackName);
    if (track < 0 || system->mHolder == nullptr)
        return nullptr;
    // x and y are in the track's own space, and the base pose carries them into the parent's. With
    // an unscaled, unrotated base pose at (10, 20), the point (5, 0) becomes (15, 20).
    Tavo::Matrix3 basis;
    GetTrackBasisMatrix(track, basis);
    const float offsetX = basis.m[0][0] * x + basis.m[0][1] * y + basis.m[0][2];
    const float offsetY = basis.m[1][0] * x + basis.m[1][1] * y + basis.m[1][2];
    const uint32_t id = system->mHolder->mParticleSystemPool.IdOf(system);
    AttachedEffect* entry = AddAttachedEffect(mTrackInstances[track].mAttachmentId, EFFECT_PARTICLE, id, offsetX, offsetY);
    system->mAttached = true;
    return entry;
}

void Reanimation::UpdateAttacherTrack(int32_t track)
{
    if (track < 0 || track >= TrackCount() || mTrackInstances == nullptr)
        return;
    ReanimTrackState& state = mTrackInstances[track];
    ReanimKeyframe transform;
    GetTrackTransform(track, transform);
    const ReanimAttacherInfo info = ParseAttacherText(transform);

    const ReanimType type = info.mReanimName.empty() ? REANIM_NONE : FindReanimTypeByName(info.mReanimName);
    // Missing text, a hidden keyframe and an unknown name all end here, and the track loses
    // whatever it carried.
    if (type == REANIM_NONE)
    {
        KillAttachment(state.mAttachmentId);
        return;
    }

    Reanimation* child = FindAttachedReanimation(state.mAttachmentId);
    // A child of the right type is kept, so its playing position survives from one call to the
    // next.
    if (child == nullptr || child->mReanimationType != type)
    {
        KillAttachment(state.mAttachmentId);
        EffectSystem* effects = g_effectSystem;
        child = AllocReanimation(effects != nullptr ? effects->mReanimationHolder.get() : nullptr, 0.0f, 0.0f, 0, type);
        if (child == nullptr)
            return;
        child->mLoopType = info.mLoopType;
        child->mAnimRate = info.mAnimRate;
        child->mManualUpdate = true;
        if (AddAttachedEffect(state.mAttachmentId, EFFECT_REANIM, IdInPool(child), 0.0f, 0.0f) == nullptr)
            return;
        // At -2 the basis is the identity, so GetTrackWorldMatrix gives the track's full transform
        // instead of its movement away from a base pose. This applies to the whole parent, not
        // just to this track.
        mFrameBasePose = -2;
    }

    // Without a clip name a child that is already running keeps its range, rate and loop type; the
    // parsed values were applied when it was created.
    if (!info.mTrackName.empty())
    {
        int32_t start = 0;
        int32_t count = 0;
        if (child->TrackCount() > 0)
            child->FindAnimRange(info.mTrackName.c_str(), start, count);
        // The frame range stands in for the clip's name. Only a changed range restarts the child,
        // so reading the same text again does not rewind it.
        if (start != child->mFrameStart || count != child->mFrameCount)
        {
            // The blend samples the pose at the child's present time and range, so it must start
            // before either is changed.
            child->BeginBlendFromCurrent(kClipBlendUpdates);
            child->mAnimTime = child->mAnimRate >= 0.0f ? 0.0f : kBackwardStartTime;
            child->mLastFrameTime = -1.0f;
            child->mFrameStart = start;
            child->mFrameCount = count;
        }
        // The child's current rate is what decides, not the parsed one.
        if (child->mAnimRate == 12.0f && info.mTrackName == "anim_walk" && child->HasTrack("_ground"))
            MatchGroundSpeed(track, *child);
        else
            child->mAnimRate = info.mAnimRate;
        child->mLoopType = info.mLoopType;
    }

    // The keyframe's fade goes in last: alpha 200 at an mAlpha of 0.25 is passed on as 50.
    Tavo::Color color;
    MultiplyColors(color, mColorOverride, state.mTrackColor);
    color.alpha = ScaledAlpha(color.alpha, transform.mAlpha);
    if (Attachment* attachment = FindAttachmentById(state.mAttachmentId))
        attachment->PropagateReanimColors(color, mEnableExtraAdditiveDraw, mExtraAdditiveColor, mOverlayEnabled,
                                          mOverlayColor);
}

void Reanimation::MatchGroundSpeed(int32_t track, Reanimation& child)
{
    if (track < 0 || track >= TrackCount() || child.TrackCount() == 0)
        return;
    int32_t keyCount = 0;
    const ReanimKeyframe* keys = Keyframes(mDefinition, track, keyCount);
    if (keys == nullptr || keyCount == 0)
        return;
    // The bounds hold the search inside the parent's clip, and the clamps hold it inside the key
    // array when the clip reaches past the track's keys.
    ReanimFramePos position;
    GetFramePos(position);
    const int32_t last = std::min(mFrameStart + mFrameCount - 1, keyCount - 1);
    const int32_t first = std::clamp(mFrameStart, 0, keyCount - 1);
    // Both ends start at the current frame and grow outwards. The text is compared by pointer, so
    // equal characters stored at another address end the run.
    int32_t j = std::clamp(position.mFrameBefore, 0, keyCount - 1);
    int32_t i = j;
    // Frames that repeat an instruction share its string: the run around the current frame.
    while (j > first && keys[j].mText == keys[j - 1].mText)
        --j;
    while (i < last && keys[i].mText == keys[i + 1].mText)
        ++i;

    if (std::fabs(mAnimRate) < kEpsilon)
    {
        child.mAnimRate = 0.0f;
        return;
    }
    const float duration = static_cast<float>(i - j) / mAnimRate;
    const float distance = keys[i].mX - keys[j].mX;
    // A run of a single frame has no duration. A negative parent rate passes this test and gives
    // the child a negative rate as well.
    if (std::fabs(duration) < kEpsilon)
    {
        child.mAnimRate = 0.0f;
        return;
    }

    const int32_t ground = child.TrackIndexByName("_ground");
    int32_t groundCount = 0;
    const ReanimKeyframe* groundKeys = Keyframes(child.mDefinition, ground, groundCount);
    if (groundKeys == nullptr || groundCount == 0)
    {
        child.mAnimRate = 0.0f;
        return;
    }
    const int32_t groundFirst = std::clamp(child.mFrameStart, 0, groundCount - 1);
    const int32_t groundLast = std::clamp(child.mFrameStart + child.mFrameCount - 1, 0, groundCount - 1);
    const float groundLength = groundKeys[groundLast].mX - groundKeys[groundFirst].mX;
    // The ground must move to the right and the attacher track to the left.
    if (groundLength < kEpsilon || -distance < kEpsilon)
    {
        child.mAnimRate = 0.0f;
        return;
    }

    // Even progress would put the ground at groundLength * mAnimTime, but its keyframes may move
    // unevenly, so the first attached entry is shifted by the difference. With length 40, time 0.5
    // and a ground that has moved 15, the shift is 20 - 15 = 5.
    ReanimKeyframe groundNow;
    child.GetTrackTransform(ground, groundNow);
    Attachment* attachment = FindAttachmentById(mTrackInstances[track].mAttachmentId);
    if (attachment != nullptr && attachment->EntryCount() > 0)
        attachment->mEffectArray[0].mOffset.m[0][2] =
            groundLength * child.mAnimTime - (groundNow.mX - groundKeys[groundFirst].mX);
    // One pass of the child's clip must cover its ground length at the attacher track's speed.
    // With 20 child frames, distance -80, ground length 40 and duration 2, the rate is 20 * (80 /
    // 40) / 2 = 20.
    child.mAnimRate = static_cast<float>(child.mFrameCount) * (-distance / groundLength) / duration;
}

// Unlike UpdateAttacherTrack, this hands on the override colour alone, without the track's colour
// or the keyframe's alpha.
void Reanimation::PropagateColors()
{
    AttachmentNesting nesting;
    if (nesting.TooDeep() || mTrackInstances == nullptr)
        return;
    const int32_t tracks = TrackCount();
    for (int32_t track = 0; track < tracks; ++track)
    {
        if (Attachment* attachment = FindAttachmentById(mTrackInstances[track].mAttachmentId))
            attachment->PropagateReanimColors(mColorOverride, mEnableExtraAdditiveDraw, mExtraAdditiveColor,
                                              mOverlayEnabled, mOverlayColor);
    }
}
