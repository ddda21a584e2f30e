/*
 * Places zombies on the board: finds whether one stands on raised ground, works out its height for
 * a row, brings it up out of earth or water, and turns its stored rectangles into board
 * coordinates. It also hangs particle systems and reanimations on a zombie, makes pool splashes
 * and works out seats in a bobsled team. mPosX and mPosY hold the exact position, while mX and mY
 * are whole-pixel copies that the splash and attachment helpers read, so the copies must be
 * refreshed before those helpers run.
 */
#include <algorithm>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/board.h"
#include "game/modes/mode_rules.h"
#include "game/units/zombie.h"
#include "game/units/zombie_hit_box.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr ReanimType kSplashReanim = ReanimType(32);
constexpr int32_t kHighGroundRise = 30;

bool IsPoolBackground(BackgroundType background)
{
    return background == BACKGROUND_POOL || background == BACKGROUND_FOG;
}

// Gives 0 for a null system or one without a holder; otherwise the id comes from the pool of the
// system's own holder.
uint32_t ParticleSystemId(const ParticleSystem* system)
{
    return system != nullptr && system->mHolder != nullptr ? system->mHolder->mParticleSystemPool.IdOf(system) : 0;
}

// The cell under the point of the row, the column taken as 0 left of the ziro.
bool IsHighGroundAt(const Board& board, int32_t x, int32_t row)
{
    const int32_t column = std::max(board.PixelToGridX(x, 0), 0);
    // Both indexes must be in range before the grid is read. The column needs no lower check, as
    // the line above has already raised negatives to 0.
    if (row < 0 || row >= kMaxGridSizeY || column >= kMaxGridSizeX)
        return false;
    return board.mGridSquares[column][row] == GRIDSQUARE_HIGH_GROUND;
}
} // namespace

bool Zombie::IsOnHighGround() const
{
    if (IsDisplay() || mBoard == nullptr)
        return false;
    return IsHighGroundAt(*mBoard, mX + 75, mRow);
}

// More than a getter: on raised ground it also sets mOnHighGround and may start the climb. The
// ground test uses mRow rather than the argument, so a caller changing rows sets mRow first, as
// RiseFromGrave does.
float Zombie::GetPosYForRow(int32_t row)
{
    if (IsDisplay() || mBoard == nullptr)
        return 0.0f;
    if (IsHighGroundAt(*mBoard, mX + 75, mRow))
    {
        // A zombie already 30 or more up needs no climb, so its height state is left alone.
        if (mAltitude < float(kHighGroundRise))
            mHeightState = HEIGHT_UP_TO_HIGH_GROUND;
        mOnHighGround = true;
    }
    // Smaller y is higher on the screen. With a row height of 200 the result is 170, or 140 for
    // the balloon and 154 for the pogo.
    float y = mBoard->RowYAtPixelX(mPosX + 40.0f, row) - 30.0f;
    if (mZombieType == BALLOON_ZOMBIE)
        y -= 30.0f;
    else if (mZombieType == POGO_ZOMBIE)
        y -= 16.0f;
    return y;
}

