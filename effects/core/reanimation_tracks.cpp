/*
 * Turns an animation's playing position into what its tracks show, and finds tracks and clips by
 * name. UnblendedTransform samples the keyframes, GetTrackTransform adds the blend held in the
 * per-track state, and the matrix methods build on that result. BeginBlendFromCurrent fills the
 * blend state from the present pose, so it has to run before the time or frame range changes, as
 * it does in PlayAnim. Without track state (mTrackInstances null) sampling still works, but
 * nothing blends.
 */
#include <cmath>
#include <cstring>

#include "effects/core/reanim_atlas.h"
#include "effects/core/reanimation.h"
#include "effects/core/reanimation_ground.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/util/log.h"
#include "framework/util/strings.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
// Just below 1: where a backward play starts.
constexpr float kBackwardStartTime = 0.99999988f;

// Track names may be null in a definition; a null name matches nothing.
bool EqualIgnoringCase(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && Tavo::EqualsIgnoringCase(a, b);
}

bool StartsWithIgnoringCase(const char* text, const char* prefix)
{
    return text != nullptr && prefix != nullptr && Tavo::StartsWithIgnoringCase(text, prefix);
}

// A track without keyframes shows nothing.
const ReanimKeyframe kHiddenKeyframe{0, 0, 0, 0, 1, 1, -1, 1, nullptr, nullptr, ""};

// A frame outside the track is held at the nearest end, so a track shorter than the clip goes on
// showing its last keyframe.
const ReanimKeyframe& KeyframeAt(const ReanimTrack& track, int32_t frame)
{
    const int32_t count = track.mTransforms.mCount;
    if (count <= 0 || track.mTransforms.mItems == nullptr)
        return kHiddenKeyframe;
    if (frame < 0)
        frame = 0;
    if (frame >= count)
        frame = count - 1;
    return track.mTransforms.mItems[frame];
}

float Lerp(float from, float to, float weight)
{
    return from + (to - from) * weight;
}

bool IsShown(float frame)
{
    return std::round(frame) >= 0.0f;
}

Tavo::Matrix3 Translation(float x, float y)
{
    Tavo::Matrix3 matrix;
    matrix.m[0][2] = x;
    matrix.m[1][2] = y;
    return matrix;
}

// Steps shared by the transform and the blend start: interpolation and hiding, no blend. False
// when the track is hidden at the position.
bool UnblendedTransform(const Reanimation& reanim, int32_t track, ReanimKeyframe& out, const ReanimFramePos& position)
{
    const ReanimTrack& data = reanim.mDefinition->mTracks.mItems[track];
    const ReanimKeyframe& k0 = KeyframeAt(data, position.mFrameBefore);
    const ReanimKeyframe& k1 = KeyframeAt(data, position.mFrameAfter);
    const float w = position.mFraction;
    // Numbers are interpolated: mX going from 10 to 20 at fraction 0.25 gives 12.5. The image,
    // font, text and frame cannot be mixed and keep the earlier keyframe's value until the next
    // one is reached.
    out.mX = Lerp(k0.mX, k1.mX, w);
    out.mY = Lerp(k0.mY, k1.mY, w);
    out.mSkewX = Lerp(k0.mSkewX, k1.mSkewX, w);
    out.mSkewY = Lerp(k0.mSkewY, k1.mSkewY, w);
    out.mScaleX = Lerp(k0.mScaleX, k1.mScaleX, w);
    out.mScaleY = Lerp(k0.mScaleY, k1.mScaleY, w);
    out.mAlpha = Lerp(k0.mAlpha, k1.mAlpha, w);
    out.mImage = k0.mImage;
    out.mFont = k0.mFont;
    out.mText = k0.mText;
    out.mFrame = k0.mFrame;
    // A track whose next keyframe is hidden normally disappears as soon as the fraction leaves 0,
    // instead of drifting towards the hidden keyframe's values. KeepTrackShownUntilHidden clears
    // the flag, and the track then stays until the hidden keyframe itself.
    const bool hideEarly = reanim.mTrackInstances == nullptr || reanim.mTrackInstances[track].mTruncateDisappearingFrames;
    if (k0.mFrame != -1.0f && k1.mFrame == -1.0f && w > 0.0f && hideEarly)
        out.mFrame = -1.0f;
    return IsShown(out.mFrame);
}

