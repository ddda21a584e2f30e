/*
 * Picks a zombie's body clip, sets how fast it plays and places the body for drawing. Starting a
 * walk picks a speed and a clip, then ends in UpdateAnimSpeed, which passes a rate through
 * SetAnimRate, where chill halves it. The zombie's mAnimRate keeps the unhalved rate requested for
 * a clip, while the reanimation holds the rate in effect. UpdateReanim turns the offsets from
 * GetDrawPos into the body's overlay matrix before updating the body. Dancers also consult their
 * group, so one member's chill, freeze or meal affects the others' rates.
 */
#include <algorithm>
#include <numbers>

#include "effects/core/attachment.h"
#include "effects/core/reanimation.h"
#include "effects/core/reanimation_ground.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
bool IsImmobilePhase(int32_t phase)
{
    switch (phase)
    {
    case PHASE_JACK_POPPING:
    case PHASE_NEWSPAPER_LOST:
    case PHASE_DIGGER_SURFACING:
    case PHASE_DIGGER_STOPPED:
    case PHASE_DIGGER_SURFACING_EMPTY:
    case PHASE_DIGGER_DIZZY:
    case PHASE_DANCER_POINTING:
    case PHASE_DANCER_POINTING_AGAIN:
    case PHASE_DANCER_SUMMONED:
    case PHASE_BACKUP_RISING:
    case PHASE_LADDER_PLACING:
    case PHASE_DANCE_ARMS_UP_1:
    case PHASE_DANCE_ARMS_UP_2:
    case PHASE_DANCE_ARMS_UP_3:
        return true;
    default:
        // This range test relies on the declaration order of the phase enum: a phase inserted
        // between these two becomes immobile too.
        return phase >= PHASE_CATAPULT_SHOOTING && phase <= PHASE_IMP_LANDING;
    }
}

bool IsDancer(int32_t type)
{
    return type == DANCING_ZOMBIE || type == BACKUP_DANCER;
}

// The damage stage of a body by thirds of its maximum, in 64 bits as the damage code counts it.
int32_t BodyDamageStage(int64_t health, int64_t maxHealth)
{
    // With a maximum of 270 the limits are 90 and 180: health 89 gives stage 2, 90 to 179 gives 1,
    // and 180 or more gives 0. The divisions round down, so a maximum of 200 has limits 66 and
    // 133.
    if (health < maxHealth / 3)
        return 2;
    return health < (2 * maxHealth) / 3 ? 1 : 0;
}
} // namespace

// The dance group a dancer belongs to: the dancer itself or a backup dancer's leader; null for
// other kinds and for a leader that is gone.
static const Zombie* DanceLeader(const Zombie& zombie)
{
    if (zombie.mZombieType == DANCING_ZOMBIE)
        return &zombie;
    if (zombie.mZombieType != BACKUP_DANCER || zombie.mBoard == nullptr)
        return nullptr;
    const Zombie* leader = zombie.mBoard->ZombieFromId(zombie.mPartnerId);
    return leader != nullptr && !leader->mDead ? leader : nullptr;
}

// Tests the leader, then the followers by id, and stops at the first match. Without a live leader
// the answer is false, so callers that care about the zombie itself must test it separately.
template <typename Test>
static bool AnyOfDanceGroup(const Zombie& zombie, Test&& test)
{
    const Zombie* leader = DanceLeader(zombie);
    if (leader == nullptr)
        return false;
    if (test(*leader))
        return true;
    for (uint32_t id : leader->mFollowerIds)
    {
        // A dancing zombie is its own leader even without a board, so the board is checked again
        // here. Ids that no longer resolve are skipped.
        const Zombie* follower = zombie.mBoard != nullptr ? zombie.mBoard->ZombieFromId(id) : nullptr;
        if (follower != nullptr && test(*follower))
            return true;
    }
    return false;
}

void Zombie::PlayZombieReanim(const char* trackName, int32_t playMode, int32_t blendUpdates, float rate)
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    body->PlayAnim(trackName, playMode, blendUpdates, rate);
    // A rate of zero means "keep the stored rate", which UpdateAnimSpeed falls back on when
    // neither eating nor walking sets the pace.
    if (rate != 0.0f)
        mAnimRate = rate;
    UpdateAnimSpeed();
}