// Starts the zombie below the surface in PHASE_RISING. On pool backgrounds it replaces the
// altitude and countdown, adds weed and a splash and returns early; elsewhere it goes on to the
// dirt effect. Without a board nothing changes.
void Zombie::RiseFromGrave(int32_t column, int32_t row)
{
    if (mBoard == nullptr)
        return;
    mPosX = float(mBoard->GridToPixelX(column, row) - 25);
    mRow = row;
    mPosY = GetPosYForRow(row);
    mAltitude = -200.0f;
    mPhase = PHASE_RISING;
    mPhaseCountdown = 150;
    mRenderOrder = row * 10000 + 303004;
    // PoolSplash places itself by mX and mY, so they are brought up to date before the pool
    // branch.
    mX = int32_t(mPosX);
    mY = int32_t(mPosY);

    if (IsPoolBackground(mBoard->mBackground))
    {
        mAltitude = -150.0f;
        mInPool = true;
        mPhaseCountdown = 50;
        // Undoes a climb that GetPosYForRow may have started above.
        mHeightState = HEIGHT_NORMAL;
        StartWalkAnim(0);
        for (const char* track : {"Zombie_duckytube", "Zombie_whitewater", "Zombie_outerarm_hand", "Zombie_innerarm3"})
            SetTrackIgnoreClip(track, false);
        if (Reanimation* body = BodyReanim())
        {
            // A cone or bucket takes the top weed on its own track, 7 pixels further along x than
            // on a bare head.
            const bool helmTrack = mZombieType == CONEHEAD_ZOMBIE || mZombieType == BUCKETHEAD_ZOMBIE;
            const char* headTrack = mZombieType == CONEHEAD_ZOMBIE   ? "anim_cone"
                                    : mZombieType == BUCKETHEAD_ZOMBIE ? "anim_bucket"
                                                                       : "anim_head1";
            struct Weed
            {
                const char* mTrack;
                float mX;
                float mY;
            };
            const Weed weeds[] = {{headTrack, helmTrack ? 37.0f : 30.0f, 20.0f},
                                  {"Zombie_outerarm_upper", 5.0f, 5.0f},
                                  {"Zombie_duckytube", 77.0f, 20.0f}};
            // The arm's and the tube's weed are listed on their tracks only: listing them in the
            // zombie's attachment too would advance them twice an update.
            for (const Weed& weed : weeds)
            {
                ParticleSystem* system = CreateParticleSystem(PARTICLE_ZOMBIE_SEAWEED, 0.0f, 0.0f, 0);
                if (system == nullptr)
                    continue;
                system->SetScale(mScale);
                body->AttachParticleToTrack(weed.mTrack, system, weed.mX, weed.mY);
            }
        }
        PoolSplash(false);
        return;
    }

    // GetPosYForRow leaves mPosY 30 above the row's height for ordinary kinds, so a row height of
    // 200 gives 170 and dirt at 280, or 250 on raised ground.
    const float dirtY = mPosY + 110.0f - (IsOnHighGround() ? float(kHighGroundRise) : 0.0f);
    // Rows are 10000 apart. In row 2 the dirt gets 327000, after that row's zombie at 323004 but
    // before row 3's at 333004.
    const int32_t order = row * 10000 + 307000;
    const bool whack = IsWhackAZombieLevel(mBoard->Mode(), mBoard->mLevel);
    PlayZombieSound(whack ? kSfxDirtRise : kSfxGraveRumble);
    CreateParticleSystem(whack ? PARTICLE_WHACK_A_ZOMBIE_RISE : PARTICLE_ZOMBIE_RISE, mPosX + 60.0f, dirtY, order);
}

// The flag chooses only the sound. A swimming snorkel zombie splashes 37 pixels further left and 8
// lower, so the phase must be right before the call.
void Zombie::PoolSplash(bool entering)
{
    float x = float(mX + 23);
    float y = float(mY + 78);
    if (mPhase == PHASE_SNORKEL_SWIMMING)
    {
        x = float(mX - 14);
        y = float(mY + 86);
    }
    PoolSplashAt(x, y, 0.8f, entering ? kSfxPoolEnter : kSfxPoolLeave);
}

// Only the width of the splash reanimation varies; its height scale stays 0.8. The particles and
// the sound do not depend on that reanimation having been made.
void Zombie::PoolSplashAt(float x, float y, float scaleX, int32_t sound)
{
    EffectSystem* effects = g_effectSystem;
    if (effects != nullptr && effects->mReanimationHolder)
    {
        if (Reanimation* splash =
                AllocReanimation(effects->mReanimationHolder.get(), x, y, mRenderOrder + 1, kSplashReanim))
        {
            splash->mOverlayMatrix.m[0][0] = scaleX;
            splash->mOverlayMatrix.m[1][1] = 0.8f;
        }
    }
    CreateParticleSystem(PARTICLE_PLANTING_POOL, x + 37.0f, y + 42.0f, mRenderOrder + 1);
    PlayZombieSound(sound);
}

namespace
{
// A dead or unknown attachment counts as empty, so an old id does not use up the limit.
int32_t AttachedCount(uint32_t attachmentId)
{
    const Attachment* attachment = FindAttachmentById(attachmentId);
    return attachment != nullptr && !attachment->mDead ? attachment->EntryCount() : 0;
}
} // namespace

// Checks the limit before creating anything, and marks the system as attached only once the
// attachment has accepted it. The offsets serve twice: for the starting place on the board and for
// the place within the attachment.
ParticleSystem* Zombie::AddAttachedParticle(int32_t dx, int32_t dy, int32_t particleType)
{
    if (mDead || AttachedCount(mAttachmentId) >= kMaxEffectsPerAttachment)
        return nullptr;
    ParticleSystem* system = CreateParticleSystem(particleType, float(mX + dx), float(mY + dy), 0);
    if (system == nullptr)
        return nullptr;
    if (AddAttachedEffect(mAttachmentId, EFFECT_PARTICLE, ParticleSystemId(system), float(dx), float(dy)) == nullptr)
        return nullptr;
    system->mAttached = true;
    return system;
}