// An angle more than half a turn away from where the track is does not blend at all.
float BlendAngle(float angle, float snapshot, float weight)
{
    // For angle 10 and snapshot 350 the limit is 190, so the result is 10 at once rather than a
    // sweep through 340 degrees. A snapshot of 50 at weight 0.5 gives 30.
    if (snapshot > angle + 180.0f || snapshot < angle - 180.0f)
        snapshot = angle;
    return angle + (snapshot - angle) * weight;
}
} // namespace

// A caller that reads several tracks can pass one position for all of them, as drawing does; with
// null the current position is worked out here. A track out of range gives the hidden keyframe.
void Reanimation::GetTrackTransform(int32_t track, ReanimKeyframe& out, const ReanimFramePos* position) const
{
    if (track < 0 || track >= TrackCount())
    {
        out = kHiddenKeyframe;
        return;
    }
    ReanimFramePos current;
    if (position == nullptr)
    {
        GetFramePos(current);
        position = &current;
    }
    if (!UnblendedTransform(*this, track, out, *position) || mTrackInstances == nullptr)
        return;

    const ReanimTrackState& state = mTrackInstances[track];
    if (state.mBlendCounter <= 0 || state.mBlendTime <= 0)
        return;
    // The weight is the share of the snapshot that is left. At counter 15 of 20 it is 0.75, so an
    // mX of 100 with a snapshot of 20 shows 40; as the counter falls, the track nears its sampled
    // value.
    const float m = static_cast<float>(state.mBlendCounter) / static_cast<float>(state.mBlendTime);
    const ReanimKeyframe& snapshot = state.mBlendTransform;
    out.mX = Lerp(out.mX, snapshot.mX, m);
    out.mY = Lerp(out.mY, snapshot.mY, m);
    out.mScaleX = Lerp(out.mScaleX, snapshot.mScaleX, m);
    out.mScaleY = Lerp(out.mScaleY, snapshot.mScaleY, m);
    out.mAlpha = Lerp(out.mAlpha, snapshot.mAlpha, m);
    out.mSkewX = BlendAngle(out.mSkewX, snapshot.mSkewX, m);
    out.mSkewY = BlendAngle(out.mSkewY, snapshot.mSkewY, m);
}

void Reanimation::BeginBlendFromCurrent(int32_t updates)
{
    if (mTrackInstances == nullptr)
        return;
    ReanimFramePos position;
    GetFramePos(position);
    const int32_t tracks = TrackCount();
    for (int32_t i = 0; i < tracks; ++i)
    {
        ReanimKeyframe transform;
        // A hidden track has no pose to blend from, so its blend state is left as it is. For the
        // others the unblended pose is stored, which replaces a blend already under way.
        if (!UnblendedTransform(*this, i, transform, position))
            continue;
        ReanimTrackState& state = mTrackInstances[i];
        state.mBlendTransform = transform;
        // GetTrackTransform reads only the numbers of the snapshot, so the image, font and text
        // are cleared.
        state.mBlendTransform.mImage = nullptr;
        state.mBlendTransform.mFont = nullptr;
        state.mBlendTransform.mText = "";
        state.mBlendCounter = updates;
        state.mBlendTime = updates;
    }
}

// An unknown name is logged and answered with track 0, so a result of 0 does not prove that the
// track exists. -1 is returned only when there are no tracks. HasTrack and GroundTrack answer
// without the fallback and without logging.
int32_t Reanimation::TrackIndexByName(const char* name) const
{
    const int32_t tracks = TrackCount();
    for (int32_t i = 0; i < tracks; ++i)
    {
        if (EqualIgnoringCase(mDefinition->mTracks.mItems[i].mName, name))
            return i;
    }
    LogFormatted("Can't find track '{}'", name != nullptr ? name : "");
    return tracks > 0 ? 0 : -1;
}

