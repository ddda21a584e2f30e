/*
 * Ends a plant and what depends on it: the tangle kelp's victim, a ladder on the cell and the
 * plant's own effects. A flower pot left as the top plant of the cell gets a new animation rate.
 */
#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"

void Plant::Die()
{
    if (mOnBoard && mSeedType == TANGLE_KELP && mTargetZombieId != 0)
    {
        // The victim is held by id and checked again, so one that is gone or already dead does not
        // drop its loot here.
        if (Zombie* victim = mBoard->ZombieFromId(mTargetZombieId); victim != nullptr && !victim->mDead)
        {
            victim->DieNoLoot();
            victim->DropLoot();
        }
    }
    mDead = true;
    KillOwnEffects();
    if (mOnBoard && mBoard != nullptr && mSeedType != COFFEE_BEAN)
    {
        if (GridItem* ladder = mBoard->GetGridItemAt(GRIDITEM_LADDER, mColumn, mRow))
            ladder->Die();
    }
    if (mBoard == nullptr)
        return;
    Plant* pot = FindFlowerPotAt(mBoard, mColumn, mRow);
    // A dying pot must not pick itself, hence the test against this.
    if (pot != nullptr && pot != this && FindTopPlantAt(mBoard, mColumn, mRow) == pot)
    {
        // A random rate from 10 to 15 keeps neighbouring pots from moving in step.
        if (Reanimation* potBody = pot->BodyReanim())
            potBody->mAnimRate = 10.0f + RandomFloat(5.0f);
    }
}

void Plant::KillOwnEffects()
{
    KillParticleSystemById(mParticleId);
    KillReanimationById(mBodyReanimId);
    KillReanimationById(mHeadReanimId);
    KillReanimationById(mHeadReanimId2);
    KillReanimationById(mHeadReanimId3);
    KillReanimationById(mBlinkReanimId);
    KillReanimationById(mLightReanimId);
    KillReanimationById(mSleepReanimId);
}