Reanimation* Zombie::AddAttachedReanim(int32_t dx, int32_t dy, int32_t reanimType)
{
    EffectSystem* effects = g_effectSystem;
    if (mDead || effects == nullptr || !effects->mReanimationHolder ||
        AttachedCount(mAttachmentId) >= kMaxEffectsPerAttachment)
        return nullptr;
    Reanimation* reanim = AllocReanimation(effects->mReanimationHolder.get(), float(mX + dx), float(mY + dy), 0,
                                           ReanimType(reanimType));
    if (reanim == nullptr)
        return nullptr;
    // The caller gets the reanimation only if attaching it succeeded.
    return AttachReanimation(mAttachmentId, reanim, float(dx), float(dy)) != nullptr ? reanim : nullptr;
}

// Adds the translation column of the track's image matrix to the zombie's position. Without a body
// or such a track, the zombie's own position is the answer.
ZombiePoint Zombie::GetTrackPosition(const char* trackName) const
{
    const Reanimation* body = BodyReanim();
    if (body == nullptr || !body->HasTrack(trackName))
        return {mPosX, mPosY};
    Tavo::Matrix3 placement;
    body->GetTrackImageMatrix(body->TrackIndexByName(trackName), placement);
    return {placement.m[0][2] + mPosX, placement.m[1][2] + mPosY};
}

// Gives 0 for the leader, who has no partner id but has a first follower, 1 to 3 for riders, and
// -1 for a zombie outside a team.
int32_t Zombie::GetBobsledPosition() const
{
    if (mZombieType != ZOMBIE_BOBSLED_TEAM)
        return -1;
    if (mPartnerId == 0)
        return mFollowerIds[0] != 0 ? 0 : -1;
    const Zombie* leader = mBoard != nullptr ? mBoard->ZombieFromId(mPartnerId) : nullptr;
    const uint32_t self = mBoard != nullptr ? mBoard->mZombies.IdOf(this) : 0;
    if (leader != nullptr && leader->mFollowerIds[0] == self)
        return 1;
    if (leader != nullptr && leader->mFollowerIds[1] == self)
        return 2;
    // Also the answer when the leader cannot be found.
    return 3;
}

bool Zombie::IsBobsledTeamMember() const
{
    if (mZombieType != ZOMBIE_BOBSLED_TEAM)
        return false;
    // Sliding and jumping off still count as membership when the ids no longer give a seat.
    return GetBobsledPosition() != -1 || mPhase == PHASE_BOBSLED_SLIDING || mPhase == PHASE_BOBSLED_JUMPING_OFF;
}

void Zombie::UpdateRoofWinAltitude()
{
    // Brings the altitude from 200 down to 0 between cutscene times 4000 and 5000.
    if (mBoard != nullptr && mBoard->mCutScene && IsRoofBackground(mBoard->mBackground))
        mAltitude = float(CurveAnimateInt(4000, 5000, mBoard->mCutScene->mCutsceneTime, 200, 0, CURVE_EASE_IN));
}

namespace
{
Tavo::Rect PlaceRect(const Zombie& zombie, Tavo::Rect rect)
{
    rect.x = PlacedRectLeft(zombie, rect);
    const ZombieDrawPosition pos = zombie.GetDrawPos();
    rect.y += int32_t(float(zombie.mY) + pos.mBodyOffsetY);
    // The top stays put and the bottom is cut: a height of 115 with a clip of 40 leaves 75, and a
    // clip of 130 leaves 0. Values of -100 or less mean no clipping.
    if (pos.mClipHeight > -100.0f)
        rect.height = std::max(0, rect.height - int32_t(pos.mClipHeight));
    return rect;
}
} // namespace

Tavo::Rect Zombie::GetHitRect() const
{
    return PlaceRect(*this, mHitRect);
}

Tavo::Rect Zombie::GetAttackRect() const
{
    // In mid-leap the stored attack rectangle is ignored in favour of a wide one reaching 40
    // pixels to the left.
    const bool leaping = mPhase == PHASE_POLE_VAULTING || mPhase == PHASE_DOLPHIN_JUMPING;
    return PlaceRect(*this, leaping ? Tavo::Rect{-40, 0, 100, 115} : mAttackRect);
}