bool Reanimation::HasTrack(const char* name) const
{
    const int32_t tracks = TrackCount();
    for (int32_t i = 0; i < tracks; ++i)
    {
        if (EqualIgnoringCase(mDefinition->mTracks.mItems[i].mName, name))
            return true;
    }
    return false;
}

int32_t GroundTrack(const Reanimation& reanim)
{
    const int32_t known = GroundTrackOf(reanim.mDefinition);
    // A kept -1 is a real answer, namely that there is no ground track, and differs from
    // kGroundTrackUnknown. Only the latter leads to the search by name.
    if (known != kGroundTrackUnknown)
        return known;
    const int32_t tracks = reanim.TrackCount();
    for (int32_t i = 0; i < tracks; ++i)
    {
        if (EqualIgnoringCase(reanim.mDefinition->mTracks.mItems[i].mName, "_ground"))
            return i;
    }
    return -1;
}

// A clip is the span from the first to the last shown keyframe of the named track, gaps included:
// frames -1, 0, 0, -1, 0, -1 give start 1 and count 4. A track that shows nothing gives start 0
// and count 1, and an animation without tracks gives 0 and 0. An unknown name yields the range of
// the first track.
void Reanimation::FindAnimRange(const char* name, int32_t& start, int32_t& count) const
{
    start = 0;
    count = 0;
    const int32_t track = TrackIndexByName(name);
    if (track < 0)
        return;
    count = 1;
    const DefinitionArray<ReanimKeyframe>& frames = mDefinition->mTracks.mItems[track].mTransforms;
    const int32_t frameCount = frames.mItems != nullptr ? frames.mCount : 0;
    for (int32_t i = 0; i < frameCount; ++i)
    {
        if (frames.mItems[i].mFrame >= 0.0f)
        {
            start = i;
            break;
        }
    }
    for (int32_t i = start; i < frameCount; ++i)
    {
        if (frames.mItems[i].mFrame >= 0.0f)
            count = i - start + 1;
    }
}

// Jumps to the clip without blending and leaves the rate, loop type and loop count as they are.
void Reanimation::PlayAnimRange(const char* name)
{
    mAnimTime = mAnimRate >= 0.0f ? 0.0f : kBackwardStartTime;
    mLastFrameTime = -1.0f;
    FindAnimRange(name, mFrameStart, mFrameCount);
}

void Reanimation::PlayAnim(const char* name, int32_t playMode, int32_t blendUpdates, float rate)
{
    if (blendUpdates > 0)
        BeginBlendFromCurrent(blendUpdates);
    // A rate of 0 means keep the present one. The rate has to be settled before the start time
    // below, which depends on its sign.
    if (rate != 0.0f)
        mAnimRate = rate;
    mLoopType = playMode;
    mLoopCount = 0;
    mAnimTime = mAnimRate >= 0.0f ? 0.0f : kBackwardStartTime;
    mLastFrameTime = -1.0f;
    FindAnimRange(name, mFrameStart, mFrameCount);
}

// Tells whether the named clip is the one being played, by comparing frame ranges. Two names that
// cover the same frames cannot be told apart.
bool Reanimation::CountVisibleFrames(const char* name) const
{
    int32_t start = 0;
    int32_t count = 0;
    FindAnimRange(name, start, count);
    return start == mFrameStart && count == mFrameCount;
}

bool Reanimation::CrossedTime(float t) const
{
    if (mFrameCount == 0 || mLastFrameTime <= 0.0f || mAnimRate <= 0.0f)
        return false;
    // The later end is excluded, so a time that falls exactly on an update is not reported twice:
    // going from 0.4 to 0.5 crosses 0.4 but not 0.5.
    if (mAnimTime >= mLastFrameTime)
        return mLastFrameTime <= t && t < mAnimTime;
    // The time has gone back, which is taken as a loop. From 0.95 to 0.02, both 0.98 and 0.01
    // count as crossed.
    return t >= mLastFrameTime || t < mAnimTime;
}