void Zombie::StartWalkAnim(int32_t blendUpdates)
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    // The speed is picked before the clip starts, because starting it ends in UpdateAnimSpeed,
    // which scales the walk by mSpeed.
    PickRandomSpeed();
    const char* clip = nullptr;
    if (mPhase == PHASE_LADDER_CARRYING)
    {
        body->PlayAnim("anim_ladderwalk", LOOP_REPEAT, blendUpdates, 0.0f);
        UpdateAnimSpeed();
        return;
    }
    // The first match wins, so an angry newspaper zombie keeps its own walk even in the pool. The
    // random draw happens only for a body that has anim_walk2 and is neither a peashooter nor a
    // flag zombie; a draw of 1 falls through to anim_walk.
    if (mPhase == PHASE_NEWSPAPER_ANGRY)
        clip = "anim_walk_nopaper";
    else if (mInPool && mHeightState != HEIGHT_INTO_POOL && mHeightState != HEIGHT_OUT_OF_POOL &&
             body->HasTrack("anim_swim"))
        clip = "anim_swim";
    else if ((mZombieType == ZOMBIE || mZombieType == CONEHEAD_ZOMBIE || mZombieType == BUCKETHEAD_ZOMBIE) &&
             mBoard != nullptr && mBoard->mHiddenModes[kHiddenModeDance])
        clip = "anim_dance";
    else if (body->HasTrack("anim_walk2") && (mZombieType == PEASHOOTER_ZOMBIE || mZombieType == FLAG_ZOMBIE ||
                                              gRandom.NextRange(2) == 0))
        clip = "anim_walk2";
    else if (body->HasTrack("anim_walk"))
        clip = "anim_walk";
    // A body with none of these tracks keeps playing its current clip.
    if (clip != nullptr)
        PlayZombieReanim(clip, LOOP_REPEAT, blendUpdates, 0.0f);
}

// Checks the zombie's own chill first, which is what makes this work for kinds that have no dance
// group.
bool Zombie::IsGroupChilled() const
{
    if (IsChilled())
        return true;
    return AnyOfDanceGroup(*this, [](const Zombie& member) { return member.IsChilled(); });
}

void Zombie::SetAnimRate(float rate)
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    // The halved rate goes to the reanimation alone. Since mAnimRate on the zombie is untouched,
    // repeated calls do not halve it again: 36 stays 18 while chilled and returns to 36 on the
    // next call after the chill ends.
    body->mAnimRate = IsGroupChilled() ? rate * 0.5f : rate;
}

// Tries the cases in order of priority: stopped, eating, walking, then the stored rate. Must run
// again after a change to any state it reads, since the reanimation keeps the last rate it was
// given.
void Zombie::UpdateAnimSpeed()
{
    Reanimation* body = BodyReanim();
    if (IsDisplay() || body == nullptr)
        return;
    // A lane change holds the animation still while its counter is below 170.
    if (IsFrozenOrButtered() || (mChangingLane && mLaneChangeCounter < 170))
    {
        SetAnimRate(0.0f);
        return;
    }
    // In these states the clip runs at its stored rate, even if mIsEating is still set.
    const bool ownRate = mPhase == PHASE_SNORKEL_UP_TO_EAT || mPhase == PHASE_SNORKEL_DOWN_FROM_EAT || mDead ||
                         IsDying();
    if (!ownRate && mIsEating)
    {
        const bool slowEater = mZombieType == POLE_VAULTING_ZOMBIE || mZombieType == SNORKEL_ZOMBIE ||
                               mZombieType == JACK_IN_THE_BOX_ZOMBIE || mZombieType == BALLOON_ZOMBIE ||
                               mZombieType == DIGGER_ZOMBIE || mZombieType == ZOMBIE_YETI || mZombieType == IMP;
        SetAnimRate(slowEater ? 20.0f : 36.0f);
        return;
    }
    // IsImmobilized also covers a dancer whose group has an eating or frozen member, so that
    // dancer drops to the stored rate instead of a walking pace.
    if (!ownRate && !IsImmobilized() && !IsBobsledTeamMember() && mZombieType != CATAPULT_ZOMBIE &&
        mPhase != PHASE_DOLPHIN_RIDING && mPhase != PHASE_SNORKEL_SWIMMING)
    {
        // The walk's feet must keep pace with the ground: its "_ground" track gives the distance one
        // pass of the clip covers. Without that track the rate stays as it is.
        const int32_t track = GroundTrack(*body);
        if (track < 0 || body->mFrameCount <= 0)
            return;
        const DefinitionArray<ReanimKeyframe>& frames = body->mDefinition->mTracks.mItems[track].mTransforms;
        // Both ends are clamped to the track, so a clip range that runs past the last keyframe
        // still reads valid entries.
        const int32_t first = std::clamp(body->mFrameStart, 0, frames.mCount - 1);
        const int32_t last = std::clamp(body->mFrameStart + body->mFrameCount - 1, 0, frames.mCount - 1);
        const float distance = frames.mItems[last].mX - frames.mItems[first].mX;
        // Guards the division below. A clip that covers no ground, or moves backwards, keeps its
        // current rate.
        if (distance < 0.000001f || mScale == 0.0f)
            return;
        // For example, 40 frames covering 40 units at mSpeed 0.5 and scale 1 give 23.5. At scale
        // 0.5 the rate doubles to 47, because a half-size body covers half the ground in one pass.
        SetAnimRate(float(body->mFrameCount) / distance * mSpeed * 47.0f / mScale);
        return;
    }
    SetAnimRate(mAnimRate);
}

