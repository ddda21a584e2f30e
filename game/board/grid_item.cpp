/*
 * Advances one item standing in a lawn cell by one update and starts the effects that go with it.
 * Update first steps the item's animation and particle system, both reached through stored ids,
 * then runs the rules of the item's type, so those rules see this update's animation progress. A
 * rake looks for its zombie through FindRakeTarget, once to set itself off and again at the moment
 * of impact. OpenPortal starts a portal's appearing animation, which Update later swaps for the
 * pulsing one with its particles. The counters changed here are read by the drawing code.
 */
#include <algorithm>
#include <cstdlib>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/plant_definitions.h"

namespace
{
constexpr int32_t kGraveRiseParticle = 20;
constexpr int32_t kPortalCircleParticle = 83;
constexpr int32_t kPortalSquareParticle = 84;
constexpr ReanimType kPortalCircleReanim = ReanimType(104);
constexpr ReanimType kPortalSquareReanim = ReanimType(105);
constexpr float kPortalAnimRate = 12.0f;

// Sound-effect kinds of the application's table.
constexpr int32_t kSfxSwing = 47;
constexpr int32_t kSfxBonk = 48;
constexpr int32_t kSfxDirtRise = 80;
constexpr int32_t kSfxPortal = 82;

constexpr float kRakeSwingRate = 20.0f;
constexpr int32_t kRakeUpdates = 200;
constexpr float kRakeHitTime = 0.8f;
constexpr int32_t kRakeDamage = 1800;
constexpr int32_t kRakeWidth = 63;
constexpr int32_t kRakeReachRight = 800;

// An id can still find an animation that is already marked dead, so a dead one counts as missing
// and callers test for null alone.
Reanimation* LiveReanimation(uint32_t id)
{
    Reanimation* reanim = FindReanimationById(id);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

ParticleSystem* LiveParticleSystem(uint32_t id)
{
    ParticleSystem* system = FindParticleSystemById(id);
    return system != nullptr && !system->mDead ? system : nullptr;
}

bool InPhases(int32_t phase, std::initializer_list<int32_t> phases)
{
    return std::find(phases.begin(), phases.end(), phase) != phases.end();
}

// Whether the rake may strike the zombie at all, wherever it stands in the row.
bool RakeMayHit(const Zombie& zombie)
{
    if (zombie.mDead || zombie.IsDying() ||
        zombie.GetBobsledPosition() != -1 || zombie.mHypnotized)
        return false;
    if (zombie.mZombieType == BUNGEE_ZOMBIE &&
        zombie.mPhase != PHASE_BUNGEE_HANGING && zombie.mPhase != PHASE_BUNGEE_GRABBING)
        return false;
    if (zombie.mHeightState == HEIGHT_HELD_BY_BUNGEE)
        return false;
    if (zombie.mZombieType == BOSS)
    {
        // The boss can be struck in phases 87 to 89, both ends included; the phase list in the
        // else branch is not applied to it.
        if (zombie.mPhase < 87 || zombie.mPhase > 89)
            return false;
    }
    else if (InPhases(zombie.mPhase, {PHASE_POLE_VAULTING, PHASE_DIGGER_SURFACING, PHASE_DIGGER_STOPPED,
                                      PHASE_IMP_FLYING}))
        return false;
    if (InPhases(zombie.mPhase, {PHASE_RISING, PHASE_BOBSLED_CRASHED, PHASE_DIGGER_SURFACING_EMPTY,
                                 PHASE_BACKUP_RISING, PHASE_DOLPHIN_INTO_POOL, PHASE_DOLPHIN_JUMPING,
                                 PHASE_SNORKEL_INTO_POOL, PHASE_BALLOON_POPPING}))
        return false;
    // In the pool a snorkel zombie can be hit just while it eats.
    if (zombie.mZombieType == SNORKEL_ZOMBIE && zombie.mInPool && !zombie.mIsEating)
        return false;
    return !InPhases(zombie.mPhase, {PHASE_DIGGER_TUNNELING, PHASE_BALLOON_FLYING, PHASE_BALLOON_POPPING});
}

// Lit means within one column and one row of a working plantern, diagonals included: a plantern at
// column 3, row 2 lights column 4, row 1 but not column 5, row 2.
bool IsLitByPlantern(const Board& board, int32_t col, int32_t row)
{
    for (const Plant& plant : board.mPlants)
    {
        if (plant.mDead || plant.mSeedType != PLANTERN || plant.mSquished || plant.IsCarriedOff())
            continue;
        if (std::max(std::abs(plant.mColumn - col), std::abs(plant.mRow - row)) <= 1)
            return true;
    }
    return false;
}
} // namespace

void GridItem::Update()
{
    Reanimation* reanim = LiveReanimation(mAnimationId);
    if (reanim != nullptr)
        reanim->Update();
    if (ParticleSystem* system = LiveParticleSystem(mParticleSystemId))
        system->Update();
    // Without a board the effects still advance, but the type rules below need one.
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;

    switch (mType)
    {
    case GRIDITEM_PORTAL_CIRCLE:
    case GRIDITEM_PORTAL_SQUARE:
    {
        if (reanim == nullptr)
            break;
        if (mState == kPortalClosingState)
        {
            // A closing portal stays until its animation has completed a run, then removes itself.
            if (reanim->mLoopCount > 0)
                Die();
            break;
        }
        // OpenPortal plays the appearing animation once and holds it, so this passes when that run
        // is complete. The pulse started below repeats, which makes the test fail from then on and
        // keeps the particles from being created again.
        if (reanim->mLoopType != LOOP_ONCE_THEN_HOLD || reanim->mLoopCount <= 0)
            break;
        reanim->PlayAnim("anim_pulse", LOOP_REPEAT, 0, kPortalAnimRate);
        const bool circle = mType == GRIDITEM_PORTAL_CIRCLE;
        // For column 2 the circle's x is 2 * 80 + 13 = 173 and the square's is 165. The height is
        // taken at column 0 whatever the portal's column.
        float x = float(mColumn * 80 + 13);
        float y = float(board.GridToPixelY(0, mRow) - 39);
        if (!circle)
        {
            x -= 8.0f;
            y += 15.0f;
        }
        ParticleSystem* system =
            CreateParticleSystem(circle ? kPortalCircleParticle : kPortalSquareParticle, x, y, 0);
        if (system != nullptr)
        {
            // The portal advances and draws its own particles.
            system->mAttached = true;
            mParticleSystemId = g_effectSystem->mParticleHolder->mParticleSystemPool.IdOf(system);
        }
        break;
    }
    case GRIDITEM_SCARY_POT:
        // One step per update, held between 0 and the maximum, so the vase clears and clouds over
        // gradually.
        if (IsLitByPlantern(board, mColumn, mRow))
            mSeeThroughCounter = std::min(mSeeThroughCounter + 1, kScaryPotSeeThroughMax);
        else
            mSeeThroughCounter = std::max(mSeeThroughCounter - 1, 0);
        break;
    case GRIDITEM_RAKE:
        if (mState == kRakeStateWaiting || mState == kRakeStateSetOff)
        {
            if (FindRakeTarget() == nullptr)
                break;
            if (reanim != nullptr)
                reanim->mAnimRate = kRakeSwingRate;
            // The countdown starts with the next update, so the rake removes itself 200 updates
            // after this one.
            mCounter = kRakeUpdates;
            mState = kRakeStateRaking;
            board.mHost.PlaySoundEffect(kSfxSwing);
        }
        else if (mState == kRakeStateRaking)
        {
            // The blow falls as the swing passes this point of its animation. Without an animation
            // there is no blow, yet the countdown still removes the rake.
            if (reanim != nullptr && reanim->CrossedTime(kRakeHitTime))
            {
                // The search is repeated because the zombie that set the rake off may have died or
                // moved on; whoever is found now takes the damage, or nobody.
                if (Zombie* zombie = FindRakeTarget())
                {
                    zombie->TakeDamage(kRakeDamage, 0);
                    board.mHost.PlaySoundEffect(kSfxBonk);
                }
            }
            --mCounter;
            if (mCounter == 0)
                Die();
        }
        break;
    case GRIDITEM_IZOMBIE_BRAIN:
        if (mState == kBrainStateSquished)
        {
            --mCounter;
            if (mCounter <= 0)
                Die();
        }
        // For a brain this counter drives the white flash that DrawBrain lays over it.
        if (mSeeThroughCounter > 0)
            --mSeeThroughCounter;
        break;
    default:
        break;
    }
}

// Returns the first match in the board's zombie order, which need not be the nearest one.
Zombie* GridItem::FindRakeTarget() const
{
    if (mBoard == nullptr)
        return nullptr;
    const int32_t rakeLeft = int32_t(mPosX);
    const int32_t rakeRight = rakeLeft + kRakeWidth;
    for (Zombie& zombie : mBoard->mZombies)
    {
        if (zombie.mRow != mRow || !RakeMayHit(zombie))
            continue;
        // The hit rectangle is placed already, mirrored for a zombie walking backwards.
        const Tavo::Rect hit = zombie.GetHitRect();
        if (hit.x > kRakeReachRight)
            continue;
        // Touching edges count as a hit. With the rake spanning 100 to 163, a hit rectangle
        // starting at 163 gives 0 and is struck, while one starting at 164 gives -1 and is missed.
        if (std::min(hit.x + hit.width, rakeRight) - std::max(hit.x, rakeLeft) >= 0)
            return &zombie;
    }
    return nullptr;
}

void GridItem::ShowGraveStoneRise() const
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // The offset table is indexed by cell, so an item outside the grid takes no offset instead of
    // reading past the table.
    const bool inGrid = mColumn >= 0 && mColumn < kMaxGridSizeX && mRow >= 0 && mRow < kMaxGridSizeY;
    const int32_t offsetX = inGrid ? board.mCellOffset[mColumn][mRow][0] : 0;
    const int32_t offsetY = inGrid ? board.mCellOffset[mColumn][mRow][1] : 0;
    CreateParticleSystem(kGraveRiseParticle, float(board.GridToPixelX(mColumn, mRow) + offsetX + 14),
                         float(board.GridToPixelY(mColumn, mRow) + offsetY + 78), mRenderOrder + 1);
    board.mHost.PlaySoundEffect(kSfxDirtRise);
}