float Reanimation::GetGroundSpeed() const
{
    int32_t track = ::GroundTrack(*this);
    // Without the track the name search's fallback holds: its line and the first track.
    if (track < 0)
        track = TrackIndexByName("_ground");
    if (track < 0)
        return 0.0f;
    ReanimFramePos position;
    GetFramePos(position);
    const ReanimTrack& ground = mDefinition->mTracks.mItems[track];
    // The step between the two keyframes around the position is used whole, without the fraction,
    // so the speed is constant between them. A step of 3 at rate 12 gives 3 * 0.01 * 12 = 0.36; a
    // negative rate turns the sign.
    const double distance = static_cast<double>(KeyframeAt(ground, position.mFrameAfter).mX) -
                            static_cast<double>(KeyframeAt(ground, position.mFrameBefore).mX);
    return static_cast<float>(distance * static_cast<double>(0.01f) * static_cast<double>(mAnimRate));
}

// Only the first track of that name is changed. An unknown name does nothing, since this loop does
// not use the fallback of TrackIndexByName.
void Reanimation::SetTrackRenderGroup(const char* name, int32_t group)
{
    const int32_t tracks = mTrackInstances != nullptr ? TrackCount() : 0;
    for (int32_t i = 0; i < tracks; ++i)
    {
        if (EqualIgnoringCase(mDefinition->mTracks.mItems[i].mName, name))
        {
            mTrackInstances[i].mRenderGroup = group;
            return;
        }
    }
}

void SetTrackRenderGroupByPrefix(Reanimation& reanim, const char* prefix, int32_t group)
{
    const int32_t tracks = reanim.mTrackInstances != nullptr ? reanim.TrackCount() : 0;
    for (int32_t i = 0; i < tracks; ++i)
    {
        if (StartsWithIgnoringCase(reanim.mDefinition->mTracks.mItems[i].mName, prefix))
            reanim.mTrackInstances[i].mRenderGroup = group;
    }
}

// A null image removes the override, and the track shows its keyframe image again. An unknown name
// lands on the first track through TrackIndexByName.
void Reanimation::SetTrackImage(const char* name, Tavo::Image* image)
{
    const int32_t track = TrackIndexByName(name);
    if (track >= 0 && mTrackInstances != nullptr)
        mTrackInstances[track].mImageOverride = image;
}

void Reanimation::KeepTrackShownUntilHidden(const char* name)
{
    if (mTrackInstances == nullptr)
        return;
    // A null name stands for all tracks.
    if (name == nullptr)
    {
        const int32_t tracks = TrackCount();
        for (int32_t i = 0; i < tracks; ++i)
            mTrackInstances[i].mTruncateDisappearingFrames = false;
        return;
    }
    const int32_t track = TrackIndexByName(name);
    if (track >= 0)
        mTrackInstances[track].mTruncateDisappearingFrames = false;
}

// mSkewX turns the x axis and mSkewY the y axis, each in degrees, so equal skews make a plain
// rotation. With both at 90 and scale 1, the point (1, 0) goes to (0, 1) before the position is
// added.
Tavo::Matrix3 KeyframeMatrix(const ReanimKeyframe& keyframe)
{
    const float kx = keyframe.mSkewX * kDegreesToRadians;
    const float ky = keyframe.mSkewY * kDegreesToRadians;
    Tavo::Matrix3 matrix;
    matrix.m[0][0] = std::cos(kx) * keyframe.mScaleX;
    matrix.m[0][1] = -std::sin(ky) * keyframe.mScaleY;
    matrix.m[0][2] = keyframe.mX;
    matrix.m[1][0] = std::sin(kx) * keyframe.mScaleX;
    matrix.m[1][1] = std::cos(ky) * keyframe.mScaleY;
    matrix.m[1][2] = keyframe.mY;
    return matrix;
}

