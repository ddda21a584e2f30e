#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "effects/core/attachment.h"
#include "effects/core/block_pool.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "framework/util/strings.h"

namespace
{
// The single-precision step of one 10 ms update, widened: the time advances in double precision.
constexpr double kUpdateSeconds = static_cast<double>(0.01f);

bool ShowsLastFrameWhole(int32_t playMode)
{
    return playMode == LOOP_REPEAT_WHOLE_LAST_FRAME || playMode == LOOP_ONCE_WHOLE_LAST_FRAME_THEN_DIE ||
           playMode == LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD;
}

int32_t AddLoops(int32_t loopCount, double loops)
{
    const double sum = static_cast<double>(loopCount) + loops;
    return sum >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sum);
}

// A huge rate must not turn the wrap into a loop of billions of steps: whole loops go at once.
void WrapLoopingTime(float& time, int32_t& loopCount, bool forward)
{
    if (!std::isfinite(time))
    {
        if (std::isnan(time))
            return;
        time = 0.0f;
        loopCount = AddLoops(loopCount, 1.0);
        return;
    }
    if (forward && time >= 1.0f)
    {
        const float whole = std::floor(time);
        time -= whole;
        loopCount = AddLoops(loopCount, whole);
        // Subtracting a whole number from a float just below the next one can round up to 1.
        if (time >= 1.0f)
        {
            time -= 1.0f;
            loopCount = AddLoops(loopCount, 1.0);
        }
    }
    else if (!forward && time < 0.0f)
    {
        const float whole = std::ceil(-time);
        time += whole;
        loopCount = AddLoops(loopCount, whole);
        if (time < 0.0f)
        {
            time += 1.0f;
            loopCount = AddLoops(loopCount, 1.0);
        }
    }
}

// How deep the current update is among animations carried on each other's tracks. An attacher
// track attaches nothing at the deepest level: a file that attaches itself would otherwise fill the
// pool and, drawn, recurse until the stack ran out.
class AttacherLevel
{
public:
    static constexpr int kMaxLevels = 8;

    AttacherLevel() { ++sLevel; }
    ~AttacherLevel() { --sLevel; }
    AttacherLevel(const AttacherLevel&) = delete;
    AttacherLevel& operator=(const AttacherLevel&) = delete;

    bool MayAttach() const { return sLevel < kMaxLevels; }

private:
    static inline int sLevel = 0;
};
} // namespace

void Reanimation::StartDefinition(float x, float y, ReanimDefinition* definition)
{
    if (mTrackInstances != nullptr)
        FreeTrackStates();
    mDead = false;
    mOverlayMatrix.m[0][2] = x;
    mOverlayMatrix.m[1][2] = y;
    mDefinition = definition;
    mAnimRate = definition != nullptr ? definition->mFps : 0.0f;
    mLastFrameTime = -1.0f;
    mFrameStart = 0;
    const int32_t tracks = TrackCount();
    if (tracks == 0)
    {
        mFrameCount = 0;
        return;
    }
    // The loader refuses definitions with more tracks than a pool item holds; the block can still
    // be refused for want of memory, and the animation then plays nothing instead of writing
    // through null.
    if (tracks <= kMaxReanimTracks)
    {
        const uint32_t bytes = static_cast<uint32_t>(tracks) * static_cast<uint32_t>(sizeof(ReanimTrackState));
        mTrackInstances = static_cast<ReanimTrackState*>(TrackStatePool(tracks)->Alloc(bytes));
    }
    if (mTrackInstances == nullptr)
    {
        LogFormatted("No memory for the states of {} animation tracks", tracks);
        mDefinition = nullptr;
        mFrameCount = 0;
        return;
    }
    mFrameCount = definition->mTracks.mItems[0].mTransforms.mCount;
    for (int32_t i = 0; i < tracks; ++i)
    {
        ReanimTrackState& state = mTrackInstances[i];
        state = ReanimTrackState{};
        state.mBlendTransform = ReanimKeyframe{kReanimMissingValue, kReanimMissingValue, kReanimMissingValue,
                                               kReanimMissingValue, kReanimMissingValue, kReanimMissingValue,
                                               kReanimMissingValue, kReanimMissingValue, nullptr, nullptr, ""};
        state.mTrackColor = Tavo::kColorWhite;
        state.mTruncateDisappearingFrames = true;
    }
}

