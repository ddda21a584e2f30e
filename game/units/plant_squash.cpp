/*
 * Takes a squash from its first look at a zombie to its landing. UpdateSquash moves mState through
 * look, jump up, aim and fall, leaving each of these when mStateCountdown reaches zero.
 * FindSquashVictim chooses the zombie at the start and again before the aim, and mTargetX carries
 * the chosen place from there to the landing. Damage falls due halfway through the fall, and Land
 * then either leaves the squash resting or ends it in water.
 */
#include "effects/core/curves.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/units/plant_abilities.h"
#include "game/units/plant_internal.h"

namespace
{
constexpr int32_t kReachGap = 70;
constexpr int32_t kReachGapEating = 110;
// Zombies that come on fast are taken while still this much short of the squash.
constexpr int32_t kEarlyReach = 60;
constexpr int32_t kPoleRunnerEdge = 20;
constexpr int32_t kLookUpdates = 80;
constexpr int32_t kJumpUpUpdates = 45;
constexpr int32_t kAimUpdates = 50;
constexpr int32_t kAimMoveEnd = 20;
constexpr int32_t kFallUpdates = 10;
constexpr int32_t kHitAtCountdown = 5;
constexpr int32_t kRestUpdates = 100;
constexpr int32_t kJumpHeight = 112;
constexpr int32_t kLandingDepth = 8;
constexpr int32_t kDamage = 1800;
constexpr uint32_t kDamageFlags = DAMAGE_SPLASH | DAMAGE_SILENT_DROP;
constexpr int32_t kFootballOverlap = -20;
constexpr ReanimType kSplashReanim = ReanimType(32);

bool SkippedBySquash(const Zombie& zombie)
{
    return zombie.IsBobsledTeamMember() ||
           IsAmongTypes(zombie.mPhase, {PHASE_POLE_VAULTING, PHASE_DOLPHIN_INTO_POOL, PHASE_DOLPHIN_RIDING,
                                        PHASE_DOLPHIN_JUMPING, PHASE_SNORKEL_INTO_POOL});
}

bool ComesOnFast(const Zombie& zombie, const Board& board)
{
    return IsAmongTypes(zombie.mPhase, {PHASE_POLE_RUNNING, PHASE_POLE_WALKING, PHASE_DOLPHIN_WALKING_IN_POOL}) ||
           zombie.mZombieType == IMP || zombie.mZombieType == FOOTBALL_ZOMBIE ||
           IsSpookyPotsLevel(board.Mode(), board.mLevel);
}
// The reach is built from mX after the aim has moved it, so the hit lies where the squash lands.
// It asks less than FindSquashVictim: a headless zombie, or one that SkippedBySquash passes over,
// is hit as well if the flags allow it. mBoard must be set.
void SquashZombiesBelow(const Plant& squash)
{
    Board& board = *squash.mBoard;
    const Tavo::Rect reach = squash.GetPlantAttackRect(0);
    const uint32_t flags = squash.GetTargetFlags(0);
    for (Zombie& zombie : board.mZombies)
    {
        if (zombie.mDead || !StandsInRow(zombie, squash.mRow) || !zombie.IsHittableBy(flags))
            continue;
        // Others must truly overlap, while a football zombie is still hit with a gap of up to 19.
        const int32_t least = zombie.mZombieType == FOOTBALL_ZOMBIE ? kFootballOverlap : 0;
        if (OverlapAcross(reach, zombie.GetHitRect()) > least)
            zombie.TakeDamage(kDamage, kDamageFlags);
    }
}

// On land the squash rests before it goes; in water it sinks at once.
void Land(Plant& squash, int32_t column)
{
    Board& board = *squash.mBoard;
    // The column can lie past the last grid square, since UpdateSquash limits it only from below,
    // so the bounds are tested before the lookup; outside the grid counts as land.
    const bool water = column < kMaxGridSizeX && squash.mRow >= 0 && squash.mRow < kMaxGridSizeY &&
                       board.mGridSquares[column][squash.mRow] == GRIDSQUARE_POOL;
    if (!water)
    {
        squash.mState = PLANT_STATE_SQUASH_DONE;
        squash.mStateCountdown = kRestUpdates;
        ShakeBoard(board, 12, 1, 4);
        board.mHost.PlaySoundEffect(SFX_GARGANTUAR_THUMP);
        const bool roof = board.mBackground == BACKGROUND_ROOF || board.mBackground == BACKGROUND_NIGHT_ROOF;
        CreateParticleSystem(PARTICLE_DUST_SQUASH, float(squash.mX + 40), float(squash.mY + (roof ? 69 : 80)),
                             squash.mRenderOrder + 4);
        return;
    }
    if (Tavo::IdPool<Reanimation>* pool = ReanimationPool())
        AllocReanimation(pool, float(squash.mX - 11), float(squash.mY + 20), squash.mRenderOrder + 1, kSplashReanim);
    board.mHost.PlaySoundEffect(SFX_SPLAT);
    board.mHost.PlaySample(int(SOUND_ZOMBIESPLASH));
    squash.Die();
}
} // namespace

