#pragma once

#include <cstdint>
#include <string>

#include "effects/core/block_pool.h"
#include "effects/core/effect_definitions.h"
#include "effects/definitions/reanim_definitions.h"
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

namespace Tavo
{
class Graphics;
}
struct TriangleBatch;
struct AttachedEffect;
struct ParticleSystem;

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

// Where a moment lies in the frames: between two frames, at a fraction of the way.
struct ReanimFramePos
{
    float mFraction;
    int32_t mFrameBefore;
    int32_t mFrameAfter;
};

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

    // Prepares a freshly reset animation to play a type at a position: the definition is loaded
    // (a missed preload is logged) and its atlas built unless the type's row forbids one.
    void InitType(float x, float y, ReanimType type);
    // The part of starting a type that follows loading its definition: the position, the
    // definition with its fps, the whole range and fresh track states.
    void StartDefinition(float x, float y, ReanimDefinition* definition);

    void GetFramePos(ReanimFramePos& out) const;
    // The track's interpolated and blended keyframe at the position (the current one when null).
    void GetTrackTransform(int32_t track, ReanimKeyframe& out, const ReanimFramePos* position = nullptr) const;
    void BeginBlendFromCurrent(int32_t updates);

    // The first track of the name, compared without regard to case; a missing name logs and
    // yields track 0. Without tracks there is nothing to fall back on: -1, and the operations
    // that take a name then do nothing.
    int32_t TrackIndexByName(const char* name) const;
    bool HasTrack(const char* name) const;
    void FindAnimRange(const char* name, int32_t& start, int32_t& count) const;
    void PlayAnimRange(const char* name);
    void PlayAnim(const char* name, int32_t playMode, int32_t blendUpdates, float rate);
    // Whether the named clip is the range being played.
    bool CountVisibleFrames(const char* name) const;
    // Whether the last update passed the time t.
    bool CrossedTime(float t) const;
    // Pixels the "_ground" track covers in one update at the current position.
    float GetGroundSpeed() const;
    void SetTrackRenderGroup(const char* name, int32_t group);
    void SetTrackImage(const char* name, Tavo::Image* image);
    // Null: every track.
    void KeepTrackShownUntilHidden(const char* name);

    // Draws render group 0.
    void Draw(Tavo::Graphics* g);
    // Draws the tracks of one render group in track order, each followed by the effects attached to
    // it, then flushes the batch. Nothing when dead or without tracks.
    void DrawRenderGroup(Tavo::Graphics* g, int32_t group);
    // Draws one track; false when nothing was drawn (hidden, fully transparent, nothing to show).
    bool DrawTrack(Tavo::Graphics* g, int32_t track, TriangleBatch& batch, const ReanimFramePos& position);

    void GetTrackBasisMatrix(int32_t track, Tavo::Matrix3& out) const;
    void GetTrackWorldMatrix(int32_t track, Tavo::Matrix3& out) const;
    // The matrix that places the track's current image centred on the screen; returns its x
    // translation.
    float GetTrackImageMatrix(int32_t track, Tavo::Matrix3& out) const;

    // Lists the particle system on the named track, offset by the point taken through the track's
    // rest pose, and sets its attached flag. Null for a null system or when the track's attachment
    // refuses it (the system is then killed).
    AttachedEffect* AttachParticleToTrack(const char* trackName, ParticleSystem* system, float x, float y);
    // An attacher track's instruction for this update: attaches, replaces or kills the animation
    // the keyframe text names, and steers its clip, rate and play mode.
    void UpdateAttacherTrack(int32_t track);
    // Sets the rate of a walk attached to the track so that its "_ground" track keeps pace with the
    // track's movement over the run of frames that carry the current instruction.
    void MatchGroundSpeed(int32_t track, Reanimation& child);
    // Hands the colours and passes on to every effect on the tracks, recursively.
    void PropagateColors();
    // Advances the effects on the track and places them by its world matrix; a stale id is cleared.
    void PlaceTrackAttachment(int32_t track);
};
static_assert(sizeof(Reanimation) == 176);

// Takes a pool slot and starts the type there at time 0 of its whole range, in play mode 2 at the
// definition's fps. Null when the pool is full; callers then go without the animation.
Reanimation* AllocReanimation(Tavo::IdPool<Reanimation>* pool, float x, float y, int32_t renderOrder, ReanimType type);
// Carries the child on the parent's named track (track 0 for a missing name): its overlay matrix
// then follows the track every update. Nothing when the parent has no tracks or the child is not
// in a pool. A parent whose rest pose is its range's first frame has that frame fixed first. Gives
// the entry, whose offset the caller may set; null when nothing was attached.
AttachedEffect* AttachReanimToTrack(Reanimation* child, Reanimation* parent, const char* trackName);

// What an attacher keyframe text asks for.
struct ReanimAttacherInfo
{
    std::string mReanimName;
    std::string mTrackName;
    float mAnimRate = 12.0f;
    ReanimPlayMode mLoopType = LOOP_REPEAT;
};
// Reads "...__Name__clip[token][token]": the animation after the first "__", an optional clip
// after the next "__", then tokens: a number (read in the C locale; non-finite ones are ignored)
// is the rate, "hold" and "once" the play mode. A hidden frame carries no instruction.
ReanimAttacherInfo ParseAttacherText(const ReanimKeyframe& keyframe);

// Every track whose name begins with the prefix, compared without regard to case.
void SetTrackRenderGroupByPrefix(Reanimation& reanim, const char* prefix, int32_t group);

// The transform a keyframe stands for: angles in degrees, scales, then the translation.
Tavo::Matrix3 KeyframeMatrix(const ReanimKeyframe& keyframe);
// The inverse of an affine matrix; a singular one inverts as the identity.
Tavo::Matrix3 InvertAffine(const Tavo::Matrix3& matrix);

// The most tracks an instance can hold states for: the states of one instance are one item of a
// shared block pool. A definition with more is refused when it loads.
inline constexpr int32_t kMaxReanimTracks = static_cast<int32_t>(kMaxSharedPoolItemBytes / sizeof(ReanimTrackState));

// The shared block pool that holds track-state arrays for this many tracks (1..kMaxReanimTracks).
BlockPool* TrackStatePool(int32_t trackCount);

namespace Tavo
{
template <>
void IdPool<Reanimation>::ResetSlot(Reanimation& record);
// Kills the animation and returns its track states.
template <>
void IdPool<Reanimation>::ReleaseSlot(Reanimation& record);
} // namespace Tavo