void Reanimation::Update()
{
    if (mFrameCount == 0 || mDead)
        return;

    mLastFrameTime = mAnimTime;
    mAnimTime = static_cast<float>(static_cast<double>(mAnimTime) +
                                   static_cast<double>(mAnimRate) * kUpdateSeconds / static_cast<double>(mFrameCount));

    const bool forward = mAnimRate > 0.0f;
    switch (mLoopType)
    {
    case LOOP_REPEAT:
    case LOOP_REPEAT_WHOLE_LAST_FRAME:
        WrapLoopingTime(mAnimTime, mLoopCount, forward);
        break;
    case LOOP_ONCE_THEN_DIE:
    case LOOP_ONCE_WHOLE_LAST_FRAME_THEN_DIE:
    case LOOP_ONCE_THEN_HOLD:
    case LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD:
    {
        const bool dies = mLoopType == LOOP_ONCE_THEN_DIE || mLoopType == LOOP_ONCE_WHOLE_LAST_FRAME_THEN_DIE;
        if (forward && mAnimTime >= 1.0f)
        {
            mAnimTime = 1.0f;
            mLoopCount = 1;
            mDead = mDead || dies;
        }
        else if (!forward && mAnimTime < 0.0f)
        {
            mAnimTime = 0.0f;
            mLoopCount = 1;
            mDead = mDead || dies;
        }
        break;
    }
    default:
        break;
    }

    // A once-then-die play that ended in this update still finishes its tracks.
    AttacherLevel level;
    const int32_t tracks = TrackCount();
    const uint8_t* attacherTracks = AttacherTrackFlags(mDefinition);
    for (int32_t i = 0; i < tracks && mTrackInstances != nullptr; ++i)
    {
        ReanimTrackState& state = mTrackInstances[i];
        if (state.mBlendCounter > 0)
            --state.mBlendCounter;
        const float shake = state.mShakeOverride;
        if (shake != 0.0f)
        {
            state.mShakeX = RandomFloat(2.0f * shake) - shake;
            state.mShakeY = RandomFloat(2.0f * shake) - shake;
        }
        if (attacherTracks != nullptr ? attacherTracks[i] != 0 : IsAttacherTrackName(mDefinition->mTracks.mItems[i].mName))
        {
            if (level.MayAttach())
                UpdateAttacherTrack(i);
            else
                KillAttachment(state.mAttachmentId);
        }
        if (state.mAttachmentId != 0)
            PlaceTrackAttachment(i);
    }
}

void Reanimation::PlaceTrackAttachment(int32_t track)
{
    ReanimTrackState& state = mTrackInstances[track];
    Attachment* attachment = FindAttachmentById(state.mAttachmentId);
    if (attachment == nullptr)
    {
        state.mAttachmentId = 0;
        return;
    }
    Tavo::Matrix3 world;
    GetTrackWorldMatrix(track, world);
    attachment->Update();
    attachment->SetMatrix(world);
}

void Reanimation::GetFramePos(ReanimFramePos& out) const
{
    const float span = static_cast<float>(ShowsLastFrameWhole(mLoopType) ? mFrameCount : mFrameCount - 1);
    const float time = std::isfinite(mAnimTime) ? mAnimTime : 0.0f;
    const float position = static_cast<float>(mFrameStart) + span * time;
    const float before = std::floor(position);
    out.mFraction = position - before;
    if (!(out.mFraction >= 0.0f && out.mFraction < 1.0f))
        out.mFraction = 0.0f;

    // Both frames stay inside the range and inside the frames the definition has, whatever the
    // time or the range were set to.
    int32_t last = mFrameStart + mFrameCount - 1;
    int32_t first = mFrameStart;
    const int32_t tracks = TrackCount();
    if (tracks > 0)
    {
        const int32_t frames = mDefinition->mTracks.mItems[0].mTransforms.mCount;
        last = std::min(last, frames - 1);
        first = std::max(first, 0);
    }
    if (last < first)
        last = first;
    if (!(before < static_cast<float>(last)))
    {
        out.mFrameBefore = last;
        out.mFrameAfter = last;
    }
    else if (before < static_cast<float>(first))
    {
        out.mFrameBefore = first;
        out.mFrameAfter = std::min(first + 1, last);
    }
    else
    {
        out.mFrameBefore = static_cast<int32_t>(before);
        out.mFrameAfter = out.mFrameBefore + 1;
    }
}
