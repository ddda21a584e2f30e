/*
 * Lands on a grave, eats for a fixed time, then removes the grave and itself and leaves loot.
 * PlantInitialize enters the landing state only for a plant in play, so one on display does
 * nothing here.
 */
#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "game/units/plant_abilities.h"

namespace
{
constexpr int32_t kEatingUpdates = 400;
// The loot of a busted grave is that of a zombie of this value.
constexpr int32_t kGraveLootValue = 12;
} // namespace

void Plant::UpdateGraveBuster()
{
    if (mState == PLANT_STATE_GRAVE_BUSTER_LAND)
    {
        if (!BodyClipPlayed(BodyReanim()))
            return;
        PlayBodyAnim("anim_idle", LOOP_REPEAT, 10, 12.0f);
        mStateCountdown = kEatingUpdates;
        mState = PLANT_STATE_GRAVE_BUSTER_EAT;
        SetParticleEffect(mX + 40, mY + 40, mRenderOrder + 4, PARTICLE_GRAVE_BUSTER);
        return;
    }
    if (mState != PLANT_STATE_GRAVE_BUSTER_EAT || mStateCountdown != 0 || mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // If the gravestone is already gone, the count, the effect and the loot still follow.
    if (GridItem* grave = board.GetGridItemAt(GRIDITEM_GRAVESTONE, mColumn, mRow))
        grave->Die();
    ++board.mGravesBusted;
    CreateParticleSystem(PARTICLE_GRAVE_BUSTER_DIE, float(mX + 40), float(mY + 80), mRenderOrder + 4);
    Die();
    board.DropLoot(mX + 40, mY, kGraveLootValue);
}
