/*
 * Takes away what a zombie rides or works with and moves it to the state that follows: off the
 * pogo stick it falls, without the pickaxe a tunnelling digger stops, without the balloon it comes
 * down. A silent drop leaves out effects such as the stick particle or the pop, but the change of
 * state still happens.
 */
#include "effects/core/attachment.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

void Zombie::LosePogoStick(uint32_t flags)
{
    // A second call does nothing, so DropHead can call this even when the stick is already gone.
    if (!mHasObject)
        return;
    if ((flags & DAMAGE_SILENT_DROP) == 0)
    {
        const ZombiePoint at = GetTrackPosition("Zombie_pogo_stick");
        if (ParticleSystem* stick = CreateParticleSystem(PARTICLE_ZOMBIE_POGO, at.mX, at.mY + 30.0f, mRenderOrder + 1))
            stick->SetScale(mScale);
    }
    // Off the stick it drops to the ground and walks on as a plain zombie.
    mHeightState = HEIGHT_FALLING;
    mPhase = PHASE_NORMAL;
    StartWalkAnim(0);
    // The rectangles go with the new way of moving: it can now be hit from x 36 to 78, and attacks
    // from 20 to 70.
    mHitRect = {36, 17, 42, 115};
    mAttackRect = {20, 17, 50, 115};
    mShieldType = SHIELDTYPE_NONE;
    mShieldHealth = 0;
    mHasObject = false;
}

void Zombie::LosePickaxe()
{
    // In any other phase the digger carries on as it was, and only the flag and the tracks below
    // change.
    if (mPhase == PHASE_DIGGER_TUNNELING)
    {
        // Stuck underground without its tool: it waits, then comes up where it stands.
        mPhase = PHASE_DIGGER_STOPPED;
        mPhaseCountdown = 200;
        mAnimRate = 0.0f;
        SetAnimRate(0.0f);
        KillAttachedParticlesOfType(mAttachmentId, PARTICLE_DIGGER_TUNNEL);
        StopZombieSound();
    }
    mHasObject = false;
    if (Reanimation* body = BodyReanim())
    {
        for (const char* name : {"Zombie_digger_pickaxe", "Zombie_digger_dirt"})
        {
            if (body->HasTrack(name))
                body->SetTrackRenderGroup(name, kRenderGroupHidden);
        }
    }
}

void Zombie::PopBalloon(uint32_t flags)
{
    if (mPhase == PHASE_BALLOON_FLYING && (flags & DAMAGE_SILENT_DROP) == 0)
    {
        if (mBoard != nullptr)
            mBoard->mHost.PlaySample(SOUND_BALLOON_POP);
        mPhase = PHASE_BALLOON_POPPING;
        PlayZombieReanim("anim_pop", LOOP_ONCE_THEN_HOLD, 20, 24.0f);
    }
    // Over water it would sink: it is gone at once, leaving its loot.
    if (mBoard != nullptr && mRow >= 0 && mRow < kMaxGridSizeY && mBoard->mRowTypes[mRow] == ROW_POOL)
    {
        DieNoLoot();
        DropLoot();
        return;
    }
    mHeightState = HEIGHT_FALLING;
}