bool Zombie::IsImmobilized() const
{
    if (mIsEating || IsFrozenOrButtered() || IsImmobilePhase(mPhase))
        return true;
    if (mHeightState == HEIGHT_IN_TO_HOUSE || mHeightState == HEIGHT_HELD_BY_BUNGEE || mHeightState == HEIGHT_AQUARIUM)
        return true;
    if (mZombieType == BUNGEE_ZOMBIE || mZombieType == BOSS)
        return true;
    if (!IsDancer(mZombieType))
        return false;
    // One frozen or eating member holds up the whole dance group.
    return AnyOfDanceGroup(*this, [](const Zombie& member)
                           { return member.IsFrozenOrButtered() || member.mIsEating; });
}

bool Zombie::IsTurnedAround() const
{
    if (mHypnotized)
        return true;
    // Compares mMotionValue as an angle in radians: within 0 to 2 pi, this is the half where the
    // cosine is positive. So 1.0 and 6.0 count as turned, 3.0 does not.
    if (mHeightState == HEIGHT_AQUARIUM &&
        (mMotionValue < std::numbers::pi_v<float> / 2 || mMotionValue > 3 * std::numbers::pi_v<float> / 2))
        return true;
    if (mZombieType == DIGGER_ZOMBIE)
    {
        if (mPhase == PHASE_DIGGER_SURFACING || mPhase == PHASE_DIGGER_DIZZY || mPhase == PHASE_DIGGER_WALKING_RIGHT)
            return true;
        // A dying digger has left its walking phase, so mHasObject decides its facing instead.
        if (IsDying() && mHasObject)
            return true;
    }
    return mZombieType == ZOMBIE_YETI && !mHasObject;
}