// The zombie remembered in mTargetZombieId wins as soon as it passes the tests; otherwise the
// smallest gap wins, and on a tie the earlier zombie in the list stays.
Zombie* Plant::FindSquashVictim() const
{
    if (mBoard == nullptr)
        return nullptr;
    const Tavo::Rect reach = GetPlantAttackRect(0);
    const uint32_t flags = GetTargetFlags(0);
    Zombie* best = nullptr;
    int32_t bestGap = 0;
    for (Zombie& zombie : mBoard->mZombies)
    {
        if (zombie.mDead || !StandsInRow(zombie, mRow) || !zombie.mHasHead || zombie.IsTangleKelpTarget() ||
            !zombie.IsHittableBy(flags) || SkippedBySquash(zombie))
            continue;
        const Tavo::Rect rect = zombie.GetHitRect();
        if (zombie.mPhase == PHASE_POLE_RUNNING && rect.x >= mX + kPoleRunnerEdge)
            continue;
        // An overlap of 15 gives a gap of -15, so zombies that overlap the reach beat those beside
        // it.
        const int32_t gap = -OverlapAcross(reach, rect);
        if (gap > (zombie.mIsEating ? kReachGapEating : kReachGap))
            continue;
        // With reach.x at 220, a usual zombie is dropped once its right edge is below 220, a fast
        // one only below 160. One walking backwards skips this test.
        const int32_t edge = ComesOnFast(zombie, *mBoard) ? reach.x - kEarlyReach : reach.x;
        if (!zombie.IsWalkingBackwards() && rect.Right() < edge)
            continue;
        if (mTargetZombieId != 0 && mBoard->mZombies.IdOf(&zombie) == mTargetZombieId)
            return &zombie;
        if (best == nullptr || gap < bestGap)
        {
            best = &zombie;
            bestGap = gap;
        }
    }
    return best;
}

void Plant::UpdateSquash()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    if (mState == PLANT_STATE_IDLE)
    {
        Zombie* victim = FindSquashVictim();
        if (victim == nullptr)
            return;
        mTargetZombieId = board.mZombies.IdOf(victim);
        // Half the width turns the zombie's point into the squash's left edge: 300 with a width of
        // 80 gives 260.
        mTargetX = int32_t(victim->GetTargetLeadX(0.0f)) - mWidth / 2;
        mState = PLANT_STATE_SQUASH_LOOK;
        mStateCountdown = kLookUpdates;
        PlayBodyAnim(mTargetX < mX ? "anim_lookleft" : "anim_lookright", LOOP_ONCE_THEN_HOLD, 10, 24.0f);
        board.mHost.PlaySoundEffect(SFX_SQUASH_HMM);
        return;
    }
    if (mState == PLANT_STATE_SQUASH_LOOK)
    {
        if (mStateCountdown != 0)
            return;
        PlayBodyAnim("anim_jumpup", LOOP_ONCE_THEN_HOLD, 20, 24.0f);
        mState = PLANT_STATE_SQUASH_JUMP_UP;
        mStateCountdown = kJumpUpUpdates;
        return;
    }
    if (mState == PLANT_STATE_SQUASH_JUMP_UP)
    {
        if (mStateCountdown != 0)
            return;
        // A zombie that moved on, or died, since the squash looked is looked for again.
        if (Zombie* victim = FindSquashVictim())
            mTargetX = int32_t(victim->GetTargetLeadX(30.0f)) - mWidth / 2;
        // With no victim found the old mTargetX stands and the jump goes on. A new one is led by
        // 30, the same as the 30 updates of movement from countdown 50 to 20.
        mState = PLANT_STATE_SQUASH_AIM;
        mStateCountdown = kAimUpdates;
        mRenderOrder = mRow * 10000 + kRowEffectOrder;
        return;
    }

    // Only the aim, the fall and the rest get here, with mTargetX already set. A negative column
    // is raised to 0.
    const int32_t column = std::max(0, board.PixelToGridX(mTargetX, mY));
    const int32_t ground = board.GridToPixelY(column, mRow);
    switch (mState)
    {
    case PLANT_STATE_SQUASH_AIM:
        // The path starts at the plant's own cell, not at mX and mY, since these lines overwrite
        // both at each update. For the last 20 updates the squash hovers over the target.
        mX = CurveAnimateInt(kAimUpdates, kAimMoveEnd, mStateCountdown, board.GridToPixelX(mColumn, mStartRow),
                             mTargetX, CURVE_EASE_IN_OUT);
        mY = CurveAnimateInt(kAimUpdates, kAimMoveEnd, mStateCountdown, board.GridToPixelY(mColumn, mStartRow),
                             ground - kJumpHeight, CURVE_EASE_IN_OUT);
        if (mStateCountdown == 0)
        {
            PlayBodyAnim("anim_jumpdown", LOOP_ONCE_THEN_HOLD, 0, 60.0f);
            mState = PLANT_STATE_SQUASH_FALL;
            mStateCountdown = kFallUpdates;
        }
        break;
    case PLANT_STATE_SQUASH_FALL:
        // With ground at 300 this runs from 188 to 308, and the hit at countdown 5 comes at 248.
        mY = CurveAnimateInt(kFallUpdates, 0, mStateCountdown, ground - kJumpHeight, ground + kLandingDepth,
                             CURVE_LINEAR);
        if (mStateCountdown == kHitAtCountdown)
            SquashZombiesBelow(*this);
        if (mStateCountdown == 0)
            Land(*this, column);
        break;
    case PLANT_STATE_SQUASH_DONE:
        if (mStateCountdown == 0)
            Die();
        break;
    default:
        break;
    }
}