void GridItem::OpenPortal()
{
    if (mBoard == nullptr)
        return;
    const bool circle = mType == GRIDITEM_PORTAL_CIRCLE;
    float x = float(mColumn * 80 - 6);
    float y = float(mBoard->GridToPixelY(0, mRow) - 65);
    // The square picture stands a little left and lower; a reopened portal keeps that place.
    if (!circle)
    {
        x -= 4.0f;
        y += 25.0f;
    }
    Reanimation* reanim = LiveReanimation(mAnimationId);
    if (reanim != nullptr)
    {
        // These two matrix entries are the translation, so a living animation is moved into place
        // instead of being allocated again.
        reanim->mOverlayMatrix.m[0][2] = x;
        reanim->mOverlayMatrix.m[1][2] = y;
    }
    else if (EffectSystem* effects = g_effectSystem; effects != nullptr && effects->mReanimationHolder)
    {
        reanim = AllocReanimation(effects->mReanimationHolder.get(), x, y, 0,
                                  circle ? kPortalCircleReanim : kPortalSquareReanim);
        if (reanim != nullptr)
        {
            // The portal advances and draws it.
            reanim->mManualUpdate = true;
            mAnimationId = effects->mReanimationHolder->IdOf(reanim);
        }
    }
    // Particles of an earlier opening end here; Update creates new ones once the appearing
    // animation has run.
    if (ParticleSystem* system = LiveParticleSystem(mParticleSystemId))
        system->Die();
    mParticleSystemId = 0;
    if (reanim != nullptr)
        reanim->PlayAnim("anim_appear", LOOP_ONCE_THEN_HOLD, 0, kPortalAnimRate);
    mBoard->mHost.PlaySoundEffect(kSfxPortal);
}