ZombieDrawPosition Zombie::GetDrawPos() const
{
    ZombieDrawPosition pos{};
    // Carries the difference between the float position and mX, mY: mPosX 300.75 with mX 300 gives
    // 0.75.
    pos.mOffsetX = mPosX - float(mX);
    pos.mOffsetY = mPosY - float(mY);
    if (mIsEating)
    {
        pos.mHeadX = 47;
        pos.mHeadY = 4;
    }
    else
    {
        static constexpr int32_t kHeadByFrame[11][2] = {{50, 2}, {49, 1}, {49, 2}, {48, 4}, {48, 5}, {48, 4},
                                                         {48, 2}, {49, 1}, {49, 2}, {50, 4}, {50, 5}};
        // Keeps the table lookup in bounds; frames outside 0 to 10 use 50, 4.
        const bool known = mAnimFrame >= 0 && mAnimFrame <= 10;
        pos.mHeadX = known ? kHeadByFrame[mAnimFrame][0] : 50;
        pos.mHeadY = known ? kHeadByFrame[mAnimFrame][1] : 4;
    }

    switch (mZombieType)
    {
    case POLE_VAULTING_ZOMBIE:
        pos.mOffsetX -= 6.0f;
        pos.mOffsetY -= 11.0f;
        break;
    case FOOTBALL_ZOMBIE:
        pos.mOffsetY -= 16.0f;
        break;
    case ZOMBONI:
        pos.mOffsetX += 68.0f;
        pos.mOffsetY -= 23.0f;
        break;
    case ZOMBIE_BOBSLED_TEAM:
        pos.mOffsetY -= 12.0f;
        break;
    case BALLOON_ZOMBIE:
        pos.mOffsetY += 17.0f;
        break;
    case POGO_ZOMBIE:
        pos.mOffsetY += 16.0f;
        break;
    case ZOMBIE_YETI:
        pos.mOffsetY -= 20.0f;
        break;
    case CATAPULT_ZOMBIE:
        pos.mOffsetX -= 25.0f;
        pos.mOffsetY -= 18.0f;
        break;
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        pos.mOffsetY -= 8.0f;
        break;
    default:
        break;
    }

    pos.mBodyOffsetY = -mAltitude;
    // Stands unless a branch below replaces it.
    pos.mClipHeight = -200.0f;
    const Reanimation* body = BodyReanim();
    // Without a body the time counts as 0, so the time-based clips below behave as at the start of
    // a clip.
    const float time = body != nullptr ? body->mAnimTime : 0.0f;
    // The first match wins: rising comes before the kinds, and dolphin riders and snorkelers come
    // before the general pool case, which would otherwise take them.
    if (mPhase == PHASE_RISING)
    {
        // On land the clip height holds at 40 until the countdown drops below that, then shrinks
        // with it: countdown 100 gives 40 and 10 gives 10, each less the altitude.
        pos.mClipHeight = mInPool ? -mAltitude : float(std::min(mPhaseCountdown, 40)) - mAltitude;
        if (IsOnHighGround())
            pos.mBodyOffsetY -= 30.0f;
    }
    else if (mZombieType == DOLPHIN_RIDER_ZOMBIE)
    {
        switch (mPhase)
        {
        case PHASE_DYING:
        case PHASE_DOLPHIN_WALKING_IN_POOL:
            pos.mOffsetY += 50.0f;
            if (mPhase == PHASE_DYING)
                pos.mClipHeight = 44.0f - mAltitude;
            else if (mHeightState == HEIGHT_DRAGGED_UNDER)
                pos.mClipHeight = 36.0f - mAltitude;
            break;
        case PHASE_DOLPHIN_WALKING:
        case PHASE_DOLPHIN_WALKING_WITHOUT_DOLPHIN:
            if (mHeightState == HEIGHT_OUT_OF_POOL)
                pos.mClipHeight = -mAltitude;
            break;
        case PHASE_DOLPHIN_INTO_POOL:
            if (time >= 0.56f && time <= 0.65f)
                pos.mClipHeight = 0.0f;
            else if (time >= 0.75f)
                pos.mClipHeight = -mAltitude - 10.0f;
            break;
        case PHASE_DOLPHIN_RIDING:
            pos.mOffsetX += 70.0f;
            pos.mClipHeight = mHeightState == HEIGHT_DRAGGED_UNDER ? -mAltitude - 15.0f : -mAltitude - 10.0f;
            break;
        case PHASE_DOLPHIN_JUMPING:
            // The altitude also pushes the body sideways during the jump: altitude 20 shifts it by
            // 90.
            pos.mOffsetX += mAltitude + 70.0f;
            if (time <= 0.06f)
                pos.mClipHeight = -mAltitude - 10.0f;
            else if (time >= 0.5f && time <= 0.76f)
                pos.mClipHeight = -13.0f;
            break;
        default:
            break;
        }
    }
    else if (mZombieType == SNORKEL_ZOMBIE)
    {
        if (mPhase != PHASE_SNORKEL_INTO_POOL && mInPool)
            pos.mClipHeight = 15.0f - 20.0f * mScale - mAltitude;
        else if (mPhase == PHASE_SNORKEL_INTO_POOL && time >= 0.8f)
            pos.mClipHeight = -10.0f;
    }
    else if (mInPool)
    {
        // At scale 1 and altitude 0 this gives -7, or 0 while eating.
        pos.mClipHeight = 3.0f - 10.0f * mScale - mAltitude + (mIsEating ? 7.0f : 0.0f);
    }
    else if (mPhase == PHASE_BACKUP_RISING)
    {
        pos.mClipHeight = -mAltitude;
        if (IsOnHighGround())
            pos.mBodyOffsetY -= 30.0f;
    }
    else if ((mPhase == PHASE_DIGGER_SURFACING || mPhase == PHASE_DIGGER_SURFACING_EMPTY) && mPhaseCountdown > 20)
    {
        pos.mClipHeight = -mAltitude;
    }
    else if (mZombieType == BUNGEE_ZOMBIE)
    {
        pos.mOffsetX -= 18.0f;
        if (IsOnHighGround())
            pos.mBodyOffsetY -= 30.0f;
    }
    return pos;
}

