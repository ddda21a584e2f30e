#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/modes/mode_rules.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr float kJumpRate = 24.0f;
// How far past its start the jump's clip carries the vaulter.
constexpr float kVaultLength = 150.0f;
} // namespace

void Zombie::UpdatePoleVaulter()
{
    if (mPhase == PHASE_POLE_RUNNING)
    {
        if (!mHasHead || mHeightState != HEIGHT_NORMAL || mBoard == nullptr)
            return;
        // At the brain of a zombie-side puzzle the pole is dropped: the vaulter walks on to eat it.
        if (IsIZombieMode(mBoard->Mode()) && mBoard->mChallenge->IZombieGetBrainTarget(*this) != nullptr)
        {
            mPhase = PHASE_POLE_WALKING;
            StartWalkAnim(0);
            return;
        }
        const Plant* target = FindPlantTarget(TARGET_JUMP);
        if (target == nullptr)
            return;
        if (mBoard->GetGridItemAt(GRIDITEM_LADDER, target->mColumn, target->mRow) != nullptr)
        {
            // A ladder against the plant is climbed once; the pole is never used over that column.
            if (target->mColumn != mLastLadderColumn &&
                mPosX < float(mBoard->GridToPixelX(target->mColumn, target->mRow) + 40))
            {
                mHeightState = HEIGHT_CLIMBING_LADDER;
                mLastLadderColumn = target->mColumn;
            }
            return;
        }
        mPhase = PHASE_POLE_VAULTING;
        PlayZombieReanim("anim_jump", LOOP_ONCE_THEN_HOLD, 20, kJumpRate);
        mHasObject = false;
        const Reanimation* body = BodyReanim();
        const float distance =
            IsWallnutBowlingLevel(mBoard->Mode(), mBoard->mLevel) ? 0.0f : float(mX - target->mX - 80);
        const float updates = body != nullptr ? float(body->mFrameCount) / kJumpRate * 100.0f : 0.0f;
        if (updates <= 0.0f)
        {
            // A body without the jump's clip would hang in the air: the vault is over at once.
            mPosX -= kVaultLength;
            EndVault();
            return;
        }
        mSpeed = distance / updates;
        return;
    }
    if (mPhase != PHASE_POLE_VAULTING)
        return;

    const Reanimation* body = BodyReanim();
    if (body == nullptr)
    {
        mPosX -= kVaultLength;
        EndVault();
        return;
    }
    const float time = body->mAnimTime;
    const Plant* target = FindPlantTarget(TARGET_JUMP);
    if (time > 0.6f && time <= 0.7f && target != nullptr && target->mSeedType == TALL_NUT)
    {
        // Too tall to clear: the vaulter hits it and drops at its front.
        PlayZombieSound(SFX_BONK);
        CreateParticleSystem(PARTICLE_TALL_NUT_BLOCK, float(target->mX + 60), float(target->mY - 20),
                             mRenderOrder + 1);
        mHeightState = HEIGHT_FALLING;
        mPosY -= 30.0f;
        mPosX = float(target->mX);
        EndVault();
        return;
    }
    if (body->CrossedTime(0.2f))
        PlayZombieSound(SFX_GRASSSTEP);
    if (body->CrossedTime(0.4f))
        PlayZombieSound(SFX_POLEVAULT);
    if (body->mLoopCount > 0)
    {
        mPosX -= kVaultLength;
        EndVault();
        return;
    }
    // The body's frame stays put while the clip carries it: its ground is that under the body.
    if (mBoard != nullptr)
        mPosY = mBoard->RowYAtPixelX(mPosX - time * kVaultLength + 40.0f, mRow) - 30.0f;
}

void Zombie::EndVault()
{
    mPhase = PHASE_POLE_WALKING;
    mX = int32_t(mPosX);
    mAttackRect = {50, 0, 20, 115};
    StartWalkAnim(0);
}