Tavo::Matrix3 InvertAffine(const Tavo::Matrix3& matrix)
{
    const float a = matrix.m[0][0];
    const float b = matrix.m[0][1];
    const float c = matrix.m[0][2];
    const float d = matrix.m[1][0];
    const float e = matrix.m[1][1];
    const float f = matrix.m[1][2];
    const float determinant = a * e - b * d;
    Tavo::Matrix3 inverse;
    // A rest pose scaled to nothing has no inverse; the identity keeps attached effects finite.
    if (determinant == 0.0f || !std::isfinite(determinant))
        return inverse;
    // The last row is not read and keeps its default, so this holds for affine matrices only. A
    // scale of 2 with translation (10, 20) has determinant 4 and inverts to a scale of 0.5 with
    // translation (-5, -10).
    inverse.m[0][0] = e / determinant;
    inverse.m[0][1] = -b / determinant;
    inverse.m[0][2] = (b * f - e * c) / determinant;
    inverse.m[1][0] = -d / determinant;
    inverse.m[1][1] = a / determinant;
    inverse.m[1][2] = (d * c - a * f) / determinant;
    return inverse;
}

// mFrameBasePose has two special values: -2 gives the identity, and -1 follows the first frame of
// the current clip. Other values name a fixed frame, which KeyframeAt clamps to the track.
void Reanimation::GetTrackBasisMatrix(int32_t track, Tavo::Matrix3& out) const
{
    out = Tavo::Matrix3();
    if (mFrameBasePose == -2 || track < 0 || track >= TrackCount())
        return;
    const int32_t frame = mFrameBasePose == -1 ? mFrameStart : mFrameBasePose;
    out = KeyframeMatrix(KeyframeAt(mDefinition->mTracks.mItems[track], frame));
}

void Reanimation::GetTrackWorldMatrix(int32_t track, Tavo::Matrix3& out) const
{
    ReanimKeyframe transform;
    GetTrackTransform(track, transform);
    Tavo::Matrix3 basis;
    GetTrackBasisMatrix(track, basis);
    // Taking out the base pose leaves the track's movement since that pose; while the track rests
    // in it, the result is the overlay matrix alone. Offsets that AttachParticleToTrack has
    // already carried through the base pose are therefore not moved by it twice.
    out = mOverlayMatrix.Multiply(KeyframeMatrix(transform)).Multiply(InvertAffine(basis));
}

float Reanimation::GetTrackImageMatrix(int32_t track, Tavo::Matrix3& out) const
{
    ReanimKeyframe transform;
    GetTrackTransform(track, transform);
    bool sized = false;
    float width = 0.0f;
    float height = 0.0f;
    if (track >= 0 && track < TrackCount() && IsShown(transform.mFrame))
    {
        const ReanimImageAtlas* atlas = mDefinition->mReanimAtlas;
        const ReanimAtlasImage* slot = atlas != nullptr ? atlas->FindSlot(transform.mImage) : nullptr;
        const Tavo::Image* image = transform.mImage.GetImage();
        // The override gives the size only when the keyframe has no image of its own, the same
        // preference as in DrawTrack.
        if (image == nullptr && mTrackInstances != nullptr)
            image = mTrackInstances[track].mImageOverride;
        if (slot != nullptr)
        {
            sized = true;
            width = static_cast<float>(slot->mWidth);
            height = static_cast<float>(slot->mHeight);
        }
        else if (image != nullptr)
        {
            sized = true;
            width = static_cast<float>(image->GetCelWidth());
            height = static_cast<float>(image->GetCelHeight());
        }
    }
    Tavo::Matrix3 offset;
    // Images are shifted by half their size, as in drawing. Text is moved down by the ascent but,
    // unlike in DrawTrack, not centred on its width.
    if (sized)
        offset = Translation(width / 2.0f, height / 2.0f);
    else if (transform.mFont != nullptr && transform.mText != nullptr && transform.mText[0] != '\0')
        offset = Translation(0.0f, static_cast<float>(transform.mFont->GetAscent()));
    out = mOverlayMatrix.Multiply(KeyframeMatrix(transform).Multiply(offset));
    if (track >= 0 && track < TrackCount() && mTrackInstances != nullptr)
    {
        out.m[0][2] += mTrackInstances[track].mShakeX - 0.5f;
        out.m[1][2] += mTrackInstances[track].mShakeY - 0.5f;
    }
    else
    {
        out.m[0][2] -= 0.5f;
        out.m[1][2] -= 0.5f;
    }
    // The same x translation that out already holds, returned for convenience.
    return out.m[0][2];
}