// Builds the overlay from scratch, so position, scale and mirroring follow the zombie's current
// state on each call. The body is updated last, once its images and matrix are set.
void Zombie::UpdateReanim()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;

    if (mZombieType == CATAPULT_ZOMBIE)
    {
        const bool damaged = BodyDamageStage(mBodyHealth, mBodyMaxHealth) == 2 || mPhase == PHASE_DYING;
        // An undamaged catapult with mSpecialCounter above zero matches neither branch, so the
        // pole keeps the image it already has.
        if (damaged)
            body->SetTrackImage("Zombie_catapult_pole", mSpecialCounter > 0
                                                            ? IMAGE_REANIM_ZOMBIE_CATAPULT_POLE_DAMAGE_WITHBALL
                                                            : IMAGE_REANIM_ZOMBIE_CATAPULT_POLE_DAMAGE);
        else if (mSpecialCounter <= 0)
            body->SetTrackImage("Zombie_catapult_pole", IMAGE_REANIM_ZOMBIE_CATAPULT_POLE);
    }

    const ZombieDrawPosition pos = GetDrawPos();
    float tx = pos.mOffsetX + 15.0f;
    float ty = pos.mOffsetY + pos.mBodyOffsetY - 8.0f;
    if ((mZombieType == ZOMBONI || mZombieType == CATAPULT_ZOMBIE) && mPhase != PHASE_BURNT)
    {
        if (mPhase == PHASE_DYING)
        {
            // The shake grows over the last 30% of the death clip, quickly at first and then
            // levelling off. At time 0.85, s is 0.5 and f is 0.75, so the random range is 1.5 wide
            // and shifted back by 0.75 to centre it.
            const float s = std::clamp((body->mAnimTime - 0.7f) / 0.3f, 0.0f, 1.0f);
            const float f = 2.0f * s - s * s;
            tx += RandomFloat(2.0f * f) - f;
            ty += RandomFloat(2.0f * f) - f;
        }
        else if (mBodyHealth < 200)
        {
            tx += RandomFloat(2.0f) - 1.0f;
            ty += RandomFloat(2.0f) - 1.0f;
        }
    }
    if (mZombieType == FOOTBALL_ZOMBIE && mScale < 1.0f)
        ty += 20.0f - 20.0f * mScale;
    bool mirrored = IsWalkingBackwards();
    // The moonwalk faces against the direction of travel, so the mirroring flips; eating restores
    // the normal facing.
    if (IsDancer(mZombieType) && mPhase == PHASE_DANCER_MOONWALK && !mIsEating)
        mirrored = !mirrored;
    // Mirroring negates x about the origin, so the body is shifted by its scaled width of 90 to
    // land in the same span.
    if (mirrored)
        tx += mScale * 90.0f;

    Tavo::Matrix3& overlay = body->mOverlayMatrix;
    overlay = Tavo::Matrix3();
    overlay.m[0][0] = mirrored ? -mScale : mScale;
    overlay.m[1][1] = mScale;
    // Together with the next line, this scales about the point 30, 120 of an unmirrored body. At
    // scale 0.5 the y offset is ty + 60, and local y 120 adds 60, so that point stays at ty + 120.
    overlay.m[0][2] = tx + 30.0f - 30.0f * mScale;
    overlay.m[1][2] = ty + 120.0f - 120.0f * mScale;

    // While a mower reanimation is attached, the body follows its first track. Multiplying by the
    // inverse basis cancels the track's basis pose, so a track still at that pose adds nothing
    // beyond the mower's own overlay. The mower is updated first so that its transform is current
    // when read.
    if (Reanimation* mower = FindLiveReanimation(mMoweredReanimId))
    {
        mower->Update();
        ReanimKeyframe transform;
        mower->GetTrackTransform(0, transform);
        Tavo::Matrix3 basis;
        mower->GetTrackBasisMatrix(0, basis);
        Tavo::Matrix3 carried;
        MultiplyMatrix3(carried, KeyframeMatrix(transform), InvertAffine(basis));
        MultiplyMatrix3(carried, mower->mOverlayMatrix, carried);
        MultiplyMatrix3(overlay, carried, overlay);
    }

    body->Update();
    body->PropagateColors();
}
